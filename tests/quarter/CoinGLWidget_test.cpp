/*
 * Checks CoinGLWidget in a real window: rendering a scene into a grabbed frame, the camera
 * headlight, edges staying visible on their faces, the scene graph and background accessors, Qt
 * mouse events reaching SoEventCallback nodes, and Coin sensors run from the Qt event loop. For
 * each test the fixture makes sure the QApplication and Coin runtime exist, then makes a
 * referenced root separator and a SIZE-square widget. Tests that compare pixels show the widget
 * and wait until it is exposed before grabbing a frame. TearDown deletes the widget before
 * releasing the root.
 */
#include <gtest/gtest.h>

#include <cmath>

#include <QMouseEvent>
#include <QtTest/QTest>

#include <Inventor/SoEventManager.h>
#include <Inventor/events/SoMouseButtonEvent.h>
#include <Inventor/nodekits/SoCameraKit.h>
#include <Inventor/nodes/SoBaseColor.h>
#include <Inventor/nodes/SoCoordinate3.h>
#include <Inventor/nodes/SoCube.h>
#include <Inventor/nodes/SoDrawStyle.h>
#include <Inventor/nodes/SoEventCallback.h>
#include <Inventor/nodes/SoIndexedFaceSet.h>
#include <Inventor/nodes/SoLightModel.h>
#include <Inventor/nodes/SoMaterial.h>
#include <Inventor/nodes/SoOrthographicCamera.h>
#include <Inventor/nodes/SoPerspectiveCamera.h>
#include <Inventor/nodes/SoSeparator.h>
#include <Inventor/sensors/SoOneShotSensor.h>
#include <Inventor/sensors/SoTimerSensor.h>

#include "CoinGLWidget.h"
#include "CoinRuntime.h"
#include "QtTestApplication.h"

namespace {
// Widget side in pixels; a click at Qt y is expected in Coin at SIZE - 1 - y.
const int SIZE = 64;

class CoinGLWidgetTest : public ::testing::Test
{
protected:
  void SetUp() override
  {
    // A QApplication must exist before any QWidget is made; this creates the shared one on first
    // use only.
    qtTestApplication();
    CoinRuntime::init();
    root = new SoSeparator;
    // The fixture's own reference keeps the root alive however the widget treats it; the
    // round-trip test expects the count back at exactly 1.
    root->ref();
    widget = new CoinGLWidget;
    widget->resize(SIZE, SIZE);
  }
  void TearDown() override
  {
    // The widget goes first, so whatever it holds of the scene is dropped while the root still
    // exists.
    delete widget;
    root->unref();
  }

  void showAndWait()
  {
    widget->show();
    // A GL context only renders once the window is exposed; the test stops here if that does not
    // happen.
    ASSERT_TRUE(QTest::qWaitForWindowExposed(widget));
  }

  // An orthographic camera 5 units out on +x, looking back at the origin.
  void addCameraOnPlusX()
  {
    auto* kit = new SoCameraKit;
    auto* camera = new SoOrthographicCamera;
    camera->position = SbVec3f(5.0f, 0.0f, 0.0f);
    // Turning the default view direction -z by a quarter turn about +y points it along -x, so from
    // (5, 0, 0) the camera faces the origin.
    camera->orientation = SbRotation(SbVec3f(0.0f, 1.0f, 0.0f), static_cast<float>(M_PI / 2));
    // A view 4 units high shows the default 2-unit cube over the middle half of the frame, so the
    // centre pixel hits it and a pixel near the corner does not.
    camera->height = 4.0f;
    kit->setPart("camera", camera);
    root->addChild(kit);
  }

  SoSeparator* root = nullptr;
  CoinGLWidget* widget = nullptr;
};

// Records the mouse button events an SoEventCallback node receives; record is the plain callback,
// with the Clicks object passed as its user data.
struct Clicks
{
  int count = 0;
  SbVec2s position;
  SoMouseButtonEvent::Button button = SoMouseButtonEvent::ANY;

  static void record(void* data, SoEventCallback* node)
  {
    auto* clicks = static_cast<Clicks*>(data);
    // The cast relies on record being registered only for SoMouseButtonEvent.
    const auto* event = static_cast<const SoMouseButtonEvent*>(node->getEvent());
    ++clicks->count;
    clicks->position = event->getPosition();
    clicks->button = event->getButton();
  }
};

void sendLeftPress(QWidget* widget, const QPoint& at)
{
  QMouseEvent press(QEvent::MouseButtonPress, at, Qt::LeftButton, Qt::LeftButton, Qt::NoModifier);
  // sendEvent delivers at once, so the scene's callbacks have run when it returns; the widget need
  // not be shown.
  QApplication::sendEvent(widget, &press);
}

// Shapes take their colour as it is, unlit.
SoLightModel* unlit()
{
  auto* model = new SoLightModel;
  // With BASE_COLOR lighting the drawn pixels equal the base colour, so tests can compare exact
  // RGB values.
  model->model = SoLightModel::BASE_COLOR;
  return model;
}

SoBaseColor* baseColor(const SbColor& rgb)
{
  auto* colour = new SoBaseColor;
  colour->rgb = rgb;
  return colour;
}
}

