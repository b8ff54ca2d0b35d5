// The exploration as a user runs it: the program's main window with both built
// plug-ins, the generated test cases found from the build folder, and the
// panel's buttons, sliders and views driven as clicks would drive them.

#include "ExplorationBases.h"
#include "MeshFixtures.h"
#include "PQMeshNeighborhood.h"
#include "SceneFile.h"
#include "ShellTestRuntime.h"
#include "StreamCapture.h"

#include "Exploration2DPlot.h"
#include "Exploration3DWidget.h"
#include "Facetry.h"
#include "ZovExaminerViewer.h"
#include "ZovMainWidget.h"
#include "ZovPluginInterface.h"
#include "mtk/PackedColor.h"
#include "mtk/PropertyNames.h"

#include <Inventor/nodes/SoCoordinate3.h>
#include <OpenMesh/Core/IO/MeshIO.hh>

#include <QAbstractButton>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDoubleSpinBox>
#include <QFileDialog>
#include <QImage>
#include <QLabel>
#include <QMessageBox>
#include <QScrollArea>
#include <QSlider>
#include <QSpinBox>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QTimer>
#include <QWindow>
#include <QTest>
#include <QTreeWidget>

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <memory>
#include <regex>

namespace {

int countOf(const std::string& text, const std::string& part)
{
  int count = 0;
  for (std::size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + part.size()))
    ++count;
  return count;
}

class ExplorationEndToEnd : public ::testing::Test
{
protected:
  static void SetUpTestSuite() { startShellTestRuntime("zov_exploration_end_to_end"); }

