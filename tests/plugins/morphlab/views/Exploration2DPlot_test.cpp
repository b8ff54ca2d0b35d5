/*
 * Drives a 600 by 400 Exploration2DPlot whose outline is the rectangle from (-2, -1) to (2, 1),
 * and records each point handed to its mesh shower. Synthetic mouse events check the
 * pixel-to-world mapping, what a press or a left-button drag prints and shows, and that a plot
 * without an outline ignores presses. Other tests cover boundary samples (generated, saved,
 * reloaded and navigated), shape-space vectors built from six two-entry bases, a host object
 * replacing the shower, and the energy image, which needs six coefficients.
 */
#include "Exploration2DPlot.h"
#include "Exploration2DPlotHost.h"
#include "ge/GeVector.h"

#include "StreamCapture.h"
#include "TempFolder.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QImage>
#include <QMouseEvent>

#include <cmath>
#include <fstream>
#include <iostream>
#include <memory>
#include <vector>

namespace {

typedef std::pair<double, double> Point;

class Exploration2DPlotTest : public ::testing::Test
{
protected:
  // Qt needs argc and argv to stay valid for the application's whole life, hence the statics; the
  // instance check stops a second suite in the same process from creating another QApplication.
  static void SetUpTestSuite()
  {
    static int argc = 1;
    static char name[] = "morphlab_view2d_widget_test";
    static char* argv[] = {name, nullptr};
    if (!QApplication::instance())
      new QApplication(argc, argv);
  }

  void SetUp() override
  {
    plot.resize(600, 400);
    plot.setOutline({{-2, -1}, {2, -1}, {2, 1}, {-2, 1}});
    plot.setMeshShower([this](double x, double y) { shown.emplace_back(x, y); });
  }

  void press(const QPoint& pixel, Qt::MouseButton button = Qt::LeftButton)
  {
    QMouseEvent event(QEvent::MouseButtonPress, pixel, button, button, Qt::NoModifier);
    QApplication::sendEvent(&plot, &event);
  }

  void drag(const QPoint& pixel, Qt::MouseButtons buttons)
  {
    QMouseEvent event(QEvent::MouseMove, pixel, Qt::NoButton, buttons, Qt::NoModifier);
    QApplication::sendEvent(&plot, &event);
  }