TEST_F(CoinGLWidgetTest, RendersShapeOnBackgroundIntoGrabbedFrame)
{
  addCameraOnPlusX();
  root->addChild(unlit());
  root->addChild(baseColor(SbColor(1.0f, 0.0f, 0.0f)));
  root->addChild(new SoCube);
  widget->setSceneGraph(root);
  widget->setBackgroundColor(QColor(0, 0, 255));
  showAndWait();

  const QImage frame = widget->grabFrameBuffer();
  ASSERT_EQ(frame.size(), QSize(SIZE, SIZE));
  // The grab holds no alpha channel, so pixel values compare directly with qRgb.
  EXPECT_FALSE(frame.hasAlphaChannel());
  // A pixel near the corner lies outside the cube and shows the background.
  EXPECT_EQ(frame.pixel(2, 2), qRgb(0, 0, 255));
  // The centre lies on the cube face, drawn in its exact unlit red.
  EXPECT_EQ(frame.pixel(SIZE / 2, SIZE / 2), qRgb(255, 0, 0));
}

// The lit face looks along +x; only a light that follows the camera reaches it.
TEST_F(CoinGLWidgetTest, HeadlightShinesAlongTheCameraInsideAKit)
{
  addCameraOnPlusX();
  auto* material = new SoMaterial;
  material->diffuseColor = SbColor(1.0f, 0.0f, 0.0f);
  root->addChild(material);
  root->addChild(new SoCube);
  widget->setSceneGraph(root);
  widget->setBackgroundColor(QColor(0, 0, 0));
  showAndWait();

  // The headlight is on by default.
  EXPECT_TRUE(widget->headlightEnabled());
  // Lit, the face turned to the camera is bright red; with the light off only ambient light is
  // left, hence the lower bound below 80.
  EXPECT_GT(qRed(widget->grabFrameBuffer().pixel(SIZE / 2, SIZE / 2)), 200);
  widget->setHeadlightEnabled(false);
  EXPECT_LT(qRed(widget->grabFrameBuffer().pixel(SIZE / 2, SIZE / 2)), 80);
}

namespace {
// A grid of quads on a plane steeply turned away from the camera, as a render
// object shows it with faces and edges: the one face set drawn twice, filled in
// white and then as black lines.
SoSeparator* slantedGridWithEdges(bool showFaces)
{
  // 12 x 12 quads need 13 x 13 points, spread over -0.5..0.5 in x and y on the plane z = 0.
  const int cells = 12;
  auto* coordinates = new SoCoordinate3;
  for (int j = 0; j <= cells; ++j)
    for (int i = 0; i <= cells; ++i)
      coordinates->point.set1Value(j * (cells + 1) + i, SbVec3f(i / float(cells) - 0.5f, j / float(cells) - 0.5f, 0.0f));
  auto* faces = new SoIndexedFaceSet;
  int at = 0;
  for (int j = 0; j < cells; ++j)
    for (int i = 0; i < cells; ++i) {
      const int corner = j * (cells + 1) + i;
      // Corners run (i, j), (i+1, j), (i+1, j+1), (i, j+1); adding cells + 1 = 13 moves one row
      // up, and -1 ends each face.
      for (int index : {corner, corner + 1, corner + cells + 2, corner + cells + 1, -1})
        faces->coordIndex.set1Value(at++, index);
    }
  auto* shape = new SoSeparator;
  shape->addChild(coordinates);
  shape->addChild(faces);

  auto* scene = new SoSeparator;
  auto* camera = new SoPerspectiveCamera;
  // Low and close to the plane, the camera sees the grid at a grazing angle, so depth changes fast
  // across each pixel.
  camera->position = SbVec3f(0.0f, -1.6f, 0.9f);
  camera->pointAt(SbVec3f(0.0f, 0.0f, 0.0f), SbVec3f(0.0f, 0.0f, 1.0f));
  camera->nearDistance = 0.01f;
  // Near and far planes 10,000 to one apart leave the depth buffer coarse, which makes coinciding
  // lines and faces hard to tell apart.
  camera->farDistance = 100.0f;
  scene->addChild(camera);
  scene->addChild(unlit());
  if (showFaces) {
    auto* filled = new SoSeparator;
    filled->addChild(baseColor(SbColor(1.0f, 1.0f, 1.0f)));
    filled->addChild(shape);
    scene->addChild(filled);
  }
  auto* lines = new SoSeparator;
  auto* style = new SoDrawStyle;
  style->style = SoDrawStyle::LINES;
  lines->addChild(style);
  lines->addChild(baseColor(SbColor(0.0f, 0.0f, 0.0f)));
  // The very same shape node sits under both separators, so lines and faces use identical
  // coordinates and indices.
  lines->addChild(shape);
  scene->addChild(lines);
  return scene;
}

// Counts pixels with grey below 128, that is the black edge lines against the white background and
// faces.
int darkPixels(const QImage& frame)
{
  int count = 0;
  for (int y = 0; y < frame.height(); ++y)
    for (int x = 0; x < frame.width(); ++x)
      count += qGray(frame.pixel(x, y)) < 128;
  return count;
}
}

