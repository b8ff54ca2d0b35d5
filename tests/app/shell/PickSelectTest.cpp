// Picks in the viewer, the pick-style combo and the per-object selections.

#include <cmath>

#include <QAction>
#include <QApplication>
#include <QMouseEvent>
#include <QSignalSpy>
#include <QTest>
#include <QTreeWidget>

#include <Inventor/SbViewVolume.h>
#include <Inventor/actions/SoHandleEventAction.h>
#include <Inventor/events/SoLocation2Event.h>
#include <Inventor/nodes/SoCamera.h>
#include <Inventor/nodes/SoCube.h>
#include <Inventor/nodes/SoPerspectiveCamera.h>
#include <Inventor/nodes/SoPickStyle.h>
#include <Inventor/nodes/SoSeparator.h>
#include <Inventor/nodes/SoTranslation.h>

#include "ShellWindowFixture.h"
#include "ZovExaminerViewer.h"
#include "ZovNames.h"

namespace
{
// The viewer is square, so screenPoint scales both normalised axes by this one size.
const int VIEWER_SIZE = 400;

// Asks only for the vertex list; the list starts empty because getObjectSelection appends to the
// lists it is given.
std::list<int> vertexSelection(ZovMainWidget& window, Scenelet* object)
{
    std::list<int> vertices;
    window.getObjectSelection(object, &vertices, nullptr, nullptr);
    return vertices;
}

void expectNear(const SbVec3f& actual, const SbVec3f& expected)
{
    // The tolerance is 1e-4 per component, and a failure names the component.
    for (int i = 0; i < 3; ++i)
        EXPECT_NEAR(actual[i], expected[i], 1e-4) << "component " << i;
}

void sendMouse(QWidget* widget, QEvent::Type type, const QPoint& position, Qt::MouseButton button,
               Qt::MouseButtons buttons, Qt::KeyboardModifiers modifiers = Qt::NoModifier)
{
    // The global position is mapped from the widget, and the event is sent synchronously, so it
    // passes any event filter on the widget. button is the button that changed and buttons the
    // state after the event: a press includes it, a release and a plain move do not.
    QMouseEvent event(type, position, widget->mapToGlobal(position), button, buttons, modifiers);
    QApplication::sendEvent(widget, &event);
}

struct SceneEventLog
{
    // Each hook call records the hook's name and a copy of the user data vector it was handed.
    std::vector<std::pair<std::string, std::vector<void*>>> calls;
};
// A single global shared by both hooks; the test that uses it clears it first.
SceneEventLog sceneEvents;

void firstHook(const SoEvent*, std::vector<void*>* userData)
{
    sceneEvents.calls.emplace_back("first", *userData);
}

void secondHook(const SoEvent*, std::vector<void*>* userData)
{
    sceneEvents.calls.emplace_back("second", *userData);
}
}

class PickSelectTest : public ShellWindowFixture
{
protected:
    void SetUp() override
    {
        ShellWindowFixture::SetUp();
        // The size must match VIEWER_SIZE, or the pixels from screenPoint miss their targets.
        window->getViewer()->resize(VIEWER_SIZE, VIEWER_SIZE);
        // Lets QSignalSpy store the Scenelet* argument of itemSelectionChanged.
        qRegisterMetaType<Scenelet*>("Scenelet*");
    }

    // The first square, selected (so the combo offers its styles), seen from the front.
    UnitSquare* firstSquare()
    {
        UnitSquare* square = addSquare("square");
        settle();
        lookAtSquare();
        return square;
    }

    // The camera looks down the z axis at the middle of the square.
    void lookAtSquare()
    {
        // The camera sits at (0.5, 0.5, 5) looking down -z, so with near 1 and far 10 a ray runs
        // from z = 4 to z = -5, which the miss test checks.
        SoCamera* camera = window->getCamera();
        ASSERT_NE(camera, nullptr);
        camera->position = SbVec3f(0.5f, 0.5f, 5.0f);
        camera->orientation = SbRotation::identity();
        camera->nearDistance = 1.0f;
        camera->farDistance = 10.0f;
        camera->aspectRatio = 1.0f;
        // Only a perspective camera gets a 45 degree height angle; an orthographic one keeps its
        // own height.
        camera->viewportMapping = SoCamera::ADJUST_CAMERA;
        if (camera->isOfType(SoPerspectiveCamera::getClassTypeId()))
            static_cast<SoPerspectiveCamera*>(camera)->heightAngle = static_cast<float>(M_PI / 4);
    }

