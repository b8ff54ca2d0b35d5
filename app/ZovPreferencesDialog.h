#ifndef ZOV_PREFERENCES_DIALOG_H
#define ZOV_PREFERENCES_DIALOG_H

#include <QDialog>

class QCheckBox;
class QDialogButtonBox;
class QLineEdit;
class QPushButton;
class QTabWidget;

// ZovPreferencesDialog is the non-modal "zov - Preferences" dialog: one tab widget with
// the pages "Mouse" (a binding text per mouse binding) and "Console" (which tabs the
// console shows, live update, the font button), then OK and Cancel. It only builds the
// widgets; the main window wires them and keeps the dialog between openings. Plug-ins
// add pages of their own to the tab widget.
class ZovPreferencesDialog : public QDialog
{
    Q_OBJECT

public:
    // The binding rows of the "Mouse" page, in their order.
    enum BindingRow { ROTATE = 0, TRANSLATE = 1, ZOOM = 2, CONTEXT_MENU = 3, BINDING_ROWS = 4 };

    explicit ZovPreferencesDialog(QWidget* parent);

    QTabWidget* tabWidget() const { return tabs; }
    QLineEdit* bindingEdit(BindingRow row) const { return bindingEdits[row]; }
    // The console switches: "coutCheck", "clogCheck", "cerrCheck", "liveCheck".
    QCheckBox* consoleCheck(const QString& objectName) const;
    QPushButton* consoleFontButton() const { return fontButton; }
    QDialogButtonBox* buttonBox() const { return buttons; }

private:
    QWidget* createMousePage();
    QWidget* createConsolePage();

    QTabWidget* tabs;
    QLineEdit* bindingEdits[BINDING_ROWS];
    QPushButton* fontButton;
    QDialogButtonBox* buttons;
};

#endif
