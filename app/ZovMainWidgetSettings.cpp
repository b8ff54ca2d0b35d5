// Settings kept between runs and the preferences dialog.

#include "ZovMainWidget.h"

#include <memory>

#include <QCheckBox>
#include <QDialogButtonBox>
#include <QFontDialog>
#include <QLineEdit>
#include <QPushButton>
#include <QScreen>
#include <QSettings>
#include <QSignalMapper>

#include <Inventor/nodes/SoCamera.h>
#include <Inventor/nodes/SoOrthographicCamera.h>
#include <Inventor/nodes/SoPerspectiveCamera.h>

#include "ZovBindingText.h"
#include "ZovDockWidthKeeper.h"
#include "ZovExaminerViewer.h"
#include "ZovLogWidget.h"
#include "ZovPreferencesDialog.h"
#include "ZovShellSettings.h"

// The store is owned by the unique_ptr and freed on return. The window is first moved and sized,
// then its dock layout is restored, and maximized is added last, on top of whatever state flags
// are already set.
void ZovMainWidget::readSettings()
{
    std::unique_ptr<QSettings> store(getSettings());
    const ZovShellSettings settings = ZovShellSettings::read(*store);

    move(settings.windowPos);
    const QScreen* screenShown = screen();
    // screen() can be null before the window is placed; an empty QRect is passed in that case.
    resize(settings.windowSizeOn(screenShown ? screenShown->availableGeometry() : QRect()));
    // Version 0 must match the saveState(0) in writeSettings, or restoreState refuses the stored
    // layout.
    restoreState(settings.layout, 0);
    setWindowState(windowState() | Qt::WindowMaximized);

    saveDir = QDir(settings.saveDir);
    screenshotDir = QDir(settings.screenshotDir);
    loadDir = QDir(settings.loadDir);

    viewer->setBackgroundColor(settings.backgroundColor);
    // The orthographic camera is chosen only when the stored name equals the orthographic class's
    // type name. Any other string, including one that was never written, gives a perspective
    // camera.
    setCamView(settings.cameraView == SoOrthographicCamera::getClassTypeId().getName().getString()
                   ? SoOrthographicCamera::getClassTypeId()
                   : SoPerspectiveCamera::getClassTypeId());

    // Every start uses the same mouse bindings; the store only records changed ones.
    orbitBinding = Qt::LeftButton;
    orbitModifiers = Qt::NoModifier;
    zoomBinding = Qt::MiddleButton;
    zoomModifiers = Qt::NoModifier;
    panBinding = Qt::LeftButton;
    panModifiers = Qt::ShiftModifier;
    viewer->setOrbitBinding(orbitBinding, orbitModifiers);
    viewer->setZoomBinding(zoomBinding, zoomModifiers);
    viewer->setPanBinding(panBinding, panModifiers);

    consoleFontFamily = settings.consoleFontFamily;
    consoleFontPointSize = settings.consoleFontPointSize;
    consoleFontWeight = settings.consoleFontWeight;
    consoleFontItalic = settings.consoleFontItalic;
    // The four font parts are kept in members as well, so that writeSettings and the font dialog
    // can rebuild this same font.
    logWidget->setConsoleFont(QFont(consoleFontFamily, consoleFontPointSize, consoleFontWeight, consoleFontItalic));

    consoleShowCout = settings.consoleShowCout;
    consoleShowClog = settings.consoleShowClog;
    consoleShowCerr = settings.consoleShowCerr;
    consoleLiveUpdate = settings.consoleLiveUpdate;
    // The members are set before the widget, so writeSettings stores exactly what is shown.
    logWidget->showOutStream(consoleShowCout);
    logWidget->showLogStream(consoleShowClog);
    logWidget->showErrStream(consoleShowCerr);
    logWidget->setLiveUpdate(consoleLiveUpdate);
}