    // Where a world point shows in the viewer, in widget coordinates.
    QPoint screenPoint(const SbVec3f& point)
    {
        SbVec3f screen;
        // projectToScreen gives 0..1 with y up; the y axis is flipped because widget y grows
        // downward. The middle (0.5, 0.5, 0) lies on the camera axis, so it maps to (200, 200).
        window->getCamera()->getViewVolume(1.0f).projectToScreen(point, screen);
        return QPoint(static_cast<int>(std::lround(screen[0] * VIEWER_SIZE)),
                      static_cast<int>(std::lround(VIEWER_SIZE - screen[1] * VIEWER_SIZE)));
    }

    void pickAt(const SbVec3f& point, int modifiers = Qt::NoModifier)
    {
        const QPoint position = screenPoint(point);
        // Calls the window's pick directly, without mouse events; the modifiers end up in the
        // record.
        window->pickAt(position.x(), position.y(), modifiers);
    }
};

TEST_F(PickSelectTest, TheComboOffersTheStylesOfTheOneSelectedObject)
{
    UnitSquare* square = firstSquare();
    // A single selected square offers its styles, and Vertex comes first.
    EXPECT_EQ(window->getCurrentPickStyle(), PICK_STYLE_VERTEX);
    // In this style the object itself is unpickable, so only its pick shapes receive picks.
    EXPECT_EQ(square->getPickStyle()->style.getValue(), SoPickStyle::UNPICKABLE);
    // The vertex pick shape is in place.
    EXPECT_EQ(window->getViewer()->cursor().shape(), Qt::CrossCursor);
    // Names the object does not offer are refused, and the current style stays.
    EXPECT_FALSE(window->setCurrentPickStyle("vertex"));
    EXPECT_FALSE(window->setCurrentPickStyle(PICK_STYLE_EDGE));
    EXPECT_EQ(window->getCurrentPickStyle(), PICK_STYLE_VERTEX);
    EXPECT_TRUE(window->setCurrentPickStyle(PICK_STYLE_FACE));
    EXPECT_EQ(window->getCurrentPickStyle(), PICK_STYLE_FACE);

    // The style survives a change of selection when the new object offers it too.
    UnitSquare* other = addSquare("other");
    // The new selection offers Face too, so Face stays current.
    selectOnly({other});
    EXPECT_EQ(window->getCurrentPickStyle(), PICK_STYLE_FACE);
    selectOnly({square, other});
    // With two objects selected no style applies: the combo is empty, the cursor is the arrow, and
    // every style is refused.
    EXPECT_EQ(window->getCurrentPickStyle(), "");
    EXPECT_EQ(window->getViewer()->cursor().shape(), Qt::ArrowCursor);
    EXPECT_FALSE(window->setCurrentPickStyle(PICK_STYLE_FACE));
}

TEST_F(PickSelectTest, AVertexPickGivesAHitRecordWithTheCoordinateIndex)
{
    UnitSquare* square = firstSquare();
    QSignalSpy picked(window.get(), SIGNAL(picked(const ZovPickRecord&)));

    // The corner (1, 1, 0) is vertex 2 of the square; Alt is carried into the record.
    pickAt(SbVec3f(1, 1, 0), Qt::AltModifier);

    ASSERT_EQ(picked.count(), 1);
    const ZovPickRecord record = picked.at(0).at(0).value<ZovPickRecord>();
    EXPECT_EQ(record.object, square);
    EXPECT_EQ(record.pickType, Scenelet::POINT_PICK);
    EXPECT_EQ(record.pickStyle, PICK_STYLE_VERTEX);
    EXPECT_EQ(record.modifiers, Qt::AltModifier);
    EXPECT_EQ(record.vertexIndex, 2);
    EXPECT_EQ(record.lineIndex, -1);
    EXPECT_EQ(record.faceIndex, -1);
    EXPECT_TRUE(record.hit);
    expectNear(record.point, SbVec3f(1, 1, 0));
    // The square is not transformed, so the world point and the object point agree.
    expectNear(record.objectPoint, SbVec3f(1, 1, 0));
    ASSERT_NE(window->getLastPickRecord(), nullptr);
    // The window keeps a copy of the last record beside the signal.
    EXPECT_EQ(window->getLastPickRecord()->vertexIndex, 2);

    ASSERT_TRUE(window->setCurrentPickStyle(PICK_STYLE_FACE));
    settle();
    // In face style the middle of the square gives face 0 and no vertex.
    pickAt(SbVec3f(0.5f, 0.5f, 0));
    ASSERT_EQ(picked.count(), 2);
    const ZovPickRecord face = picked.at(1).at(0).value<ZovPickRecord>();
    EXPECT_EQ(face.pickType, Scenelet::FACE_PICK);
    EXPECT_EQ(face.faceIndex, 0);
    EXPECT_EQ(face.vertexIndex, -1);
    expectNear(face.point, SbVec3f(0.5f, 0.5f, 0));
}

