// The shell's commands: actions owned by the main window, reached by their shortcuts.

#include "ZovMainWidget.h"

#include <QAction>
#include <QActionGroup>
#include <QGLContext>
#include <QGLFormat>
#include <QSignalMapper>
#include <QTreeWidget>

#include "ZovExaminerViewer.h"
#include "ZovNames.h"

QAction* ZovMainWidget::addCommand(const QString& text, const QKeySequence& shortcut, const char* slot)
{
    QAction* action = new QAction(text, this);
    if (!shortcut.isEmpty())
        action->setShortcut(shortcut);
    if (slot)
        connect(action, SIGNAL(triggered()), this, slot);
    addAction(action);
    return action;
}

void ZovMainWidget::createActions()
{
    saveAsAction = addCommand(tr("&Save As ..."), QKeySequence(tr("Ctrl+S")), SLOT(saveAs()));
    saveSelectedAction = addCommand(tr("Save Selected ..."), QKeySequence(tr("Ctrl+Shift+S")), SLOT(saveSelected()));
    openAction = addCommand(tr("&Open ..."), QKeySequence(tr("Ctrl+O")), SLOT(open()));
    reloadPluginsAction = addCommand(tr("&Reload Plugins"), QKeySequence(tr("Ctrl+Shift+R")), SLOT(reloadPlugins()));
    exitAction = addCommand(tr("&Exit"), QKeySequence(tr("Ctrl+Q")), SLOT(close()));
    hideAction = addCommand(tr("&Hide"), QKeySequence(), SLOT(hide()));
    hideAllAction = addCommand(tr("&Hide All"), QKeySequence(), SLOT(hideAll()));
    showAction = addCommand(tr("&Show"), QKeySequence(), SLOT(showSelected()));
    deleteAction = addCommand(tr("&Delete"), QKeySequence(tr("X")), SLOT(deleteSelectedObj()));
    deleteAllAction = addCommand(tr("&Delete All"), QKeySequence(), SLOT(deleteAllObj()));
    propertiesAction = addCommand(tr("&Properties"), QKeySequence(tr("P")), SLOT(showPropertyDialog()));

    transformActionGroup = new QActionGroup(this);
    transformActionGroup->setExclusive(true);
    scaleAction = addCommand(tr("Scale"), QKeySequence(tr("S")), SLOT(scaleObj()));
    translateAction = addCommand(tr("Translate"), QKeySequence(tr("G")), SLOT(grabObj()));
    rotateAction = addCommand(tr("Rotate"), QKeySequence(tr("R")), SLOT(rotateObj()));
    for (QAction* action : {scaleAction, translateAction, rotateAction})
    {
        action->setCheckable(true);
        transformActionGroup->addAction(action);
    }
    transformActionGroup->setEnabled(false);

    // Usable only while somebody listens to cancel() (see connectNotify).
    cancelAction = addCommand(tr("Cancel"), QKeySequence(tr("Esc")), nullptr);
    cancelAction->setEnabled(false);
    connect(cancelAction, SIGNAL(triggered()), this, SIGNAL(cancel()));
    // A receiver that is destroyed without disconnecting is not reported to
    // disconnectNotify; the first trigger after that finds nobody listening.
    connect(cancelAction, &QAction::triggered, this, &ZovMainWidget::updateCancelCommand);

    editModeAction = addCommand(tr("Edit Mode"), QKeySequence(tr("Ctrl+E")), nullptr);
    editModeAction->setCheckable(true);
    connect(editModeAction, SIGNAL(toggled(bool)), this, SLOT(modeToggle(bool)));
    dragModeAction = addCommand(tr("Drag Mode"), QKeySequence(tr("D")), nullptr);
    dragModeAction->setCheckable(true);
    connect(dragModeAction, SIGNAL(toggled(bool)), this, SLOT(dragToggle(bool)));

    focusAction = addCommand(tr("Focus"), QKeySequence(tr("Ctrl+F")), SLOT(focus()));
    objectPickingAction = addCommand(tr("Object picking"), QKeySequence(tr("O")), nullptr);
    rayPickAction = addCommand(tr("Ray Pick"), QKeySequence(tr("R")), nullptr);
    vertexPickingAction = addCommand(tr("Vertex picking"), QKeySequence(tr("V")), nullptr);
    edgePickingAction = addCommand(tr("Edge picking"), QKeySequence(tr("E")), nullptr);
    facePickingAction = addCommand(tr("Face picking"), QKeySequence(tr("F")), nullptr);
    rangePickAction = addCommand(tr("Range Pick"), QKeySequence(tr("Space")), SLOT(rangePickTriggered()));
    selectAllAction = addCommand(tr("Select All"), QKeySequence(), SLOT(selectAllSlot()));
    selectNoneAction = addCommand(tr("Select None"), QKeySequence(tr("N")), SLOT(selectNoneSlot()));
    invertSelectionAction = addCommand(tr("Invert selection"), QKeySequence(), SLOT(selectInvSlot()));
    screenshotAction = addCommand(tr("&Screenshot"), QKeySequence(), SLOT(saveScreenShot()));
    backgroundColorAction = addCommand(tr("&Background Color"), QKeySequence(), SLOT(changeBackgroundColor()));
    orthographicViewAction = addCommand(tr("&Orthographic View"), QKeySequence(tr("Ctrl+P")), SLOT(changeCamView()));
    orthographicViewAction->setCheckable(true);
    depthCueingAction = addCommand(tr("&Depth Cueing"), QKeySequence(), SLOT(changeEnvModel()));
    depthCueingAction->setCheckable(true);
    antiAliasingAction = addCommand(tr("&Anti-Aliasing"), QKeySequence(), SLOT(setAntiAliasing()));
    antiAliasingAction->setCheckable(true);
    antiAliasingAction->setChecked(glContext && glContext->format().sampleBuffers());
    focusOnSelectionAction = addCommand(tr("&Focus on Selection"), QKeySequence(), SLOT(changeCamFocusMode()));
    focusOnSelectionAction->setCheckable(true);
    viewSceneGraphAction = addCommand(tr("&View scene graph"), QKeySequence(tr("Ctrl+V")), SLOT(viewSceneGraph()));
    aboutAction = addCommand(tr("&About"), QKeySequence(), SLOT(about()));
    preferencesAction = addCommand(tr("&Preferences"), QKeySequence(), SLOT(preferences()));

    const std::pair<QAction*, std::string> pickStyleCommands[] = {
        {objectPickingAction, PICK_STYLE_OBJECT}, {rayPickAction, PICK_STYLE_RAY},
        {vertexPickingAction, PICK_STYLE_VERTEX}, {edgePickingAction, PICK_STYLE_EDGE},
        {facePickingAction, PICK_STYLE_FACE},     {dragModeAction, PICK_STYLE_DRAG},
        {editModeAction, PICK_STYLE_EDIT}};
    for (const auto& command : pickStyleCommands)
    {
        connect(command.first, SIGNAL(triggered()), pickStyleMapper, SLOT(map()));
        pickStyleMapper->setMapping(command.first, QString::fromStdString(command.second));
    }
}

// View commands; filled in with the commands' own work.

void ZovMainWidget::rangePickTriggered()
{
}

void ZovMainWidget::changeCamView()
{
}

void ZovMainWidget::changeBackgroundColor()
{
}

void ZovMainWidget::changeEnvModel()
{
}

void ZovMainWidget::focus()
{
    if (lastPickRecord && lastPickRecord->hit)
        viewer->focusOn(lastPickRecord->point, false);
}

void ZovMainWidget::setAntiAliasing()
{
}

void ZovMainWidget::about()
{
}

void ZovMainWidget::changeCamFocusMode()
{
}

void ZovMainWidget::viewSceneGraph()
{
    viewer->viewAll(objectRoot);
}

void ZovMainWidget::activateTreeWidget()
{
    treeWidget->setEnabled(true);
}
