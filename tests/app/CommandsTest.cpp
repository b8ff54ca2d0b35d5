/*
 * Drives the main window's command set through the shell fixture. It checks the 36 actions' texts,
 * shortcuts and states, then sends key clicks to prove each shortcut reaches its command. Further
 * tests cover switching the camera type, framing, fog, multisampling, focus, range pick, the
 * background colour and the about text. Actions are found by their text, and some slots are
 * reached through the access object. Most tests call activate() before clicking keys, because
 * window shortcuts fire only while the window is active.
 */
#include <cmath>

#include <QAction>
#include <QActionGroup>
#include <QApplication>
#include <QGLWidget>
#include <QSignalSpy>
#include <QStatusBar>
#include <QTreeWidget>
#include <QtTest/QTest>

#include <Inventor/nodekits/SoCameraKit.h>
#include <Inventor/nodes/SoCamera.h>
#include <Inventor/nodes/SoEnvironment.h>
#include <Inventor/nodes/SoFrustumCamera.h>
#include <Inventor/nodes/SoOrthographicCamera.h>
#include <Inventor/nodes/SoPerspectiveCamera.h>

#include "HeldNode.h"
#include "ShellFixture.h"
#include "ZovExaminerViewer.h"

namespace
{
// Used to show that framing an empty scene left no NaN or infinity in the camera position; a
// single non-finite component fails it.
bool isFinite(const SbVec3f& v)
{
    return std::isfinite(v[0]) && std::isfinite(v[1]) && std::isfinite(v[2]);
}

// One expected action in window order. Text is compared with its mnemonic ampersand included, and
// an empty shortcut builds an empty QKeySequence, which must equal an action that has none.
struct CommandRow
{
    const char* text;
    const char* shortcut; // empty: none
    bool checkable;
    bool checked;
    bool enabled;
};
}

using CommandsTest = ShellFixture;

TEST_F(CommandsTest, TheWindowOwnsThe36CommandsInOrder)
{
    // The anti-aliasing row's checked state follows whether the viewer's GL format got sample
    // buffers, which varies from machine to machine.
    const CommandRow rows[] = {
        {"&Save As ...", "Ctrl+S", false, false, true},
        {"Save Selected ...", "Ctrl+Shift+S", false, false, true},
        {"&Open ...", "Ctrl+O", false, false, true},
        {"&Reload Plugins", "Ctrl+Shift+R", false, false, true},
        {"&Exit", "Ctrl+Q", false, false, true},
        {"&Hide", "", false, false, true},
        {"&Hide All", "", false, false, true},
        {"&Show", "", false, false, true},
        {"&Delete", "X", false, false, true},
        {"&Delete All", "", false, false, true},
        {"&Properties", "P", false, false, true},
        {"Scale", "S", true, false, false},
        {"Translate", "G", true, false, false},
        {"Rotate", "R", true, false, false},
        {"Cancel", "Esc", false, false, false},
        {"Edit Mode", "Ctrl+E", true, false, true},
        {"Drag Mode", "D", true, false, true},
        {"Focus", "Ctrl+F", false, false, true},
        {"Object picking", "O", false, false, true},
        {"Ray Pick", "R", false, false, true},
        {"Vertex picking", "V", false, false, true},
        {"Edge picking", "E", false, false, true},
        {"Face picking", "F", false, false, true},
        {"Range Pick", "Space", false, false, true},
        {"Select All", "", false, false, true},
        {"Select None", "N", false, false, true},
        {"Invert selection", "", false, false, true},
        {"&Screenshot", "", false, false, true},
        {"&Background Color", "", false, false, true},
        {"&Orthographic View", "Ctrl+P", true, false, true},
        {"&Depth Cueing", "", true, false, true},
        {"&Anti-Aliasing", "", true, window->getViewer()->format().sampleBuffers(), true},
        {"&Focus on Selection", "", true, false, true},
        {"&View scene graph", "Ctrl+V", false, false, true},
        {"&About", "", false, false, true},
        {"&Preferences", "", false, false, true},
    };
    const QList<QAction*> actions = window->actions();
    // ASSERT ends the test when the count differs, so rows[i] and actions[i] below never run past
    // either list.
    ASSERT_EQ(actions.size(), 36);
    for (int i = 0; i < 36; ++i)
    {
        SCOPED_TRACE(rows[i].text);
        QAction* command = actions[i];
        EXPECT_EQ(command->text(), rows[i].text);
        // Every command must be parented to the window and use WindowShortcut, so its keys work
        // anywhere inside this window.
        EXPECT_EQ(command->parent(), window.get());
        EXPECT_EQ(command->shortcut(), QKeySequence(rows[i].shortcut));
        EXPECT_EQ(command->shortcutContext(), Qt::WindowShortcut);
        EXPECT_EQ(command->isCheckable(), rows[i].checkable);
        EXPECT_EQ(command->isChecked(), rows[i].checked);
        EXPECT_EQ(command->isEnabled(), rows[i].enabled);
    }

    // The three transform commands share one exclusive group, disabled outside edit mode, and the
    // group must list them as Scale, Translate, Rotate.
    QActionGroup* transforms = action("Rotate")->actionGroup();
    ASSERT_NE(transforms, nullptr);
    EXPECT_EQ(transforms->parent(), window.get());
    EXPECT_TRUE(transforms->isExclusive());
    EXPECT_FALSE(transforms->isEnabled());
    EXPECT_EQ(transforms->actions(), (QList<QAction*>{action("Scale"), action("Translate"), action("Rotate")}));
}