TEST_F(PickSelectTest, AClickOnNothingGivesARecordWithTheRayAndTheNormalisedPosition)
{
    firstSquare();
    // Resized after the camera was placed; the click position is taken against this 400 by 200
    // size.
    window->getViewer()->resize(400, 200);
    QSignalSpy picked(window.get(), SIGNAL(picked(const ZovPickRecord&)));

    // Through the event filter, as a click in the viewer arrives.
    sendMouse(window->getViewer(), QEvent::MouseButtonPress, QPoint(100, 150), Qt::LeftButton, Qt::LeftButton);
    sendMouse(window->getViewer(), QEvent::MouseButtonRelease, QPoint(100, 150), Qt::LeftButton, Qt::NoButton);

    ASSERT_EQ(picked.count(), 1);
    const ZovPickRecord record = picked.at(0).at(0).value<ZovPickRecord>();
    // Nothing hit: no object, no pick type, no style, and every index is -1.
    EXPECT_EQ(record.object, nullptr);
    EXPECT_EQ(record.pickType, ZovPickRecord::NO_PICK_TYPE);
    EXPECT_EQ(record.pickStyle, "");
    EXPECT_FALSE(record.hit);
    EXPECT_EQ(record.vertexIndex, -1);
    EXPECT_FLOAT_EQ(record.normalizedPosition[0], 0.0f);
    EXPECT_FLOAT_EQ(record.normalizedPosition[1], 0.25f);
    // The ray runs from the near to the far plane, away from the camera.
    EXPECT_LT(record.rayFar[2], record.rayNear[2]);
    // The camera is at z = 5 with near 1 and far 10, so the ray runs from z = 4 to z = -5.
    EXPECT_NEAR(record.rayNear[2], 4.0f, 1e-4);
    EXPECT_NEAR(record.rayFar[2], -5.0f, 1e-4);
}

TEST_F(PickSelectTest, NothingIsPickedUnlessExactlyOneObjectIsSelected)
{
    UnitSquare* first = firstSquare();
    UnitSquare* second = addSquare("second");
    UnitSquare* plain = addSquare("plain");
    // With no pick styles, "plain" can never take a pick, even when it alone is selected.
    plain->pickStyles.clear();
    QSignalSpy picked(window.get(), SIGNAL(picked(const ZovPickRecord&)));

    // No selection, two selected objects, or one object without styles: no pick at all, whether
    // the point hits the square or misses it.
    const std::vector<std::vector<Scenelet*>> silentSelections = {{}, {first, second}, {plain}};
    for (const auto& selection : silentSelections)
    {
        selectOnly(selection);
        pickAt(SbVec3f(1, 1, 0));
        pickAt(SbVec3f(-1, -1, 0));
    }
    EXPECT_EQ(picked.count(), 0);

    selectOnly({first});
    pickAt(SbVec3f(1, 1, 0));
    EXPECT_EQ(picked.count(), 1);
}

TEST_F(PickSelectTest, ShiftSelectsExactlyThePickedElementAndControlRemovesIt)
{
    UnitSquare* square = firstSquare();
    QSignalSpy changed(window.get(), SIGNAL(itemSelectionChanged(Scenelet*)));
    // The vertex list starts as {0, 1} so that Shift visibly replaces it.
    window->setObjectSelection(square, Scenelet::POINT_PICK, PICK_STYLE_VERTEX, {0, 1});

    pickAt(SbVec3f(1, 1, 0), Qt::ShiftModifier);
    // Shift replaces the list with the picked vertex alone, and the object is told.
    EXPECT_EQ(vertexSelection(*window, square), std::list<int>({2}));
    EXPECT_EQ(square->selectionCalls.back(), UnitSquare::SelectionCall(PICK_STYLE_VERTEX, {2}));

    // Without Shift or Control a pick leaves the selection alone.
    pickAt(SbVec3f(0, 1, 0));
    EXPECT_EQ(vertexSelection(*window, square), std::list<int>({2}));

    // Control removes the picked vertex, leaving the list empty.
    pickAt(SbVec3f(1, 1, 0), Qt::ControlModifier);
    EXPECT_TRUE(vertexSelection(*window, square).empty());
    EXPECT_EQ(square->selectionCalls.back(), UnitSquare::SelectionCall(PICK_STYLE_VERTEX, {}));
    // One change from setObjectSelection, one from Shift and one from Control; the plain pick
    // reports none.
    EXPECT_EQ(changed.count(), 3);
}

