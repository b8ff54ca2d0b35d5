/*
 * Builds the program's main window and acts as the host plug-ins reach through
 * ZovApplicationInterface. The constructor runs fixed steps: widgets, scene nodes and signal
 * mappers are made and wired, cameras, environment and manipulator path are set up, then plug-ins
 * load, settings are read and the command line is opened, each step using what earlier ones made.
 * sceneRoot holds objectRoot and hudRoot and is what the viewer renders. Scene events reach the
 * one registered callback through sceneEventDispatch, Cancel tracks receivers of cancel() through
 * connectNotify and disconnectNotify, and the accessors hand out the window's parts.
 */
#include "ZovMainWidget.h"

#include <iostream>

#include <QAction>
#include <QCloseEvent>
#include <QComboBox>
#include <QDockWidget>
#include <QGLContext>
#include <QGLFormat>
#include <QMenu>
#include <QMessageBox>
#include <QMetaMethod>
#include <QMouseEvent>
#include <QPluginLoader>
#include <QSettings>
#include <QSignalMapper>
#include <QTabWidget>
#include <QTreeWidget>

#include <Inventor/SoEventManager.h>
#include <Inventor/SoPath.h>
#include <Inventor/SoRenderManager.h>
#include <Inventor/actions/SoGLRenderAction.h>
#include <Inventor/nodekits/SoCameraKit.h>
#include <Inventor/nodes/SoCamera.h>
#include <Inventor/nodes/SoEnvironment.h>
#include <Inventor/nodes/SoEventCallback.h>
#include <Inventor/nodes/SoOrthographicCamera.h>
#include <Inventor/nodes/SoSeparator.h>
#include <Inventor/nodes/SoTransform.h>
#include <Inventor/events/SoEvent.h>

#include "ZovDockWidthKeeper.h"
#include "ZovExaminerViewer.h"
#include "ZovLogWidget.h"
#include "ZovPluginInterface.h"
#include "ZovSelectionRecord.h"

namespace
{
// The narrowest the 3-D view gets when the window shrinks.
const int MINIMUM_VIEWER_WIDTH = 240;

// The default warning handler: a modal box with a single OK button.
void showWarningBox(QWidget* parent, const QString& title, const QString& text)
{
    QMessageBox::warning(parent, title, text, QMessageBox::Ok);
}

ZovMainWidget::WarningHandler& warningHandler()
{
    // A function-local static holds one handler shared by every window, set to the default box on
    // first use.
    static ZovMainWidget::WarningHandler handler = showWarningBox;
    return handler;
}
}

// The new handler serves every window until resetWarningHandler puts the modal box back.
void ZovMainWidget::setWarningHandler(const WarningHandler& handler)
{
    warningHandler() = handler;
}

void ZovMainWidget::resetWarningHandler()
{
    warningHandler() = showWarningBox;
}

// Every warning of the window goes through the current handler, which may be a recorder instead of
// a box.
void ZovMainWidget::warn(const QString& title, const QString& text)
{
    warningHandler()(this, title, text);
}