TEST_F(CommandsTest, EachShortcutTriggersItsCommandWhileTheWindowIsActive)
{
    struct ShortcutRow
    {
        QKeySequence keys;
        bool editMode;        // pressed in edit mode
        const char* expected; // the command triggered; null: none
    };
    const ShortcutRow rows[] = {
        {QKeySequence("Ctrl+S"), false, "&Save As ..."},
        {QKeySequence("Ctrl+Shift+S"), false, "Save Selected ..."},
        {QKeySequence("Ctrl+O"), false, "&Open ..."},
        {QKeySequence("Ctrl+Shift+R"), false, "&Reload Plugins"},
        {QKeySequence("Ctrl+Q"), false, "&Exit"},
        {QKeySequence("X"), false, "&Delete"},
        {QKeySequence("P"), false, "&Properties"},
        {QKeySequence("S"), true, "Scale"},
        {QKeySequence("G"), true, "Translate"},
        // "Rotate" shares R with "Ray Pick": while both are enabled neither is triggered.
        {QKeySequence("R"), true, nullptr},
        {QKeySequence("R"), false, "Ray Pick"},
        {QKeySequence("S"), false, nullptr}, // transform commands work only in edit mode
        {QKeySequence("Esc"), false, "Cancel"},
        {QKeySequence("Ctrl+E"), false, "Edit Mode"},
        {QKeySequence("D"), false, "Drag Mode"},
        {QKeySequence("Ctrl+F"), false, "Focus"},
        {QKeySequence("O"), false, "Object picking"},
        {QKeySequence("V"), false, "Vertex picking"},
        {QKeySequence("E"), false, "Edge picking"},
        {QKeySequence("F"), false, "Face picking"},
        {QKeySequence("Space"), false, "Range Pick"},
        {QKeySequence("N"), false, "Select None"},
        {QKeySequence("Ctrl+P"), false, "&Orthographic View"},
        {QKeySequence("Ctrl+V"), false, "&View scene graph"},
    };

    // Only the shortcut-to-command mapping is under test: no command does its work.
    for (QAction* command : window->actions())
        QObject::disconnect(command, &QAction::triggered, nullptr, nullptr);
    // "Cancel" is usable while somebody listens.
    QObject listener;
    QObject::connect(window.get(), &ZovMainWidget::cancel, &listener, [] {});
    // Window shortcuts fire only when the window is active, so it is activated before any key is
    // sent.
    activate();

    for (const ShortcutRow& row : rows)
    {
        SCOPED_TRACE(row.keys.toString().toStdString() + (row.editMode ? " in edit mode" : ""));
        // Edit mode is set for each row, which enables or disables the transform group before the
        // key arrives.
        action("Edit Mode")->setChecked(row.editMode);
        // Fresh spies for each row so that every count starts at zero; they are created in action
        // order, so spies[i] matches actions[i] below.
        std::vector<std::unique_ptr<QSignalSpy>> spies;
        for (QAction* command : window->actions())
            spies.emplace_back(new QSignalSpy(command, &QAction::triggered));

        // A QKeySequence stores key and modifiers in one int; masking splits them for keyClick, so
        // Ctrl+S becomes Qt::Key_S with ControlModifier.
        const int key = row.keys[0];
        QTest::keyClick(window.get(), Qt::Key(key & ~Qt::KeyboardModifierMask),
                        Qt::KeyboardModifiers(key & Qt::KeyboardModifierMask));

        const QList<QAction*> actions = window->actions();
        for (int i = 0; i < actions.size(); ++i)
        {
            // A null expected demands that no action fires; otherwise only the action with that
            // text may fire, exactly once, and every other action must stay at zero.
            const bool expected = row.expected && actions[i]->text() == row.expected;
            EXPECT_EQ(spies[i]->count(), expected ? 1 : 0) << actions[i]->text().toStdString();
        }
    }
}