TEST_F(PickSelectTest, SetObjectSelectionDropsNegativeAndRepeatedIndicesAndOnlyReportsOtherKinds)
{
    UnitSquare* square = firstSquare();
    UnitSquare* untouched = addSquare("untouched");
    QSignalSpy changed(window.get(), SIGNAL(itemSelectionChanged(Scenelet*)));

    // Negative and repeated indices are dropped while first-seen order is kept: {4, 4, -1, 2}
    // gives {4, 2}.
    window->setObjectSelection(square, Scenelet::LINE_PICK, PICK_STYLE_LINE, {4, 4, -1, 2});
    std::list<int> vertices{9}, edges{9}, faces;
    // Results are appended to what the lists already hold: the edges go from {9} to {9, 4, 2},
    // while the vertices stay {9} because the vertex list is empty.
    window->getObjectSelection(square, &vertices, &edges, &faces);
    EXPECT_EQ(vertices, std::list<int>({9}));
    EXPECT_EQ(edges, std::list<int>({9, 4, 2}));
    EXPECT_TRUE(faces.empty());
    ASSERT_EQ(square->selectionCalls.size(), 1u);
    EXPECT_EQ(square->selectionCalls.back(), UnitSquare::SelectionCall(PICK_STYLE_LINE, {4, 2}));
    ASSERT_EQ(changed.count(), 1);
    EXPECT_EQ(*static_cast<Scenelet* const*>(changed.at(0).at(0).constData()), square);

    // With kind 5 the change is still reported, but the object gets no call and the line list
    // keeps {4, 2}.
    window->setObjectSelection(square, 5, PICK_STYLE_LINE, {7});
    EXPECT_EQ(changed.count(), 2);
    EXPECT_EQ(square->selectionCalls.size(), 1u);
    edges.clear();
    window->getObjectSelection(square, nullptr, &edges, nullptr);
    EXPECT_EQ(edges, std::list<int>({4, 2}));

    // A null object does nothing, not even a report.
    window->setObjectSelection(nullptr, Scenelet::POINT_PICK, PICK_STYLE_VERTEX, {1});
    EXPECT_EQ(changed.count(), 2);

    // Never selected: the caller's lists stay as they were.
    vertices = {1};
    window->getObjectSelection(untouched, &vertices, nullptr, nullptr);
    EXPECT_EQ(vertices, std::list<int>({1}));
}

// All three slots act on the list of the current style only, here Vertex.
TEST_F(PickSelectTest, SelectAllInvertAndNoneWorkOnTheCurrentStyle)
{
    UnitSquare* square = firstSquare();
    ASSERT_TRUE(QMetaObject::invokeMethod(window.get(), "selectAllSlot"));
    // Select all takes every vertex of the square, 0 to 3.
    EXPECT_EQ(vertexSelection(*window, square), std::list<int>({0, 1, 2, 3}));

    window->setObjectSelection(square, Scenelet::POINT_PICK, PICK_STYLE_VERTEX, {1, 3});
    ASSERT_TRUE(QMetaObject::invokeMethod(window.get(), "selectInvSlot"));
    // Inverting {1, 3} over 0..3 gives {0, 2}, and the object is told.
    EXPECT_EQ(vertexSelection(*window, square), std::list<int>({0, 2}));
    EXPECT_EQ(square->selectionCalls.back(), UnitSquare::SelectionCall(PICK_STYLE_VERTEX, {0, 2}));

    window->setObjectSelection(square, Scenelet::FACE_PICK, PICK_STYLE_FACE, {0});
    // Clearing empties only the vertex list, so the face list set just before survives.
    window->selectNone();
    EXPECT_TRUE(vertexSelection(*window, square).empty());
    std::list<int> faces;
    window->getObjectSelection(square, nullptr, nullptr, &faces);
    EXPECT_EQ(faces, std::list<int>({0})); // another style's list stays
}

