/*
 * Exercises the shell's main window that the fixture builds fresh for each test. The window is
 * checked as a Qt object, as an application interface for plug-ins and as the owner of a scene
 * graph. The tests read its docks and actions, its camera and view volume, and its signals. Each
 * result comes back through public getters, Qt's object model or connected lambdas. Only the
 * Cancel and resize tests run the event loop, so that deferred updates are settled before the
 * checks.
 */
#include <sstream>

#include <QAction>
#include <QApplication>
#include <QDockWidget>
#include <QMenu>
#include <QSettings>
#include <QTabWidget>
#include <QTimer>
#include <QTreeWidget>
#include <QtTest/QTest>

#include <Inventor/SoPath.h>
#include <Inventor/nodekits/SoCameraKit.h>
#include <Inventor/nodes/SoEnvironment.h>
#include <Inventor/nodes/SoEventCallback.h>
#include <Inventor/nodes/SoOrthographicCamera.h>
#include <Inventor/nodes/SoPerspectiveCamera.h>
#include <Inventor/nodes/SoSeparator.h>

#include "MainWidgetFixture.h"
#include "StreamCapture.h"
#include "ZovLogWidget.h"
#include "ZovPluginInterface.h"


namespace
{
// Matches the visible text of actions added to the window itself, and returns null when none
// matches. Callers must assert on the result before using it.
QAction* actionNamed(QWidget* window, const QString& text)
{
    for (QAction* action : window->actions())
        if (action->text() == text)
            return action;
    return nullptr;
}
}

using MainWidgetTest = MainWidgetFixture;

TEST_F(MainWidgetTest, AnswersBothItsClassAndTheInterfaceByName)
{
    // The implicit upcast yields the interface subobject. The test expects its address to differ
    // from the window's, so a cast by interface name must adjust the pointer and not return the
    // object itself.
    ZovApplicationInterface* interface = window.get();
    EXPECT_EQ(window->qt_metacast("ZovMainWidget"), static_cast<void*>(window.get()));
    EXPECT_EQ(window->qt_metacast("ZovApplicationInterface"), static_cast<void*>(interface));
    EXPECT_NE(static_cast<void*>(interface), static_cast<void*>(window.get()));
    // The interface id string must resolve to the same adjusted pointer as the interface class
    // name.
    EXPECT_EQ(window->qt_metacast(ZovApplicationInterface_iid), static_cast<void*>(interface));

    // What a plug-in does with the pointer it is given.
    EXPECT_EQ(ZovHost::object(window.get()), static_cast<QObject*>(window.get()));
    EXPECT_EQ(ZovHost::application(window.get()), interface);
    // A null argument must map to null and not to an adjusted garbage pointer.
    EXPECT_EQ(ZovHost::application(nullptr), nullptr);
}

TEST_F(MainWidgetTest, CancelIsEnabledExactlyWhileCancelHasAReceiver)
{
    QAction* cancel = actionNamed(window.get(), "Cancel");
    ASSERT_NE(cancel, nullptr);
    EXPECT_FALSE(cancel->isEnabled());

    QTimer first, second; // any receivers with a harmless slot
    // The first string-based connection must enable Cancel at once, without waiting for the event
    // loop.
    QObject::connect(window.get(), SIGNAL(cancel()), &first, SLOT(stop()));
    EXPECT_TRUE(cancel->isEnabled());
    QObject::connect(window.get(), SIGNAL(cancel()), &second, SLOT(stop()));
    // Removing one of two receivers leaves one behind, so the command stays enabled. Only dropping
    // the last one disables it.
    QObject::disconnect(window.get(), SIGNAL(cancel()), &first, SLOT(stop()));
    EXPECT_TRUE(cancel->isEnabled());
    QObject::disconnect(window.get(), SIGNAL(cancel()), &second, SLOT(stop()));
    EXPECT_FALSE(cancel->isEnabled());

    // Triggering with a receiver emits cancel() and keeps the command usable.
    int cancels = 0;
    // A functor connection counts as a receiver too. Cancel is enabled while it exists and
    // disabled once it is disconnected.
    QMetaObject::Connection counting =
        QObject::connect(window.get(), &ZovMainWidget::cancel, [&cancels]() { ++cancels; });
    cancel->trigger();
    EXPECT_EQ(cancels, 1);
    EXPECT_TRUE(cancel->isEnabled());
    QObject::disconnect(counting);
    EXPECT_FALSE(cancel->isEnabled());

    // Other signals do not touch it.
    QObject::connect(window.get(), SIGNAL(MouseMove()), &first, SLOT(stop()));
    EXPECT_FALSE(cancel->isEnabled());
    // Running pending events covers any deferred re-check, and even then a MouseMove receiver must
    // not enable Cancel.
    QApplication::processEvents();
    EXPECT_FALSE(cancel->isEnabled());
}