ZovMainWidget::ZovMainWidget(int argc, char** argv, QWidget* parent)
    : QMainWindow(parent), lastPickRecord(nullptr), viewer(nullptr), logWidget(nullptr), menuBar(nullptr),
      reservedWidget(nullptr), pluginWidget(nullptr), glContext(nullptr), objectsDock(nullptr),
      pluginsDock(nullptr), consoleDock(nullptr), dockWidthKeeper(nullptr), treeWidget(nullptr),
      pluginTabWidget(nullptr), pickStyleCombo(nullptr), propertyDialog(nullptr),
      propertyColorButtons{nullptr, nullptr, nullptr}, preferencesDialog(nullptr), viewerContextMenu(nullptr),
      treeContextMenu(nullptr), saveAsAction(nullptr),
      saveSelectedAction(nullptr), openAction(nullptr), reloadPluginsAction(nullptr), exitAction(nullptr),
      hideAction(nullptr), hideAllAction(nullptr), showAction(nullptr), deleteAction(nullptr),
      deleteAllAction(nullptr), propertiesAction(nullptr), scaleAction(nullptr), translateAction(nullptr),
      rotateAction(nullptr), cancelAction(nullptr), editModeAction(nullptr), dragModeAction(nullptr),
      focusAction(nullptr), objectPickingAction(nullptr), rayPickAction(nullptr), vertexPickingAction(nullptr),
      edgePickingAction(nullptr), facePickingAction(nullptr), selectAllAction(nullptr),
      selectNoneAction(nullptr), invertSelectionAction(nullptr), screenshotAction(nullptr),
      backgroundColorAction(nullptr), orthographicViewAction(nullptr), depthCueingAction(nullptr),
      antiAliasingAction(nullptr), focusOnSelectionAction(nullptr), viewSceneGraphAction(nullptr),
      aboutAction(nullptr), preferencesAction(nullptr), transformActionGroup(nullptr), pluginVector(nullptr),
      objectRoot(nullptr), sceneRoot(nullptr), hudRoot(nullptr), cameraKit(nullptr), hudCameraKit(nullptr),
      editRoot(nullptr), manipulatorPath(nullptr), visibilityMapper(nullptr),
      styleMappers{nullptr, nullptr, nullptr}, colorMapper(nullptr), pickStyleMapper(nullptr),
      environment(nullptr), eventCallbackNode(nullptr), focusOnSelection(false), saveDir(QString()),
      screenshotDir(QString()), loadDir(QString()), orbitBinding(0), zoomBinding(0), panBinding(0),
      contextBinding(0), orbitModifiers(0), zoomModifiers(0), panModifiers(0), contextModifiers(0),
      bindingEdits{nullptr, nullptr, nullptr, nullptr}, consoleFontPointSize(0), consoleFontWeight(0),
      consoleFontItalic(false), consoleShowCout(false), consoleShowClog(false), consoleShowCerr(false),
      consoleLiveUpdate(false), mouseX(0), mouseY(0), sceneEventCallback(nullptr), cancelReceivers(0),
      rangePickAction(nullptr)
{
    createGui();
    connectGui();
    setWindowTitle(tr("Contoura"));
    createActions();

    // Registering for the base SoEvent type routes every scene event to sceneEventDispatch.
    eventCallbackNode->addEventCallback(SoEvent::getClassTypeId(), sceneEventDispatch, this);
    objectRoot->addChild(eventCallbackNode);

    // These three steps append to objectRoot in turn: camera kit, environment, then the edit
    // separator, after the event-callback node added just above.
    setupCameras();
    setupEnvironment();
    viewer->setHeadlightEnabled(true);
    setupManipulatorPath();
    // Plug-ins load only once the scene graph, viewer and actions exist; the command line is
    // handled last, after plug-ins could register open handlers.
    loadPlugins();
    readSettings();
    openCommandLine(argc, argv);
}

ZovMainWidget::~ZovMainWidget()
{
    // Without a close event first (the application quit otherwise), plug-ins would
    // outlive the window they point to.
    deletePlugins();
    delete lastPickRecord;
    // The window owns the selection records and deletes each one.
    for (auto& entry : selectionRecords)
        delete entry.second;
    for (QPluginLoader* loader : pluginLoaders)
        delete loader; // forgets the loader only; the library stays loaded
    delete pluginVector;
    // The unref balances the ref taken in createGui.
    if (manipulatorPath)
        manipulatorPath->unref();
    // Built but never placed in the window, so nothing else owns them.
    delete objectsDock;
    delete consoleDock;
    delete pickStyleCombo;
}

