// The shell's commands: actions owned by the main window, reached by their shortcuts.

#include "ZovMainWidget.h"

#include <algorithm>
#include <cmath>
#include <iostream>

#include <QAction>
#include <QActionGroup>
#include <QColorDialog>
#include <QDate>
#include <QGLContext>
#include <QGLFormat>
#include <QMessageBox>
#include <QSignalMapper>
#include <QStatusBar>
#include <QTreeWidget>

#include <Inventor/SbSphere.h>
#include <Inventor/SoPath.h>
#include <Inventor/actions/SoGetBoundingBoxAction.h>
#include <Inventor/lists/SoPathList.h>
#include <Inventor/nodekits/SoCameraKit.h>
#include <Inventor/nodes/SoEnvironment.h>
#include <Inventor/nodes/SoOrthographicCamera.h>
#include <Inventor/nodes/SoPerspectiveCamera.h>
#include <Inventor/nodes/SoSeparator.h>

#include "ZovExaminerViewer.h"
#include "ZovNames.h"

// Builds the window's commands and runs the view commands they trigger. addCommand makes each
// QAction a child of the window and adds it to the window, so Qt deletes it with the window and
// its shortcut works while the window is active. createActions calls addCommand for each command
// and routes the pick-style and mode commands through pickStyleMapper as strings. The camera slots
// replace the kit's camera part and use the helpers in the anonymous namespace to carry the pose
// and the zoom across. Focus framing measures a bounding box over paths from objectRoot, and
// several slots report their result in the status bar or keep a checkable action matching the
// state they change.
QAction* ZovMainWidget::addCommand(const QString& text, const QKeySequence& shortcut, const char* slot)
{
    QAction* action = new QAction(text, this);
    // An empty key sequence means no shortcut, and a null slot means no connection; callers such
    // as the mode commands then connect toggled or the mapper themselves.
    if (!shortcut.isEmpty())
        action->setShortcut(shortcut);
    if (slot)
        connect(action, SIGNAL(triggered()), this, slot);
    // Adding the action to the widget is what makes its shortcut work even when the action sits in
    // no menu.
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

    // Exclusive group: checking one of Scale, Translate or Rotate unchecks the other two, and
    // checkedManipulatorKind reads whichever one is left checked.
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
    // Stays disabled until edit mode is switched on; modeToggle enables and disables the whole
    // group.
    transformActionGroup->setEnabled(false);

    // Usable only while somebody listens to cancel() (see connectNotify).
    cancelAction = addCommand(tr("Cancel"), QKeySequence(tr("Esc")), nullptr);
    cancelAction->setEnabled(false);
    // This is a signal-to-signal connection: pressing Esc re-emits cancel(), which modeToggle and
    // dragToggle route to cancelTrans or dragCancel.
    connect(cancelAction, SIGNAL(triggered()), this, SIGNAL(cancel()));
    // A receiver that is destroyed without disconnecting is not reported to
    // disconnectNotify; the first trigger after that finds nobody listening.
    connect(cancelAction, &QAction::triggered, this, &ZovMainWidget::updateCancelCommand);

    editModeAction = addCommand(tr("Edit Mode"), QKeySequence(tr("Ctrl+E")), nullptr);
    editModeAction->setCheckable(true);
    // Edit and drag modes react to toggled, which also fires when code calls setChecked, as
    // startVertexDragging does; their triggered signal goes to pickStyleMapper in the loop below.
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
    // glContext may be null; in that case, or when its format has no sample buffers, anti-aliasing
    // starts unchecked.
    antiAliasingAction->setChecked(glContext && glContext->format().sampleBuffers());
    focusOnSelectionAction = addCommand(tr("&Focus on Selection"), QKeySequence(), SLOT(changeCamFocusMode()));
    focusOnSelectionAction->setCheckable(true);
    viewSceneGraphAction = addCommand(tr("&View scene graph"), QKeySequence(tr("Ctrl+V")), SLOT(viewSceneGraph()));
    aboutAction = addCommand(tr("&About"), QKeySequence(), SLOT(about()));
    preferencesAction = addCommand(tr("&Preferences"), QKeySequence(), SLOT(preferences()));

    // Each entry ties a command to a pick-style string, and the mapper turns that command's
    // triggered signal into the string, so a single mapped signal carries all seven styles.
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

namespace
{
// A perspective camera sees only between two planes in front of it. An orthographic
// camera framed by viewAll sits on the scene's bounding sphere with its near plane at
// 0, and a perspective camera taking that over would draw nothing sensible: its near
// plane moves just in front of the camera, so it shows what the old one looked at.
void clipInFront(SoCamera& camera)
{
    const float nearDistance = camera.nearDistance.getValue();
    const float farDistance = camera.farDistance.getValue();
    // The existing range is kept only when near is positive, far is larger than near, and both are
    // finite.
    if (nearDistance > 0.0f && std::isfinite(nearDistance) && farDistance > nearDistance && std::isfinite(farDistance))
        return;
    // For example, near 0 and far 10 give depth 10, so near becomes 0.01 and far stays 10. An
    // infinite far with focal 5 uses max(5, 1) * 2 = 10, giving the same result. A focal of 0.2
    // falls back to the floor of 1 and gives depth 2.
    const float depth = farDistance > 0.0f && std::isfinite(farDistance)
                            ? farDistance
                            : std::max(std::fabs(camera.focalDistance.getValue()), 1.0f) * 2.0f;
    camera.nearDistance = depth * 0.001f;
    camera.farDistance = depth;
}

// The height of what the camera shows at its focal distance; 0 when unknown.
float viewHeightAtFocus(const SoCamera& camera)
{
    const float focal = camera.focalDistance.getValue();
    float height = 0.0f;
    // An orthographic height is the same at every distance, while a perspective height grows with
    // distance. For example, heightAngle 1.5708 at focal 5 gives 2 * 5 * tan(0.785), which is
    // about 10.
    if (camera.isOfType(SoOrthographicCamera::getClassTypeId()))
        height = static_cast<const SoOrthographicCamera&>(camera).height.getValue();
    else if (camera.isOfType(SoPerspectiveCamera::getClassTypeId()))
        height = 2.0f * focal * std::tan(static_cast<const SoPerspectiveCamera&>(camera).heightAngle.getValue() / 2.0f);
    // Other camera types and zero, negative or NaN results all report 0, which keepViewHeight
    // treats as unknown.
    return height > 0.0f && std::isfinite(height) ? height : 0.0f;
}

// Gives the new camera the old one's view at the focal distance, so switching the type
// keeps the zoom (the new type's default height or angle frames something else).
void keepViewHeight(const SoCamera& old, SoCamera& camera)
{
    const float height = viewHeightAtFocus(old);
    const float focal = camera.focalDistance.getValue();
    // This reads the new camera's focal distance, so setCamView must copy focalDistance first. An
    // unknown height or an unusable focal distance leaves the camera type's default height or
    // angle.
    if (height <= 0.0f || !(focal > 0.0f) || !std::isfinite(focal))
        return;
    if (camera.isOfType(SoOrthographicCamera::getClassTypeId()))
        static_cast<SoOrthographicCamera&>(camera).height = height;
    else if (camera.isOfType(SoPerspectiveCamera::getClassTypeId()))
        static_cast<SoPerspectiveCamera&>(camera).heightAngle = 2.0f * std::atan(height / (2.0f * focal));
}
}

// --- View commands ---

void ZovMainWidget::rangePickTriggered()
{
    QMessageBox::information(this, tr("Range Pick"), toggleRangePick());
}

QString ZovMainWidget::toggleRangePick()
{
    viewer->setRangePick(!viewer->isRangePick());
    // The state is read back after it is set, so the text reports what the viewer actually holds.
    return viewer->isRangePick() ? tr("Range pick ON!!") : tr("Range pick OFF!!");
}

void ZovMainWidget::setCamView(SoType type)
{
    SoCamera* current = getCamera();
    // Asking for the type already in use does nothing, so the current camera keeps all its
    // settings.
    if (current && current->getTypeId() == type)
        return;
    // A camera is allocated only for the two supported types, so the error path has nothing to
    // free.
    SoCamera* camera = nullptr;
    if (type == SoOrthographicCamera::getClassTypeId())
        camera = new SoOrthographicCamera;
    else if (type == SoPerspectiveCamera::getClassTypeId())
        camera = new SoPerspectiveCamera;
    else
    {
        std::cerr << "ZovMainWidget::setCamView: Unsupported situation." << std::endl;
        return;
    }
    // The pose and the zoom carry over; aspect ratio and viewport mapping start afresh.
    if (current)
    {
        camera->position = current->position.getValue();
        camera->orientation = current->orientation.getValue();
        camera->nearDistance = current->nearDistance.getValue();
        camera->farDistance = current->farDistance.getValue();
        camera->focalDistance = current->focalDistance.getValue();
        // This must come after the focalDistance copy, because keepViewHeight converts at the new
        // camera's focal distance.
        keepViewHeight(*current, *camera);
        // Only a perspective target gets clipInFront; an orthographic one keeps the copied planes
        // as they are.
        if (type == SoPerspectiveCamera::getClassTypeId())
            clipInFront(*camera);
    }
    // Without a current camera, the new one keeps its defaults. setPart swaps the kit's camera
    // part for the new node.
    cameraKit->setPart("camera", camera);
    // setChecked emits toggled but not triggered, so this does not call changeCamView again; it
    // only makes the check mark match the real camera type.
    orthographicViewAction->setChecked(type == SoOrthographicCamera::getClassTypeId());
}

void ZovMainWidget::changeCamView()
{
    SoCamera* current = getCamera();
    // The types must match exactly, so a subclass of either camera type falls through to the error
    // branch and nothing changes.
    if (current && current->getTypeId() == SoOrthographicCamera::getClassTypeId())
        setCamView(SoPerspectiveCamera::getClassTypeId());
    else if (current && current->getTypeId() == SoPerspectiveCamera::getClassTypeId())
        setCamView(SoOrthographicCamera::getClassTypeId());
    else
        std::cerr << "ZovMainWidget::changeCamView: Unsupported camera type detected." << std::endl;
}

void ZovMainWidget::changeBackgroundColor()
{
    // Qt::white is only the colour the dialog starts with; it does not reflect the current
    // background.
    applyBackgroundColor(QColorDialog::getColor(Qt::white, nullptr));
}

void ZovMainWidget::applyBackgroundColor(const QColor& color)
{
    // A cancelled colour dialog gives an invalid colour.
    if (color.isValid())
        viewer->setBackgroundColor(color);
}

void ZovMainWidget::changeEnvModel()
{
    // Any fog type other than NONE counts as on. A scene using FOG or SMOKE is therefore switched
    // off first, and HAZE is what gets turned on next time.
    if (environment->fogType.getValue() != SoEnvironment::NONE)
    {
        environment->fogType = SoEnvironment::NONE;
        statusBar()->showMessage(tr("Depth Cueing disabled"));
    }
    else
    {
        environment->fogType = SoEnvironment::HAZE;
        statusBar()->showMessage(tr("Depth Cueing enabled"));
    }
}

void ZovMainWidget::focus()
{
    // This needs a pick record that actually hit something; without one, the shortcut does
    // nothing.
    if (lastPickRecord && lastPickRecord->hit)
        viewer->focusOn(lastPickRecord->point, false);
}

void ZovMainWidget::setAntiAliasing()
{
    // The viewer's context must be current, because the format check and the GL calls in
    // switchMultisampling act on the current context.
    viewer->makeCurrent();
    switchMultisampling(viewer->format().sampleBuffers());
}

void ZovMainWidget::switchMultisampling(bool sampleBuffers)
{
    // Qt has already toggled the check mark when the command fired, so it is cleared here to show
    // that anti-aliasing stays off.
    if (!sampleBuffers)
    {
        statusBar()->showMessage(tr("Your graphic's card does not support antialiasing"));
        antiAliasingAction->setChecked(false);
        return;
    }
    // The GL enable state decides whether to switch off or on; the action's check mark is not read
    // here.
    if (glIsEnabled(GL_MULTISAMPLE))
    {
        glDisable(GL_MULTISAMPLE);
        statusBar()->showMessage(tr("Antialiasing disabled"));
    }
    else
    {
        glEnable(GL_MULTISAMPLE);
        statusBar()->showMessage(tr("Antialiasing enabled"));
    }
}

QString ZovMainWidget::aboutText(int year)
{
    // The program's first release was 2010; a clock behind that is wrong.
    return tr("<b>zov</b><p>A workbench for 3-D polygon meshes.</p><p>Copyright &copy; %1 Orvanta</p>")
        .arg(std::max(year, 2010));
}

void ZovMainWidget::about()
{
    QMessageBox::about(this, tr("About zov"), aboutText(QDate::currentDate().year()));
}

void ZovMainWidget::updateFocusBox()
{
    QList<QTreeWidgetItem*> items;
    QList<Scenelet*> objects;
    // items and objects are filled in step, so index i refers to the same row in both lists.
    if (focusOnSelection)
        getSelectedObjects(&items, &objects);
    else
        getObjects(&items, &objects);

    SoPathList paths;
    for (int i = 0; i < items.size(); ++i)
    {
        if (items[i]->parent())
            continue; // only top-level rows
        // An object counts only when it is a direct child of editRoot or objectRoot; objects
        // nested deeper or hung elsewhere are skipped.
        const bool inEditRoot = editRoot->findChild(objects[i]) >= 0;
        if (!inEditRoot && objectRoot->findChild(objects[i]) < 0)
            continue;
        // Paths start at objectRoot and pass through editRoot, which therefore has to be a child
        // of objectRoot. This way the box includes the pending edit transform.
        SoPath* path = new SoPath(objectRoot);
        if (inEditRoot)
            path->append(editRoot);
        path->append(objects[i]);
        paths.append(path);
    }
    // With no paths, the previous focusBox is kept rather than emptied.
    if (paths.getLength() == 0)
        return;
    // A default viewport region is enough here, since the box is measured in world space over all
    // the paths together.
    SoGetBoundingBoxAction measure{SbViewportRegion()};
    measure.apply(paths);
    focusBox = measure.getBoundingBox();
}

void ZovMainWidget::changeCamFocusMode()
{
    // The flag is flipped before updateFocusBox, which reads it to choose between the selected
    // objects and all objects.
    focusOnSelection = !focusOnSelection;
    updateFocusBox();
    // The sphere around an empty box is infinite: framing it would send the camera away.
    if (!focusBox.isEmpty())
    {
        SbSphere sphere;
        // The viewer frames the sphere circumscribed around the box, and makeCurrent followed by
        // repaint draws the new view at once.
        sphere.circumscribe(focusBox);
        viewer->focusOn(sphere);
        viewer->makeCurrent();
        viewer->repaint();
    }
    statusBar()->showMessage(focusOnSelection ? tr("Camera focus on selected objects!")
                                              : tr("Camera focus on all objects!"));
}

void ZovMainWidget::viewSceneGraph()
{
    // Frames everything under objectRoot, whatever focusOnSelection says.
    viewer->viewAll(objectRoot);
}

void ZovMainWidget::activateTreeWidget()
{
    treeWidget->setEnabled(true);
}