  void SetUp() override
  {
    QSettings("Orvanta", "ZOV").clear();
    // The build generates the test cases; the program runs where the panel finds them.
    testCases = qEnvironmentVariable("ZOV_TESTCASE_DIR");
    ASSERT_TRUE(QFileInfo(testCases).isDir()) << testCases.toStdString();
    previousFolder = QDir::currentPath();
    ASSERT_TRUE(QDir::setCurrent(QFileInfo(testCases).absolutePath()));

    ZovMainWidget::setWarningHandler(
        [this](QWidget*, const QString& title, const QString& text) { warnings << title + ": " + text; });
    static char program[] = "zov";
    char* argv[] = {program, nullptr};
    window.reset(new ZovMainWidget(1, argv));
    // The test binary has no plug-in folder beside it; that warning is not under test.
    warnings.clear();
    window->loadPluginsFrom(qEnvironmentVariable("ZOV_BIN_DIR") + "/plugins");
    ASSERT_EQ(window->loadedPlugins().size(), 2u);
    for (ZovPluginInterface* plugin : window->loadedPlugins())
      if (QObject* object = dynamic_cast<QObject*>(plugin))
        if (QString(object->metaObject()->className()) == "Morphlab")
          morphlab = object;
    ASSERT_TRUE(morphlab);
    window->resize(1200, 1000);
    window->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(window.get()));
    settle();
  }

  void TearDown() override
  {
    window.reset();
    ZovMainWidget::resetWarningHandler();
    QDir::setCurrent(previousFolder);
  }

  static void settle()
  {
    for (int i = 0; i < 5; ++i)
      QCoreApplication::processEvents();
  }

  template <class T = QWidget>
  T* control(const char* name) const
  {
    T* found = window->findChild<T*>(name);
    EXPECT_TRUE(found) << name;
    return found;
  }

  void click(const char* button)
  {
    if (QAbstractButton* b = control<QAbstractButton>(button))
      b->click();
    settle();
  }

  QList<Scenelet*> objects() const
  {
    QList<Scenelet*> list;
    window->getObjects(nullptr, &list);
    return list;
  }

  Facetry* firstMesh() const
  {
    const QList<Scenelet*> list = objects();
    return list.isEmpty() ? nullptr : dynamic_cast<Facetry*>(list.first());
  }

  QWidget* demoView() const { return control<QScrollArea>("scrollArea_demo_explorationwindow_")->widget(); }

  // The scene of a model as the program reads it: its mesh and its neighbourhood.
  std::unique_ptr<PQMeshNeighborhood> sceneNeighborhood(const QString& model) const
  {
    const std::string folder = testCases.toStdString() + "/" + model.toStdString();
    SceneFile scene;
    EXPECT_TRUE(SceneFile::read(folder + "/sene.gevs", scene));
    std::unique_ptr<PQMeshNeighborhood> nb(new PQMeshNeighborhood);
    auto* mesh = new GeMeshTemplate;
    EXPECT_TRUE(OpenMesh::IO::read_mesh(*mesh, folder + "/" + scene.meshName));
    EXPECT_TRUE(nb->load(mesh, folder + "/" + scene.neighborhoodName));
    return nb;
  }

  // Six's Case 1 in the demo of the given dimension, loaded as the panel's Load does.
  void loadSixCaseOne(const char* dimensionButton)
  {
    control<QComboBox>("comboBox_DemoMeshes_")->setCurrentText("Six");
    click(dimensionButton);
    click("radioButton_case1");
    click("pushButton_LoadTestCase");
  }

  // The variable vector that the first object's mesh holds at the neighbourhood's
  // deformable vertices, against \p expected: the largest difference.
  double differenceOfShownMesh(const PQMeshNeighborhood& nb, const GeVector& expected) const
  {
    Facetry* shown = firstMesh();
    if (!shown || !shown->mesh() || expected.size != 3 * nb.deformableCount())
      return 1e30;
    double largest = 0.0;
    for (int k = 0; k < nb.deformableCount(); ++k) {
      const Ge3D p = shown->mesh()->point(GeMeshTemplate::VertexHandle(nb.variableVertex(k)));
      for (int c = 0; c < 3; ++c)
        largest = std::max(largest, std::fabs(p[c] - expected.data[3 * k + c]));
    }
    return largest;
  }

  // Where the 3-D view draws a point: its look-at camera with a vertical field of
  // view of 20 degrees, in the widget's pixels (y down).
  static QPoint pixelOf(const Exploration3DWidget& view, const Ge3D& point)
  {
    const ExplorationCamera& camera = view.camera();
    const Ge3D forward = (camera.centre - camera.eye).normalized();
    const Ge3D side = cross(forward, camera.up).normalized();
    const Ge3D up = cross(side, forward);
    const Ge3D p = point - camera.eye;
    const double t = std::tan(10.0 * M_PI / 180.0);
    const double aspect = double(view.width()) / view.height();
    const double x = dot(side, p) / (dot(forward, p) * t * aspect);
    const double y = dot(up, p) / (dot(forward, p) * t);
    return QPoint(int(std::lround((x + 1) / 2 * view.width())), int(std::lround((1 - y) / 2 * view.height())));
  }

  // The current point's ball pressed, dragged by \p by with Alt held and released.
  static void altDragCurrentPoint(Exploration3DWidget& view, const QPoint& by)
  {
    const QPoint ball = pixelOf(view, view.currentPoint());
    QTest::mousePress(&view, Qt::LeftButton, Qt::NoModifier, ball);
    ASSERT_TRUE(view.isPressed());
    QMouseEvent move(QEvent::MouseMove, ball + by, Qt::NoButton, Qt::LeftButton, Qt::AltModifier);
    QApplication::sendEvent(&view, &move);
    QTest::mouseRelease(&view, Qt::LeftButton, Qt::AltModifier, ball + by);
    settle();
  }

  // The first sample whose sphere a click at its pixel \p at picks; -1 when none is in sight.
  static int sampleInSight(Exploration3DWidget& view, QPoint& at)
  {
    for (int i = 0; i < static_cast<int>(view.samples().size()); ++i) {
      at = pixelOf(view, view.samples()[i]);
      const std::vector<int> hits = view.pickAt(at.x(), at.y());
      if (!hits.empty() && hits.front() == i + 1)
        return i;
    }
    return -1;
  }

  // The pixel of the 2-D view in the middle of the points inside its outline.
  static QPoint pixelInsideOutline(const Exploration2DPlot& plot)
  {
    std::vector<QPoint> inside;
    for (int y = 0; y < plot.height(); y += 4)
      for (int x = 0; x < plot.width(); x += 4) {
        QPointF world;
        plot.pixelToWorld(QPoint(x, y), world);
        if (plot.isInsideOutline(world.x(), world.y()))
          inside.emplace_back(x, y);
      }
    return inside.empty() ? QPoint(-1, -1) : inside[inside.size() / 2];
  }

  QString testCases;
  QString previousFolder;
  std::unique_ptr<ZovMainWidget> window;
  QObject* morphlab = nullptr;
  QStringList warnings;
};

