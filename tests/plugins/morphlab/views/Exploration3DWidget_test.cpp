// The 3-D exploration view on a triangulated unit cube: framing, samples, the
// mouse, colour picking on a real render, and where its meshes are shown.

#include "Exploration3DWidget.h"
#include "ExplorationViewHost.h"
#include "FacetoolsTestSupport.h"
#include "MeshFixtures.h"
#include "PQMeshNeighborhood.h"

#include <QApplication>
#include <QImage>
#include <QMouseEvent>
#include <QTest>
#include <QWheelEvent>

#include <gtest/gtest.h>

#include <cmath>
#include <sstream>

namespace {

const auto* const coinEnvironment = ::testing::AddGlobalTestEnvironment(new FacetryCoinEnvironment);

// The unit cube centred at the origin, two triangles a side.
GeMeshTemplate* makeCube()
{
  std::vector<Ge3D> points;
  for (int i = 0; i < 8; ++i)
    points.push_back({(i & 1) - 0.5, ((i >> 1) & 1) - 0.5, ((i >> 2) & 1) - 0.5});
  const int quads[6][4] = {{0, 2, 3, 1}, {4, 5, 7, 6}, {0, 1, 5, 4},
                           {2, 6, 7, 3}, {0, 4, 6, 2}, {1, 3, 7, 5}};
  std::vector<std::vector<int>> faces;
  for (const auto& q : quads)
  {
    faces.push_back({q[0], q[1], q[2]});
    faces.push_back({q[0], q[2], q[3]});
  }
  return makeMesh(points, faces);
}

// A plug-in without a neighbourhood: the view may build no mesh.
class NoNeighborhood : public ExplorationViewHost
{
public:
  PQMeshNeighborhood* explorationNeighborhood() override { return nullptr; }
  const std::vector<GeVector>& exploration3DBases() override { return bases; }
  MeshMode explorationMeshMode() override { return OsculantMesh; }
  void showExplorationMesh(GeMeshTemplate* mesh) override
  {
    ++shown;
    delete mesh;
  }
  std::vector<GeVector> bases = std::vector<GeVector>(10, GeVector(3));
  int shown = 0;
};

// The same plug-in with a neighbourhood: the four faces around the centre of a
// 4 by 4 grid, whose one deformable vertex makes variable vectors of three entries.
class WithNeighborhood : public NoNeighborhood
{
public:
  explicit WithNeighborhood(int basisLength)
  {
    std::vector<int> deformable;
    neighborhood.buildFromFaces(makeUnitGrid(4, 4), {5, 6, 9, 10});
    neighborhood.classifyVertices(deformable);
    bases.assign(10, GeVector(basisLength));
  }
  PQMeshNeighborhood* explorationNeighborhood() override { return &neighborhood; }
  PQMeshNeighborhood neighborhood;
};

// The view whose paint the tests run themselves, to read what it draws.
class PaintedView : public Exploration3DWidget
{
public:
  QImage painted()
  {
    makeCurrent();
    paintGL();
    glFinish();
    return grabFrameBuffer();
  }
};

class Exploration3DWidgetTest : public ::testing::Test
{
protected:
  static void SetUpTestSuite() { startTestApplication(); }

  void SetUp() override
  {
    view.resize(400, 400);
    view.setPlugin(&plugin);
    view.setPolyhedron(makeCube());
  }

  void send(QEvent::Type type, QPoint at, Qt::MouseButton button, Qt::MouseButtons buttons,
            Qt::KeyboardModifiers modifiers = Qt::NoModifier)
  {
    QMouseEvent event(type, at, button, buttons, modifiers);
    QApplication::sendEvent(&view, &event);
  }

  NoNeighborhood plugin;
  PaintedView view;
};

} // namespace

TEST_F(Exploration3DWidgetTest, FramesThePolyhedronAndScalesTheSpheresByItsEdges)
{
  const double g = std::sqrt(3.0);
  EXPECT_NEAR(2.5 * g, norm(view.camera().eye), 1e-12);
  EXPECT_NEAR(4.5 * g, view.camera().farDistance, 1e-12);
  EXPECT_GT(view.sphereRadius(), 0);
  EXPECT_EQ(Exploration3DWidget::PickCurrentPoint, view.pickMode());
}

TEST_F(Exploration3DWidgetTest, SamplesAreFaceCentroidsFarthestFirst)
{
  for (int count : {1, 0, -2})
  {
    view.generateSamples(count);
    EXPECT_EQ(1u, view.samples().size()) << count;
  }
  view.generateSamples(4);
  ASSERT_EQ(4u, view.samples().size());
  const Ge3D first = view.samples()[0];
  const Ge3D second = view.samples()[1];
  // A triangle centroid lies on a side of the cube.
  EXPECT_DOUBLE_EQ(0.5, std::max({std::fabs(first.x), std::fabs(first.y), std::fabs(first.z)}));
  EXPECT_GT(norm(second - first), 0.9); // the opposite side
  EXPECT_TRUE(view.navigationOrder().empty());
  view.navigateToSample(0); // no order yet: ignored
  EXPECT_EQ(-1, view.currentSample());
}