TEST_F(CommandsTest, PickStyleKeysChooseOnlyStylesTheSelectedObjectOffers)
{
    // The object offers three pick styles; keys for styles it lacks must leave the current style
    // as it is.
    DragDots* dots = appendDots("dots");
    dots->pickStyles = {"Vertex", "Edge", "Ray Pick"};
    activate();
    selectRows({0});
    // Once the object is selected, its first offered style is the current one.
    ASSERT_EQ(window->getCurrentPickStyle(), "Vertex");

    const std::pair<Qt::Key, const char*> keys[] = {
        {Qt::Key_E, "Edge"},
        {Qt::Key_F, "Edge"}, // no "Face" entry: nothing changes
        {Qt::Key_R, "Ray Pick"},
        {Qt::Key_V, "Vertex"},
        {Qt::Key_O, "Vertex"}, // nor an "Object" one
    };
    for (const auto& key : keys)
    {
        QTest::keyClick(window.get(), key.first);
        // processEvents lets queued reactions to the key run before the style is read.
        processEvents();
        EXPECT_EQ(window->getCurrentPickStyle(), key.second) << QKeySequence(key.first).toString().toStdString();
    }
}

TEST_F(CommandsTest, OrthographicViewSwitchesTheCameraKeepingItsPose)
{
    // The pose and distances are set to distinct values, so a field lost in the swap would show
    // up.
    SoCamera* perspective = window->getCamera();
    ASSERT_TRUE(perspective->isOfType(SoPerspectiveCamera::getClassTypeId()));
    perspective->position = SbVec3f(1.0f, 2.0f, 3.0f);
    perspective->orientation = SbRotation(SbVec3f(0.0f, 1.0f, 0.0f), 0.5f);
    perspective->nearDistance = 0.25f;
    perspective->farDistance = 40.0f;
    perspective->focalDistance = 7.0f;
    QAction* orthographicView = action("&Orthographic View");
    activate();

    // Two Ctrl+P presses: the first swaps to orthographic and the second back to perspective, and
    // each new camera must carry over position, orientation and all three distances.
    for (SoType expected : {SoOrthographicCamera::getClassTypeId(), SoPerspectiveCamera::getClassTypeId()})
    {
        SCOPED_TRACE(expected.getName().getString());
        QTest::keyClick(window.get(), Qt::Key_P, Qt::ControlModifier);
        // The camera is fetched again because the toggle puts a new camera node in place.
        SoCamera* camera = window->getCamera();
        ASSERT_EQ(camera->getTypeId(), expected);
        EXPECT_EQ(camera->position.getValue(), SbVec3f(1.0f, 2.0f, 3.0f));
        EXPECT_TRUE(camera->orientation.getValue().equals(SbRotation(SbVec3f(0.0f, 1.0f, 0.0f), 0.5f), 1e-6f));
        EXPECT_FLOAT_EQ(camera->nearDistance.getValue(), 0.25f);
        EXPECT_FLOAT_EQ(camera->farDistance.getValue(), 40.0f);
        EXPECT_FLOAT_EQ(camera->focalDistance.getValue(), 7.0f);
        // The rest starts from the defaults of the new type.
        EXPECT_FLOAT_EQ(camera->aspectRatio.getValue(), 1.0f);
        // The action's check state must follow the camera type in both directions.
        EXPECT_EQ(orthographicView->isChecked(), expected == SoOrthographicCamera::getClassTypeId());
    }
}

