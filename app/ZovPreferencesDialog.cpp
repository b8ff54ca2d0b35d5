/*
 * Builds the preferences widgets without wiring any of them: a "Mouse" page and a "Console" page
 * go into one tab widget, with an OK and Cancel box below, and the dialog is made non-modal. The
 * constructor sets every pointer to null, and the two page builders then fill in the binding edits
 * and the font button. The console check boxes are not stored; they are found later by object
 * name, so the names given in createConsolePage must match the names the main window asks for.
 */
#include "ZovPreferencesDialog.h"

#include <QCheckBox>
#include <QDialogButtonBox>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QVBoxLayout>

ZovPreferencesDialog::ZovPreferencesDialog(QWidget* parent)
    : QDialog(parent), tabs(nullptr), bindingEdits{nullptr, nullptr, nullptr, nullptr}, fontButton(nullptr),
      buttons(nullptr)
{
    setWindowTitle(tr("zov - Preferences"));
    QVBoxLayout* layout = new QVBoxLayout;
    layout->setAlignment(Qt::AlignTop);
    tabs = new QTabWidget;
    tabs->addTab(createMousePage(), tr("Mouse"));
    tabs->addTab(createConsolePage(), tr("Console"));
    layout->addWidget(tabs);
    buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, Qt::Horizontal);
    layout->addWidget(buttons);
    setLayout(layout);
    setModal(false);
}

QWidget* ZovPreferencesDialog::createMousePage()
{
    QWidget* page = new QWidget;
    QGridLayout* grid = new QGridLayout(page);
    // The labels follow BindingRow order, so bindingEdit(ROTATE) is the edit in grid row 0.
    const QString labels[BINDING_ROWS] = {tr("Rotate"), tr("Translate"), tr("Zoom"), tr("Context menu")};
    for (int row = 0; row < BINDING_ROWS; ++row)
    {
        grid->addWidget(new QLabel(labels[row]), row, 0);
        bindingEdits[row] = new QLineEdit;
        grid->addWidget(bindingEdits[row], row, 1);
    }
    return page;
}

QWidget* ZovPreferencesDialog::createConsolePage()
{
    QWidget* page = new QWidget;
    QGridLayout* grid = new QGridLayout(page);
    struct Switch
    {
        QString text;
        const char* objectName;
        int row;
        int column;
    };
    // The three stream switches fill column 0 in rows 0 to 2; live update sits in row 0 of column
    // 1.
    const Switch switches[] = {{tr("cout"), "coutCheck", 0, 0},
                               {tr("clog"), "clogCheck", 1, 0},
                               {tr("cerr"), "cerrCheck", 2, 0},
                               {tr("Force synchronous update"), "liveCheck", 0, 1}};
    for (const Switch& entry : switches)
    {
        QCheckBox* box = new QCheckBox(entry.text);
        box->setObjectName(entry.objectName);
        grid->addWidget(box, entry.row, entry.column);
    }
    fontButton = new QPushButton(tr("Console font"));
    // Row 3 is left empty, so the button sits one row below the last switch.
    grid->addWidget(fontButton, 4, 1);
    return page;
}

QCheckBox* ZovPreferencesDialog::consoleCheck(const QString& objectName) const
{
    // The search is recursive and reaches into the tab pages, since they are children of the
    // dialog; it returns null when no child has that name.
    return findChild<QCheckBox*>(objectName);
}