void ZovMainWidget::createGui()
{
    pluginVector = new QVector<void*>();
    focusOnSelection = false;

    objectRoot = new SoSeparator;
    sceneRoot = new SoSeparator;
    hudRoot = new SoSeparator;

    // The format asks for double buffering, a depth buffer, RGBA and sample buffers.
    QGLFormat format(QGL::DoubleBuffer | QGL::DepthBuffer | QGL::Rgba | QGL::SampleBuffers, 0);
    glContext = new QGLContext(format);
    viewer = new ZovExaminerViewer(glContext, nullptr, nullptr);
    // The context is created here only when the viewer has not already made it valid.
    if (!glContext->isValid())
        glContext->create();

    logWidget = new ZovLogWidget;

    objectsDock = new QDockWidget(tr("Managed Objects"));
    pluginsDock = new QDockWidget(tr("Plugins"));
    consoleDock = new QDockWidget(tr("Console"));
    // The plugins dock cannot be closed, moved or floated.
    pluginsDock->setFeatures(QDockWidget::NoDockWidgetFeatures);

    treeWidget = new QTreeWidget(objectsDock);
    pluginTabWidget = new QTabWidget(pluginsDock);
    pluginTabWidget->setUsesScrollButtons(true);

    pickStyleCombo = new QComboBox;

    // The mappers are children of the window, so Qt deletes them with it; styleMappers is indexed
    // 0 faces, 1 edges, 2 vertices, matching the slots connected in connectGui.
    visibilityMapper = new QSignalMapper(this);
    QSignalMapper* facesMapper = new QSignalMapper(this);
    QSignalMapper* edgesMapper = new QSignalMapper(this);
    QSignalMapper* vertsMapper = new QSignalMapper(this);
    styleMappers[0] = facesMapper;
    styleMappers[1] = edgesMapper;
    styleMappers[2] = vertsMapper;
    colorMapper = new QSignalMapper(this);
    pickStyleMapper = new QSignalMapper(this);

    cameraKit = new SoCameraKit;
    hudCameraKit = new SoCameraKit;
    editRoot = new SoSeparator;
    // The argument only sizes the path for its four nodes; the reference taken keeps the path
    // alive until the destructor's unref.
    manipulatorPath = new SoPath(4);
    manipulatorPath->ref();
    environment = new SoEnvironment;
    eventCallbackNode = new SoEventCallback;

    lastPickRecord = nullptr;
    propertyDialog = nullptr;
    preferencesDialog = nullptr;
    for (QLineEdit*& edit : bindingEdits)
        edit = nullptr;

    treeWidget->hide();
}