// Framed orthographically, the camera sits on the scene's bounding sphere with its near
// plane at 0; the perspective camera that takes over must still show the scene.
TEST_F(CommandsTest, BackToPerspectiveAfterFramingOrthographicallyShowsTheScene)
{
    // The dots sit at y = 50, so framing has to move the camera away from the origin.
    appendDots("dots", SbVec3f(0.0f, 50.0f, 0.0f));
    activate();
    QTest::keyClick(window.get(), Qt::Key_P, Qt::ControlModifier);
    // Ctrl+V is View scene graph, which here frames the dots with the orthographic camera.
    QTest::keyClick(window.get(), Qt::Key_V, Qt::ControlModifier);
    SoCamera* orthographic = window->getCamera();
    ASSERT_EQ(orthographic->getTypeId(), SoOrthographicCamera::getClassTypeId());
    const SbVec3f position = orthographic->position.getValue();
    const SbRotation orientation = orthographic->orientation.getValue();

    QTest::keyClick(window.get(), Qt::Key_P, Qt::ControlModifier);
    SoCamera* perspective = window->getCamera();
    ASSERT_EQ(perspective->getTypeId(), SoPerspectiveCamera::getClassTypeId());
    EXPECT_EQ(perspective->position.getValue(), position);
    EXPECT_TRUE(perspective->orientation.getValue().equals(orientation, 1e-6f));
    // The dots run from x = 0 to 9: their middle is in the middle of the view, in depth range.
    const SbVec3f middle = onScreen(SbVec3f(4.5f, 50.0f, 0.0f));
    EXPECT_NEAR(middle[0], 0.5f, 1e-4f);
    EXPECT_NEAR(middle[1], 0.5f, 1e-4f);
    EXPECT_GT(middle[2], 0.0f);
    EXPECT_LT(middle[2], 1.0f);
    // The near distance must be positive and lie before the focal point, with far beyond it, so
    // the orthographic near plane at 0 was not carried over.
    EXPECT_GT(perspective->nearDistance.getValue(), 0.0f);
    EXPECT_LT(perspective->nearDistance.getValue(), perspective->focalDistance.getValue());
    EXPECT_GT(perspective->farDistance.getValue(), perspective->focalDistance.getValue());
}

// Switching the camera type keeps the zoom: the framed dots stay where they were on screen.
TEST_F(CommandsTest, OrthographicViewAfterFramingKeepsTheZoom)
{
    appendDots("dots", SbVec3f(0.0f, 50.0f, 0.0f)); // the first object is framed
    activate();
    const SbVec3f ends[] = {SbVec3f(0.0f, 50.0f, 0.0f), SbVec3f(9.0f, 50.0f, 0.0f)};
    // Screen positions of both ends under the first framing serve as the reference; the ASSERT
    // makes sure they lie far enough apart that a change of zoom would show.
    const SbVec3f framed[] = {onScreen(ends[0]), onScreen(ends[1])};
    ASSERT_GT(framed[1][0] - framed[0][0], 0.5f); // the dots fill most of the view's width

    for (SoType expected : {SoOrthographicCamera::getClassTypeId(), SoPerspectiveCamera::getClassTypeId()})
    {
        SCOPED_TRACE(expected.getName().getString());
        QTest::keyClick(window.get(), Qt::Key_P, Qt::ControlModifier);
        ASSERT_EQ(window->getCamera()->getTypeId(), expected);
        for (int i = 0; i < 2; ++i)
        {
            // Both camera types must project both ends to the same place, within 1e-3 of the view.
            EXPECT_NEAR(onScreen(ends[i])[0], framed[i][0], 1e-3f) << i;
            EXPECT_NEAR(onScreen(ends[i])[1], framed[i][1], 1e-3f) << i;
        }
    }
}

TEST_F(CommandsTest, ChoosingTheCameraTypeItAlreadyHasChangesNothing)
{
    // Held, so that a camera put in its place could not take its address.
    const HeldNode<SoCamera> before = hold(window->getCamera());
    QAction* orthographicView = action("&Orthographic View");
    orthographicView->setChecked(true); // out of step on purpose: it must stay so
    // Asking for the type already in use must neither replace the camera node nor bring the action
    // back in step.
    access->setCamView(SoPerspectiveCamera::getClassTypeId());
    EXPECT_EQ(window->getCamera(), before.get());
    EXPECT_TRUE(orthographicView->isChecked());
}