TEST_F(PickSelectTest, TheLastPickForgetsItsObjectWhenTheObjectIsDeleted)
{
    UnitSquare* square = firstSquare();
    // The pick also stores the object in the last record.
    pickAt(SbVec3f(1, 1, 0));
    ASSERT_NE(window->getLastPickRecord(), nullptr);
    ASSERT_EQ(window->getLastPickRecord()->object, square);

    // Deleting the object clears the record's object pointer but keeps the record itself.
    window->deleteObject(square);

    ASSERT_NE(window->getLastPickRecord(), nullptr);
    EXPECT_EQ(window->getLastPickRecord()->object, nullptr);
    EXPECT_TRUE(window->getLastPickRecord()->hit); // the point stays for "Focus"
}

TEST_F(PickSelectTest, ANodeNamedSceneletCountsAsARenderObjectOnlyWhenItIsOne)
{
    UnitSquare* square = addSquare("square");
    // Sets the fixture's misnamedPickShape flag on the square.
    square->misnamedPickShape = true;
    settle();
    lookAtSquare();

    // A foreign separator under the object root that carries the name.
    SoSeparator* foreign = new SoSeparator;
    foreign->setName("Scenelet");
    SoTranslation* place = new SoTranslation;
    place->translation = SbVec3f(-1, -1, 0);
    foreign->addChild(place);
    SoCube* cube = new SoCube;
    cube->width = cube->height = cube->depth = 0.5f;
    foreign->addChild(cube);
    window->getObjectRoot()->addChild(foreign);

    QSignalSpy picked(window.get(), SIGNAL(picked(const ZovPickRecord&)));
    pickAt(SbVec3f(1, 1, 0));
    pickAt(SbVec3f(-1, -1, 0.25f));

    ASSERT_EQ(picked.count(), 2);
    // The square is still recognised even though its pick shape carries the misnamed flag.
    EXPECT_EQ(picked.at(0).at(0).value<ZovPickRecord>().object, square);
    const ZovPickRecord onForeign = picked.at(1).at(0).value<ZovPickRecord>();
    // The foreign node carries the name but is no render object, so the pick reports no object and
    // no hit.
    EXPECT_EQ(onForeign.object, nullptr);
    EXPECT_FALSE(onForeign.hit);
}

TEST_F(PickSelectTest, ShellModesPickTheWholeObjectAndOnlyRayPickAnnouncesIt)
{
    const struct
    {
        std::string style;
        bool announced;
        bool becomesCurrent;
    } cases[] = {
        {PICK_STYLE_OBJECT, false, true},
        {PICK_STYLE_DRAG, false, false},
        {PICK_STYLE_RAY, true, false},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.style);
        // Every round starts from an empty tree, so the squares are always rows 0 and 1.
        QMetaObject::invokeMethod(window.get(), "deleteAllObj");
        UnitSquare* square = addSquare("square");
        // Inserted at the front, the style becomes current as soon as the object's styles are
        // offered.
        square->pickStyles.insert(square->pickStyles.begin(), {c.style, Scenelet::FACE_PICK});
        UnitSquare* other = addSquare("other");
        settle();
        lookAtSquare();
        ASSERT_EQ(window->getCurrentPickStyle(), c.style);
        // Whole objects take the picks, not only pick shapes.
        EXPECT_EQ(square->getPickStyle()->style.getValue(), SoPickStyle::SHAPE);
        EXPECT_EQ(other->getPickStyle()->style.getValue(), SoPickStyle::SHAPE);
        QTreeWidget* tree = window->getTreeWidget();
        // Row 1 becomes current without touching the selection, so a change of the current row can
        // be seen.
        tree->setCurrentItem(tree->topLevelItem(1), 0, QItemSelectionModel::NoUpdate);
        QSignalSpy picked(window.get(), SIGNAL(picked(const ZovPickRecord&)));

        pickAt(SbVec3f(0.5f, 0.5f, 0));

        const ZovPickRecord* last = window->getLastPickRecord();
        ASSERT_NE(last, nullptr);
        // Whole-object styles record the object and the point, with no pick type and no element
        // index.
        EXPECT_EQ(last->object, square);
        EXPECT_EQ(last->pickType, ZovPickRecord::NO_PICK_TYPE);
        EXPECT_EQ(last->pickStyle, c.style);
        EXPECT_EQ(last->faceIndex, -1);
        EXPECT_TRUE(last->hit);
        expectNear(last->point, SbVec3f(0.5f, 0.5f, 0));
        // Only the ray style emits picked; the object and drag styles keep the record silently.
        ASSERT_EQ(picked.count(), c.announced ? 1 : 0);
        if (c.announced)
        {
            EXPECT_EQ(picked.at(0).at(0).value<ZovPickRecord>().object, square);
        }
        // Only the object style makes the picked object's row current.
        EXPECT_EQ(tree->currentItem(), tree->topLevelItem(c.becomesCurrent ? 0 : 1));
    }
}