// Lines drawn on their own faces must not sink into them: the viewer pushes
// filled polygons back a little, so every edge of a shown mesh stays visible.
TEST_F(CoinGLWidgetTest, EdgesStayVisibleOnTheirOwnFaces)
{
  // A 256-pixel window gives enough edge pixels for the more-than-1000 check below.
  widget->resize(4 * SIZE, 4 * SIZE);
  widget->setBackgroundColor(QColor(255, 255, 255));
  showAndWait();
  // Each scene graph is set after showing, and each grab renders the graph set just before it.
  widget->setSceneGraph(slantedGridWithEdges(false));
  const int edgesAlone = darkPixels(widget->grabFrameBuffer());
  widget->setSceneGraph(slantedGridWithEdges(true));
  const int edgesOnFaces = darkPixels(widget->grabFrameBuffer());

  ASSERT_GT(edgesAlone, 1000);
  // At most 2% of edge pixels may vanish on the faces; with 2000 edges alone at least 1960 must
  // remain.
  EXPECT_GE(edgesOnFaces, edgesAlone * 98 / 100) << edgesAlone;
}

TEST_F(CoinGLWidgetTest, SceneGraphAndBackgroundRoundTrip)
{
  // A new widget has no scene.
  EXPECT_EQ(widget->getSceneGraph(), nullptr);
  widget->setSceneGraph(root);
  EXPECT_EQ(widget->getSceneGraph(), root);
  widget->setSceneGraph(nullptr);
  EXPECT_EQ(widget->getSceneGraph(), nullptr);
  // After clearing, only the fixture's reference is left, so the widget released its own.
  EXPECT_EQ(root->getRefCount(), 1);

  widget->setBackgroundColor(QColor(10, 20, 30));
  EXPECT_EQ(widget->backgroundColor().rgb(), QColor(10, 20, 30).rgb());
  // The viewport follows the widget's size of 64 x 64.
  EXPECT_EQ(widget->getViewportRegion().getWindowSize(), SbVec2s(SIZE, SIZE));
}

TEST_F(CoinGLWidgetTest, MousePressReachesEventCallbackInCoinCoordinates)
{
  Clicks clicks;
  auto* callback = new SoEventCallback;
  // The callback fires only for mouse button events.
  callback->addEventCallback(SoMouseButtonEvent::getClassTypeId(), &Clicks::record, &clicks);
  root->addChild(callback);
  widget->setSceneGraph(root);

  sendLeftPress(widget, QPoint(10, 20));
  EXPECT_EQ(clicks.count, 1);
  // Qt (10, 20) arrives in Coin as (10, 64 - 1 - 20) = (10, 43).
  EXPECT_EQ(clicks.position, SbVec2s(10, SIZE - 1 - 20));
  EXPECT_EQ(clicks.button, SoMouseButtonEvent::BUTTON1);

  // A replacement event manager is given the scene and the viewport.
  widget->setSoEventManager(new SoEventManager);
  sendLeftPress(widget, QPoint(1, 2));
  EXPECT_EQ(clicks.count, 2);
  // The press still reaches the callback, flipped to (1, 61), so the new manager has both the
  // scene and the viewport height.
  EXPECT_EQ(clicks.position, SbVec2s(1, SIZE - 1 - 2));
}

TEST_F(CoinGLWidgetTest, SensorsRunFromTheQtEventLoop)
{
  int oneShots = 0;
  // A captureless lambda converts to Coin's sensor callback; the counter travels through the data
  // pointer.
  SoOneShotSensor oneShot([](void* data, SoSensor*) { ++*static_cast<int*>(data); }, &oneShots);
  oneShot.schedule();
  // Pumps the Qt event loop until the one-shot has fired exactly once, which needs Coin's sensor
  // queue to be served from that loop.
  EXPECT_TRUE(processEventsUntil([&] { return oneShots == 1; }));

  int ticks = 0;
  SoTimerSensor timer([](void* data, SoSensor*) { ++*static_cast<int*>(data); }, &ticks);
  // A 10 ms interval gives three ticks well within the default two-second wait.
  timer.setInterval(SbTime(0.01));
  timer.schedule();
  EXPECT_TRUE(processEventsUntil([&] { return ticks >= 3; }));
  // Unscheduled before the sensor and its counter leave scope.
  timer.unschedule();
}