void ZovMainWidget::connectGui()
{
    setCentralWidget(viewer);
    // A small window narrows the dock, whose page scrolls, before the view turns into a sliver.
    viewer->setMinimumWidth(MINIMUM_VIEWER_WIDTH);
    // With this filter the window's eventFilter sees the viewer's events before the viewer does.
    viewer->installEventFilter(this);

    // The viewer renders sceneRoot, whose children objectRoot and hudRoot are added further down
    // in that order.
    viewer->setSceneGraph(sceneRoot);
    viewer->getSoRenderManager()->getGLRenderAction()->setSmoothing(true);
    viewer->getSoRenderManager()->getGLRenderAction()->setTransparencyType(SoGLRenderAction::BLEND);
    viewer->setSoEventManager(new SoEventManager);

    treeWidget->setColumnCount(5);
    treeWidget->setHeaderLabels(QStringList() << tr("Object") << tr("Visibility") << tr("F") << tr("E")
                                              << tr("V") << tr("Color"));
    for (int column = 0; column < treeWidget->columnCount(); ++column)
        treeWidget->resizeColumnToContents(column);
    // The filter sits on the viewport, where the tree's mouse events arrive.
    treeWidget->viewport()->installEventFilter(this);
    treeWidget->setSelectionMode(QAbstractItemView::ExtendedSelection);

    objectsDock->setWidget(treeWidget);
    treeWidget->hide(); // the dock shows its new widget
    objectsDock->setAllowedAreas(Qt::LeftDockWidgetArea);
    objectsDock->setObjectName("viewtree");
    consoleDock->setWidget(logWidget);
    consoleDock->setAllowedAreas(Qt::LeftDockWidgetArea | Qt::BottomDockWidgetArea);
    consoleDock->setObjectName("console");
    pluginsDock->setWidget(pluginTabWidget);
    pluginsDock->setAllowedAreas(Qt::LeftDockWidgetArea);
    pluginsDock->setObjectName("plugins");

    // Only the plugins dock is placed in the window; the keeper made next, a child of the window,
    // watches it.
    addDockWidget(Qt::LeftDockWidgetArea, pluginsDock, Qt::Vertical);
    setDockOptions(QMainWindow::AnimatedDocks);
    dockWidthKeeper = new ZovDockWidthKeeper(this, pluginsDock);

    sceneRoot->addChild(objectRoot);
    sceneRoot->addChild(hudRoot);

    connect(visibilityMapper, SIGNAL(mapped(QWidget*)), this, SLOT(changeVisibility(QWidget*)));
    connect(styleMappers[0], SIGNAL(mapped(QWidget*)), this, SLOT(toggleFaces(QWidget*)));
    connect(styleMappers[1], SIGNAL(mapped(QWidget*)), this, SLOT(toggleEdges(QWidget*)));
    connect(styleMappers[2], SIGNAL(mapped(QWidget*)), this, SLOT(toggleVerts(QWidget*)));
    connect(colorMapper, SIGNAL(mapped(QWidget*)), this, SLOT(toggleColor(QWidget*)));
    connect(pickStyleMapper, SIGNAL(mapped(const QString&)), this, SLOT(togglePickStyleCombo(const QString&)));
    // Queued, so changeSelection runs from the event loop after the tree has finished changing its
    // selection.
    connect(treeWidget, SIGNAL(itemSelectionChanged()), this, SLOT(changeSelection()), Qt::QueuedConnection);
    // Queued like the tree's signal, so togglePickStyle runs after the combo has finished
    // changing.
    connect(pickStyleCombo, SIGNAL(currentIndexChanged(const QString&)), this,
            SLOT(togglePickStyle(const QString&)), Qt::QueuedConnection);
    // The window listens to its own picked signal, so each announced pick also reaches select.
    connect(this, SIGNAL(picked(const ZovPickRecord&)), this, SLOT(select(const ZovPickRecord&)));
    // Each objectDeleted drops the selection record kept for that object.
    connect(this, SIGNAL(objectDeleted(Scenelet*)), this, SLOT(deleteSelectionRecord(Scenelet*)));
    // The viewer's size changes are passed on to listeners as viewerResized.
    connect(viewer, SIGNAL(resized(int, int)), this, SLOT(catchResize(int, int)));
}

void ZovMainWidget::setupCameras()
{
    objectRoot->addChild(cameraKit);
    hudRoot->addChild(hudCameraKit);
    // Only the overlay kit is given a camera here, an orthographic one.
    hudCameraKit->setPart("camera", new SoOrthographicCamera);
}

void ZovMainWidget::setupEnvironment()
{
    // Fog is off; the grey fog colour takes effect only once fogType changes.
    environment->fogType = SoEnvironment::NONE;
    environment->ambientIntensity = 0.2f;
    environment->fogColor = SbColor(0.6f, 0.6f, 0.6f);
    objectRoot->addChild(environment);
}

void ZovMainWidget::setupManipulatorPath()
{
    SoTransform* editTransform = new SoTransform;
    editRoot->addChild(editTransform);
    objectRoot->addChild(editRoot);
    // The path runs sceneRoot, objectRoot, editRoot, editTransform; each appended node must be a
    // child of the one before, which the addChild calls above and in connectGui make true.
    manipulatorPath->setHead(sceneRoot);
    manipulatorPath->append(objectRoot);
    manipulatorPath->append(editRoot);
    manipulatorPath->append(editTransform);
}

// Coin calls this static function with the window as user data; without a registered callback the
// event is ignored.
void ZovMainWidget::sceneEventDispatch(void* mainWidget, SoEventCallback* node)
{
    ZovMainWidget* self = static_cast<ZovMainWidget*>(mainWidget);
    // The callback gets a pointer to the stored vector, not a copy, so it sees what a later
    // setSceneEventCallback stores.
    if (self->sceneEventCallback)
        self->sceneEventCallback(node->getEvent(), &self->sceneEventUserData);
}