TEST_F(ExplorationEndToEnd, TheTwoDimensionalDemo)
{
  StreamCapture out(std::cout);
  loadSixCaseOne("radioButton_dimension_2D_");
  ASSERT_EQ(objects().size(), 1);
  Facetry* loaded = firstMesh();
  ASSERT_TRUE(loaded && loaded->mesh());
  EXPECT_EQ(control<QLabel>("label_FaceNum")->text().toInt(), static_cast<int>(loaded->mesh()->n_faces()));
  EXPECT_EQ(control<QLabel>("label_EdgeNum")->text().toInt(), static_cast<int>(loaded->mesh()->n_edges()));
  EXPECT_EQ(control<QLabel>("label_VertexNum")->text().toInt(), static_cast<int>(loaded->mesh()->n_vertices()));
  EXPECT_EQ(loaded->mesh()->n_vertices(), sceneNeighborhood("Six")->mesh()->n_vertices());
  EXPECT_TRUE(control("pushButton_demo_generateSample_")->isEnabled());
  EXPECT_FALSE(control("pushButton_LocalDeformation")->isEnabled());

  // The plug-in has its own copy of the view's class: its meta-object is not the test's.
  auto* plot = dynamic_cast<Exploration2DPlot*>(demoView());
  ASSERT_TRUE(plot);
  const QPoint inside = pixelInsideOutline(*plot);
  ASSERT_GE(inside.x(), 0);
  QTest::mouseClick(plot, Qt::LeftButton, Qt::NoModifier, inside);
  settle();
  ASSERT_EQ(objects().size(), 1);
  EXPECT_NE(firstMesh(), loaded);
  EXPECT_NE(out.text().find("In Polygon!!"), std::string::npos);

  control<QSpinBox>("spinBox_demo_sampleNum_")->setValue(25);
  click("pushButton_demo_generateSample_");
  EXPECT_EQ(plot->samples().size(), 25u);
  EXPECT_EQ(control<QSpinBox>("spinBox_demo_navigateSample_")->maximum(), 24);

  out.clear();
  click("pushButton_demo_optimizeSampleSteps_");
  EXPECT_EQ(countOf(out.text(), "-------- deviation: "), 10);

  // Planarity colouring of the shown mesh.
  click("radioButton_showPlanarity");
  OpenMesh::FPropHandleT<Orvanta::mtk::ColorValue> colours;
  EXPECT_TRUE(firstMesh()->mesh()->get_property_handle(colours, Orvanta::mtk::PropertyName::Color));
  EXPECT_TRUE(warnings.isEmpty()) << warnings.join("\n").toStdString();
}

// Answers the modal dialogs `command` opens: a file dialog with `fileName`; a message
// box is closed and its title and text returned.
QStringList answerSaveDialogs(const std::function<void()>& command, const QString& fileName)
{
  QStringList boxes;
  QTimer poll;
  poll.setInterval(10);
  QObject::connect(&poll, &QTimer::timeout, [&] {
    QWidget* modal = QApplication::activeModalWidget();
    if (!modal || !modal->isVisible())
      return;
    if (auto* dialog = qobject_cast<QFileDialog*>(modal)) {
      if (QWidget* focused = dialog->focusWidget())
        focused->clearFocus();
      dialog->selectFile(fileName);
      static_cast<QDialog*>(dialog)->accept();
    } else if (auto* box = qobject_cast<QMessageBox*>(modal)) {
      boxes << box->windowTitle() + ": " + box->text();
      box->done(QMessageBox::Ok);
    }
  });
  poll.start();
  command();
  return boxes;
}

TEST_F(ExplorationEndToEnd, ASampleFileThatCannotBeSavedIsToldWithItsCause)
{
  StreamCapture out(std::cout);
  loadSixCaseOne("radioButton_dimension_2D_");
  click("pushButton_demo_generateSample_");
  QTemporaryDir folder;
  const QString unwritable = folder.path() + "/missing/samples.spls";
  const QStringList boxes =
      answerSaveDialogs([this] { QMetaObject::invokeMethod(morphlab, "saveExploration2DSamples"); }, unwritable);
  // The dialog may hand the name on in a form of its own; the box names it and the cause.
  ASSERT_EQ(boxes.size(), 1);
  EXPECT_TRUE(std::regex_match(boxes[0].toStdString(),
                               std::regex("Save Exploration 2D Sample Points File: Save to file failed!!\n"
                                          "(.*)/missing/samples\\.spls: cannot create a file in \\1/missing: "
                                          "No such file or directory")))
      << boxes[0].toStdString();

  const QString saved = folder.path() + "/samples.spls";
  EXPECT_TRUE(answerSaveDialogs([this] { QMetaObject::invokeMethod(morphlab, "saveExploration2DSamples"); }, saved)
                  .isEmpty());
  EXPECT_TRUE(QFileInfo(saved).isFile());
  EXPECT_TRUE(warnings.isEmpty()) << warnings.join("\n").toStdString();
}