TEST_F(Exploration3DWidgetTest, StepsNeedBasesAndTheSingleStepMarksNeighbours)
{
  std::ostringstream out;
  view.generateSamples(12);
  view.optimizeSamples(out);
  EXPECT_EQ("Load Neighborhood and .exf3 file!\n", out.str());
  EXPECT_TRUE(view.navigationOrder().empty());

  view.optimizeSingleSample();
  view.optimizeSingleSample();
  EXPECT_EQ(1, view.currentSample());
  EXPECT_EQ(2u, view.movedPoints().size());
  EXPECT_TRUE(view.neighbourMarks().count(1));
  for (int i = 0; i < 12; ++i)
    view.optimizeSingleSample(); // passes the last sample and starts over
  EXPECT_EQ(1, view.currentSample());

  view.showMeshAt(0.1, 0.2, 0.3);
  EXPECT_EQ(0, plugin.shown);
}

TEST_F(Exploration3DWidgetTest, WheelZoomsAndDragsTurnOrPan)
{
  view.resize(600, 400);
  const double before = view.camera().distance;
  QWheelEvent wheel(QPointF(50, 50), QPointF(50, 50), QPoint(), QPoint(0, 120), Qt::NoButton,
                    Qt::NoModifier, Qt::NoScrollPhase, false);
  QApplication::sendEvent(&view, &wheel);
  EXPECT_NEAR(1.02 * before, view.camera().distance, 1e-12);

  send(QEvent::MouseMove, {10, 10}, Qt::NoButton, Qt::NoButton);
  send(QEvent::MouseMove, {40, 10}, Qt::NoButton, Qt::LeftButton);
  EXPECT_LT(view.camera().eye.x, -0.1); // turned
  const Ge3D centre = view.camera().centre;
  send(QEvent::MouseMove, {40, 40}, Qt::NoButton, Qt::RightButton);
  EXPECT_GT(norm(view.camera().centre - centre), 0.01); // panned
  const Ge3D eye = view.camera().eye;
  send(QEvent::MouseMove, {-5, 40}, Qt::NoButton, Qt::LeftButton); // outside: ignored
  send(QEvent::MouseMove, {60, 40}, Qt::NoButton, Qt::LeftButton, Qt::AltModifier); // not pressed
  EXPECT_EQ(eye, view.camera().eye);
  EXPECT_EQ(Ge3D(0, 0, 0), view.currentPoint());
}

TEST_F(Exploration3DWidgetTest, PicksTheCurrentPointAndSamplesByColour)
{
  view.show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&view));
  view.updateGL();
  // The current point at the origin lies in the middle of the view.
  EXPECT_EQ(std::vector<int>{255}, view.pickAt(200, 200));
  send(QEvent::MouseButtonPress, {200, 200}, Qt::LeftButton, Qt::LeftButton);
  EXPECT_TRUE(view.isPressed());
  send(QEvent::MouseMove, {210, 200}, Qt::NoButton, Qt::LeftButton, Qt::AltModifier);
  EXPECT_GT(view.currentPoint().x, 0);
  send(QEvent::MouseButtonRelease, {210, 200}, Qt::LeftButton, Qt::NoButton);
  EXPECT_FALSE(view.isPressed());
  EXPECT_TRUE(view.pickAt(1, 200).empty());

  view.generateSamples(6);
  view.setPickMode(Exploration3DWidget::PickSamples);
  int front = -1;
  for (int i = 0; i < 6; ++i)
    if (view.samples()[i].z > 0.4)
      front = i;
  ASSERT_GE(front, 0);
  send(QEvent::MouseButtonPress, {5, 5}, Qt::LeftButton, Qt::LeftButton); // background
  EXPECT_EQ(-1, view.currentSample());
  EXPECT_EQ(std::vector<int>{front + 1}, view.pickAt(200, 200));
  send(QEvent::MouseButtonPress, {200, 200}, Qt::LeftButton, Qt::LeftButton);
  EXPECT_EQ(front, view.currentSample());
  view.updateGL(); // draws the picked sample red
}

// Picking draws ids as colours; the polyhedron's material stays its own.
TEST_F(Exploration3DWidgetTest, ThePolyhedronLooksTheSameAfterAPick)
{
  view.show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&view));
  view.generateSamples(6);
  view.setPickMode(Exploration3DWidget::PickSamples); // faces are drawn lit
  const QImage before = view.painted();
  EXPECT_FALSE(view.pickAt(200, 200).empty());
  const QImage after = view.painted();
  EXPECT_TRUE(before == after);
  // The cube's middle, left of the axes and samples, in the front material's blue.
  const QColor face = after.pixelColor(160, 240);
  EXPECT_GT(face.blue(), face.red() + 40) << face.name().toStdString();
}

