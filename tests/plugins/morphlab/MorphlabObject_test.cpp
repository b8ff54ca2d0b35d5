// The plug-in object built into the test: the cores behind its file dialogs,
// the colouring that its views' meshes take and its graph windows, reached
// without the method table.

#include "Morphlab.h"

#include "Exploration2DPlot.h"
#include "ExplorationFileBytes.h"
#include "FacetoolsTestSupport.h"
#include "FdCapture.h"
#include "ManagedPanelHost.h"
#include "MeshFixtures.h"
#include "MorphlabExplorationViewHost.h"
#include "ui_Tessaly2DPlotNewForm.h"

#include "Facetry.h"

#include <QCoreApplication>
#include <QMouseEvent>
#include <QPointer>
#include <QRadioButton>
#include <QSpinBox>

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <vector>

namespace {

// A planar unit quad, the same quad with one corner raised by 0.1 (its diagonal
// lines about 0.05 apart) and a triangle, each on vertices of its own.
GeMeshTemplate* planarBentAndTriangle()
{
  return makeMesh({{0, 0, 0}, {1, 0, 0}, {1, 1, 0}, {0, 1, 0},
                   {2, 0, 0}, {3, 0, 0}, {3, 1, 0.1}, {2, 1, 0},
                   {4, 0, 0}, {5, 0, 0}, {4, 1, 0}},
                  {{0, 1, 2, 3}, {4, 5, 6, 7}, {8, 9, 10}});
}

const unsigned NonQuadColor = 67 + 256 * 90 + 65536 * 130;

std::vector<double> elements(const GeVector& v)
{
  return std::vector<double>(v.data, v.data + v.size);
}

class MorphlabObject : public ::testing::Test
{
protected:
  static void SetUpTestSuite() { startTestApplication(); }

  void SetUp() override { ASSERT_TRUE(plugin->initialize(host.asMainWidget())); }

  // A 2-D file: the outline of the square [-2, 2] x [-1, 1], six energy
  // coefficients and six bases of three entries, basis i holding (i, 10 i, 0).
  static std::string exploration2DBytes()
  {
    FileBytes file;
    file.integer(0).integer(0).integer(4);
    for (double xy : {-2.0, -1.0, 2.0, -1.0, 2.0, 1.0, -2.0, 1.0})
      file.real(xy);
    file.integer(6);
    for (double c : {1.0, 2.0, 3.0, 4.0, 5.0, 6.0})
      file.real(c);
    file.integer(6);
    for (int i = 0; i < 6; ++i)
      file.vector({1.0 * i, 10.0 * i, 0.0});
    file.vector({1, 0, 0}).vector({0, 1, 0});
    return file.bytes;
  }

  // A 3-D file of \p count bases of three entries.
  static std::string exploration3DBytes(int count)
  {
    FileBytes file;
    file.integer(0).integer(0).integer(0).integer(count);
    for (int i = 0; i < count; ++i)
      file.vector({1.0 * i, 0.0, 0.0});
    file.vector({1, 0, 0}).vector({0, 1, 0}).vector({0, 0, 1});
    return file.bytes;
  }