void ZovMainWidget::setSceneEventCallback(SceneEventCallback callback, const std::vector<void*>& userData)
{
    // Only one callback is kept; a new one replaces the previous one together with its data.
    sceneEventCallback = callback;
    sceneEventUserData = userData;
}

void ZovMainWidget::clearSceneEventCallback()
{
    sceneEventCallback = nullptr;
    sceneEventUserData.clear();
}

void ZovMainWidget::catchResize(int w, int h)
{
    emit viewerResized(w, h);
}

void ZovMainWidget::connectNotify(const QMetaMethod& signal)
{
    // Each connection to cancel() raises the count and enables Cancel; connections made while
    // cancelAction is still null are not counted here.
    if (signal == QMetaMethod::fromSignal(&ZovMainWidget::cancel) && cancelAction)
    {
        ++cancelReceivers;
        cancelAction->setEnabled(true);
    }
    QMainWindow::connectNotify(signal);
}

void ZovMainWidget::disconnectNotify(const QMetaMethod& signal)
{
    // Qt may call this with its connection lock held, where asking for the receivers
    // would dead-lock. The count kept here never falls below the true number, so it
    // may disable "Cancel" at once; receivers that died connected and disconnections
    // of every signal (an invalid method) are settled right after the current event.
    const bool cancelSignal = signal == QMetaMethod::fromSignal(&ZovMainWidget::cancel);
    // Two receivers, one disconnects: the count falls from 2 to 1 and Cancel stays on; after the
    // second it falls to 0 and Cancel goes off before the queued recount.
    if (cancelSignal && --cancelReceivers <= 0 && cancelAction)
        cancelAction->setEnabled(false);
    if (cancelSignal || !signal.isValid())
        QMetaObject::invokeMethod(this, &ZovMainWidget::updateCancelCommand, Qt::QueuedConnection);
    QMainWindow::disconnectNotify(signal);
}

void ZovMainWidget::updateCancelCommand()
{
    // The count is replaced by the true number of receivers.
    cancelReceivers = receivers(SIGNAL(cancel()));
    if (cancelAction)
        cancelAction->setEnabled(cancelReceivers > 0);
}

void ZovMainWidget::mouseDoubleClickEvent(QMouseEvent* event)
{
    // Only a double click with the left button alone, after a pick that hit something, focuses the
    // viewer on the hit point; other double clicks are swallowed without reaching the base class.
    if (event->buttons() == Qt::LeftButton && lastPickRecord && lastPickRecord->hit)
        viewer->focusOn(lastPickRecord->point, false);
}

void ZovMainWidget::closeEvent(QCloseEvent* event)
{
    // On a normal close deletePlugins runs here and again in the destructor.
    deletePlugins();
    writeSettings();
    event->accept();
}

// --- ZovApplicationInterface accessors ---

QMenuBar* ZovMainWidget::getMenuBar()
{
    return menuBar;
}

QDir* ZovMainWidget::getSaveDir()
{
    // Pointers to the window's own folder members: a plug-in that changes them changes the folders
    // the window remembers.
    return &saveDir;
}

QDir* ZovMainWidget::getLoadDir()
{
    return &loadDir;
}

QMenu* ZovMainWidget::getViewerContextMenu()
{
    return viewerContextMenu;
}

QMenu* ZovMainWidget::getTreeContextMenu()
{
    return treeContextMenu;
}

QWidget* ZovMainWidget::getReservedWidget()
{
    return reservedWidget;
}

QWidget* ZovMainWidget::getPluginWidget()
{
    return pluginWidget;
}

QTabWidget* ZovMainWidget::getPluginTabWidget()
{
    return pluginTabWidget;
}

QTreeWidget* ZovMainWidget::getTreeWidget()
{
    return treeWidget;
}

ZovLogWidget* ZovMainWidget::getLogWidget()
{
    return logWidget;
}

ZovExaminerViewer* ZovMainWidget::getViewer()
{
    return viewer;
}

QVector<void*>* ZovMainWidget::getPluginVector()
{
    // The vector was made in createGui and is deleted in the destructor; callers must not delete
    // it.
    return pluginVector;
}

