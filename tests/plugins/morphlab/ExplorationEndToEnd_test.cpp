// The exploration as a user runs it: the program's main window with both built
// plug-ins, the generated test cases found from the build folder, and the
// panel's buttons, sliders and views driven as clicks would drive them.

#include "ExplorationBases.h"
#include "FileDialogAnswers.h"
#include "HeldNode.h"
#include "MeshFixtures.h"
#include "PanelMessageSink.h"
#include "PQMeshNeighborhood.h"
#include "SceneFile.h"
#include "ShellTestRuntime.h"
#include "StreamCapture.h"
#include "TempFolder.h"

#include "Exploration2DPlot.h"
#include "Exploration3DWidget.h"
#include "Facetry.h"
#include "ZovExaminerViewer.h"
#include "ZovMainWidget.h"
#include "ZovPluginInterface.h"
#include "mtk/PackedColor.h"
#include "mtk/PropertyNames.h"

#include <Inventor/nodes/SoCoordinate3.h>
#include <Inventor/nodes/SoOrthographicCamera.h>
#include <OpenMesh/Core/IO/MeshIO.hh>

#include <QAbstractButton>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDockWidget>
#include <QDoubleSpinBox>
#include <QImage>
#include <QLabel>
#include <QScrollArea>
#include <QScrollBar>
#include <QSlider>
#include <QSpontaneKeyEvent>
#include <QSpinBox>
#include <QStyle>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QWindow>
#include <QTest>
#include <QTreeWidget>

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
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
    ASSERT_NO_FATAL_FAILURE(openWindow());
  }

  void TearDown() override
  {
    window.reset();
    ZovMainWidget::resetWarningHandler();
    QDir::setCurrent(previousFolder);
  }

  // A new main window with both plug-ins, shown as the program shows it; the
  // boxes of the shell and of the panel go into `warnings`.
  void openWindow()
  {
    window.reset();
    morphlab = nullptr;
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
    auto* panelMessages = dynamic_cast<PanelMessageSink*>(morphlab);
    ASSERT_TRUE(panelMessages);
    panelMessages->setMessageSink([this](const QString& title, const QString& text) {
      warnings << (title.isEmpty() ? "(plain box): " : title + ": ") + text;
    });
    window->resize(1200, 1000);
    window->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(window.get()));
    settle();
  }

  // Processes events until \p done holds; false when it still does not after a long while.
  static bool settleUntil(const std::function<bool()>& done)
  {
    for (int i = 0; i < 500 && !done(); ++i)
      QTest::qWait(10);
    return done();
  }

  // What the main view shows now.
  QImage mainView() const
  {
    settle();
    return window->getViewer()->grabFrameBuffer();
  }

  // Drags the separator right of \p dock until the dock is about \p width wide.
  void dragDockSeparator(const QDockWidget& dock, int width)
  {
    const int extent = window->style()->pixelMetric(QStyle::PM_DockWidgetSeparatorExtent, nullptr, window.get());
    const QPoint from(dock.geometry().right() + 1 + extent / 2, dock.geometry().center().y());
    const QPoint to(dock.geometry().left() + width + extent / 2, from.y());
    QMouseEvent press(QEvent::MouseButtonPress, from, Qt::LeftButton, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(window.get(), &press);
    QMouseEvent move(QEvent::MouseMove, to, Qt::NoButton, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(window.get(), &move);
    // The window moves its separator on a timer after the move.
    settle();
    QMouseEvent release(QEvent::MouseButtonRelease, to, Qt::LeftButton, Qt::NoButton, Qt::NoModifier);
    QApplication::sendEvent(window.get(), &release);
    settle();
  }

  // Turns, pans, zooms and switches the main view's camera as the user would.
  void moveTheCamera()
  {
    QWidget* view = window->getViewer();
    const QPoint middle(view->width() / 2, view->height() / 2);
    const auto drag = [view](QPoint from, QPoint to, Qt::KeyboardModifiers modifiers) {
      QMouseEvent press(QEvent::MouseButtonPress, from, Qt::LeftButton, Qt::LeftButton, modifiers);
      QApplication::sendEvent(view, &press);
      QMouseEvent move(QEvent::MouseMove, to, Qt::NoButton, Qt::LeftButton, modifiers);
      QApplication::sendEvent(view, &move);
      QMouseEvent release(QEvent::MouseButtonRelease, to, Qt::LeftButton, Qt::NoButton, modifiers);
      QApplication::sendEvent(view, &release);
    };
    drag(middle, middle + QPoint(90, 40), Qt::NoModifier);        // turn
    drag(middle, middle + QPoint(-30, 25), Qt::ShiftModifier);    // pan
    QWheelEvent wheel(middle, view->mapToGlobal(middle), QPoint(), QPoint(0, 120), Qt::NoButton, Qt::NoModifier,
                      Qt::NoScrollPhase, false);
    QApplication::sendEvent(view, &wheel);                        // zoom
    ASSERT_TRUE(QMetaObject::invokeMethod(window.get(), "changeCamView")); // orthographic
    drag(middle, middle + QPoint(0, -60), Qt::NoModifier);
    ASSERT_TRUE(QMetaObject::invokeMethod(window.get(), "changeCamView")); // perspective again
    settle();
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

  // The vertex of Six's deformable patch \p rows rows of quads away from its
  // middle, selected in the first object as a Shift+click in vertex picking selects it.
  void selectPatchVertex(int rows)
  {
    const std::unique_ptr<PQMeshNeighborhood> nb = sceneNeighborhood("Six");
    const int side = static_cast<int>(std::lround(std::sqrt(nb->deformableCount())));
    patchVertex = nb->variableVertex(nb->deformableCount() / 2 + rows * side);
    window->getTreeWidget()->topLevelItem(0)->setSelected(true);
    settle();
    window->setObjectSelection(firstMesh(), 0, "Vertex", {patchVertex});
  }

  // The Deformation tab's distance typed in.
  void setDistance(double value)
  {
    control<QDoubleSpinBox>("doubleSpinBox_DeformationDistance")->setValue(value);
    settle();
  }

  // A mesh opened as Ctrl+O opens it, beside what the panel shows: the last object.
  // The test holds it, so that a command that wrongly deletes it fails the test and
  // leaves its address to no other object.
  Facetry* openSecondMesh()
  {
    const QString file = qEnvironmentVariable("ZOV_TEST_DATA") + "/grid_planar.obj";
    EXPECT_TRUE(window->openChosenFiles("OpenMesh (*.obj *.stl *.stlb *.om *.off)", {file}));
    settle();
    const QList<Scenelet*> list = objects();
    auto* opened = list.isEmpty() ? nullptr : dynamic_cast<Facetry*>(list.last());
    if (opened)
      heldObjects.push_back(hold<Scenelet>(opened));
    return opened;
  }

  static std::vector<Ge3D> pointsOf(const Facetry* object)
  {
    std::vector<Ge3D> points;
    if (object && object->mesh())
      for (auto v : object->mesh()->vertices())
        points.push_back(object->mesh()->point(v));
    return points;
  }

  // Works on a copy of the test cases from now on, for tests that break their files.
  std::string copyTestCases(const TempFolder& copy)
  {
    const std::string cases = copy.path("Tessaly_TestCases");
    std::filesystem::copy(testCases.toStdString(), cases, std::filesystem::copy_options::recursive);
    EXPECT_TRUE(QDir::setCurrent(QString::fromStdString(copy.folder().string())));
    return cases;
  }

  std::vector<HeldNode<Scenelet>> heldObjects;
  int patchVertex = -1;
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

  // A new Load has no samples yet: Navigate Sample starts over at 0.
  control<QSpinBox>("spinBox_demo_navigateSample_")->setValue(5);
  click("pushButton_LoadTestCase");
  EXPECT_EQ(control<QSpinBox>("spinBox_demo_navigateSample_")->value(), 0);
  plot = dynamic_cast<Exploration2DPlot*>(demoView());
  ASSERT_TRUE(plot);
  EXPECT_TRUE(plot->samples().empty());

  // Planarity colouring of the shown mesh.
  click("radioButton_showPlanarity");
  OpenMesh::FPropHandleT<Orvanta::mtk::ColorValue> colours;
  EXPECT_TRUE(firstMesh()->mesh()->get_property_handle(colours, Orvanta::mtk::PropertyName::Color));
  EXPECT_TRUE(warnings.isEmpty()) << warnings.join("\n").toStdString();
}

// Answers the file dialog that `command` opens with `fileName`; the panel's boxes reach
// the fixture's message sink.
void answerSaveDialog(const std::function<void()>& command, const QString& fileName)
{
  answerFileDialogs(command, [&fileName](QFileDialog* dialog) { choose(dialog, fileName); });
}

TEST_F(ExplorationEndToEnd, ASampleFileThatCannotBeSavedIsToldWithItsCause)
{
  StreamCapture out(std::cout);
  loadSixCaseOne("radioButton_dimension_2D_");
  click("pushButton_demo_generateSample_");
  QTemporaryDir folder;
  const QString unwritable = folder.path() + "/missing/samples.spls";
  answerSaveDialog([this] { QMetaObject::invokeMethod(morphlab, "saveExploration2DSamples"); }, unwritable);
  // The dialog may hand the name on in a form of its own; the box names it and the cause.
  ASSERT_EQ(warnings.size(), 1);
  EXPECT_TRUE(std::regex_match(warnings[0].toStdString(),
                               std::regex("Save Exploration 2D Sample Points File: Save to file failed!!\n"
                                          "(.*)/missing/samples\\.spls: cannot create a file in \\1/missing: "
                                          "No such file or directory")))
      << warnings[0].toStdString();
  warnings.clear();

  const QString saved = folder.path() + "/samples.spls";
  answerSaveDialog([this] { QMetaObject::invokeMethod(morphlab, "saveExploration2DSamples"); }, saved);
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

  // Deformation model loaded, with one vertex of the patch's middle selected.
  void deformationModel()
  {
    click("pushButton_LoadDeformationMesh");
    ASSERT_EQ(objects().size(), 1);
    selectPatchVertex(0);
  }

  void explored()
  {
    deformationModel();
    explore();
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
  const QImage before = mainView();
  (this->*GetParam().move)();
  const QImage moved = mainView();
  ASSERT_FALSE(moved.isNull());
  EXPECT_NE(moved, before) << "the move changed nothing in sight";

  click("radioButton_showGeometry");
  click("radioButton_showPlanarity");
  const QImage toggled = mainView();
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
  EXPECT_TRUE(warnings.isEmpty()) << warnings.join("\n").toStdString();
  // The buttons work on the view shown, whatever Dimension chooses for the next Load:
  // the 2-D view has no samples yet.
  click("radioButton_dimension_3D_");
  click("pushButton_demo_optimizeSample_");
  EXPECT_EQ(warnings, QStringList("1 Step: There are no samples to space out: press Gen. Sample first."));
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

  // A new Load starts the sequence over: its box and its slider agree.
  click("pushButton_LoadDeformationMesh");
  ASSERT_EQ(objects().size(), 1);
  EXPECT_EQ(window->getTreeWidget()->topLevelItem(0)->text(0), "six.obj");
  const auto* sequenceBox = control<QSpinBox>("spinBox_MeshSequence");
  const auto* sequenceSlider = control<QSlider>("horizontalSlider_DeformationSequence");
  EXPECT_EQ(sequenceBox->value(), 0);
  EXPECT_EQ(sequenceSlider->value(), sequenceBox->value());
  EXPECT_EQ(sequenceSlider->maximum(), sequenceBox->maximum());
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

// Each tab's Load shows its model as Load on a fresh start does, whatever the
// user did to the main view's camera before: pixel for pixel. The projection is
// the one thing kept, as a start takes it from the settings: a Load in the
// orthographic view shows what a start in it shows.
TEST_F(ExplorationEndToEnd, LoadShowsTheModelAsAtAFreshStart)
{
  const struct
  {
    const char* load;
    bool orthographic;
  } loads[] = {{"pushButton_LoadTestCase", false},
               {"pushButton_LoadDeformationMesh", false},
               {"pushButton_Reduced_Intrinsic_LoadModel", false},
               {"pushButton_LoadDeformationMesh", true}};
  for (const auto& load : loads) {
    SCOPED_TRACE(std::string(load.load) + (load.orthographic ? " orthographic" : ""));
    if (load.orthographic)
      QSettings("Orvanta", "ZOV").setValue("camera_view", "OrthographicCamera");
    ASSERT_NO_FATAL_FAILURE(openWindow());
    QSettings("Orvanta", "ZOV").remove("camera_view");
    click(load.load);
    ASSERT_EQ(objects().size(), 1);
    const QImage fresh = mainView();
    ASSERT_NO_FATAL_FAILURE(moveTheCamera());
    ASSERT_FALSE(mainView() == fresh) << "the camera did not move";
    click(load.load);
    ASSERT_EQ(objects().size(), 1);
    EXPECT_EQ(window->getCamera()->isOfType(SoOrthographicCamera::getClassTypeId()), load.orthographic);
    EXPECT_TRUE(mainView() == fresh);
    EXPECT_TRUE(warnings.isEmpty()) << warnings.join("\n").toStdString();
  }
}

// A mesh of a test case that does not open is told in one box that names the
// file and the reader's reason: the host's, when its reader refuses the file (as
// it tells when the file is opened alone), the panel's for a name that is no file.
TEST_F(ExplorationEndToEnd, AMeshThatDoesNotOpenIsToldInOneBox)
{
  TempFolder copy("zov-broken-cases");
  const std::string cases = copy.path("Tessaly_TestCases");
  std::filesystem::copy(testCases.toStdString(), cases, std::filesystem::copy_options::recursive);
  ASSERT_TRUE(QDir::setCurrent(QString::fromStdString(copy.folder().string())));
  const struct
  {
    const char* label;
    const char* dimension; // the demo's dimension button, when the demo loads
    const char* load;
    const char* file;
    bool noFile; // a folder in its place, which never reaches the reader
  } broken[] = {
    {"scene mesh", nullptr, "pushButton_LoadDeformationMesh", "Six/six.obj", false},
    {"reference mesh", nullptr, "pushButton_Reduced_Intrinsic_LoadModel", "TrainStation/trainstation_ref.obj", false},
    {"polyhedron", "radioButton_dimension_3D_", "pushButton_LoadTestCase",
     "Six/exploration3D/six_polyhedron_eigen0_eigen1_eigen2.obj", false},
    {"scene mesh as a folder", nullptr, "pushButton_LoadDeformationMesh", "Six/six.obj", true},
    {"polyhedron as a folder", "radioButton_dimension_3D_", "pushButton_LoadTestCase",
     "Six/exploration3D/six_polyhedron_eigen0_eigen1_eigen2.obj", true},
  };
  control<QComboBox>("comboBox_DemoMeshes_")->setCurrentText("Six");
  for (const auto& mesh : broken) {
    SCOPED_TRACE(mesh.label);
    const std::string path = cases + "/" + mesh.file;
    std::filesystem::remove_all(path);
    QString expected;
    if (mesh.noFile) {
      std::filesystem::create_directory(path);
    } else {
      writeFile(path, "no mesh in here\n");
      // What the host tells of the file opened alone: the reader's reason.
      warnings.clear();
      EXPECT_FALSE(window->openFile(QString::fromStdString(path), "OpenMesh (*.obj *.stl *.stlb *.om *.off)"));
      ASSERT_EQ(warnings.size(), 1);
      expected = warnings.first();
      EXPECT_TRUE(expected.startsWith("File Open Error: ")) << expected.toStdString();
    }
    warnings.clear();
    if (mesh.dimension)
      click(mesh.dimension);
    click(mesh.load);
    ASSERT_EQ(warnings.size(), 1) << warnings.join("\n---\n").toStdString();
    EXPECT_TRUE(warnings.first().contains(QString::fromStdString(path))) << warnings.first().toStdString();
    if (mesh.noFile)
      EXPECT_TRUE(warnings.first().contains(": a folder, not a file")) << warnings.first().toStdString();
    else
      EXPECT_EQ(warnings.first(), expected);
    std::filesystem::remove_all(path);
    std::filesystem::copy(testCases.toStdString() + "/" + mesh.file, path);
  }
}

// A narrow dock scrolls the panel sideways instead of cutting its controls off
// and leaves the main view room in a small window; the dock takes back the width
// the user gave it when the window widens; a width too small to use is not
// taken up at the next start.
TEST_F(ExplorationEndToEnd, TheDockKeepsThePanelWithinReach)
{
  auto* dock = window->findChild<QDockWidget*>("plugins");
  ASSERT_TRUE(dock);
  auto* area = qobject_cast<QScrollArea*>(window->getPluginTabWidget()->currentWidget());
  ASSERT_TRUE(area && area->widget());
  const QWidget* page = area->widget();
  const int natural = dock->width();
  ASSERT_GE(natural, page->minimumSizeHint().width());

  window->resize(500, 400);
  ASSERT_TRUE(settleUntil([this] { return window->width() == 500; }));
  EXPECT_LT(dock->width(), page->minimumSizeHint().width());
  EXPECT_GE(window->getViewer()->width(), window->width() / 3);
  EXPECT_GE(page->width(), page->minimumSizeHint().width());
  EXPECT_TRUE(settleUntil([area] { return area->horizontalScrollBar()->isVisible(); }));
  EXPECT_EQ(area->horizontalScrollBar()->maximum(), page->width() - area->viewport()->width());

  window->resize(1200, 1000);
  EXPECT_TRUE(settleUntil([&] { return dock->width() == natural; })) << dock->width() << " for " << natural;
  EXPECT_TRUE(settleUntil([area] { return !area->horizontalScrollBar()->isVisible(); }));
  // As narrow as the window goes: the dock at its least width beside the view's.
  window->resize(150, 400);
  ASSERT_TRUE(settleUntil([this] { return window->width() < 500; }));
  EXPECT_GE(window->getViewer()->width(), window->width() / 3);
  window->resize(1200, 1000);
  EXPECT_TRUE(settleUntil([&] { return dock->width() == natural; })) << dock->width() << " for " << natural;

  // The width the user drags the dock to is the one it takes back.
  dragDockSeparator(*dock, natural + 100);
  const int chosen = dock->width();
  EXPECT_GT(chosen, natural);
  window->resize(500, 400);
  ASSERT_TRUE(settleUntil([this] { return window->width() == 500; }));
  window->resize(1200, 1000);
  EXPECT_TRUE(settleUntil([&] { return dock->width() == chosen; })) << dock->width() << " for " << chosen;

  dragDockSeparator(*dock, 150);
  EXPECT_LT(dock->width(), page->minimumSizeHint().width());
  window->close();
  ASSERT_NO_FATAL_FAILURE(openWindow());
  dock = window->findChild<QDockWidget*>("plugins");
  ASSERT_TRUE(dock);
  EXPECT_TRUE(settleUntil([&] { return dock->width() == natural; })) << dock->width() << " for " << natural;
  // The restored width, too, comes back after a narrow window.
  window->resize(500, 400);
  ASSERT_TRUE(settleUntil([&] { return window->width() == 500 && dock->width() < natural; }));
  window->resize(1200, 1000);
  EXPECT_TRUE(settleUntil([&] { return dock->width() == natural; })) << dock->width() << " for " << natural;
  EXPECT_TRUE(warnings.isEmpty()) << warnings.join("\n").toStdString();
}

// Explore drags the selected vertex only where the vertex has moved: a distance
// typed before the vertex was selected, or left from before a Load, moved
// nothing, and instead of fairing an undragged patch a box says so and how to
// drag it, with the distance back at 0. Set after the selection, the distance
// drags the vertex and the patch follows.
TEST_F(ExplorationEndToEnd, ExploreOfAnUnmovedVertexSaysHowToDragIt)
{
  const QString nothingDragged =
    "Explore: Nothing is dragged: the selected vertex has not moved. Set Distance after selecting the vertex: the "
    "vertex moves that far along its normal, and Explore lets the patch around it follow. Distance is back at 0.";
  const auto* distance = control<QDoubleSpinBox>("doubleSpinBox_DeformationDistance");
  const auto* sequence = control<QSpinBox>("spinBox_MeshSequence");
  const auto shownVertex = [this] { return firstMesh()->mesh()->point(GeMeshTemplate::VertexHandle(patchVertex)); };
  // Explore of the selected vertex where the loaded mesh has it: told, and nothing explored.
  const auto exploreUnmoved = [&] {
    const Ge3D loaded = shownVertex();
    click("pushButton_LocalDeformation");
    EXPECT_EQ(warnings, QStringList(nothingDragged));
    EXPECT_EQ(distance->value(), 0.0);
    EXPECT_EQ(sequence->maximum(), 0) << "the evolution ran";
    EXPECT_EQ(shownVertex(), loaded);
    return loaded;
  };

  click("pushButton_LoadDeformationMesh");
  setDistance(4.0);
  selectPatchVertex(0);
  const Ge3D loaded = exploreUnmoved();

  warnings.clear();
  setDistance(0.5);
  EXPECT_NE(shownVertex(), loaded) << "the distance moved nothing";
  click("pushButton_LocalDeformation");
  EXPECT_EQ(sequence->value(), 10);
  EXPECT_EQ(distance->value(), 0.0);
  EXPECT_TRUE(warnings.isEmpty()) << warnings.join("\n").toStdString();

  // A distance set on the previous mesh stays in the box through a Load.
  selectPatchVertex(0);
  setDistance(4.0);
  click("pushButton_LoadDeformationMesh");
  ASSERT_EQ(distance->value(), 4.0);
  selectPatchVertex(0);
  exploreUnmoved();
}

// On a screen lower than the panel the dock scrolls the panel; wheel notches
// over an exploration view are the view's (the 3-D view zooms) and leave the
// panel where it is, so the view does not slide away under the pointer.
TEST_F(ExplorationEndToEnd, TheWheelOverAnExplorationViewLeavesThePanelWhereItIs)
{
  window->resize(1280, 760);
  ASSERT_TRUE(settleUntil([this] { return window->height() == 760; }));
  control<QTabWidget>("tabWidget")->setCurrentIndex(0);
  auto* area = qobject_cast<QScrollArea*>(window->getPluginTabWidget()->currentWidget());
  ASSERT_TRUE(area);
  QScrollBar* panelScroll = area->verticalScrollBar();
  ASSERT_TRUE(settleUntil([panelScroll] { return panelScroll->maximum() > 0; })) << "the panel fits the dock";

  for (const char* dimension : {"radioButton_dimension_3D_", "radioButton_dimension_2D_"}) {
    SCOPED_TRACE(dimension);
    loadSixCaseOne(dimension);
    QWidget* view = demoView();
    ASSERT_TRUE(view);
    // Half-way down, the panel could scroll either way.
    panelScroll->setValue(panelScroll->maximum() / 2);
    settle();
    const int scrolled = panelScroll->value();
    auto* view3D = dynamic_cast<Exploration3DWidget*>(view);
    const double distanceBefore = view3D ? view3D->camera().distance : 0.0;
    const QPoint middle(view->width() / 2, view->height() / 2);
    for (int notch = 0; notch < 2; ++notch) {
      // As the window system delivers it: an event that the view leaves ignored goes on to its parents.
      QWheelEvent wheel(middle, view->mapToGlobal(middle), QPoint(), QPoint(0, 120), Qt::NoButton, Qt::NoModifier,
                        Qt::NoScrollPhase, false);
      QSpontaneKeyEvent::setSpontaneous(&wheel);
      // sendEvent would mark it as the program's own, which goes to the view alone.
      qApp->notify(view, &wheel);
      settle();
    }
    EXPECT_EQ(panelScroll->value(), scrolled);
    if (view3D) {
      EXPECT_NE(view3D->camera().distance, distanceBefore) << "the 3-D view did not zoom";
    }
  }
  EXPECT_TRUE(warnings.isEmpty()) << warnings.join("\n").toStdString();
}

// With a mesh opened beside the model's, Explore deforms the model's mesh and
// the sequence shows its samples in place of it; the opened mesh stays as it
// is. A vertex marked on the opened mesh is not explored: a box says why.
TEST_F(ExplorationEndToEnd, ExploreWithASecondMeshOpened)
{
  click("pushButton_LoadDeformationMesh");
  Facetry* opened = openSecondMesh();
  ASSERT_TRUE(opened);
  const std::vector<Ge3D> openedPoints = pointsOf(opened);
  ASSERT_EQ(objects().size(), 2);

  selectPatchVertex(0);
  setDistance(2.0);
  click("pushButton_LocalDeformation");
  EXPECT_TRUE(warnings.isEmpty()) << warnings.join("\n").toStdString();
  EXPECT_EQ(control<QSpinBox>("spinBox_MeshSequence")->value(), 10);
  EXPECT_EQ(control<QDoubleSpinBox>("doubleSpinBox_DeformationDistance")->value(), 0.0);
  control<QSlider>("horizontalSlider_DeformationSequence")->setValue(3);
  settle();
  ASSERT_EQ(objects().size(), 2);
  ASSERT_TRUE(objects().contains(opened));
  EXPECT_EQ(pointsOf(opened), openedPoints);

  // The vertex marked on the opened mesh: the distance moves nothing, Explore says why.
  QTreeWidget* tree = window->getTreeWidget();
  tree->clearSelection();
  tree->topLevelItem(objects().indexOf(opened))->setSelected(true);
  settle();
  window->setObjectSelection(opened, 0, "Vertex", {4});
  setDistance(2.0);
  click("pushButton_LocalDeformation");
  EXPECT_EQ(warnings, QStringList("Explore: Explore deforms the model's mesh \"new mesh\", not \"grid_planar.obj\": "
                                  "select a vertex of \"new mesh\" first: press O and click it, press V, then "
                                  "Shift+click the vertex."));
  ASSERT_EQ(objects().size(), 2);
  ASSERT_TRUE(objects().contains(opened));
  EXPECT_EQ(pointsOf(opened), openedPoints);
}

// With a mesh opened after Load, each pick in an exploration view shows its mesh
// in place of the one the panel showed before: the opened mesh stays, and one
// exploration mesh is shown, never two over each other.
TEST_F(ExplorationEndToEnd, ExplorationViewsKeepAMeshOpenedBesideTheModel)
{
  loadSixCaseOne("radioButton_dimension_2D_");
  control<QTabWidget>("tabWidget")->setCurrentIndex(0);
  Facetry* opened = openSecondMesh();
  ASSERT_TRUE(opened);
  const std::vector<Ge3D> openedPoints = pointsOf(opened);
  auto* plot = dynamic_cast<Exploration2DPlot*>(demoView());
  ASSERT_TRUE(plot);
  const QPoint inside = pixelInsideOutline(*plot);
  for (const QPoint& at : {inside, inside + QPoint(3, -2)}) {
    QTest::mouseClick(plot, Qt::LeftButton, Qt::NoModifier, at);
    settle();
    ASSERT_EQ(objects().size(), 2);
    ASSERT_TRUE(objects().contains(opened));
    EXPECT_EQ(pointsOf(opened), openedPoints);
  }

  loadSixCaseOne("radioButton_dimension_3D_");
  control<QTabWidget>("tabWidget")->setCurrentIndex(0);
  settle();
  opened = openSecondMesh();
  ASSERT_TRUE(opened);
  auto* view = dynamic_cast<Exploration3DWidget*>(demoView());
  ASSERT_TRUE(view);
  Facetry* model = firstMesh();
  ASSERT_NE(model, opened);
  std::vector<Ge3D> shown = pointsOf(model);
  for (const QPoint& by : {QPoint(25, -15), QPoint(-10, 20)}) {
    ASSERT_NO_FATAL_FAILURE(altDragCurrentPoint(*view, by));
    ASSERT_EQ(objects(), QList<Scenelet*>({model, opened}));
    EXPECT_NE(pointsOf(model), shown) << "the drag showed no new mesh";
    shown = pointsOf(model);
    EXPECT_EQ(pointsOf(opened), openedPoints);
  }
  // The model's mesh deleted by the user: the next mesh is a new object beside the opened one.
  window->deleteObject(model);
  for (const QPoint& by : {QPoint(20, 10), QPoint(-15, -5)}) {
    ASSERT_NO_FATAL_FAILURE(altDragCurrentPoint(*view, by));
    ASSERT_EQ(objects().size(), 2);
    EXPECT_EQ(objects().first(), opened);
    EXPECT_EQ(window->getTreeWidget()->topLevelItem(1)->text(0), "Osculant Mesh");
    EXPECT_EQ(pointsOf(opened), openedPoints);
  }
  EXPECT_TRUE(warnings.isEmpty()) << warnings.join("\n").toStdString();
}

// A distance typed again and confirmed with Enter moves the vertex marked since,
// although the value in the box did not change.
TEST_F(ExplorationEndToEnd, ADistanceRetypedWithEnterMovesTheMarkedVertex)
{
  click("pushButton_LoadDeformationMesh");
  auto* distance = control<QDoubleSpinBox>("doubleSpinBox_DeformationDistance");
  const auto typeDistance = [distance](const char* text) {
    QTest::keyClick(distance, Qt::Key_A, Qt::ControlModifier);
    QTest::keyClicks(distance, text);
    QTest::keyClick(distance, Qt::Key_Return);
    settle();
  };
  typeDistance("4");
  ASSERT_EQ(distance->value(), 4.0);
  selectPatchVertex(0);
  const Ge3D loaded = firstMesh()->mesh()->point(GeMeshTemplate::VertexHandle(patchVertex));
  typeDistance("4");
  const Ge3D moved = firstMesh()->mesh()->point(GeMeshTemplate::VertexHandle(patchVertex));
  EXPECT_NEAR((moved - loaded).norm(), 4.0, 1e-9);
  click("pushButton_LocalDeformation");
  EXPECT_EQ(control<QSpinBox>("spinBox_MeshSequence")->value(), 10);
  EXPECT_TRUE(warnings.isEmpty()) << warnings.join("\n").toStdString();
}

// A Load that is refused leaves the model shown, and the tab's Model, Dimension
// and Case name it again; the demo's buttons work on its view.
TEST_F(ExplorationEndToEnd, ARefusedLoadLeavesTheControlsOfTheModelShown)
{
  TempFolder copy("zov-refused-load");
  const std::string cases = copyTestCases(copy);
  writeFile(cases + "/Yas/sene.gevs", "Mesh: yas.obj\r\n");

  loadSixCaseOne("radioButton_dimension_2D_");
  ASSERT_TRUE(warnings.isEmpty()) << warnings.join("\n").toStdString();
  control<QComboBox>("comboBox_DemoMeshes_")->setCurrentText("Yas");
  click("radioButton_dimension_3D_");
  click("radioButton_case2");
  click("pushButton_LoadTestCase");
  ASSERT_EQ(warnings.size(), 1);
  EXPECT_EQ(control<QComboBox>("comboBox_DemoMeshes_")->currentText(), "Six");
  EXPECT_TRUE(control<QAbstractButton>("radioButton_dimension_2D_")->isChecked());
  EXPECT_TRUE(control<QAbstractButton>("radioButton_case1")->isChecked());
  auto* plot = dynamic_cast<Exploration2DPlot*>(demoView());
  ASSERT_TRUE(plot);
  click("pushButton_demo_generateSample_");
  EXPECT_EQ(plot->samples().size(), 20u);
  // The next Load reads what the buttons show.
  warnings.clear();
  click("pushButton_LoadTestCase");
  EXPECT_TRUE(warnings.isEmpty()) << warnings.join("\n").toStdString();
  EXPECT_TRUE(dynamic_cast<Exploration2DPlot*>(demoView()));

  click("pushButton_LoadDeformationMesh");
  control<QComboBox>("comboBox_DeformationMeshes_")->setCurrentText("Yas");
  warnings.clear();
  click("pushButton_LoadDeformationMesh");
  ASSERT_EQ(warnings.size(), 1);
  EXPECT_EQ(control<QComboBox>("comboBox_DeformationMeshes_")->currentText(), "Six");
  EXPECT_EQ(window->getTreeWidget()->topLevelItem(0)->text(0), "six.obj");
}

// "Save Selected ..." writes Six under its own name, six.obj, and "&Save As ..."
// gives a name typed without an extension the one of the file type chosen.
TEST_F(ExplorationEndToEnd, SavedMeshesCarryOneExtension)
{
  click("pushButton_LoadDeformationMesh");
  window->getTreeWidget()->topLevelItem(0)->setSelected(true);
  settle();
  TempFolder folder("zov-saved-names");
  const QString path = QString::fromStdString(folder.folder().string());
  window->saveSelectedTo(path);
  EXPECT_EQ(QDir(path).entryList(QDir::Files), QStringList("six.obj"));

  answerFileDialogs([this] { QMetaObject::invokeMethod(window.get(), "saveAs"); },
                    [&](QFileDialog* dialog) { choose(dialog, path + "/deformed", "Object file format (*.off)"); });
  EXPECT_EQ(QDir(path).entryList(QDir::Files, QDir::Name), QStringList({"deformed.off", "six.obj"}));
  EXPECT_EQ(contents(folder.path("deformed.off")).substr(0, 3), "OFF");
  EXPECT_TRUE(warnings.isEmpty()) << warnings.join("\n").toStdString();
}

} // namespace