// Disconnections Qt does not describe one by one are settled after the current event.
TEST_F(MainWidgetTest, CancelNoticesReceiversThatLeftWithoutSayingWhich)
{
    QAction* cancel = actionNamed(window.get(), "Cancel");
    QTimer first, second;
    QObject::connect(window.get(), SIGNAL(cancel()), &first, SLOT(stop()));
    QObject::connect(window.get(), SIGNAL(MouseMove()), &first, SLOT(stop()));
    QObject::connect(window.get(), SIGNAL(cancel()), &second, SLOT(stop()));
    // This wildcard disconnect removes both of first's connections without naming cancel. After
    // the event loop runs, second still keeps Cancel enabled.
    QObject::disconnect(window.get(), nullptr, &first, nullptr);
    QApplication::processEvents();
    EXPECT_TRUE(cancel->isEnabled());
    // Dropping the last cancel receiver in the same way must disable Cancel once events are
    // processed.
    QObject::disconnect(window.get(), nullptr, &second, nullptr);
    QApplication::processEvents();
    EXPECT_FALSE(cancel->isEnabled());

    // A receiver destroyed while connected is noticed at the next trigger.
    {
        // The timer's destruction silently removes its connection. The trigger itself must then
        // find no receiver left and disable the command.
        QTimer shortLived;
        QObject::connect(window.get(), SIGNAL(cancel()), &shortLived, SLOT(stop()));
        EXPECT_TRUE(cancel->isEnabled());
    }
    cancel->trigger();
    EXPECT_FALSE(cancel->isEnabled());
}

TEST_F(MainWidgetTest, ShowsTheViewerAndOnlyThePluginsDock)
{
    EXPECT_EQ(window->windowTitle(), "Contoura");
    // The viewer returned by getViewer must be the very object installed as the central widget.
    EXPECT_EQ(window->centralWidget(), reinterpret_cast<QWidget*>(window->getViewer()));

    QList<QDockWidget*> placed = window->findChildren<QDockWidget*>();
    // Exactly one dock is a child of the window. A tree or console dock placed in the window would
    // break this count.
    ASSERT_EQ(placed.size(), 1);
    QDockWidget* plugins = placed.front();
    EXPECT_EQ(plugins->objectName(), "plugins");
    EXPECT_EQ(plugins->windowTitle(), "Plugins");
    EXPECT_EQ(window->dockWidgetArea(plugins), Qt::LeftDockWidgetArea);
    EXPECT_EQ(plugins->features(), QDockWidget::NoDockWidgetFeatures);
    EXPECT_EQ(plugins->widget(), window->getPluginTabWidget());
    EXPECT_TRUE(window->getPluginTabWidget()->usesScrollButtons());
    EXPECT_EQ(window->dockOptions(), QMainWindow::AnimatedDocks);

    // The tree and the console are built into docks of their own that are never placed.
    QWidget* objects = window->getTreeWidget()->parentWidget();
    // parentWidget gives the dock built around each widget. These docks must exist and must not be
    // children of the window.
    QWidget* console = reinterpret_cast<QWidget*>(window->getLogWidget())->parentWidget();
    EXPECT_EQ(objects->objectName(), "viewtree");
    EXPECT_EQ(objects->windowTitle(), "Managed Objects");
    EXPECT_EQ(console->objectName(), "console");
    EXPECT_EQ(console->windowTitle(), "Console");
    EXPECT_FALSE(window->isAncestorOf(objects));
    EXPECT_FALSE(window->isAncestorOf(console));
    EXPECT_TRUE(window->getTreeWidget()->isHidden());
    // There are six columns: the name, the visibility box, the F, E and V style boxes and an
    // uncheckable box, which matches the columns ObjectsTest reads.
    EXPECT_EQ(window->getTreeWidget()->columnCount(), 6);
    EXPECT_EQ(window->getTreeWidget()->selectionMode(), QAbstractItemView::ExtendedSelection);
}