// Gathers the current state from the members and widgets into a fresh ZovShellSettings, then
// writes it through a new store.
void ZovMainWidget::writeSettings()
{
    ZovShellSettings settings;
    settings.windowPos = pos();
    settings.windowSize = size();
    // This runs before saveState, so the saved layout already holds the widened dock.
    dockWidthKeeper->widenTooNarrowDock();
    settings.layout = saveState(0);
    settings.saveDir = saveDir.path();
    settings.screenshotDir = screenshotDir.path();
    settings.loadDir = loadDir.path();
    settings.backgroundColor = viewer->backgroundColor();
    // getCamera may return null; cameraView then keeps the default value of ZovShellSettings.
    if (SoCamera* camera = getCamera())
        settings.cameraView = camera->getTypeId().getName().getString();
    settings.orbit = {orbitBinding, orbitModifiers};
    settings.zoom = {zoomBinding, zoomModifiers};
    settings.pan = {panBinding, panModifiers};
    settings.context = {contextBinding, contextModifiers};
    settings.consoleFontFamily = consoleFontFamily;
    settings.consoleFontPointSize = consoleFontPointSize;
    settings.consoleFontWeight = consoleFontWeight;
    settings.consoleFontItalic = consoleFontItalic;
    settings.consoleShowCout = consoleShowCout;
    settings.consoleShowClog = consoleShowClog;
    settings.consoleShowCerr = consoleShowCerr;
    settings.consoleLiveUpdate = consoleLiveUpdate;

    std::unique_ptr<QSettings> store(getSettings());
    settings.write(*store);
}

void ZovMainWidget::bindingToText(QLineEdit* edit, int buttons, int modifiers)
{
    edit->setText(ZovBindingText::fromBinding(buttons, modifiers));
}

void ZovMainWidget::textToBinding(QLineEdit* edit, int* buttons, int* modifiers)
{
    // prefDialogAccept zeroes both outputs before this call, so they hold only what the text
    // yields.
    ZovBindingText::addToBinding(edit->text(), buttons, modifiers);
}

// The dialog is built once and kept between openings. dropPluginRegistrations deletes it and sets
// the pointer to null, and the next call then builds it again. Every call refreshes the binding
// texts before showing it.
void ZovMainWidget::preferences()
{
    if (!preferencesDialog)
    {
        ZovPreferencesDialog* dialog = new ZovPreferencesDialog(this);
        preferencesDialog = dialog;
        for (int row = 0; row < ZovPreferencesDialog::BINDING_ROWS; ++row)
            bindingEdits[row] = dialog->bindingEdit(ZovPreferencesDialog::BindingRow(row));

        // The mapper is parented to the window, not to the dialog. It passes the toggled box
        // itself to prefConsoleViewToggle, which tells the switches apart by object name.
        QSignalMapper* consoleMapper = new QSignalMapper(this);
        const std::pair<const char*, bool> switches[] = {{"coutCheck", consoleShowCout},
                                                         {"clogCheck", consoleShowClog},
                                                         {"cerrCheck", consoleShowCerr},
                                                         {"liveCheck", consoleLiveUpdate}};
        for (const auto& entry : switches)
        {
            QCheckBox* box = dialog->consoleCheck(entry.first);
            // The box is checked before it is connected, so setting its starting state does not
            // run the toggle slot.
            box->setChecked(entry.second);
            connect(box, SIGNAL(toggled(bool)), consoleMapper, SLOT(map()));
            consoleMapper->setMapping(box, box);
        }
        connect(consoleMapper, SIGNAL(mapped(QWidget*)), this, SLOT(prefConsoleViewToggle(QWidget*)));
        connect(dialog->consoleFontButton(), SIGNAL(clicked()), this, SLOT(prefSetConsoleFont()));
        connect(dialog->buttonBox(), SIGNAL(accepted()), this, SLOT(prefDialogAccept()));
        connect(dialog->buttonBox(), SIGNAL(rejected()), this, SLOT(prefDialogClose()));
        // This is emitted only when the dialog is built, so plug-ins add their pages once for each
        // dialog.
        emit prefDialogOpened();
    }

    // The texts are refilled from the last accepted bindings at every opening, so edits dropped
    // with Cancel do not come back.
    bindingToText(bindingEdits[ZovPreferencesDialog::ROTATE], orbitBinding, orbitModifiers);
    bindingToText(bindingEdits[ZovPreferencesDialog::TRANSLATE], panBinding, panModifiers);
    bindingToText(bindingEdits[ZovPreferencesDialog::ZOOM], zoomBinding, zoomModifiers);
    bindingToText(bindingEdits[ZovPreferencesDialog::CONTEXT_MENU], contextBinding, contextModifiers);

    // The dialog is non-modal, so it may already be open; raise and activate bring it to the
    // front.
    preferencesDialog->show();
    preferencesDialog->raise();
    preferencesDialog->activateWindow();
}