// A click at a pixel of the 2-D view shows the mesh of that plane point (x, y):
// B5 + x B3 + y B4 in Tangent mode, plus x^2 B0 + x y B1 + y^2 B2 in Osculant
// mode, with x to the right and y upwards as the view maps its square.
TEST_F(ExplorationEndToEnd, AClickInTheTwoDimensionalViewShowsTheMeshOfItsPlanePoint)
{
  loadSixCaseOne("radioButton_dimension_2D_");
  auto* plot = dynamic_cast<Exploration2DPlot*>(demoView());
  ASSERT_TRUE(plot);
  std::unique_ptr<PQMeshNeighborhood> nb = sceneNeighborhood("Six");
  ExplorationBases file;
  ASSERT_TRUE(
      file.readExploration2DFile((testCases + "/Six/exploration2D/exploration56.exf").toLocal8Bit().constData()));
  const std::vector<GeVector>& b = file.explorationBases;
  ASSERT_GE(b.size(), 6u);

  // The view's square [-s, s]^2 less a margin m on every side; a pixel right of
  // and below the middle, so that x and y differ in sign and size.
  double s = 0.0;
  for (const auto& p : file.explorationPoints)
    s = std::max({s, std::fabs(p.first), std::fabs(p.second)});
  const int w = plot->width(), h = plot->height();
  const int m = std::min(w, h) / 6, W = w - 2 * m, H = h - 2 * m;
  const QPoint pixel(m + W / 2 + W / 5, m + H / 2 + H / 10);
  const double x = s * (pixel.x() - W / 2 - m) * 2 / W;
  const double y = s * (h - H / 2 - pixel.y() - m) * 2 / H;
  ASSERT_GT(x, 0.3 * s);
  ASSERT_LT(y, -0.1 * s);

  const struct
  {
    const char* button;
    GeVector expected;
  } modes[] = {{"radioButton_Tangent", b[5] + b[3].scaled(x) + b[4].scaled(y)},
               {"radioButton_Osculant", b[5] + b[3].scaled(x) + b[4].scaled(y) + b[0].scaled(x * x) +
                                            b[1].scaled(x * y) + b[2].scaled(y * y)}};
  for (const auto& mode : modes) {
    SCOPED_TRACE(mode.button);
    // Checked without a click: clicking Tangent opens its warning box.
    control<QAbstractButton>(mode.button)->setChecked(true);
    QTest::mouseClick(plot, Qt::LeftButton, Qt::NoModifier, pixel);
    settle();
    EXPECT_NEAR(plot->currentPoint().x(), x, 1e-12);
    EXPECT_NEAR(plot->currentPoint().y(), y, 1e-12);
    ASSERT_EQ(objects().size(), 1);
    EXPECT_LE(differenceOfShownMesh(*nb, mode.expected), 1e-12);
  }
}