TEST_F(PickSelectTest, ADetailOfAnotherKindThanTheStyleNamesIsReportedAndNotPicked)
{
    const struct
    {
        std::string style;
        Scenelet::pickStyleT kind;
        SbVec3f where;
        const char* kindName;
    } cases[] = {
        {PICK_STYLE_VERTEX, Scenelet::LINE_PICK, SbVec3f(1, 1, 0), "line"},
        {PICK_STYLE_VERTEX, Scenelet::FACE_PICK, SbVec3f(1, 1, 0), "face"},
        {PICK_STYLE_FACE, Scenelet::POINT_PICK, SbVec3f(0.5f, 0.5f, 0), "point"},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.kindName);
        QMetaObject::invokeMethod(window.get(), "deleteAllObj");
        UnitSquare* square = addSquare("square");
        // The style is paired with a detail kind that its pick shape never produces.
        square->pickStyles = {{c.style, c.kind}};
        settle();
        lookAtSquare();
        ASSERT_EQ(window->getCurrentPickStyle(), c.style);
        const ZovPickRecord* before = window->getLastPickRecord();
        QSignalSpy picked(window.get(), SIGNAL(picked(const ZovPickRecord&)));

        StreamCapture cerr(std::cerr);
        pickAt(c.where);

        // The error names the kind the style expects.
        EXPECT_EQ(cerr.text(), std::string("ZovMainWidget: ERROR -- Picked object does not correspond to ") +
                                   c.kindName + " pick style. Check your pick shape creation method.\n");
        EXPECT_EQ(picked.count(), 0);
        // A rejected pick emits nothing and leaves the last record as it was.
        EXPECT_EQ(window->getLastPickRecord(), before);
    }
}

TEST_F(PickSelectTest, APickedRenderObjectOutsideTheTreeIsReported)
{
    firstSquare();
    // A render object hung into the scene by hand, beside the managed square.
    UnitSquare* stranger = new UnitSquare;
    SoSeparator* placed = new SoSeparator;
    SoTranslation* place = new SoTranslation;
    // The stranger spans -1.2 to -0.2 on x and y, so (-0.7, -0.7) is its middle, away from the
    // managed square.
    place->translation = SbVec3f(-1.2f, -1.2f, 0);
    placed->addChild(place);
    placed->addChild(stranger->createSoShape());
    window->getObjectRoot()->addChild(placed);
    QSignalSpy picked(window.get(), SIGNAL(picked(const ZovPickRecord&)));

    StreamCapture cerr(std::cerr);
    pickAt(SbVec3f(-0.7f, -0.7f, 0));

    // In the style "Vertex" the stranger's face is no point.
    EXPECT_EQ(cerr.text(), "ZovMainWidget: WARNING -- tree item not found. An object not managed by zov was picked.\n"
                           "ZovMainWidget: ERROR -- Picked object does not correspond to point pick style. Check "
                           "your pick shape creation method.\n");
    EXPECT_EQ(picked.count(), 0);
}

TEST_F(PickSelectTest, RangePickPicksOnMovesWithTheLeftButtonNotOnPresses)
{
    firstSquare();
    QWidget* viewer = window->getViewer();
    // With range picking on, picks follow drags instead of clicks.
    window->getViewer()->setRangePick(true);
    QSignalSpy picked(window.get(), SIGNAL(picked(const ZovPickRecord&)));
    QSignalSpy moved(window.get(), SIGNAL(MouseMove()));
    const QPoint vertex = screenPoint(SbVec3f(1, 1, 0));

    // A press alone picks nothing.
    sendMouse(viewer, QEvent::MouseButtonPress, vertex, Qt::LeftButton, Qt::LeftButton);
    EXPECT_EQ(picked.count(), 0);
    // Each move with the left button held picks, even a move to the same spot.
    sendMouse(viewer, QEvent::MouseMove, vertex, Qt::NoButton, Qt::LeftButton);
    sendMouse(viewer, QEvent::MouseMove, vertex + QPoint(1, 0), Qt::NoButton, Qt::LeftButton);
    EXPECT_EQ(picked.count(), 2);
    sendMouse(viewer, QEvent::MouseButtonRelease, vertex, Qt::LeftButton, Qt::NoButton);
    // After the release, a move picks nothing more.
    sendMouse(viewer, QEvent::MouseMove, vertex, Qt::NoButton, Qt::NoButton);
    EXPECT_EQ(picked.count(), 2);
    // MouseMove fires for all three moves, whether a button is held or not.
    EXPECT_EQ(moved.count(), 3);
}