TEST_F(CommandsTest, CamerasOfOtherKindsAreRefusedWithAMessage)
{
    const HeldNode<SoCamera> before = hold(window->getCamera());
    {
        StreamCapture cerr(std::cerr);
        // A frustum camera is neither supported type, so the request is refused and only a message
        // reaches standard error.
        access->setCamView(SoFrustumCamera::getClassTypeId());
        EXPECT_EQ(cerr.text(), "ZovMainWidget::setCamView: Unsupported situation.\n");
    }
    EXPECT_EQ(window->getCamera(), before.get());

    // Child 1 of the object root is taken as the camera kit; putting a frustum camera into it
    // makes the toggle meet an unsupported current camera.
    SoCameraKit* kit = static_cast<SoCameraKit*>(window->getObjectRoot()->getChild(1));
    SoFrustumCamera* frustum = new SoFrustumCamera;
    kit->setPart("camera", frustum);
    StreamCapture cerr(std::cerr);
    action("&Orthographic View")->trigger();
    EXPECT_EQ(cerr.text(), "ZovMainWidget::changeCamView: Unsupported camera type detected.\n");
    // The unsupported camera stays where it is.
    EXPECT_EQ(window->getCamera(), frustum);
}

TEST_F(CommandsTest, DepthCueingSwitchesFogAndTellsTheStatusBar)
{
    QAction* depthCueing = action("&Depth Cueing");
    SoEnvironment* environment = access->environment();
    // The first trigger checks the action and turns on haze with grey fog; the second turns the
    // fog off, and each one posts its own status message.
    depthCueing->trigger();
    EXPECT_TRUE(depthCueing->isChecked());
    EXPECT_EQ(environment->fogType.getValue(), SoEnvironment::HAZE);
    EXPECT_EQ(environment->fogColor.getValue(), SbColor(0.6f, 0.6f, 0.6f));
    EXPECT_EQ(window->statusBar()->currentMessage(), "Depth Cueing enabled");
    depthCueing->trigger();
    EXPECT_FALSE(depthCueing->isChecked());
    EXPECT_EQ(environment->fogType.getValue(), SoEnvironment::NONE);
    EXPECT_EQ(window->statusBar()->currentMessage(), "Depth Cueing disabled");
}

TEST_F(CommandsTest, AntiAliasingWithoutSampleBuffersOnlySaysSo)
{
    QAction* antiAliasing = action("&Anti-Aliasing");
    antiAliasing->setChecked(true);
    // Called with false, as if the viewer lacked sample buffers: the checked action is unchecked
    // and the status bar explains why.
    access->switchMultisampling(false);
    EXPECT_FALSE(antiAliasing->isChecked());
    EXPECT_EQ(window->statusBar()->currentMessage(), "Your graphic's card does not support antialiasing");
}

TEST_F(CommandsTest, AntiAliasingSwitchesMultisamplingOfTheViewer)
{
    QAction* antiAliasing = action("&Anti-Aliasing");
    activate();
    ZovExaminerViewer* viewer = window->getViewer();
    // The outcome depends on the machine's GL format, so both branches are written out: without
    // sample buffers each trigger only reports, and with them GL_MULTISAMPLE flips.
    const bool sampleBuffers = viewer->format().sampleBuffers();
    EXPECT_EQ(antiAliasing->isChecked(), sampleBuffers);
    viewer->makeCurrent();
    // glIsEnabled reads the current context, so the viewer's context is made current first.
    const bool wasOn = glIsEnabled(GL_MULTISAMPLE);

    // Two triggers: the first moves to the opposite state and the second moves back to where it
    // began.
    for (bool expectedOn : {!wasOn, wasOn})
    {
        antiAliasing->trigger();
        if (!sampleBuffers)
        {
            EXPECT_FALSE(antiAliasing->isChecked());
            EXPECT_EQ(window->statusBar()->currentMessage(), "Your graphic's card does not support antialiasing");
            continue;
        }
        viewer->makeCurrent();
        EXPECT_EQ(bool(glIsEnabled(GL_MULTISAMPLE)), expectedOn);
        EXPECT_EQ(window->statusBar()->currentMessage(),
                  expectedOn ? "Antialiasing enabled" : "Antialiasing disabled");
    }
}

TEST_F(CommandsTest, FocusOnSelectionFramesTheChosenObjectsAndSaysSo)
{
    appendDots("near");
    // near spans x 0 to 9 and far spans x 100 to 109.
    appendDots("far", SbVec3f(100.0f, 0.0f, 0.0f));
    activate();
    selectRows({1});
    QAction* focusOnSelection = action("&Focus on Selection");

    focusOnSelection->trigger();
    EXPECT_TRUE(focusOnSelection->isChecked());
    EXPECT_EQ(window->statusBar()->currentMessage(), "Camera focus on selected objects!");
    // The second object's points run from x = 100 to 109.
    EXPECT_NEAR(window->getViewer()->getOrbitCenter()[0], 104.5f, 1e-3f);

    focusOnSelection->trigger();
    EXPECT_FALSE(focusOnSelection->isChecked());
    EXPECT_EQ(window->statusBar()->currentMessage(), "Camera focus on all objects!");
    // Once unchecked, framing covers both objects, x 0 to 109, whose centre is (0 + 109) / 2 =
    // 54.5.
    EXPECT_NEAR(window->getViewer()->getOrbitCenter()[0], 54.5f, 1e-3f);
}