// A pick in the 3-D view shows the mesh of the picked point (a, b, c): B9 + a B6
// + b B7 + c B8 in Tangent mode, plus the six second-order terms in Osculant mode;
// both for the current point dragged with Alt and for a clicked sample.
TEST_F(ExplorationEndToEnd, APickInTheThreeDimensionalViewShowsTheMeshOfItsPoint)
{
  loadSixCaseOne("radioButton_dimension_3D_");
  auto* view = dynamic_cast<Exploration3DWidget*>(demoView());
  ASSERT_TRUE(view);
  // The view picks what it draws: it is on the panel's page in front.
  control<QTabWidget>("tabWidget")->setCurrentIndex(0);
  settle();
  ASSERT_TRUE(view->windowHandle() && view->windowHandle()->isExposed());
  std::unique_ptr<PQMeshNeighborhood> nb = sceneNeighborhood("Six");
  ExplorationBases file;
  ASSERT_TRUE(file.readExploration3DFile(
      (testCases + "/Six/exploration3D/six_eigen0_eigen1_eigen2.exf3").toLocal8Bit().constData()));
  const std::vector<GeVector>& b = file.explorationBases;
  ASSERT_EQ(b.size(), 10u);
  const auto expected = [&b](bool osculant, const Ge3D& p) {
    const double a = p.x, bb = p.y, c = p.z;
    GeVector v = b[9] + b[6].scaled(a) + b[7].scaled(bb) + b[8].scaled(c);
    if (osculant)
      v = v + b[0].scaled(a * a) + b[1].scaled(a * bb) + b[2].scaled(a * c) + b[3].scaled(bb * bb) +
          b[4].scaled(bb * c) + b[5].scaled(c * c);
    return v;
  };
  const struct
  {
    const char* button;
    bool osculant;
  } modes[] = {{"radioButton_Tangent", false}, {"radioButton_Osculant", true}};

  // The current point's ball, dragged with Alt held.
  Ge3D dragged = view->currentPoint();
  for (const auto& mode : modes) {
    SCOPED_TRACE(mode.button);
    control<QAbstractButton>(mode.button)->setChecked(true);
    altDragCurrentPoint(*view, QPoint(25, -15));
    ASSERT_NE(view->currentPoint(), dragged);
    dragged = view->currentPoint();
    EXPECT_LE(differenceOfShownMesh(*nb, expected(mode.osculant, dragged)), 1e-12);
  }

  // A sample sphere in front, clicked.
  control<QSpinBox>("spinBox_demo_sampleNum_")->setValue(20);
  click("pushButton_demo_generateSample_");
  ASSERT_EQ(view->pickMode(), Exploration3DWidget::PickSamples);
  QPoint at;
  const int sample = sampleInSight(*view, at);
  ASSERT_GE(sample, 0) << "no sample in sight";
  for (const auto& mode : modes) {
    SCOPED_TRACE(mode.button);
    control<QAbstractButton>(mode.button)->setChecked(true);
    QTest::mouseClick(view, Qt::LeftButton, Qt::NoModifier, at);
    settle();
    EXPECT_EQ(view->currentSample(), sample);
    EXPECT_LE(differenceOfShownMesh(*nb, expected(mode.osculant, view->samples()[sample])), 1e-12);
  }
  EXPECT_TRUE(warnings.isEmpty()) << warnings.join("\n").toStdString();
}

// A mesh that enters the tree another way than through the panel (the command
// line, the open dialog) shows what the panel's Face and Edge boxes say.
TEST_F(ExplorationEndToEnd, AMeshOpenedElsewhereFollowsThePanelsVisibility)
{
  const QString mesh = qEnvironmentVariable("ZOV_TEST_DATA") + "/grid_planar.obj";
  for (bool edges : {true, false}) {
    SCOPED_TRACE(edges ? "Edge ticked" : "Edge not ticked");
    control<QCheckBox>("checkBox_EdgeShow")->setChecked(edges);
    Scenelet* opened = window->openFile(mesh, "OpenMesh (*.obj *.stl *.stlb *.om *.off)");
    ASSERT_TRUE(opened);
    window->appendObject(opened, "grid_planar.obj");
    settle();
    EXPECT_TRUE(opened->styleIsVisible(Scenelet::FILLED));
    EXPECT_EQ(opened->styleIsVisible(Scenelet::LINES), edges);
    EXPECT_FALSE(opened->styleIsVisible(Scenelet::POINTS));
    window->deleteObject(opened);
  }
}

// Planarity colours follow the shown mesh: after each way of moving its points
// the view shows what a fresh Geometry-to-Planarity toggle shows, pixel for pixel.
class PlanarityColoursFollowTheMesh : public ExplorationEndToEnd
{
public:
  struct Path
  {
    const char* name;
    void (PlanarityColoursFollowTheMesh::*prepare)();
    void (PlanarityColoursFollowTheMesh::*move)();
    friend void PrintTo(const Path& path, std::ostream* os) { *os << path.name; }
  };

  QImage viewerShot()
  {
    settle();
    return window->getViewer()->grabFrameBuffer();
  }

  // Deformation model loaded, with one vertex of the patch's middle selected.
  void deformationModel()
  {
    click("pushButton_LoadDeformationMesh");
    ASSERT_EQ(objects().size(), 1);
    selectPatchVertex(0);
  }