TEST_F(PickSelectTest, OnlyTheLastSceneEventHookReceivesEvents)
{
    int a = 1, b = 2;
    sceneEvents.calls.clear();
    SoLocation2Event event;
    // The location event goes through the window's scene root as a handle-event action would
    // deliver it.
    SoHandleEventAction action(window->getViewportRegion());
    action.setEvent(&event);

    window->setSceneEventCallback(firstHook, {&a});
    // A second registration replaces the first rather than adding to it, and the hook gets its own
    // user data in order.
    window->setSceneEventCallback(secondHook, {&b, &a});
    action.apply(window->getSceneRoot());
    ASSERT_EQ(sceneEvents.calls.size(), 1u);
    EXPECT_EQ(sceneEvents.calls[0].first, "second");
    EXPECT_EQ(sceneEvents.calls[0].second, std::vector<void*>({&b, &a}));

    // After clearing, the same event reaches no hook, so the log stays at one call.
    window->clearSceneEventCallback();
    action.apply(window->getSceneRoot());
    EXPECT_EQ(sceneEvents.calls.size(), 1u);
}

TEST_F(PickSelectTest, ARightPressOnTheTreeIsTakenEvenThoughThereIsNoMenu)
{
    addSquare("first");
    addSquare("second");
    selectOnly({});
    // The tree lives in a dock that is never placed; shown on its own it lays out its rows.
    QTreeWidget* tree = window->getTreeWidget();
    tree->show();
    tree->window()->resize(300, 200);
    tree->window()->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(tree->window()));
    // On the names, clear of the row widgets.
    const QPoint second = tree->visualRect(tree->model()->index(1, 0)).center();
    const QPoint first = tree->visualRect(tree->model()->index(0, 0)).center();
    ASSERT_EQ(window->getTreeContextMenu(), nullptr);

    // The right press and release are taken even though the window has no context menu, so the
    // selection stays empty.
    sendMouse(tree->viewport(), QEvent::MouseButtonPress, second, Qt::RightButton, Qt::RightButton);
    sendMouse(tree->viewport(), QEvent::MouseButtonRelease, second, Qt::RightButton, Qt::NoButton);
    settle();
    EXPECT_TRUE(tree->selectedItems().isEmpty());

    // A left press still reaches the tree.
    sendMouse(tree->viewport(), QEvent::MouseButtonPress, first, Qt::LeftButton, Qt::LeftButton);
    sendMouse(tree->viewport(), QEvent::MouseButtonRelease, first, Qt::LeftButton, Qt::NoButton);
    settle();
    // A left press still selects the row it hits.
    EXPECT_EQ(tree->selectedItems(), QList<QTreeWidgetItem*>({tree->topLevelItem(0)}));
}