SoSeparator* ZovMainWidget::getSceneRoot()
{
    return sceneRoot;
}

SoSeparator* ZovMainWidget::getObjectRoot()
{
    return objectRoot;
}

SoSeparator* ZovMainWidget::getHUDRoot()
{
    return hudRoot;
}

namespace
{
SoCamera* cameraPart(SoCameraKit* kit)
{
    // FALSE reads the part without creating it, so an empty kit gives null rather than a new
    // camera; a part of another type also gives null.
    SoNode* part = kit ? kit->getPart("camera", FALSE) : nullptr;
    if (!part || !part->isOfType(SoCamera::getClassTypeId()))
        return nullptr;
    return static_cast<SoCamera*>(part);
}
}

SoCamera* ZovMainWidget::getCamera()
{
    return cameraPart(cameraKit);
}

SoCamera* ZovMainWidget::getHUDCamera()
{
    return cameraPart(hudCameraKit);
}

const SbViewportRegion& ZovMainWidget::getViewportRegion()
{
    // The reference points into the viewer's render manager and is only valid while the viewer
    // lives.
    return viewer->getSoRenderManager()->getViewportRegion();
}

namespace
{
// Coin's default view volume is uninitialised; this one is the unit square seen from 1 to 10.
SbViewVolume defaultViewVolume()
{
    SbViewVolume volume;
    volume.ortho(-1.0f, 1.0f, -1.0f, 1.0f, 1.0f, 10.0f);
    return volume;
}
}

SbViewVolume ZovMainWidget::getViewVolume()
{
    SoCamera* camera = getCamera();
    const SbViewportRegion& region = getViewportRegion();
    // Without a camera or with a viewport of no height there is no volume to give.
    if (!camera || region.getViewportSizePixels()[1] <= 0)
        return defaultViewVolume();
    const float aspect = region.getViewportAspectRatio();
    switch (camera->viewportMapping.getValue())
    {
    case SoCamera::ADJUST_CAMERA:
    {
        // A 300 by 600 viewport has aspect 0.5, so the volume taken for that aspect is scaled by
        // 2.
        SbViewVolume volume = camera->getViewVolume(aspect);
        if (aspect < 1.0f)
            volume.scale(1.0f / aspect);
        return volume;
    }
    case SoCamera::CROP_VIEWPORT_FILL_FRAME:
    case SoCamera::CROP_VIEWPORT_LINE_FRAME:
    case SoCamera::CROP_VIEWPORT_NO_FRAME:
    case SoCamera::LEAVE_ALONE:
        // Aspect 0 asks Coin for the camera's own aspectRatio field instead of the viewport's.
        return camera->getViewVolume(0.0f);
    default:
        // Any other mapping value is reported on standard error and answered with the default
        // volume.
        std::cerr << "ZovMainWidget::getViewVolume() WARNING: Unknown viewportMapping." << std::endl;
        return defaultViewVolume();
    }
}

QMenu* ZovMainWidget::requestMenuBarMenu(const QString& name)
{
    // The lookup is by object name among the window's descendants, not by menu title, and gives
    // the first match found.
    QMenu* menu = findChild<QMenu*>(name);
    if (menu)
        return menu;
    std::cerr << "requestMenuBarMenu(): ERROR - no menu bar." << std::endl;
    return nullptr;
}

QSettings* ZovMainWidget::getSettings()
{
    // Each call makes a new settings object parented to the window, so it lives until the window
    // goes unless the caller deletes it.
    return new QSettings("Orvanta", "ZOV", this);
}

void ZovMainWidget::addLogStream(std::ostream& stream, const std::string& name, const char* title)
{
    // name is the key removeLogStream later uses to take the stream out.
    logWidget->addStream(stream, name, title);
}

void ZovMainWidget::removeLogStream(const std::string& name)
{
    logWidget->removeStream(name);
}

QDialog* ZovMainWidget::getPreferencesDialog()
{
    // May be null: the constructor leaves it null.
    return preferencesDialog;
}
