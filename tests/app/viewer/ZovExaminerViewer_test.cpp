/*
 * Drives ZovExaminerViewer with synthetic Qt mouse and wheel events over a small scene, a camera
 * kit followed by a cube shifted to x = 5, and checks where the kit's camera, its transform part
 * and the viewer's orbit centre end up. SetUp gives each test a new scene and a viewer with
 * explicit orbit, zoom and pan bindings; the last test builds its own viewer to see the defaults.
 * The tests pin fixed wheel factors, framing by viewAll and focusOn, and an orbit drag that shows
 * its motion in the kit transform and hands it to the camera only on release. They also check that
 * unmatched or blocked input moves nothing.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>

#include <QMouseEvent>
#include <QSignalSpy>
#include <QWheelEvent>
#include <QtTest/QTest>

#include <Inventor/SbSphere.h>
#include <Inventor/nodekits/SoCameraKit.h>
#include <Inventor/nodes/SoCube.h>
#include <Inventor/nodes/SoOrthographicCamera.h>
#include <Inventor/nodes/SoPerspectiveCamera.h>
#include <Inventor/nodes/SoSeparator.h>
#include <Inventor/nodes/SoTransform.h>

#include "CoinRuntime.h"
#include "QtTestApplication.h"
#include "ZovExaminerViewer.h"

namespace {
// 300 is the smaller side, so the trackball radius used in the orbit test below is 150 pixels.
const int WIDTH = 400;
const int HEIGHT = 300;

bool isFinite(const SbVec3f& v)
{
  return std::isfinite(v[0]) && std::isfinite(v[1]) && std::isfinite(v[2]);
}

// The transform's center field is not compared, so a transform whose only leftover is a center
// still counts as identity.
bool isIdentity(SoTransform* transform)
{
  return transform->translation.getValue() == SbVec3f(0, 0, 0) &&
         transform->rotation.getValue() == SbRotation::identity() &&
         transform->scaleFactor.getValue() == SbVec3f(1, 1, 1) &&
         transform->scaleOrientation.getValue() == SbRotation::identity();
}

// A cube (edge 2) at (5, 0, 0) seen through a camera kit, bindings as the main window sets them.
class ZovExaminerViewerTest : public ::testing::Test
{
protected:
  // The application and Coin are set up before any widget or node is created. root holds one
  // reference, which TearDown releases.
  void SetUp() override
  {
    qtTestApplication();
    CoinRuntime::init();
    root = new SoSeparator;
    root->ref();
    kit = new SoCameraKit;
    root->addChild(kit);
    auto* place = new SoTransform;
    place->translation = SbVec3f(5.0f, 0.0f, 0.0f);
    root->addChild(place);
    root->addChild(new SoCube);

    // The bindings here, left to orbit, middle to zoom and shift-left to pan, replace the defaults
    // checked in the last test.
    viewer = new ZovExaminerViewer(new QGLContext(QGLFormat::defaultFormat()));
    viewer->resize(WIDTH, HEIGHT);
    viewer->setSceneGraph(root);
    viewer->setOrbitBinding(Qt::LeftButton, Qt::NoModifier);
    viewer->setZoomBinding(Qt::MiddleButton, Qt::NoModifier);
    viewer->setPanBinding(Qt::LeftButton, Qt::ShiftModifier);
  }
  void TearDown() override
  {
    delete viewer;
    root->unref();
  }

  // FALSE keeps getPart from creating a camera. The tests rely on the kit's default camera being
  // perspective, as PerspectiveHeightAngleStaysBelowPi asserts.
  SoCamera* camera() const { return static_cast<SoCamera*>(kit->getPart("camera", FALSE)); }
  // SO_GET_PART creates the transform part if it is absent, so this does not return null.
  SoTransform* kitTransform() const { return SO_GET_PART(kit, "transform", SoTransform); }

  void useOrthographicCamera()
  {
    auto* ortho = new SoOrthographicCamera;
    // setPart swaps the kit's perspective camera for this one. A height of 2 gives the wheel test
    // a fixed starting value.
    ortho->height = 2.0f;
    kit->setPart("camera", ortho);
  }

  void send(QEvent::Type type, QPoint at, Qt::MouseButton button, Qt::MouseButtons held,
            Qt::KeyboardModifiers modifiers = Qt::NoModifier)
  {
    QMouseEvent event(type, at, button, held, modifiers);
    QApplication::sendEvent(viewer, &event);
  }

  // Press, move and release with the buttons held throughout.
  void drag(QPoint from, QPoint to, Qt::MouseButtons held,
            Qt::KeyboardModifiers modifiers = Qt::NoModifier)
  {
    // Keeps only the lowest set bit as the pressed button. Example: Left (1) | Middle (4) = 5, and
    // 5 & -5 = 1, so LeftButton is pressed.
    const auto button = static_cast<Qt::MouseButton>(static_cast<int>(held) & -static_cast<int>(held));
    send(QEvent::MouseButtonPress, from, button, held, modifiers);
    send(QEvent::MouseMove, to, Qt::NoButton, held, modifiers);
    // The release reports NoButton held, as Qt does: buttons() no longer includes the button being
    // released.
    send(QEvent::MouseButtonRelease, to, button, Qt::NoButton, modifiers);
  }

  void wheel(int delta, Qt::KeyboardModifiers modifiers = Qt::NoModifier)
  {
    const QPointF at(WIDTH / 2, HEIGHT / 2);
    // One notch is 120 in angleDelta's vertical part. The pixel delta is left empty and the event
    // lands in the viewport's centre.
    QWheelEvent event(at, at, QPoint(), QPoint(0, delta), Qt::NoButton, modifiers,
                      Qt::NoScrollPhase, false);
    QApplication::sendEvent(viewer, &event);
  }

  SoSeparator* root = nullptr;
  SoCameraKit* kit = nullptr;
  ZovExaminerViewer* viewer = nullptr;
};
}

TEST_F(ZovExaminerViewerTest, WheelZoomsByFixedFactors)
{
  struct Case
  {
    int delta;
    Qt::KeyboardModifiers modifiers;
    float factor;
  };
  // Example: 2.0 with one notch up becomes 1.5. A positive delta zooms in by 0.75 and a negative
  // delta out by 1.25. A zero delta takes the zoom-out factor, and Shift switches to the fine
  // factors 0.99 and 1.01.
  const Case cases[] = {
    {120, Qt::NoModifier, 0.75f},   {-120, Qt::NoModifier, 1.25f}, {0, Qt::NoModifier, 1.25f},
    {120, Qt::ShiftModifier, 0.99f}, {-120, Qt::ShiftModifier, 1.01f},
  };
  useOrthographicCamera();
  auto* ortho = static_cast<SoOrthographicCamera*>(camera());
  for (const Case& c : cases) {
    // Resetting the height each round measures every factor from 2.0 instead of compounding them.
    ortho->height = 2.0f;
    wheel(c.delta, c.modifiers);
    EXPECT_FLOAT_EQ(ortho->height.getValue(), 2.0f * c.factor) << c.delta << " " << c.modifiers;
  }
}

TEST_F(ZovExaminerViewerTest, PerspectiveHeightAngleStaysBelowPi)
{
  auto* perspective = static_cast<SoPerspectiveCamera*>(camera());
  ASSERT_TRUE(perspective->isOfType(SoPerspectiveCamera::getClassTypeId()));
  // Twenty zoom-out notches from π/4 would reach about 68 radians unclamped, so the angle has to
  // stop at 3.1405926, which is π less 0.001.
  for (int i = 0; i < 20; ++i)
    wheel(-120);
  EXPECT_FLOAT_EQ(perspective->heightAngle.getValue(), 3.1405926f);
  EXPECT_LT(perspective->heightAngle.getValue(), static_cast<float>(M_PI));
}

TEST_F(ZovExaminerViewerTest, ViewAllFramesNodeAndCentresOrbitInIt)
{
  // The cube's centre, (5, 0, 0), becomes the orbit centre. The height angle stays at π/4, so
  // framing moves the camera instead of widening the view.
  viewer->viewAll();
  const SbVec3f centre = viewer->getOrbitCenter();
  EXPECT_NEAR(centre[0], 5.0f, 1e-3f);
  EXPECT_NEAR(centre[1], 0.0f, 1e-3f);
  EXPECT_NEAR(centre[2], 0.0f, 1e-3f);
  auto* perspective = static_cast<SoPerspectiveCamera*>(camera());
  EXPECT_FLOAT_EQ(perspective->heightAngle.getValue(), 0.785398f);
  EXPECT_TRUE(isFinite(camera()->position.getValue()));
}

TEST_F(ZovExaminerViewerTest, OrbitDragShowsMotionInKitTransformUntilRelease)
{
  viewer->viewAll();
  const SbVec3f before = camera()->position.getValue();

  // The orbit binding switches the mode on the press itself, before any move.
  send(QEvent::MouseButtonPress, QPoint(100, 150), Qt::LeftButton, Qt::LeftButton);
  EXPECT_EQ(viewer->getNavigationMode(), ZovExaminerViewer::ORBITING);
  send(QEvent::MouseMove, QPoint(250, 100), Qt::NoButton, Qt::LeftButton);
  // While dragging, the camera field is untouched and the motion lives in the kit transform, which
  // pivots about the orbit centre.
  EXPECT_EQ(camera()->position.getValue(), before);
  EXPECT_FALSE(isIdentity(kitTransform()));
  EXPECT_EQ(kitTransform()->center.getValue(), viewer->getOrbitCenter());
  send(QEvent::MouseButtonRelease, QPoint(250, 100), Qt::LeftButton, Qt::NoButton);

  EXPECT_EQ(viewer->getNavigationMode(), ZovExaminerViewer::IDLE);
  // On release the transform's motion passes to the camera and the transform returns to identity.
  EXPECT_TRUE(isIdentity(kitTransform()));
  EXPECT_NE(camera()->position.getValue(), before);
}

// Right after framing the orbit centre lies on the focal plane; a drag must still
// carry the camera around it (the grabbed point follows the pointer, so the camera
// goes the other way) and not merely roll the view.
TEST_F(ZovExaminerViewerTest, OrbitDragTurnsCameraAroundTheCentre)
{
  struct Case
  {
    const char* what;
    QPoint to;
    SbVec3f unchangedAxis;  // in camera space
    SbVec3f cameraGoes;     // in camera space
  };
  // A 75-pixel drag is half the 150-pixel radius. unchangedAxis is the turn's axis: a horizontal
  // drag turns about the camera's y axis and a vertical drag about its x axis.
  const int radius = HEIGHT / 2;  // the trackball fills the smaller side
  const QPoint middle(WIDTH / 2, HEIGHT / 2);
  const Case cases[] = {
    {"right", middle + QPoint(radius / 2, 0), SbVec3f(0, 1, 0), SbVec3f(-1, 0, 0)},
    {"left", middle - QPoint(radius / 2, 0), SbVec3f(0, 1, 0), SbVec3f(1, 0, 0)},
    {"up", middle - QPoint(0, radius / 2), SbVec3f(1, 0, 0), SbVec3f(0, -1, 0)},
  };
  // Perspective runs first. Once the camera is switched to orthographic it stays that way for the
  // remaining cases.
  for (const bool orthographic : {false, true}) {
    if (orthographic)
      useOrthographicCamera();
    for (const Case& c : cases) {
      SCOPED_TRACE(std::string(c.what) + (orthographic ? " orthographic" : " perspective"));
      // A fixed pose before viewAll makes every case start from the same framing, whatever the
      // previous drag left behind.
      camera()->position = SbVec3f(0, 0, 10);
      camera()->orientation = SbRotation::identity();
      viewer->viewAll();
      const SbVec3f centre = viewer->getOrbitCenter();
      const SbVec3f before = camera()->position.getValue();
      SbVec3f axisBefore, goes;
      // The camera-space vectors are turned into world directions with the orientation from before
      // the drag.
      camera()->orientation.getValue().multVec(c.unchangedAxis, axisBefore);
      camera()->orientation.getValue().multVec(c.cameraGoes, goes);

      drag(middle, c.to, Qt::LeftButton);

      const SbVec3f after = camera()->position.getValue();
      SbVec3f axisAfter, looking;
      camera()->orientation.getValue().multVec(c.unchangedAxis, axisAfter);
      camera()->orientation.getValue().multVec(SbVec3f(0, 0, -1), looking);
      SbVec3f toCentre = centre - after;
      toCentre.normalize();
      SbVec3f fromCentre = before - centre, toAfter = after - centre;
      // A pure turn about the centre keeps the camera's distance to it.
      EXPECT_NEAR(toAfter.length(), fromCentre.length(), 1e-3f);
      fromCentre.normalize();
      toAfter.normalize();
      // Half the trackball radius is a 30 degree arc; the view turns by twice that.
      EXPECT_NEAR(std::acos(std::min(1.0f, fromCentre.dot(toAfter))), M_PI / 3, 1e-3);
      // After the drag the camera has moved along goes and kept its turning axis. It still looks
      // at the centre, the centre has stayed put, and the transform has been cleared.
      EXPECT_GT((after - before).dot(goes), 0.0f);
      EXPECT_GT(axisAfter.dot(axisBefore), 0.9999f);
      EXPECT_GT(looking.dot(toCentre), 0.9999f);
      EXPECT_EQ(viewer->getOrbitCenter(), centre);
      EXPECT_TRUE(isIdentity(kitTransform()));
    }
  }
}

TEST_F(ZovExaminerViewerTest, ShiftDragPansCameraAndOrbitCentreTogether)
{
  viewer->viewAll();
  const SbVec3f centre = viewer->getOrbitCenter();
  const SbVec3f before = camera()->position.getValue();
  const SbRotation turnBefore = camera()->orientation.getValue();

  // With Shift held the left drag matches the pan binding instead of orbit.
  drag(QPoint(100, 150), QPoint(300, 100), Qt::LeftButton, Qt::ShiftModifier);

  const SbVec3f moved = camera()->position.getValue() - before;
  EXPECT_GT(moved.length(), 0.1f);
  EXPECT_TRUE(isIdentity(kitTransform()));
  EXPECT_TRUE(camera()->orientation.getValue().equals(turnBefore, 1e-6f));
  // The orbit centre shifts by exactly the camera's displacement, so it keeps its place on screen.
  EXPECT_TRUE((viewer->getOrbitCenter() - centre).equals(moved, 1e-4f));
  EXPECT_EQ(viewer->getNavigationMode(), ZovExaminerViewer::IDLE);
}

TEST_F(ZovExaminerViewerTest, DragsThatMatchNoBindingMoveNothing)
{
  viewer->viewAll();
  const SbVec3f before = camera()->position.getValue();
  const SbRotation turnBefore = camera()->orientation.getValue();

  // Left and middle together.
  drag(QPoint(100, 150), QPoint(300, 100), Qt::LeftButton | Qt::MiddleButton);
  // A move with the orbit button held, but no press started it.
  send(QEvent::MouseMove, QPoint(50, 50), Qt::NoButton, Qt::LeftButton);
  // Bindings without buttons never match plain mouse moves.
  viewer->setOrbitBinding(0, 0);
  // A right click, then moves with no button held: none of these may start navigation.
  viewer->setPanBinding(0, 0);
  send(QEvent::MouseButtonPress, QPoint(100, 150), Qt::RightButton, Qt::RightButton);
  send(QEvent::MouseButtonRelease, QPoint(100, 150), Qt::RightButton, Qt::NoButton);
  send(QEvent::MouseMove, QPoint(200, 200), Qt::NoButton, Qt::NoButton);
  send(QEvent::MouseMove, QPoint(250, 10), Qt::NoButton, Qt::NoButton);

  EXPECT_EQ(viewer->getNavigationMode(), ZovExaminerViewer::IDLE);
  EXPECT_TRUE(isIdentity(kitTransform()));
  EXPECT_EQ(camera()->position.getValue(), before);
  // A tolerance of 0 demands exactly the same orientation.
  EXPECT_TRUE(camera()->orientation.getValue().equals(turnBefore, 0.0f));
}

TEST_F(ZovExaminerViewerTest, OrbitFromTheOrbitCentreGivesNoNaN)
{
  viewer->viewAll();
  // The view's centre lies on the orbit centre at the focal distance.
  drag(QPoint(WIDTH / 2, HEIGHT / 2), QPoint(WIDTH / 2 + 50, HEIGHT / 2), Qt::LeftButton);
  // This drag starts exactly at the view's centre, which lies on the orbit centre.
  drag(QPoint(WIDTH / 2 + 50, HEIGHT / 2), QPoint(WIDTH / 2, HEIGHT / 2), Qt::LeftButton);

  EXPECT_TRUE(isFinite(camera()->position.getValue()));
  SbVec3f axis;
  float angle = 0.0f;
  camera()->orientation.getValue().getValue(axis, angle);
  EXPECT_TRUE(std::isfinite(angle));
  EXPECT_TRUE(isFinite(axis));
  EXPECT_TRUE(isIdentity(kitTransform()));
}

TEST_F(ZovExaminerViewerTest, RangePickBlocksDragsButNotTheWheel)
{
  useOrthographicCamera();
  viewer->viewAll();
  // With range pick on, both the orbit and pan drags below are ignored, but one wheel notch still
  // scales the height by 0.75.
  viewer->setRangePick(true);
  EXPECT_TRUE(viewer->isRangePick());
  const SbVec3f before = camera()->position.getValue();
  auto* ortho = static_cast<SoOrthographicCamera*>(camera());
  const float height = ortho->height.getValue();

  drag(QPoint(100, 150), QPoint(300, 100), Qt::LeftButton);
  drag(QPoint(100, 150), QPoint(300, 100), Qt::LeftButton, Qt::ShiftModifier);
  EXPECT_EQ(camera()->position.getValue(), before);
  EXPECT_EQ(viewer->getNavigationMode(), ZovExaminerViewer::IDLE);

  wheel(120);
  EXPECT_FLOAT_EQ(ortho->height.getValue(), height * 0.75f);
}

TEST_F(ZovExaminerViewerTest, WithoutCameraKitNothingMoves)
{
  // Inserting at index 0 puts the loose camera first in traversal, outside any camera kit.
  root->removeChild(kit);
  auto* loose = new SoPerspectiveCamera;
  root->insertChild(loose, 0);
  const SbVec3f before = loose->position.getValue();
  SbSphere sphere(SbVec3f(1, 2, 3), 4);
  SbVec3f point(1, 1, 1);

  viewer->viewAll();
  viewer->focusOn(sphere);
  viewer->focusOn(point, true);
  drag(QPoint(100, 150), QPoint(300, 100), Qt::LeftButton);
  wheel(120);

  EXPECT_EQ(viewer->getOrbitCenter(), SbVec3f(0, 0, 0));
  EXPECT_EQ(loose->position.getValue(), before);
  // π/4 is the perspective camera's default height angle, so the wheel left it alone too.
  EXPECT_FLOAT_EQ(loose->heightAngle.getValue(), static_cast<float>(M_PI / 4));
}

TEST_F(ZovExaminerViewerTest, FocusOnSphereFramesItAndOrbitsAboutItsCentre)
{
  // A sphere of radius 0.5 at (1, 2, 3) becomes the orbit centre, and its centre must lie inside
  // the new view volume.
  SbSphere sphere(SbVec3f(1, 2, 3), 0.5f);
  viewer->focusOn(sphere);
  EXPECT_EQ(viewer->getOrbitCenter(), SbVec3f(1, 2, 3));
  const SbViewVolume volume = camera()->getViewVolume(float(WIDTH) / HEIGHT);
  EXPECT_TRUE(volume.intersect(SbVec3f(1, 2, 3)));

  // The sphere around an empty box is not finite; the camera is left alone.
  const SbVec3f before = camera()->position.getValue();
  // The orbit centre also keeps (1, 2, 3) from the first call.
  SbSphere endless(SbVec3f(0, 0, 0), std::numeric_limits<float>::infinity());
  viewer->focusOn(endless);
  EXPECT_EQ(camera()->position.getValue(), before);
  EXPECT_EQ(viewer->getOrbitCenter(), SbVec3f(1, 2, 3));
}

TEST_F(ZovExaminerViewerTest, FocusOnPointTurnsWithoutMovingUnlessRefit)
{
  viewer->viewAll();
  const SbVec3f position = camera()->position.getValue();
  SbVec3f target(5.0f, 3.0f, 0.0f);

  // Without refit only the orientation changes: the camera stays at position, turns to face the
  // target, and the target becomes the orbit centre.
  viewer->focusOn(target);
  EXPECT_EQ(camera()->position.getValue(), position);
  SbVec3f looking;
  camera()->orientation.getValue().multVec(SbVec3f(0, 0, -1), looking);
  SbVec3f toTarget = target - position;
  toTarget.normalize();
  EXPECT_GT(looking.dot(toTarget), 0.9999f);
  EXPECT_EQ(viewer->getOrbitCenter(), target);

  // With refit the camera also moves, and the orbit centre stays on the target.
  viewer->focusOn(target, true);
  EXPECT_NE(camera()->position.getValue(), position);
  EXPECT_EQ(viewer->getOrbitCenter(), target);
}

TEST_F(ZovExaminerViewerTest, ResizeEmitsNewSize)
{
  // The spy records the resized signal's two int arguments. Showing and waiting for exposure makes
  // the resize reach the visible widget.
  QSignalSpy spy(viewer, &ZovExaminerViewer::resized);
  viewer->show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(viewer));
  viewer->resize(320, 200);
  QCoreApplication::processEvents();
  ASSERT_FALSE(spy.isEmpty());
  EXPECT_EQ(spy.last().at(0).toInt(), 320);
  EXPECT_EQ(spy.last().at(1).toInt(), 200);
}

TEST_F(ZovExaminerViewerTest, DefaultBindingsOrbitWithMiddleAndPanWithShiftMiddle)
{
  // No binding is set on this viewer. The second press comes without a release of the first, and
  // the added Shift switches the mode to PANNING while the cursor stays an arrow.
  auto* fresh = new ZovExaminerViewer(new QGLContext(QGLFormat::defaultFormat()));
  fresh->resize(WIDTH, HEIGHT);
  fresh->setSceneGraph(root);
  QMouseEvent middle(QEvent::MouseButtonPress, QPoint(10, 10), Qt::MiddleButton,
                     Qt::MiddleButton, Qt::NoModifier);
  QApplication::sendEvent(fresh, &middle);
  EXPECT_EQ(fresh->getNavigationMode(), ZovExaminerViewer::ORBITING);
  QMouseEvent shiftMiddle(QEvent::MouseButtonPress, QPoint(10, 10), Qt::MiddleButton,
                          Qt::MiddleButton, Qt::ShiftModifier);
  QApplication::sendEvent(fresh, &shiftMiddle);
  EXPECT_EQ(fresh->getNavigationMode(), ZovExaminerViewer::PANNING);
  EXPECT_EQ(fresh->cursor().shape(), Qt::ArrowCursor);
  delete fresh;
}