TEST_F(PickSelectTest, EachPickKindSelectsInItsOwnList)
{
    UnitSquare* square = firstSquare();
    QSignalSpy changed(window.get(), SIGNAL(itemSelectionChanged(Scenelet*)));
    const SbVec3f origin(0, 0, 0);
    const SbVec2f centre(0.5f, 0.5f);
    const struct
    {
        int pickType, faceIndex, lineIndex, vertexIndex;
        std::list<int> vertices, edges, faces;
    } cases[] = {
        {Scenelet::LINE_PICK, -1, 3, -1, {}, {3}, {}},
        {Scenelet::FACE_PICK, 0, -1, -1, {}, {3}, {0}},
        {Scenelet::POINT_PICK, -1, -1, 1, {1}, {3}, {0}},
        // A pick that names no element adds nothing but still reports the object; the
        // list of the current style ("Vertex") was emptied first, as for every Shift-pick.
        {ZovPickRecord::NO_PICK_TYPE, -1, -1, -1, {}, {3}, {0}},
        {Scenelet::POINT_PICK, -1, -1, -1, {}, {3}, {0}},
    };
    int reports = 0;
    for (const auto& c : cases)
    {
        // Every record carries Shift and a point at the origin, with only the kind and indices
        // changing between cases.
        const ZovPickRecord record(square, c.pickType, PICK_STYLE_RAY, Qt::ShiftModifier, c.faceIndex,
                                   c.lineIndex, c.vertexIndex, origin, origin, origin, origin, centre);
        ASSERT_TRUE(QMetaObject::invokeMethod(window.get(), "select", Q_ARG(ZovPickRecord, record)));
        std::list<int> vertices, edges, faces;
        window->getObjectSelection(square, &vertices, &edges, &faces);
        EXPECT_EQ(vertices, c.vertices);
        EXPECT_EQ(edges, c.edges);
        EXPECT_EQ(faces, c.faces);
        // Every Shift record reports the object, including the two that add nothing.
        EXPECT_EQ(changed.count(), ++reports);
    }

    // Neither Shift nor Control, or no object: nothing at all.
    window->setObjectSelection(square, Scenelet::POINT_PICK, PICK_STYLE_VERTEX, {2});
    ++reports;
    // Alt alone is neither Shift nor Control.
    const ZovPickRecord plain(square, Scenelet::POINT_PICK, "", Qt::AltModifier, -1, -1, 2, origin, origin,
                              origin, origin, centre);
    // Shift is held, but there is no object.
    const ZovPickRecord empty(nullptr, Scenelet::POINT_PICK, "", Qt::ShiftModifier, -1, -1, 2, origin, origin,
                              origin, origin, centre);
    ASSERT_TRUE(QMetaObject::invokeMethod(window.get(), "select", Q_ARG(ZovPickRecord, plain)));
    ASSERT_TRUE(QMetaObject::invokeMethod(window.get(), "select", Q_ARG(ZovPickRecord, empty)));
    EXPECT_EQ(changed.count(), reports);
    // Neither record changes the list or reports anything.
    EXPECT_EQ(vertexSelection(*window, square), std::list<int>({2}));
}

TEST_F(PickSelectTest, AReceiverThatPicksAgainLeavesTheOthersTheirRecord)
{
    firstSquare();
    const QPoint corner = screenPoint(SbVec3f(0, 1, 0));
    bool pickedAgain = false;
    // The first receiver picks again, once only, from inside the picked signal.
    QObject::connect(window.get(), &ZovMainWidget::picked, [&](const ZovPickRecord&) {
        if (pickedAgain)
            return;
        pickedAgain = true;
        // The corner (0, 1, 0) is vertex 3.
        window->pickAt(corner.x(), corner.y(), Qt::NoModifier);
    });
    std::vector<int> seen;
    QObject::connect(window.get(), &ZovMainWidget::picked,
                     [&](const ZovPickRecord& record) { seen.push_back(record.vertexIndex); });

    pickAt(SbVec3f(1, 1, 0));

    // The nested pick reaches the second receiver first, then the outer one finishes.
    EXPECT_EQ(seen, std::vector<int>({3, 2}));
    // The last record is the nested one: the outer pick does not write its record again once its
    // signal returns.
    EXPECT_EQ(window->getLastPickRecord()->vertexIndex, 3);
}

TEST_F(PickSelectTest, DragStyleStartsDraggingTheSelectedVertices)
{
    UnitSquare* square = addSquare("square");
    // The drag style is appended, so Vertex stays current until it is switched.
    square->pickStyles.emplace_back(PICK_STYLE_DRAG, Scenelet::POINT_PICK);
    settle();
    lookAtSquare();
    QAction* dragMode = nullptr;
    // The action is found by its text.
    for (QAction* action : window->actions())
        if (action->text() == "Drag Mode")
            dragMode = action;
    ASSERT_NE(dragMode, nullptr);
    // The vertices to drag are selected in vertex style beforehand.
    window->setObjectSelection(square, Scenelet::POINT_PICK, PICK_STYLE_VERTEX, {1, 2});

    ASSERT_TRUE(window->setCurrentPickStyle(PICK_STYLE_DRAG));
    settle();
    EXPECT_TRUE(dragMode->isChecked());
    // Drag style makes the whole object pickable as a shape.
    EXPECT_EQ(square->getPickStyle()->style.getValue(), SoPickStyle::SHAPE);

    // Another style ends drag mode.
    ASSERT_TRUE(window->setCurrentPickStyle(PICK_STYLE_VERTEX));
    settle();
    EXPECT_FALSE(dragMode->isChecked());
}