TEST_F(MainWidgetTest, BuildsTheSceneRootsInOrder)
{
    SoSeparator* scene = window->getSceneRoot();
    SoSeparator* objects = window->getObjectRoot();
    SoSeparator* hud = window->getHUDRoot();
    // The object root comes before the HUD root, so scene objects are traversed before the
    // overlay.
    ASSERT_EQ(scene->getNumChildren(), 2);
    EXPECT_EQ(scene->getChild(0), objects);
    EXPECT_EQ(scene->getChild(1), hud);

    // There are four fixed children: event callback, camera kit, environment and separator.
    // ObjectsTest expects exactly four again once every added object is deleted.
    ASSERT_EQ(objects->getNumChildren(), 4);
    EXPECT_TRUE(objects->getChild(0)->isOfType(SoEventCallback::getClassTypeId()));
    EXPECT_TRUE(objects->getChild(1)->isOfType(SoCameraKit::getClassTypeId()));
    ASSERT_TRUE(objects->getChild(2)->isOfType(SoEnvironment::getClassTypeId()));
    SoEnvironment* environment = static_cast<SoEnvironment*>(objects->getChild(2));
    EXPECT_EQ(environment->fogType.getValue(), SoEnvironment::NONE);
    EXPECT_FLOAT_EQ(environment->ambientIntensity.getValue(), 0.2f);
    EXPECT_EQ(environment->fogColor.getValue(), SbColor(0.6f, 0.6f, 0.6f));
    EXPECT_TRUE(objects->getChild(3)->isOfType(SoSeparator::getClassTypeId()));

    // The HUD root starts with its camera kit alone, and that camera is orthographic while the
    // object camera is perspective.
    ASSERT_EQ(hud->getNumChildren(), 1);
    EXPECT_TRUE(hud->getChild(0)->isOfType(SoCameraKit::getClassTypeId()));
    ASSERT_NE(window->getCamera(), nullptr);
    EXPECT_EQ(window->getCamera()->getTypeId(), SoPerspectiveCamera::getClassTypeId());
    ASSERT_NE(window->getHUDCamera(), nullptr);
    EXPECT_EQ(window->getHUDCamera()->getTypeId(), SoOrthographicCamera::getClassTypeId());
}

TEST_F(MainWidgetTest, AccessorsWithoutCounterpartStayNull)
{
    EXPECT_EQ(window->getMenuBar(), nullptr);
    EXPECT_EQ(window->getViewerContextMenu(), nullptr);
    EXPECT_EQ(window->getTreeContextMenu(), nullptr);
    EXPECT_EQ(window->getReservedWidget(), nullptr);
    EXPECT_EQ(window->getPluginWidget(), nullptr);
    EXPECT_EQ(window->getPreferencesDialog(), nullptr);
    // Unlike the null accessors, the plug-in vector exists from the start, only empty. Both
    // directories default to the current one.
    ASSERT_NE(window->getPluginVector(), nullptr);
    EXPECT_TRUE(window->getPluginVector()->isEmpty());
    EXPECT_EQ(window->getSaveDir()->path(), ".");
    EXPECT_EQ(window->getLoadDir()->path(), ".");
}