TEST_F(CommandsTest, FramingNothingLeavesTheCameraWhereItWas)
{
    SoCamera* camera = window->getCamera();
    // A known position lets the test show that framing with nothing selected and no objects moves
    // nothing.
    camera->position = SbVec3f(0.0f, 0.0f, 5.0f);
    activate();
    // Nothing selected, and nothing there at all.
    action("&Focus on Selection")->trigger();
    EXPECT_EQ(window->statusBar()->currentMessage(), "Camera focus on selected objects!");
    action("&Focus on Selection")->trigger();
    // View scene graph on an empty scene must also leave the camera finite and where it was.
    action("&View scene graph")->trigger();
    EXPECT_TRUE(isFinite(window->getCamera()->position.getValue()));
    EXPECT_EQ(window->getCamera()->position.getValue(), SbVec3f(0.0f, 0.0f, 5.0f));
    EXPECT_TRUE(std::isfinite(window->getCamera()->focalDistance.getValue()));
}

TEST_F(CommandsTest, ViewSceneGraphFramesTheObjects)
{
    appendDots("dots", SbVec3f(0.0f, 50.0f, 0.0f));
    activate();
    // The camera is first moved far away, so only framing can bring the orbit centre to the dots'
    // centre at x 4.5, y 50.
    window->getCamera()->position = SbVec3f(0.0f, 0.0f, -500.0f);
    QTest::keyClick(window.get(), Qt::Key_V, Qt::ControlModifier);
    EXPECT_NEAR(window->getViewer()->getOrbitCenter()[0], 4.5f, 1e-3f);
    EXPECT_NEAR(window->getViewer()->getOrbitCenter()[1], 50.0f, 1e-3f);
}

TEST_F(CommandsTest, RangePickSwitchesAndTellsTheNewState)
{
    // Each toggle returns its status text, alternating ON and OFF, and flips the viewer's
    // range-pick flag with it.
    EXPECT_EQ(access->toggleRangePick(), "Range pick ON!!");
    EXPECT_TRUE(window->getViewer()->isRangePick());
    EXPECT_EQ(access->toggleRangePick(), "Range pick OFF!!");
    EXPECT_FALSE(window->getViewer()->isRangePick());
}

TEST_F(CommandsTest, FocusWithoutAHitLeavesTheCamera)
{
    const SbVec3f position = window->getCamera()->position.getValue();
    const SbRotation orientation = window->getCamera()->orientation.getValue();
    // With an empty scene Focus finds nothing to hit and leaves both position and orientation as
    // they were.
    action("Focus")->trigger();
    EXPECT_EQ(window->getCamera()->position.getValue(), position);
    EXPECT_EQ(window->getCamera()->orientation.getValue(), orientation);
}

TEST_F(CommandsTest, ABackgroundColourIsTakenOnlyWhenOneWasChosen)
{
    access->applyBackgroundColor(QColor(10, 20, 30));
    EXPECT_EQ(window->getViewer()->backgroundColor(), QColor(10, 20, 30));
    access->applyBackgroundColor(QColor()); // the dialog was cancelled
    EXPECT_EQ(window->getViewer()->backgroundColor(), QColor(10, 20, 30));
}

TEST_F(CommandsTest, TheAboutBoxNeverShowsAYearBefore2010)
{
    // A year before 2010 is shown as 2010, while a later year such as 2026 is shown as it is.
    EXPECT_TRUE(ZovMainWidgetTestAccess::aboutText(2009).contains("2010"));
    EXPECT_FALSE(ZovMainWidgetTestAccess::aboutText(2009).contains("2009"));
    EXPECT_TRUE(ZovMainWidgetTestAccess::aboutText(2026).contains("2026"));
}

TEST_F(CommandsTest, ActivateTreeWidgetEnablesTheTree)
{
    window->getTreeWidget()->setEnabled(false);
    // invokeMethod calls the slot by its name through Qt's meta-object system, as a signal
    // connection would.
    QMetaObject::invokeMethod(window.get(), "activateTreeWidget");
    EXPECT_TRUE(window->getTreeWidget()->isEnabled());
}