  TemporaryWorkingFolder folder;
  ManagedPanelHost host;
  std::unique_ptr<Morphlab> plugin{new Morphlab};
  MorphlabExplorationViewHost viewHost{plugin.get()};
};

TEST_F(MorphlabObject, QuadPlanarityGivesPlanarQuadsTheFirstRowAndOtherFacesTheirOwnColour)
{
  const NodePtr<Facetry> object = held(new Facetry(planarBentAndTriangle()));
  for (COLOR_MAP_TYPE map : {COLOR_MAP_RAINBOW, COLOR_MAP_JET}) {
    plugin->visualizeQuadPlanarity(object.get(), map);
    EXPECT_EQ(faceColors(*object->mesh()),
              (std::vector<unsigned>{colorMapIndex(0, map), colorMapIndex(255, map), NonQuadColor}))
      << map;
  }
}

TEST_F(MorphlabObject, TheThreeDViewsMeshesFollowThePanelsColouring)
{
  plugin->panel().radioButton_showPlanarity->setChecked(true);
  viewHost.showExplorationMesh(planarBentAndTriangle());
  ASSERT_EQ(host.appendedNames, QStringList("Osculant Mesh"));
  const Facetry* planarity = dynamic_cast<Facetry*>(host.appended[0]);
  ASSERT_TRUE(planarity);
  EXPECT_EQ(faceColors(*planarity->mesh()), (std::vector<unsigned>{colorMapIndex(0, COLOR_MAP_RAINBOW),
                                                                    colorMapIndex(255, COLOR_MAP_RAINBOW),
                                                                    NonQuadColor}));

  plugin->panel().radioButton_showGeometry->setChecked(true);
  viewHost.showExplorationMesh(planarBentAndTriangle()); // the stand-in has no objects: added again
  ASSERT_EQ(host.appended.size(), 2u);
  Facetry* geometry = dynamic_cast<Facetry*>(host.appended[1]);
  ASSERT_TRUE(geometry);
  EXPECT_TRUE(faceColors(*geometry->mesh()).empty());
  unsigned r = 0, g = 0, b = 0;
  ASSERT_TRUE(geometry->getDiffuseColor(Scenelet::FILLED, r, g, b));
  EXPECT_EQ((std::vector<unsigned>{r, g, b}), (std::vector<unsigned>{67, 90, 130}));
}

TEST_F(MorphlabObject, TheFirstPlotOfAGraphWindowFillsItsAxisBoxes)
{
  Graph2DPlot* plot = new Graph2DPlot;
  plot->addSeries({{0.0, 0.0}, {1.0, 2.0}}, "error", 1, 0, 0);
  plot->setTitle("Planarity");
  plugin->openGraphWindow(plot);
  ASSERT_TRUE(plugin->graphWindow());
  const Ui::Tessaly2DPlotNewFormClass* form = plugin->graphWindow()->form();
  EXPECT_EQ(form->spinBox_XAxis_mark_->value(), 10);
  EXPECT_EQ(form->doubleSpinBox_YAxis_max_->value(), 2.0);
  form->spinBox_XAxis_mark_->stepUp(); // one click on the box's arrow
  EXPECT_EQ(plot->model().xMarks, 11);
}

TEST_F(MorphlabObject, ATwoDimensionalFileGivesANewViewOfItsOutlineAndBases)
{
  writeFile("plane.exf", exploration2DBytes());
  std::unique_ptr<StreamCapture> out(new StreamCapture(std::cout));
  QPointer<Exploration2DPlot> plot = plugin->loadExploration2DFile("plane.exf");
  ASSERT_TRUE(plot);
  EXPECT_EQ(out->text(), " -----------fairness -------------\n1 2 3 4 5 6 \n");
  out.reset();
  EXPECT_FALSE(plot->parentWidget());
  EXPECT_FALSE(plot->isVisible());
  EXPECT_TRUE(plot->isInsideOutline(1.5, 0.5));
  EXPECT_FALSE(plot->isInsideOutline(2.5, 0.0));
  // b5 + x b3 + y b4 + x^2 b0 + x y b1 + y^2 b2 at (1, 2): 5 + 3 + 8 + 0 + 2 + 8 in the first entry.
  EXPECT_EQ(elements(plot->sampleVector(1.0, 2.0)), (std::vector<double>{26.0, 260.0, 0.0}));
  plot->resize(60, 40);
  plot->grab();
  EXPECT_TRUE(plot->hasEnergyImage()); // six coefficients

  // A file that cannot be read leaves the bases and makes no view.
  const std::pair<const char*, std::string> refusals[] = {
    {"missing.exf", "ERROR: can not open file!!\nmissing.exf: no such file"},
    {"", "ERROR: can not open file!!"}};
  for (const auto& refusal : refusals) {
    FdCapture error(2);
    QString message;
    EXPECT_FALSE(plugin->loadExploration2DFile(refusal.first, &message)) << refusal.first;
    EXPECT_EQ(error.text(), refusal.second + "\n") << refusal.first;
    EXPECT_EQ(message.toStdString(), refusal.second);
  }
  EXPECT_EQ(elements(plot->sampleVector(1.0, 2.0)), (std::vector<double>{26.0, 260.0, 0.0}));

  QPointer<Exploration2DPlot> second = plugin->loadExploration2DFile("plane.exf");
  ASSERT_TRUE(second);
  EXPECT_TRUE(plot); // the replaced view stays
  plugin.reset();    // and both go with the plug-in, whose bases they read
  EXPECT_FALSE(plot);
  EXPECT_FALSE(second);
}

TEST_F(MorphlabObject, ArcParametersFollowTheTwoDViewsDirection)
{
  EXPECT_TRUE(std::isnan(plugin->osculantArcParameter(1.0))); // no view yet
  writeFile("plane.exf", exploration2DBytes());
  Exploration2DPlot* plot = plugin->loadExploration2DFile("plane.exf");
  ASSERT_TRUE(plot);
  EXPECT_TRUE(std::isnan(plugin->osculantArcParameter(1.0))); // the current point is the origin

  // On a 600 x 400 view of the outline's extent (2, 1), pixel (534, 200) is the point (2, 0).
  plot->resize(600, 400);
  QMouseEvent press(QEvent::MouseButtonPress, QPoint(534, 200), Qt::LeftButton, Qt::LeftButton, Qt::NoModifier);
  QCoreApplication::sendEvent(plot, &press);
  ASSERT_EQ(plot->currentPoint(), QPointF(2, 0));
  // Along (1, 0) the osculant curve is b5 + D b3 + D^2 b0 = (5, 50, 0) + 3 D (1, 10, 0):
  // a line walked at 3 sqrt(101) per unit of D.
  for (double t : {0.5, 2.0, 7.0})
    EXPECT_NEAR(plugin->osculantArcParameter(t), t / (3 * std::sqrt(101.0)), 1e-12) << t;
  EXPECT_EQ(plugin->osculantArcParameter(0.0), 0.0);
  // No fitting coefficients were ever read: the fitting curve cannot be built.
  EXPECT_TRUE(std::isnan(plugin->fittingArcParameter(1.0)));
}

TEST_F(MorphlabObject, AThreeDimensionalFileReplacesTheBases)
{
  writeFile("ten.exf3", exploration3DBytes(10));
  writeFile("short.exf3", exploration3DBytes(10).substr(0, 40));
  ASSERT_TRUE(plugin->loadExploration3DFile("ten.exf3"));
  ASSERT_EQ(viewHost.exploration3DBases().size(), 10u);
  EXPECT_EQ(elements(viewHost.exploration3DBases()[9]), (std::vector<double>{9.0, 0.0, 0.0}));
  {
    FdCapture error(2);
    EXPECT_FALSE(plugin->loadExploration3DFile("short.exf3"));
    EXPECT_NE(error.text().find("short.exf3"), std::string::npos);
  }
  EXPECT_EQ(viewHost.exploration3DBases().size(), 10u);

  // Nine bases read well but make no mesh of the 3-D view: refused, with the reason.
  writeFile("nine.exf3", exploration3DBytes(9));
  FdCapture error(2);
  QString message;
  EXPECT_FALSE(plugin->loadExploration3DFile("nine.exf3", &message));
  EXPECT_EQ(message, "ERROR: exploration file nine.exf3 can make no mesh: 9 bases, the 3-D view needs ten");
  EXPECT_EQ(viewHost.exploration3DBases().size(), 10u);
}

} // namespace