  // The vertex of the deformable patch \p rows rows of quads away from its middle, selected.
  void selectPatchVertex(int rows)
  {
    const std::unique_ptr<PQMeshNeighborhood> nb = sceneNeighborhood("Six");
    const int side = static_cast<int>(std::lround(std::sqrt(nb->deformableCount())));
    patchVertex = nb->variableVertex(nb->deformableCount() / 2 + rows * side);
    window->getTreeWidget()->topLevelItem(0)->setSelected(true);
    settle();
    window->setObjectSelection(firstMesh(), 0, "Vertex", {patchVertex});
  }
  int patchVertex = -1;

  void explored()
  {
    deformationModel();
    explore();
  }

  void setDistance(double value)
  {
    control<QDoubleSpinBox>("doubleSpinBox_DeformationDistance")->setValue(value);
    settle();
  }

  void demo(const char* dimension)
  {
    loadSixCaseOne(dimension);
    // The views draw and pick on the panel's page in front.
    control<QTabWidget>("tabWidget")->setCurrentIndex(0);
    settle();
  }
  void demo2D() { demo("radioButton_dimension_2D_"); }
  void demo3D() { demo("radioButton_dimension_3D_"); }
  void demo3DSamples()
  {
    demo3D();
    control<QSpinBox>("spinBox_demo_sampleNum_")->setValue(20);
    click("pushButton_demo_generateSample_");
  }
  void reducedModel() { click("pushButton_Reduced_Intrinsic_LoadModel"); }

  void typeDistance() { setDistance(4.0); }
  void slideDistance()
  {
    control<QSlider>("horizontalSlider_DeformationDistance")->setValue(300);
    settle();
  }
  void explore()
  {
    setDistance(0.5);
    click("pushButton_LocalDeformation");
  }
  void exploreAgain()
  {
    selectPatchVertex(3);
    explore();
  }
  void slideSequence()
  {
    control<QSlider>("horizontalSlider_DeformationSequence")->setValue(3);
    settle();
  }
  // The selected vertex dragged in the main view as its point dragger moves it.
  void dragInMainView()
  {
    Facetry* mesh = firstMesh();
    ASSERT_TRUE(mesh && mesh->dragVertex(patchVertex, 1.0f));
    SoCoordinate3* coords = mesh->getDragVertexCoord3();
    coords->point.set1Value(patchVertex, coords->point[patchVertex] + SbVec3f(0.0f, 0.0f, 4.0f));
    ASSERT_TRUE(mesh->dragVertexDone(patchVertex));
    settle();
  }
  void explorationStep()
  {
    ASSERT_TRUE(QMetaObject::invokeMethod(morphlab, "ExploreOneStep"));
    settle();
  }
  void clickIn2DView()
  {
    auto* plot = dynamic_cast<Exploration2DPlot*>(demoView());
    ASSERT_TRUE(plot);
    const QPoint inside = pixelInsideOutline(*plot);
    QTest::mouseClick(plot, Qt::LeftButton, Qt::NoModifier, inside);
    settle();
  }
  void dragIn3DView()
  {
    auto* view = dynamic_cast<Exploration3DWidget*>(demoView());
    ASSERT_TRUE(view);
    altDragCurrentPoint(*view, QPoint(40, -25));
  }
  void pickIn3DView()
  {
    auto* view = dynamic_cast<Exploration3DWidget*>(demoView());
    ASSERT_TRUE(view);
    QPoint at;
    ASSERT_GE(sampleInSight(*view, at), 0) << "no sample in sight";
    QTest::mouseClick(view, Qt::LeftButton, Qt::NoModifier, at);
    settle();
  }
  void slideReducedIntrinsic()
  {
    control<QSlider>("horizontalSlider_Reduced_Intrinsic_Distance")->setValue(15);
    settle();
  }
};

class PlanarityColours : public PlanarityColoursFollowTheMesh,
                         public ::testing::WithParamInterface<PlanarityColoursFollowTheMesh::Path>
{
};

TEST_P(PlanarityColours, AfterAMoveEqualAFreshToggle)
{
  (this->*GetParam().prepare)();
  click("radioButton_showPlanarity");
  const QImage before = viewerShot();
  (this->*GetParam().move)();
  const QImage moved = viewerShot();
  ASSERT_FALSE(moved.isNull());
  EXPECT_NE(moved, before) << "the move changed nothing in sight";

  click("radioButton_showGeometry");
  click("radioButton_showPlanarity");
  const QImage toggled = viewerShot();
  int differing = 0;
  for (int y = 0; y < toggled.height(); ++y)
    for (int x = 0; x < toggled.width(); ++x)
      differing += moved.pixel(x, y) != toggled.pixel(x, y);
  EXPECT_EQ(differing, 0) << "pixels whose colours went stale";
  EXPECT_TRUE(warnings.isEmpty()) << warnings.join("\n").toStdString();
}