TEST_F(MainWidgetTest, RequestMenuBarMenuFindsOnlyMenusThatExist)
{
    {
        // Without a menu bar the lookup prints this error to standard error and returns null.
        StreamCapture cerr(std::cerr);
        EXPECT_EQ(window->requestMenuBarMenu("Tools"), nullptr);
        EXPECT_EQ(cerr.text(), "requestMenuBarMenu(): ERROR - no menu bar.\n");
    }
    // A QMenu child carrying the requested object name is found and returned silently, even though
    // getMenuBar still returns null.
    QMenu* tools = new QMenu(window.get());
    tools->setObjectName("Tools");
    StreamCapture cerr(std::cerr);
    EXPECT_EQ(window->requestMenuBarMenu("Tools"), tools);
    EXPECT_EQ(cerr.text(), "");
}

TEST_F(MainWidgetTest, EverySettingsObjectAddressesTheSameStore)
{
    QSettings* first = window->getSettings();
    QSettings* second = window->getSettings();
    // Each call yields a distinct QSettings parented to the window. Values written through one are
    // read through another after both sync.
    EXPECT_NE(first, second);
    EXPECT_EQ(first->parent(), window.get());
    first->setValue("zov_test_key", 42);
    first->sync();
    second->sync();
    EXPECT_EQ(second->value("zov_test_key").toInt(), 42);
    // Removes the key so the persistent store is left as it was. Deleting first is allowed because
    // Qt drops a deleted child from its parent's list.
    first->remove("zov_test_key");
    delete first;
}

TEST_F(MainWidgetTest, ViewVolumeWithoutCameraIsAFixedDefault)
{
    SoCameraKit* kit = static_cast<SoCameraKit*>(window->getObjectRoot()->getChild(1));
    // Emptying the kit's camera part makes getCamera return null. That selects the fixed fallback
    // volume: orthographic, 2 by 2, and 9 deep.
    kit->setPart("camera", nullptr);
    ASSERT_EQ(window->getCamera(), nullptr);
    const SbViewVolume volume = window->getViewVolume();
    EXPECT_EQ(volume.getProjectionType(), SbViewVolume::ORTHOGRAPHIC);
    EXPECT_FLOAT_EQ(volume.getWidth(), 2.0f);
    EXPECT_FLOAT_EQ(volume.getHeight(), 2.0f);
    EXPECT_FLOAT_EQ(volume.getDepth(), 9.0f);
}

TEST_F(MainWidgetTest, ViewVolumeFollowsTheViewportAspect)
{
    // A tall viewer: the camera's volume for its aspect, widened by 1 / aspect.
    window->show();
    // Leaving any maximised or full-screen state lets the tall resize actually take effect.
    window->setWindowState(Qt::WindowNoState);
    window->resize(300, 900);
    // The X server confirms the new size asynchronously; under load that takes a while.
    for (int i = 0; i < 250 && window->getViewportRegion().getViewportAspectRatio() >= 1.0f; ++i)
        QTest::qWait(20);
    // The wait gives up after 250 rounds of 20 ms, about 5 s. If the aspect is still 1 or more,
    // the assertion fails instead of testing a wide viewer.
    const float aspect = window->getViewportRegion().getViewportAspectRatio();
    ASSERT_LT(aspect, 1.0f);
    // For example, an aspect of 0.3 takes the camera's volume for 0.3 and scales it by about 3.33.
    SbViewVolume expected = window->getCamera()->getViewVolume(aspect);
    expected.scale(1.0f / aspect);
    const SbViewVolume volume = window->getViewVolume();
    EXPECT_FLOAT_EQ(volume.getWidth(), expected.getWidth());
    EXPECT_FLOAT_EQ(volume.getHeight(), expected.getHeight());
}

TEST_F(MainWidgetTest, ViewerResizeIsRelayed)
{
    std::vector<std::pair<int, int>> sizes;
    QObject::connect(window.get(), &ZovMainWidget::viewerResized,
                     [&sizes](int w, int h) { sizes.emplace_back(w, h); });
    QWidget* viewer = window->centralWidget();
    window->show();
    // Resizing the shown central widget must emit viewerResized. The last relayed size is compared
    // with the viewer's real size, which layout may have changed from the requested 321 by 123.
    viewer->resize(321, 123);
    QApplication::processEvents();
    ASSERT_FALSE(sizes.empty());
    EXPECT_EQ(sizes.back(), std::make_pair(viewer->width(), viewer->height()));
}