  Exploration2DPlot plot;
  std::vector<Point> shown;
};

TEST_F(Exploration2DPlotTest, MapsThroughTheWidgetSize)
{
  QPoint pixel;
  plot.worldToPixel(QPointF(2, 1), pixel);
  // The centre is (300, 200), and (2, 1) lands 234 pixels right of it and 67 up, so one world unit
  // spans 117 pixels across and 67 pixels down the screen, with y growing upward.
  EXPECT_EQ(pixel, QPoint(534, 133));
  plot.centerCurrentPoint();
  EXPECT_EQ(plot.currentPixel(), QPoint(300, 200));
  QPointF world;
  plot.pixelToWorld(QPoint(534, 66), world);
  // (534, 66) is 134 pixels above the centre, two units of 67, which gives (2, 2), outside the
  // outline.
  EXPECT_EQ(world, QPointF(2, 2));
  EXPECT_TRUE(plot.isInsideOutline(0, 0));
  EXPECT_FALSE(plot.isInsideOutline(0, 1.5));
}

TEST_F(Exploration2DPlotTest, PressPrintsWhereItIsAndShowsThatMesh)
{
  StreamCapture out(std::cout);
  // A left press prints whether the point is inside the outline and shows the mesh there either
  // way; a right press does neither.
  press(QPoint(300, 200));
  press(QPoint(534, 66));
  EXPECT_EQ(out.text(), "In Polygon!! x: 0y: 0\nOut of Polygon!! x: 2y: 2\n");
  EXPECT_EQ(shown, (std::vector<Point>{{0, 0}, {2, 2}}));
  EXPECT_EQ(plot.currentPoint(), QPointF(2, 2));
  EXPECT_EQ(plot.currentPixel(), QPoint(534, 66));

  out.clear();
  press(QPoint(300, 200), Qt::RightButton);
  EXPECT_EQ(out.text(), "");
  EXPECT_EQ(shown.size(), 2u);
}

TEST_F(Exploration2DPlotTest, EmptyOutlineIgnoresPresses)
{
  Exploration2DPlot empty;
  empty.resize(600, 400);
  int calls = 0;
  empty.setMeshShower([&calls](double, double) { ++calls; });
  StreamCapture out(std::cout);
  QMouseEvent event(QEvent::MouseButtonPress, QPoint(10, 10), Qt::LeftButton, Qt::LeftButton, Qt::NoModifier);
  QApplication::sendEvent(&empty, &event);
  EXPECT_EQ(out.text(), "");
  EXPECT_EQ(calls, 0);
  EXPECT_EQ(empty.currentPixel(), QPoint(0, 0));
}

TEST_F(Exploration2DPlotTest, DraggingWithTheLeftButtonShowsOneMeshPerMove)
{
  StreamCapture out(std::cout);
  // (417, 200) is 117 pixels right of centre, world (1, 0). The later moves either lack the left
  // button or fall outside the widget, at x = -1 and y = 401, and change nothing.
  drag(QPoint(417, 200), Qt::LeftButton);
  drag(QPoint(300, 200), Qt::NoButton);
  drag(QPoint(-1, 200), Qt::LeftButton);
  drag(QPoint(300, 401), Qt::LeftButton);
  EXPECT_EQ(out.text(), "x: 1y: 0\n");
  EXPECT_EQ(shown, (std::vector<Point>{{1, 0}}));
  EXPECT_EQ(plot.currentPixel(), QPoint(417, 200));
}

TEST_F(Exploration2DPlotTest, SamplesAreGeneratedNavigatedSavedAndLoaded)
{
  // Counts of zero or less give no samples; the five samples lie on the outline's edges, where |x|
  // is 2 or |y| is 1.
  plot.generateSamples(-1);
  EXPECT_TRUE(plot.samples().empty());
  plot.generateSamples(0);
  EXPECT_TRUE(plot.samples().empty());
  plot.generateSamples(5);
  ASSERT_EQ(plot.samples().size(), 5u);
  for (const Point& s : plot.samples())
    EXPECT_TRUE(std::fabs(s.first) == 2 || std::fabs(s.second) == 1) << s.first << " " << s.second;

  TempFolder folder("view2d");
  const std::string file = folder.path("s.spls");
  ASSERT_TRUE(plot.saveSamples(file));
  const std::vector<Point> saved = plot.samples();
  plot.generateSamples(2);
  // Loading replaces the two fresh samples with the five saved ones; loading a missing file fails
  // and keeps them.
  ASSERT_TRUE(plot.loadSamples(file));
  ASSERT_EQ(plot.samples().size(), 5u);
  EXPECT_FALSE(plot.loadSamples(folder.path("missing.spls")));
  EXPECT_EQ(plot.samples().size(), 5u);

  // Index 5 is one past the last of five samples and -1 is before the first, so neither shows a
  // mesh.
  plot.navigateToSample(5);
  plot.navigateToSample(-1);
  EXPECT_TRUE(shown.empty());
  plot.navigateToSample(2);
  ASSERT_EQ(shown.size(), 1u);
  EXPECT_EQ(plot.currentPoint(), QPointF(shown[0].first, shown[0].second));
  QPoint pixel;
  plot.worldToPixel(plot.currentPoint(), pixel);
  EXPECT_EQ(plot.currentPixel(), pixel);
}

TEST_F(Exploration2DPlotTest, SpacingStepUsesTheOsculantVectorsAndPrintsTheDeviation)
{
  // Bases with b3 = (1, 0), b4 = (0, 1), the rest zero: the shape-space vector
  // is the plane point itself.
  std::vector<GeVector> bases(6, GeVector(2));
  bases[3].data[0] = 1;
  bases[4].data[1] = 1;
  plot.setBases(&bases);
  const GeVector v = plot.sampleVector(0.5, -0.25);
  ASSERT_EQ(v.size, 2);
  EXPECT_EQ(v.data[0], 0.5);
  EXPECT_EQ(v.data[1], -0.25);

  TempFolder folder("view2d");
  const std::string file = folder.path("even.spls");
  { std::ofstream(file) << "4\n0 -1\n2 0\n0 1\n-2 0\n"; }
  StreamCapture out(std::cout);
  // With no samples the spacing step reports failure; once these four are loaded it succeeds and
  // prints a deviation of 0.
  EXPECT_FALSE(plot.optimizeSamples()) << "no samples to space";
  ASSERT_TRUE(plot.loadSamples(file));
  EXPECT_TRUE(plot.optimizeSamples());
  EXPECT_EQ(out.text(), "-------- deviation: 0 ------------\n");
}

// A plug-in object that records the meshes it is asked to show.
class RecordingPlugin : public QObject, public Exploration2DPlotHost
{
public:
  RecordingPlugin() : bases(6, GeVector(2))
  {
    bases[3].data[0] = 1; // the shape-space vector is the plane point itself
    bases[4].data[1] = 1;
  }
  const std::vector<GeVector>& exploration2DBases() const override { return bases; }
  void showExploration2DMesh(double x, double y) override { shown.emplace_back(x, y); }

  std::vector<GeVector> bases;
  std::vector<Point> shown;
};

TEST_F(Exploration2DPlotTest, ThePluginGivesTheBasesAndShowsTheMeshes)
{
  auto plugin = std::make_unique<RecordingPlugin>();
  // From here on the host supplies the bases and receives the mesh requests.
  plot.setPlugin(plugin.get());
  const GeVector v = plot.sampleVector(0.5, -0.25);
  ASSERT_EQ(v.size, 2);
  EXPECT_EQ(v.data[0], 0.5);
  EXPECT_EQ(v.data[1], -0.25);
  plot.showMeshAt(1.0, 0.5);
  EXPECT_EQ(plugin->shown, (std::vector<Point>{{1.0, 0.5}}));
  EXPECT_TRUE(shown.empty()); // the plug-in took the place of the earlier shower

  // The view has no parent and may outlive the plug-in object: it then shows nothing.
  plugin.reset();
  press(QPoint(300, 200));
  EXPECT_EQ(plot.sampleVector(0.5, -0.25).size, 0);
}

TEST_F(Exploration2DPlotTest, EnergyImageIsDrawnOnlyWithSixCoefficients)
{
  // Five coefficients are one short, so rendering into the image produces no energy image.
  plot.setEnergyCoefficients({1, 0, 1, 0, 0});
  QImage target(600, 400, QImage::Format_RGB32);
  plot.render(&target);
  EXPECT_FALSE(plot.hasEnergyImage());

  plot.setEnergyCoefficients({1, 0, 1, 0, 0, 0});
  plot.render(&target);
  EXPECT_TRUE(plot.hasEnergyImage());
  // Bottom-right corner: the highest energy of the view, dark; near the origin light.
  EXPECT_LT(qRed(target.pixel(599, 399)), 32);
  EXPECT_GT(qBlue(target.pixel(310, 190)), 200);
}

} // namespace