using P = PlanarityColoursFollowTheMesh;
const P::Path planarityPaths[] = {
    {"DistanceTyped", &P::deformationModel, &P::typeDistance},
    {"DistanceSlider", &P::deformationModel, &P::slideDistance},
    {"FirstExplore", &P::deformationModel, &P::explore},
    {"SecondExplore", &P::explored, &P::exploreAgain},
    {"DeformationSequenceSlider", &P::explored, &P::slideSequence},
    {"ExplorationStep", &P::deformationModel, &P::explorationStep},
    {"MainViewVertexDrag", &P::deformationModel, &P::dragInMainView},
    {"TwoDimensionalClick", &P::demo2D, &P::clickIn2DView},
    {"ThreeDimensionalDrag", &P::demo3D, &P::dragIn3DView},
    {"ThreeDimensionalSamplePick", &P::demo3DSamples, &P::pickIn3DView},
    {"ReducedIntrinsicSlider", &P::reducedModel, &P::slideReducedIntrinsic},
};
INSTANTIATE_TEST_SUITE_P(Paths, PlanarityColours, ::testing::ValuesIn(planarityPaths),
                         [](const ::testing::TestParamInfo<P::Path>& info) { return std::string(info.param.name); });

TEST_F(ExplorationEndToEnd, TheThreeDimensionalDemoReadsTheCasesFiles)
{
  control<QComboBox>("comboBox_DemoMeshes_")->setCurrentText("Yas");
  click("radioButton_dimension_3D_");
  click("radioButton_case2");
  click("pushButton_LoadTestCase");
  ASSERT_EQ(objects().size(), 1);
  auto* view = dynamic_cast<Exploration3DWidget*>(demoView());
  ASSERT_TRUE(view);
  EXPECT_GT(view->sphereRadius(), 0.0); // the case's polyhedron is set

  // Ten bases of the neighbourhood's size were read: a point of the polyhedron builds a mesh.
  tagMesh(*firstMesh()->mesh());
  const Ge3D point = view->currentPoint();
  view->showMeshAt(point.x, point.y, point.z);
  settle();
  ASSERT_EQ(objects().size(), 1);
  EXPECT_FALSE(isTagged(*firstMesh()->mesh())) << "the object shows a new mesh";

  control<QSpinBox>("spinBox_demo_sampleNum_")->setValue(25);
  click("pushButton_demo_generateSample_");
  EXPECT_EQ(view->samples().size(), 25u);
  EXPECT_EQ(view->pickMode(), Exploration3DWidget::PickSamples);
  EXPECT_EQ(control<QSpinBox>("spinBox_demo_navigateSample_")->maximum(), 24);

  // A new demo replaces the view, and the plug-in forgets the one deleted.
  click("radioButton_dimension_2D_");
  click("pushButton_LoadTestCase");
  EXPECT_TRUE(dynamic_cast<Exploration2DPlot*>(demoView()));
  click("radioButton_dimension_3D_");
  click("pushButton_demo_optimizeSample_"); // no 3-D view any more: nothing happens
  EXPECT_TRUE(warnings.isEmpty()) << warnings.join("\n").toStdString();
}