// The middle of the pixels drawn in the current point's cyan; (-1, -1) when there are none.
QPointF cyanMiddle(const QImage& image)
{
  double x = 0, y = 0;
  int count = 0;
  for (int row = 0; row < image.height(); ++row)
    for (int column = 0; column < image.width(); ++column)
      if (image.pixelColor(column, row) == QColor(0, 255, 255)) {
        x += column;
        y += row;
        ++count;
      }
  return count ? QPointF(x / count, y / count) : QPointF(-1, -1);
}

// The current point at the origin, in the middle of the view, with something
// drawn in front of it: the z axis's arrowhead pointing at the eye, or the cube
// drawn filled as it is once samples are shown, the view turned off the axis.
TEST_F(Exploration3DWidgetTest, TheCurrentPointShowsInFrontOfTheAxesAndTheFilledPolyhedron)
{
  view.show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&view));
  const struct
  {
    const char* inFront;
    int pickMode;
    QPoint turn;
  } cases[] = {{"the z axis's arrowhead", Exploration3DWidget::PickCurrentPoint, {0, 0}},
               {"the filled polyhedron", Exploration3DWidget::PickSamples, {40, 30}}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.inFront);
    view.setPickMode(c.pickMode);
    send(QEvent::MouseMove, {100, 100}, Qt::NoButton, Qt::NoButton);
    send(QEvent::MouseMove, QPoint(100, 100) + c.turn, Qt::NoButton, Qt::LeftButton);
    const QImage image = view.painted();
    EXPECT_EQ(image.pixelColor(200, 200), QColor(0, 255, 255)) << image.pixelColor(200, 200).name().toStdString();
  }
}

// A right drag moves the view so that the point under the mouse, at the depth
// of the view's centre, stays under the mouse: the current point at the
// cube's middle moves on the screen as far as the mouse.
TEST_F(Exploration3DWidgetTest, ARightDragPansAsFarAsTheMouseMoves)
{
  view.resize(400, 300);
  view.show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&view));
  const QPointF before = cyanMiddle(view.painted());
  ASSERT_NEAR(before.x(), 200, 1);
  ASSERT_NEAR(before.y(), 150, 1);
  send(QEvent::MouseButtonPress, {100, 250}, Qt::RightButton, Qt::RightButton); // beside the ball
  send(QEvent::MouseMove, {120, 240}, Qt::NoButton, Qt::RightButton);
  send(QEvent::MouseMove, {140, 220}, Qt::NoButton, Qt::RightButton);
  send(QEvent::MouseButtonRelease, {140, 220}, Qt::RightButton, Qt::NoButton);
  const QPointF after = cyanMiddle(view.painted());
  EXPECT_NEAR(after.x() - before.x(), 40, 1);
  EXPECT_NEAR(after.y() - before.y(), -30, 1);
}

TEST_F(Exploration3DWidgetTest, FewerNewSamplesForgetTheOldNavigationOrder)
{
  WithNeighborhood withBases(3);
  view.setPlugin(&withBases);
  std::ostringstream out;
  view.generateSamples(12);
  view.optimizeSamples(out);
  ASSERT_EQ(12u, view.navigationOrder().size());
  view.navigateToSample(11);
  EXPECT_EQ(1, withBases.shown);

  view.generateSamples(4);
  EXPECT_TRUE(view.navigationOrder().empty());
  EXPECT_EQ(-1, view.currentSample());
  view.navigateToSample(11); // past the four samples: ignored
  EXPECT_EQ(1, withBases.shown);
  EXPECT_TRUE(view.optimizeSamples(out));
  EXPECT_EQ(4u, view.navigationOrder().size());
}

TEST_F(Exploration3DWidgetTest, BasesOfAnotherLengthThanTheVariablesAreRefused)
{
  for (int length : {0, 6})
  {
    WithNeighborhood misfit(length); // the neighbourhood has three variables
    view.setPlugin(&misfit);
    view.showMeshAt(0.1, 0.2, 0.3);
    EXPECT_EQ(0, misfit.shown) << length;
    std::ostringstream out;
    view.generateSamples(3);
    EXPECT_FALSE(view.optimizeSamples(out));
    EXPECT_EQ("Load Neighborhood and .exf3 file!\n", out.str()) << length;
  }
  WithNeighborhood fitting(3);
  view.setPlugin(&fitting);
  view.showMeshAt(0.1, 0.2, 0.3);
  EXPECT_EQ(1, fitting.shown);
}

TEST_F(Exploration3DWidgetTest, APolyhedronOfNoSizeLeavesTheCameraUsable)
{
  view.setPolyhedron(makeMesh({{1, 1, 1}, {1, 1, 1}, {1, 1, 1}}, {{0, 1, 2}}));
  view.setPolyhedron(makeCube());
  const ExplorationCamera& camera = view.camera();
  EXPECT_NEAR(2.5 * std::sqrt(3.0), norm(camera.eye - camera.centre), 1e-12);
  EXPECT_NEAR(1.0, norm(camera.viewDirection), 1e-12);
  EXPECT_NEAR(4.5 * std::sqrt(3.0), camera.farDistance, 1e-12);
}