void ZovMainWidget::prefDialogAccept()
{
    // Every binding starts from zero, so a cleared edit field leaves that binding at 0 buttons and
    // 0 modifiers.
    orbitBinding = orbitModifiers = 0;
    panBinding = panModifiers = 0;
    zoomBinding = zoomModifiers = 0;
    contextBinding = contextModifiers = 0;
    textToBinding(bindingEdits[ZovPreferencesDialog::ROTATE], &orbitBinding, &orbitModifiers);
    textToBinding(bindingEdits[ZovPreferencesDialog::TRANSLATE], &panBinding, &panModifiers);
    textToBinding(bindingEdits[ZovPreferencesDialog::ZOOM], &zoomBinding, &zoomModifiers);
    textToBinding(bindingEdits[ZovPreferencesDialog::CONTEXT_MENU], &contextBinding, &contextModifiers);
    // The context-menu binding is read by the event filter at each press.
    viewer->setOrbitBinding(orbitBinding, orbitModifiers);
    viewer->setPanBinding(panBinding, panModifiers);
    viewer->setZoomBinding(zoomBinding, zoomModifiers);
    // The dialog is hidden, not deleted, so the next opening reuses it.
    preferencesDialog->hide();
}

void ZovMainWidget::prefDialogClose()
{
    // Cancel only hides the dialog; the edited texts are replaced at the next opening.
    preferencesDialog->hide();
}

void ZovMainWidget::prefSetConsoleFont()
{
    bool accepted = false;
    const QFont current(consoleFontFamily, consoleFontPointSize, consoleFontWeight, consoleFontItalic);
    // getFont reports a cancel through the accepted flag; the returned font is used only when
    // accepted is true.
    const QFont chosen = QFontDialog::getFont(&accepted, current, this, tr("Select Console Font"));
    if (accepted)
        applyConsoleFont(chosen);
}

void ZovMainWidget::applyConsoleFont(const QFont& font)
{
    logWidget->setConsoleFont(font);
    consoleFontFamily = font.family();
    consoleFontPointSize = font.pointSize();
    consoleFontWeight = font.weight();
    // Any style other than normal, italic or oblique, is stored as italic.
    consoleFontItalic = font.style() != QFont::StyleNormal;
}

void ZovMainWidget::prefConsoleViewToggle(QWidget* box)
{
    // The mapper hands over a QWidget*; anything that is not a check box is ignored.
    QCheckBox* check = qobject_cast<QCheckBox*>(box);
    if (!check)
        return;
    const bool on = check->isChecked();
    const QString name = check->objectName();
    if (name == "coutCheck")
    {
        logWidget->showOutStream(on);
        consoleShowCout = on;
    }
    else if (name == "clogCheck")
    {
        logWidget->showLogStream(on);
        consoleShowClog = on;
    }
    else if (name == "cerrCheck")
    {
        logWidget->showErrStream(on);
        consoleShowCerr = on;
    }
    else if (name == "liveCheck")
    {
        // Live update is applied by the call below, which runs for every switch.
        consoleLiveUpdate = on;
    }
    // A tab shown again starts without live update.
    logWidget->setLiveUpdate(consoleLiveUpdate);
}