TEST_F(ExplorationEndToEnd, DeformationSequenceAndExplorationSteps)
{
  click("pushButton_LoadDeformationMesh");
  ASSERT_EQ(objects().size(), 1);
  EXPECT_FALSE(control("pushButton_demo_generateSample_")->isEnabled());
  EXPECT_FALSE(control("horizontalSlider_Reduced_Intrinsic_Distance")->isEnabled());
  EXPECT_TRUE(control("pushButton_LocalDeformation")->isEnabled());
  EXPECT_EQ(control<QSpinBox>("spinBox_MeshSequence")->maximum(), 0);

  // One picked vertex: the mesh vertex nearest to the middle of its box.
  Facetry* mesh = firstMesh();
  ASSERT_TRUE(mesh);
  Ge3D low(1e30, 1e30, 1e30), high(-1e30, -1e30, -1e30);
  for (auto v : mesh->mesh()->vertices())
    for (int c = 0; c < 3; ++c) {
      low[c] = std::min(low[c], mesh->mesh()->point(v)[c]);
      high[c] = std::max(high[c], mesh->mesh()->point(v)[c]);
    }
  const Ge3D middle = (low + high) * 0.5;
  int picked = 0;
  for (auto v : mesh->mesh()->vertices())
    if ((mesh->mesh()->point(v) - middle).norm() <
        (mesh->mesh()->point(GeMeshTemplate::VertexHandle(picked)) - middle).norm())
      picked = v.idx();
  window->getTreeWidget()->topLevelItem(0)->setSelected(true);
  settle();
  window->setObjectSelection(mesh, 0, "Vertex", {picked});

  control<QDoubleSpinBox>("doubleSpinBox_DeformationDistance")->setValue(0.5);
  control<QSpinBox>("spinBox_DeformationRings")->setValue(8);
  click("pushButton_LocalDeformation");
  EXPECT_EQ(control<QSpinBox>("spinBox_MeshSequence")->value(), 10);
  EXPECT_EQ(control<QSpinBox>("spinBox_MeshSequence")->maximum(), 10);
  EXPECT_EQ(control<QSlider>("horizontalSlider_DeformationSequence")->value(), 10);
  EXPECT_EQ(control<QDoubleSpinBox>("doubleSpinBox_DeformationDistance")->value(), 0.0);
  ASSERT_EQ(objects().size(), 1);

  control<QSpinBox>("spinBox_MeshSequence")->setValue(3);
  settle();
  ASSERT_EQ(objects().size(), 1);
  EXPECT_EQ(window->getTreeWidget()->topLevelItem(0)->text(0), "new mesh");

  StreamCapture out(std::cout);
  ASSERT_TRUE(QMetaObject::invokeMethod(morphlab, "ExploreOneStep"));
  ASSERT_TRUE(QMetaObject::invokeMethod(morphlab, "ExploreOneStep"));
  EXPECT_NE(out.text().find("Step num:  1\n"), std::string::npos) << out.text();
  EXPECT_NE(out.text().find("Step num:  2\n"), std::string::npos) << out.text();
  EXPECT_EQ(objects().size(), 1);
  EXPECT_TRUE(warnings.isEmpty()) << warnings.join("\n").toStdString();
}

TEST_F(ExplorationEndToEnd, ReducedAndIntrinsicModelsFollowTheSlider)
{
  click("pushButton_Reduced_Intrinsic_LoadModel");
  ASSERT_EQ(objects().size(), 1);
  EXPECT_TRUE(control("horizontalSlider_Reduced_Intrinsic_Distance")->isEnabled());
  EXPECT_FALSE(control("pushButton_LocalDeformation")->isEnabled());

  std::unique_ptr<PQMeshNeighborhood> nb = sceneNeighborhood("TrainStation");
  ExplorationBases file;
  ASSERT_TRUE(file.readReducedIntrinsicFile((testCases + "/TrainStation/ReducedIntrinsic.exf").toLocal8Bit().constData()));
  const std::vector<GeVector>& b = file.explorationBases;
  ASSERT_EQ(b.size(), 4u);
  struct Mode
  {
    const char* button;
    GeVector expected;
  };
  const Mode modes[] = {{"radioButton_ReducedTangent", b[0] + b[3].scaled(1.5)},
                        {"radioButton_IntrinsicOsculant", b[0] + b[1].scaled(1.5) + b[2].scaled(2.25)}};
  control<QSlider>("horizontalSlider_Reduced_Intrinsic_Distance")->setValue(15);
  for (const Mode& mode : modes) {
    SCOPED_TRACE(mode.button);
    click(mode.button);
    EXPECT_DOUBLE_EQ(control<QDoubleSpinBox>("doubleSpinBox_Reduced_Intrinsic_Distance")->value(), 1.5);
    ASSERT_EQ(objects().size(), 1);
    const GeMeshTemplate& shown = *firstMesh()->mesh();
    for (int k = 0; k < nb->deformableCount(); ++k) {
      const Ge3D p = shown.point(GeMeshTemplate::VertexHandle(nb->variableVertex(k)));
      for (int c = 0; c < 3; ++c)
        ASSERT_NEAR(p[c], mode.expected.data[3 * k + c], 1e-9) << "variable " << k;
    }
  }
  EXPECT_TRUE(warnings.isEmpty()) << warnings.join("\n").toStdString();
}

} // namespace
