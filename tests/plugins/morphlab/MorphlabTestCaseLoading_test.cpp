// The panel's three loaders on a copy of the generated test cases in which the
// test breaks files: every load that fails names the file and its fault, and
// leaves the previous model as it was (objects, neighbourhood, bases, view,
// labels and controls together), so a click never grafts one model onto another.

#include "Morphlab.h"

#include "CoinTestEnvironment.h"
#include "Exploration2DMeshBuilder.h"
#include "Exploration2DPlot.h"
#include "Exploration3DWidget.h"
#include "ExplorationBases.h"
#include "ExplorationFileWriter.h"
#include "FacetoolsTestSupport.h"
#include "HeldNode.h"
#include "MeshFixtures.h"
#include "MorphlabExplorationViewHost.h"
#include "ObjectListHost.h"
#include "PQMeshNeighborhood.h"
#include "TestCaseLayout.h"

#include <QAbstractButton>
#include <QComboBox>
#include <QDir>
#include <QMouseEvent>
#include <QScrollArea>
#include <QTabWidget>

#include <gtest/gtest.h>

#include <sys/stat.h>

#include <OpenMesh/Core/IO/MeshIO.hh>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <sstream>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;

// The stand-in host with managed objects, a mesh open handler and the plug-in tab area.
class LoadingHost : public ObjectListHost
{
public:
  QTabWidget* getPluginTabWidget() override { return &tabs; }
  QTabWidget tabs;
};

enum Loader { Demo2D, Demo3D, Deformation, ReducedIntrinsic };

// What the user sees and uses of the loaded model. The objects are held, so a
// pointer that is still listed is the same object and not a new one in its place.
struct PanelState
{
  std::vector<HeldNode<Scenelet>> objects;
  QStringList names;
  std::string neighborhoodMesh;
  std::vector<int> neighborhoodVertices;
  double baseMeshSum = 0;
  std::vector<std::vector<double>> bases;
  QStringList labels;
  QPointer<QWidget> view;
  std::vector<bool> enabled;
};

class MorphlabTestCaseLoading : public ::testing::Test
{
protected:
  static void SetUpTestSuite() { startTestApplication(); }

  void SetUp() override
  {
    // A copy of the generated cases, found from the working folder as the program finds them.
    const char* generated = std::getenv("ZOV_TESTCASE_DIR");
    ASSERT_TRUE(generated && fs::is_directory(generated)) << (generated ? generated : "ZOV_TESTCASE_DIR unset");
    fs::copy(generated, "Tessaly_TestCases", fs::copy_options::recursive);
    testCases = fs::current_path() / "Tessaly_TestCases";
    ASSERT_TRUE(plugin->initialize(host.asMainWidget()));
  }

  std::string file(const std::string& name) const { return (testCases / name).string(); }

  TestCaseCommands::Message load(Loader loader, const QString& model, int testCase = 1)
  {
    const Ui::TessalyNewPanelClass& ui = plugin->panel();
    switch (loader) {
    case Demo2D:
    case Demo3D:
      ui.comboBox_DemoMeshes_->setCurrentText(model);
      (loader == Demo2D ? ui.radioButton_dimension_2D_ : ui.radioButton_dimension_3D_)->click();
      (testCase == 1 ? ui.radioButton_case1 : ui.radioButton_case2)->click();
      return plugin->loadDemoTestCase();
    case Deformation:
      ui.comboBox_DeformationMeshes_->setCurrentText(model);
      return plugin->loadDeformationModel();
    case ReducedIntrinsic:
      ui.comboBox__Reduced_Intrinsic_Meshes->setCurrentText(model);
      return plugin->loadReducedIntrinsicModel();
    }
    return TestCaseCommands::Message();
  }

  void expectLoaded(Loader loader, const QString& model, int testCase = 1)
  {
    const TestCaseCommands::Message message = load(loader, model, testCase);
    EXPECT_TRUE(message.text.isEmpty()) << message.text.toStdString();
  }

  PQMeshNeighborhood* neighborhood() { return viewHost.explorationNeighborhood(); }

  // The second line of the loaders' warning without a test-case folder.
  static QString whereLooked()
  {
    return "Looked for the folder \"Tessaly_TestCases\" in " + QString::fromStdString(fs::current_path().string()) +
           " (the folder zov was started from) and in every folder above it.";
  }

  QWidget* demoView() const { return plugin->panel().scrollArea_demo_explorationwindow_->widget(); }

  std::vector<QWidget*> modelControls() const
  {
    const Ui::TessalyNewPanelClass& ui = plugin->panel();
    return {ui.pushButton_demo_generateSample_, ui.spinBox_demo_navigateSample_, ui.pushButton_LocalDeformation,
            ui.horizontalSlider_DeformationDistance, ui.horizontalSlider_Reduced_Intrinsic_Distance};
  }

  PanelState state()
  {
    PanelState s;
    for (const auto& entry : host.managed) {
      s.objects.push_back(hold(entry.first));
      s.names << entry.second;
    }
    if (PQMeshNeighborhood* nb = neighborhood()) {
      s.neighborhoodMesh = nb->meshName;
      s.neighborhoodVertices = nb->vertices;
      for (auto v : nb->mesh()->vertices())
        s.baseMeshSum += nb->mesh()->point(v)[0] + 2 * nb->mesh()->point(v)[1] + 3 * nb->mesh()->point(v)[2];
    }
    for (const GeVector& basis : viewHost.exploration3DBases())
      s.bases.emplace_back(basis.data, basis.data + basis.size);
    const Ui::TessalyNewPanelClass& ui = plugin->panel();
    s.labels << ui.label_FaceNum->text() << ui.label_EdgeNum->text() << ui.label_VertexNum->text();
    s.view = demoView();
    for (QWidget* control : modelControls())
      s.enabled.push_back(control->isEnabled());
    return s;
  }

  void expectUnchanged(const PanelState& before)
  {
    const PanelState after = state();
    ASSERT_EQ(after.objects.size(), before.objects.size());
    for (std::size_t i = 0; i < before.objects.size(); ++i)
      EXPECT_EQ(after.objects[i].get(), before.objects[i].get()) << "object " << i;
    EXPECT_EQ(after.names, before.names);
    EXPECT_EQ(after.neighborhoodMesh, before.neighborhoodMesh);
    EXPECT_EQ(after.neighborhoodVertices, before.neighborhoodVertices);
    EXPECT_EQ(after.baseMeshSum, before.baseMeshSum);
    EXPECT_EQ(after.bases, before.bases);
    EXPECT_EQ(after.labels, before.labels);
    EXPECT_TRUE(before.view && after.view == before.view);
    EXPECT_EQ(after.enabled, before.enabled);
  }

  // A click inside the 2-D view's outline shows a mesh of the loaded model: the
  // current neighbourhood's mesh, moved by the current bases, on its own vertices.
  void expectAClickShowsTheLoadedModel(const PanelState& loaded)
  {
    auto* plot = dynamic_cast<Exploration2DPlot*>(demoView());
    ASSERT_TRUE(plot);
    plot->resize(300, 300);
    QPoint inside(-1, -1);
    for (int y = 0; y < plot->height() && inside.x() < 0; y += 5)
      for (int x = 0; x < plot->width() && inside.x() < 0; x += 5) {
        QPointF world;
        plot->pixelToWorld(QPoint(x, y), world);
        if (plot->isInsideOutline(world.x(), world.y()))
          inside = QPoint(x, y);
      }
    ASSERT_GE(inside.x(), 0);
    QMouseEvent press(QEvent::MouseButtonPress, inside, Qt::LeftButton, Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(plot, &press);

    ASSERT_EQ(host.managed.size(), 1u);
    const Facetry* shown = dynamic_cast<Facetry*>(host.managed[0].first);
    ASSERT_TRUE(shown && shown->mesh());
    const QPointF point = plot->currentPoint();
    std::unique_ptr<GeMeshTemplate> expected(Exploration2DMeshBuilder::build(
      neighborhood(), viewHost.exploration3DBases(), Exploration2DMeshBuilder::Osculant, point.x(), point.y()));
    ASSERT_TRUE(expected);
    ASSERT_EQ(shown->mesh()->n_vertices(), expected->n_vertices());
    for (auto v : expected->vertices())
      ASSERT_EQ((shown->mesh()->point(v) - expected->point(v)).norm(), 0.0) << "vertex " << v.idx();
    // The mesh that was shown at load is the model's own: its fixed vertices did not move.
    const Facetry* loadedMesh = dynamic_cast<const Facetry*>(loaded.objects.at(0).get());
    ASSERT_TRUE(loadedMesh && loadedMesh->mesh());
    const PQMeshNeighborhood* nb = neighborhood();
    for (int local = 0; local < nb->vertexCount(); ++local)
      if (nb->vertexType(local) == PQMeshNeighborhood::Fixed) {
        const GeMeshTemplate::VertexHandle v(nb->vertices[local]);
        ASSERT_EQ((shown->mesh()->point(v) - loadedMesh->mesh()->point(v)).norm(), 0.0) << "vertex " << v.idx();
      }
  }

  TemporaryWorkingFolder folder;
  fs::path testCases;
  LoadingHost host;
  std::unique_ptr<Morphlab> plugin{new Morphlab};
  MorphlabExplorationViewHost viewHost{plugin.get()};
};

// Every model and case of the generated test cases loads and fits its view.
TEST_F(MorphlabTestCaseLoading, EveryModelAndCaseLoads)
{
  for (const char* model : {"Six", "Yas"}) {
    for (int testCase : {1, 2}) {
      SCOPED_TRACE(std::string(model) + " case " + std::to_string(testCase));
      expectLoaded(Demo2D, model, testCase);
      EXPECT_TRUE(dynamic_cast<Exploration2DPlot*>(demoView()));
      EXPECT_GE(viewHost.exploration3DBases().size(), 6u);
      expectLoaded(Demo3D, model, testCase);
      EXPECT_TRUE(dynamic_cast<Exploration3DWidget*>(demoView()));
      EXPECT_EQ(viewHost.exploration3DBases().size(), 10u);
    }
    expectLoaded(Deformation, model);
    // The demo's view and bases were the previous model's.
    EXPECT_FALSE(dynamic_cast<Exploration2DPlot*>(demoView()) || dynamic_cast<Exploration3DWidget*>(demoView()));
    EXPECT_TRUE(viewHost.exploration3DBases().empty());
    EXPECT_EQ(host.names(), QStringList(QString(model).toLower() + ".obj"));
  }
  expectLoaded(ReducedIntrinsic, "Train Station");
  EXPECT_EQ(viewHost.exploration3DBases().size(), 4u);
  EXPECT_TRUE(plugin->panel().horizontalSlider_Reduced_Intrinsic_Distance->isEnabled());
}

struct BrokenFile
{
  const char* label;
  Loader loader;
  const char* model;
  const char* file; // below the test-case folder
  const char* reason;
};

void PrintTo(const BrokenFile& broken, std::ostream* os)
{
  *os << broken.file;
}

class AFileThatIsNoRegularFile : public MorphlabTestCaseLoading, public ::testing::WithParamInterface<BrokenFile>
{
};

// A folder (or a FIFO) where a file of the model should be: after a good load of
// another model, the load names the file and the other model stays.
TEST_P(AFileThatIsNoRegularFile, IsNamedAndLeavesThePreviousModel)
{
  const BrokenFile& broken = GetParam();
  const std::string path = file(broken.file);
  fs::remove(path);
  if (std::string(broken.reason) == "a pipe, not a regular file")
    ASSERT_EQ(mkfifo(path.c_str(), 0600), 0);
  else
    fs::create_directory(path);

  expectLoaded(Demo2D, "Yas");
  const PanelState loaded = state();
  const TestCaseCommands::Message message = load(broken.loader, broken.model);
  EXPECT_NE(message.text.indexOf(QString::fromStdString(path) + ": " + broken.reason), -1)
    << message.text.toStdString();
  expectUnchanged(loaded);
  expectAClickShowsTheLoadedModel(loaded);
}

INSTANTIATE_TEST_SUITE_P(
  Files, AFileThatIsNoRegularFile,
  ::testing::Values(
    BrokenFile{"Exploration2D", Demo2D, "Six", "Six/exploration2D/exploration56.exf", "a folder, not a file"},
    BrokenFile{"Exploration2DFifo", Demo2D, "Six", "Six/exploration2D/exploration56.exf", "a pipe, not a regular file"},
    BrokenFile{"Exploration3D", Demo3D, "Six", "Six/exploration3D/six_eigen0_eigen1_eigen2.exf3", "a folder, not a file"},
    BrokenFile{"Polyhedron", Demo3D, "Six", "Six/exploration3D/six_polyhedron_eigen0_eigen1_eigen2.obj",
               "a folder, not a file"},
    BrokenFile{"Scene", Deformation, "Six", "Six/sene.gevs", "a folder, not a file"},
    BrokenFile{"Mesh", Deformation, "Six", "Six/six.obj", "a folder, not a file"},
    BrokenFile{"MeshFifo", Deformation, "Six", "Six/six.obj", "a pipe, not a regular file"},
    BrokenFile{"ReferenceMesh", ReducedIntrinsic, "Train Station", "TrainStation/trainstation_ref.obj",
               "a folder, not a file"},
    BrokenFile{"Neighborhood", ReducedIntrinsic, "Train Station", "TrainStation/trainstation.gnbh", "a pipe, not a regular file"},
    BrokenFile{"ReducedIntrinsic", ReducedIntrinsic, "Train Station", "TrainStation/ReducedIntrinsic.exf",
               "a folder, not a file"}),
  [](const ::testing::TestParamInfo<BrokenFile>& info) { return std::string(info.param.label); });

// Yas's 2-D file one byte short, after Six was loaded: Six's outline, bases and
// mesh stay together, and a click shows Six's mesh and nothing of Yas.
TEST_F(MorphlabTestCaseLoading, ATruncatedExplorationFileAfterAGoodLoadLeavesThePreviousModel)
{
  const std::string exploration = file("Yas/exploration2D/exploration01.exf");
  fs::resize_file(exploration, fs::file_size(exploration) - 1);

  expectLoaded(Demo2D, "Six");
  const PanelState loaded = state();
  const TestCaseCommands::Message message = load(Demo2D, "Yas");
  EXPECT_EQ(message.title, "Load Test Cases");
  EXPECT_EQ(message.text.toStdString(), "ERROR: malformed exploration file " + exploration + ": file too short");
  expectUnchanged(loaded);
  expectAClickShowsTheLoadedModel(loaded);
}

// Yas's neighbourhood unreadable, after Six was loaded: "Load neighborhood from
// file failed!!" with the file, and Six's objects, labels and view stay.
TEST_F(MorphlabTestCaseLoading, AFailedSceneAfterAGoodLoadLeavesThePreviousModel)
{
  const std::string neighborhoodFile = file("Yas/yas.gnbh");
  fs::resize_file(neighborhoodFile, fs::file_size(neighborhoodFile) / 2);

  expectLoaded(Demo2D, "Six");
  const PanelState loaded = state();
  for (Loader loader : {Demo2D, Deformation}) {
    const TestCaseCommands::Message message = load(loader, "Yas");
    EXPECT_TRUE(message.title.isEmpty()); // the plain message box of the scene loader
    EXPECT_TRUE(message.text.startsWith(QString("Load neighborhood from file failed!!\n") +
                                        QString::fromStdString(neighborhoodFile) + ": "))
      << message.text.toStdString();
    expectUnchanged(loaded);
  }
  expectAClickShowsTheLoadedModel(loaded);
}

// Files that read but can make no mesh of their view are refused with their reason.
struct UnusableData
{
  const char* label;
  Loader loader;
  const char* file;
  std::function<void(const std::string& path)> spoil;
  const char* reason;
  const char* intact = nullptr; // a file of the model that the message must not blame
};

void PrintTo(const UnusableData& data, std::ostream* os)
{
  *os << data.label;
}

class UnusableExplorationData : public MorphlabTestCaseLoading,
                                public ::testing::WithParamInterface<UnusableData>
{
};

TEST_P(UnusableExplorationData, IsRefusedAtLoadWithItsReason)
{
  const UnusableData& data = GetParam();
  const std::string path = file(data.file);
  data.spoil(path);

  expectLoaded(Demo2D, "Six");
  const PanelState loaded = state();
  const TestCaseCommands::Message message = load(data.loader, "Yas");
  EXPECT_NE(message.text.indexOf(QString::fromStdString(path)), -1) << message.text.toStdString();
  EXPECT_NE(message.text.indexOf(data.reason), -1) << message.text.toStdString();
  if (data.intact) {
    EXPECT_EQ(message.text.indexOf(QString::fromStdString(file(data.intact))), -1) << message.text.toStdString();
  }
  expectUnchanged(loaded);
  expectAClickShowsTheLoadedModel(loaded);
}

// Rewrites a 2-D file with what \p change makes of its contents.
std::function<void(const std::string&)> rewrite2D(std::function<void(ExplorationBases&)> change)
{
  return [change](const std::string& path) {
    ExplorationBases read;
    ASSERT_TRUE(read.readExploration2DFile(path.c_str()));
    change(read);
    ASSERT_TRUE(writeExploration2DFile(path, {}, read.explorationPoints, read.fairnessValues, read.explorationBases,
                                       read.explorationDirections[0], read.explorationDirections[1]));
  };
}

// Puts the first fairness value of a 2-D file beyond what the readers take: the writer
// refuses to write it, so its bytes replace those of a value it wrote.
void spoilFirstFairnessValue(const std::string& path)
{
  ExplorationBases read;
  ASSERT_TRUE(read.readExploration2DFile(path.c_str()));
  ASSERT_FALSE(read.fairnessValues.empty());
  // Two header integers and the point count, the points, then the value count.
  const std::size_t offset = 12 + 16 * read.explorationPoints.size() + 4;
  const double absurd = 1e308;
  std::string bytes = contents(path);
  ASSERT_GE(bytes.size(), offset + sizeof absurd);
  std::memcpy(&bytes[offset], &absurd, sizeof absurd); // the files are little-endian, as this machine
  writeFile(path, bytes);
}

std::function<void(const std::string&)> replaceBy(const std::string& text)
{
  return [text](const std::string& path) { writeFile(path, text); };
}

// Rewrites a 3-D file with its bases all 0.
void zero3DBases(const std::string& path)
{
  ExplorationBases read;
  ASSERT_TRUE(read.readExploration3DFile(path.c_str()));
  for (GeVector& basis : read.explorationBases)
    basis = GeVector(basis.size);
  ASSERT_TRUE(writeExploration3DFile(path, {}, read.explorationBases, read.explorationDirections));
}

// Rewrites a reduced-intrinsic file with its four vectors all 0.
void zeroReducedIntrinsicBases(const std::string& path)
{
  ExplorationBases read;
  ASSERT_TRUE(read.readReducedIntrinsicFile(path.c_str()));
  const GeVector zero(read.explorationBases.at(0).size);
  ASSERT_TRUE(writeReducedIntrinsicFile(path, zero, zero, zero, zero));
}

// Rewrites an OBJ file keeping its vertices and the faces \p keep picks by their order.
std::function<void(const std::string&)> keepFaces(std::function<bool(int face, int faces)> keep)
{
  return [keep](const std::string& path) {
    std::istringstream lines(readFile(path));
    std::vector<std::string> vertices, faces;
    for (std::string line; std::getline(lines, line);)
      (line.rfind("f ", 0) == 0 ? faces : vertices).push_back(line);
    std::string kept;
    for (const std::string& line : vertices)
      kept += line + "\n";
    for (int f = 0; f < static_cast<int>(faces.size()); ++f)
      if (keep(f, static_cast<int>(faces.size())))
        kept += faces[f] + "\n";
    writeFile(path, kept);
  };
}

// Rewrites a mesh with every quad split along a diagonal into two triangles.
void splitQuads(const std::string& path)
{
  GeMeshTemplate quads, triangles;
  ASSERT_TRUE(OpenMesh::IO::read_mesh(quads, path));
  for (auto v : quads.vertices())
    triangles.add_vertex(quads.point(v));
  for (auto f : quads.faces()) {
    std::vector<GeMeshTemplate::VertexHandle> corners(quads.fv_begin(f), quads.fv_end(f));
    ASSERT_EQ(corners.size(), 4u);
    triangles.add_face(corners[0], corners[1], corners[2]);
    triangles.add_face(corners[0], corners[2], corners[3]);
  }
  ASSERT_TRUE(OpenMesh::IO::write_mesh(triangles, path));
}

// Replaces a file of the Yas model by Six's mesh.
void sixMesh(const std::string& path)
{
  const std::string six = (fs::path(path).parent_path().parent_path() / "Six" / "six.obj").string();
  ASSERT_TRUE(fs::is_regular_file(six));
  writeFile(path, readFile(six));
}

// Truncates a file to half its length.
void truncateHalfWay(const std::string& path)
{
  fs::resize_file(path, fs::file_size(path) / 2);
}

// The faces a neighbourhood file lists, in its order.
std::vector<int> neighborhoodFaces(const std::string& path)
{
  std::istringstream file(readFile(path));
  int vertices = 0, faces = 0;
  file >> vertices >> faces;
  for (int i = 0, vertex = 0, type = 0; i < vertices; ++i)
    file >> vertex >> type;
  std::vector<int> listed(faces);
  for (int& face : listed)
    file >> face;
  return listed;
}

// Rewrites an OBJ mesh of a model with the first quad of its patch (as the
// model's neighbourhood file lists it) a triangle of its first three corners.
void patchQuadTurnedIntoATriangle(const std::string& path)
{
  const fs::path folder = fs::path(path).parent_path();
  const std::string model = folder.filename().string() == "Yas" ? "yas" : "six";
  const std::vector<int> patch = neighborhoodFaces((folder / (model + ".gnbh")).string());
  ASSERT_FALSE(patch.empty());
  std::istringstream lines(readFile(path));
  std::string rewritten;
  int face = 0;
  for (std::string line; std::getline(lines, line);) {
    if (line.rfind("f ", 0) == 0 && face++ == patch.front()) {
      ASSERT_EQ(std::count(line.begin(), line.end(), ' '), 4) << line;
      line = line.substr(0, line.rfind(' '));
    }
    rewritten += line + "\n";
  }
  ASSERT_GT(face, patch.front());
  writeFile(path, rewritten);
}

// Rewrites a polyhedron with every vertex moved onto the plane z = 0: it stays
// closed and its faces keep an area, but they enclose no volume.
void flattenPolyhedron(const std::string& path)
{
  GeMeshTemplate polyhedron;
  ASSERT_TRUE(OpenMesh::IO::read_mesh(polyhedron, path));
  for (auto v : polyhedron.vertices())
    polyhedron.point(v)[2] = 0.0;
  ASSERT_TRUE(OpenMesh::IO::write_mesh(polyhedron, path));
}

const char* const yas2D = "Yas/exploration2D/exploration01.exf";
const char* const yas3D = "Yas/exploration3D/yas_eigen0_eigen1_eigen2.exf3";
const char* const yasPolyhedron = "Yas/exploration3D/yas_polyhedron_eigen0_eigen1_eigen2.obj";

INSTANTIATE_TEST_SUITE_P(
  Data, UnusableExplorationData,
  ::testing::Values(
    UnusableData{"FiveBases", Demo2D, yas2D,
                 rewrite2D([](ExplorationBases& f) { f.explorationBases.resize(5); }), "5 bases"},
    UnusableData{"NoBases", Demo2D, yas2D, rewrite2D([](ExplorationBases& f) { f.explorationBases.clear(); }),
                 "0 bases"},
    UnusableData{"IdenticalOutlinePoints", Demo2D, yas2D,
                 rewrite2D([](ExplorationBases& f) {
                   f.explorationPoints.assign(5, f.explorationPoints.front());
                 }),
                 "the outline encloses no area"},
    UnusableData{"AbsurdFairness", Demo2D, yas2D,
                 spoilFirstFairnessValue, "beyond 1e12"},
    UnusableData{"EmptyVectors", Demo3D, yas3D,
                 [](const std::string& path) {
                   const GeVector none[3];
                   ASSERT_TRUE(writeExploration3DFile(path, {}, std::vector<GeVector>(10), none));
                 },
                 "empty vector"},
    UnusableData{"DegenerateTriangle", Demo3D, yasPolyhedron, replaceBy("v 0 0 0\nv 0 0 0\nv 0 0 0\nf 1 2 3\n"),
                 "faces enclose no area"},
    UnusableData{"NoFaces", Demo3D, yasPolyhedron, replaceBy("v 0 0 0\nv 1 0 0\nv 0 1 0\n"), "has no faces"},
    UnusableData{"AnotherModelsMesh", Deformation, "Yas/sene.gevs",
                 replaceBy("Mesh: ../Six/six.obj\r\nRef Mesh: yas_ref.obj\r\nNeighborhood: yas.gnbh\r\n"),
                 "leaves the scene's folder"},
    UnusableData{"QuadsSplitIntoTriangles", Deformation, "Yas/yas.obj", splitQuads,
                 "is not the quad mesh that yas.gnbh indexes", "Yas/yas_ref.obj"},
    UnusableData{"MeshTruncatedHalfWay", Deformation, "Yas/yas.obj", truncateHalfWay,
                 "is not the quad mesh that yas.gnbh indexes", "Yas/yas_ref.obj"},
    UnusableData{"MeshOfAnotherModel", Deformation, "Yas/yas.obj",
                 sixMesh,
                 "is not the quad mesh that yas.gnbh indexes", "Yas/yas_ref.obj"},
    UnusableData{"ReferenceOfAnotherModel", Deformation, "Yas/yas_ref.obj",
                 sixMesh,
                 "does not number its vertices as the mesh does", "Yas/yas.obj"},
    // Both fit the neighbourhood: which of the two is at fault, nothing tells.
    UnusableData{"ReferenceWithAVertexMore", Deformation, "Yas/yas_ref.obj",
                 [](const std::string& path) { writeFile(path, readFile(path) + "v 0 0 0\n"); },
                 "do not number their vertices alike: 1255 and 1256 vertices", nullptr},
    UnusableData{"PolyhedronOfOneTriangle", Demo3D, yasPolyhedron, replaceBy("v 0 0 0\nv 1 0 0\nv 0 1 0\nf 1 2 3\n"),
                 "the polyhedron is not closed"},
    UnusableData{"PolyhedronWithHalfItsFaces", Demo3D, yasPolyhedron, keepFaces([](int f, int n) { return f < n / 2; }),
                 "the polyhedron is not closed"},
    UnusableData{"ZeroBases2D", Demo2D, yas2D,
                 rewrite2D([](ExplorationBases& f) {
                   for (GeVector& basis : f.explorationBases)
                     basis = GeVector(basis.size);
                 }),
                 "is all 0"},
    UnusableData{"ZeroBases3D", Demo3D, yas3D, zero3DBases, "is all 0"},
    UnusableData{"ZeroReducedIntrinsicBases", ReducedIntrinsic, "TrainStation/ReducedIntrinsic.exf",
                 zeroReducedIntrinsicBases, "is all 0"},
    UnusableData{"PatchQuadTurnedIntoATriangle", Deformation, "Yas/yas.obj", patchQuadTurnedIntoATriangle,
                 "is not the quad mesh that yas.gnbh indexes: face ", "Yas/yas_ref.obj"},
    UnusableData{"PatchQuadTurnedIntoATriangleInBoth", Deformation, "Yas/yas.gnbh",
                 [](const std::string& path) {
                   const fs::path folder = fs::path(path).parent_path();
                   patchQuadTurnedIntoATriangle((folder / "yas.obj").string());
                   patchQuadTurnedIntoATriangle((folder / "yas_ref.obj").string());
                 },
                 " has 3 corners, not 4"},
    UnusableData{"PolyhedronFlattened", Demo3D, yasPolyhedron, flattenPolyhedron, "the polyhedron encloses no volume"},
    UnusableData{"SelfCrossingOutline", Demo2D, yas2D,
                 rewrite2D([](ExplorationBases& f) {
                   // The first point and the one across the region change places.
                   std::swap(f.explorationPoints.at(0), f.explorationPoints.at(f.explorationPoints.size() / 2));
                 }),
                 "the outline crosses itself"}),
  [](const ::testing::TestParamInfo<UnusableData>& info) { return std::string(info.param.label); });

// A model mesh short of its last faces has a hole where they were: it is
// refused, naming it and its reference, whose faces it does not have.
TEST_F(MorphlabTestCaseLoading, AMeshShortOfFacesIsRefusedNamingItAndItsReference)
{
  const std::string mesh = file("Six/six.obj");
  const std::string reference = file("Six/six_ref.obj");
  int faces = 0;
  keepFaces([&faces](int, int n) {
    faces = n;
    return true;
  })(mesh);
  keepFaces([](int f, int n) { return f < n - 20; })(mesh);

  expectLoaded(Demo2D, "Yas");
  const PanelState loaded = state();
  const TestCaseCommands::Message message = load(Deformation, "Six");
  EXPECT_EQ(message.title, "");
  EXPECT_EQ(message.text.toStdString(), "Load neighborhood from file failed!!\n" + mesh + " and " + reference +
                                          ": do not have the same faces: " + std::to_string(faces - 20) + " and " +
                                          std::to_string(faces) + " faces");
  expectUnchanged(loaded);
}

// A neighbourhood file one face line short says so, not that its faces are wrong.
TEST_F(MorphlabTestCaseLoading, ANeighborhoodFileShortOfAFaceSaysSo)
{
  const std::string neighborhoodFile = file("Six/six.gnbh");
  const int faces = static_cast<int>(neighborhoodFaces(neighborhoodFile).size());
  std::string text = readFile(neighborhoodFile);
  text.erase(text.find_last_not_of(" \r\n") + 1);
  text.erase(text.rfind('\n') + 1);
  writeFile(neighborhoodFile, text);

  expectLoaded(Demo2D, "Yas");
  const PanelState loaded = state();
  const TestCaseCommands::Message message = load(Deformation, "Six");
  EXPECT_EQ(message.text.toStdString(), "Load neighborhood from file failed!!\n" + neighborhoodFile +
                                          ": the file is short: it ends after " + std::to_string(faces - 1) +
                                          " of the " + std::to_string(faces) + " faces its first line announces");
  expectUnchanged(loaded);
}

// The 3-D view needs a polyhedron that encloses a volume, whichever way its faces
// turn: each of the cases' polyhedra loads with its faces turned inward as well.
TEST_F(MorphlabTestCaseLoading, APolyhedronWithItsFacesTurnedInwardLoads)
{
  for (const char* model : {"Six", "Yas"})
    for (int testCase : {1, 2}) {
      SCOPED_TRACE(std::string(model) + " case " + std::to_string(testCase));
      const QString path = TestCaseLayout::polyhedronFile(QDir(QString::fromStdString(testCases.string())), model,
                                                          testCase);
      GeMeshTemplate outward, inward;
      ASSERT_TRUE(OpenMesh::IO::read_mesh(outward, path.toStdString()));
      for (auto v : outward.vertices())
        inward.add_vertex(outward.point(v));
      for (auto f : outward.faces()) {
        std::vector<GeMeshTemplate::VertexHandle> corners(outward.fv_begin(f), outward.fv_end(f));
        std::reverse(corners.begin(), corners.end());
        ASSERT_TRUE(inward.add_face(corners).is_valid());
      }
      ASSERT_TRUE(OpenMesh::IO::write_mesh(inward, path.toStdString()));
      expectLoaded(Demo3D, model, testCase);
      auto* view = dynamic_cast<Exploration3DWidget*>(demoView());
      ASSERT_TRUE(view);
      EXPECT_GT(view->sphereRadius(), 0.0); // the polyhedron is set
      view->generateSamples(20);
      EXPECT_EQ(view->samples().size(), 20u);
    }
}

// On the Reduced / Intrinsic tab a failed load leaves the slider as the model
// before it had it: never enabled over another model's mesh.
TEST_F(MorphlabTestCaseLoading, AFailedReducedIntrinsicLoadEnablesNoSlider)
{
  const std::string reduced = file("TrainStation/ReducedIntrinsic.exf");
  fs::resize_file(reduced, fs::file_size(reduced) - 8);

  expectLoaded(Deformation, "Six");
  const PanelState loaded = state();
  const TestCaseCommands::Message message = load(ReducedIntrinsic, "Train Station");
  EXPECT_EQ(message.title, "Load Deformation Meshes");
  EXPECT_TRUE(message.text.contains(QString::fromStdString(reduced))) << message.text.toStdString();
  EXPECT_FALSE(plugin->panel().horizontalSlider_Reduced_Intrinsic_Distance->isEnabled());
  expectUnchanged(loaded);
}

// What the panel's commands tell the user reaches its message sink, with the
// title of its box (none for a plain box); a command that succeeds tells nothing.
TEST_F(MorphlabTestCaseLoading, ThePanelTellsTheUserThroughItsMessageSink)
{
  QStringList told;
  plugin->setMessageSink([&told](const QString& title, const QString& text) { told << title + " | " + text; });
  const Ui::TessalyNewPanelClass& ui = plugin->panel();
  const auto tell = [&told](QAbstractButton* control) {
    told.clear();
    control->click();
    return told;
  };

  EXPECT_EQ(tell(ui.pushButton_LoadDeformationMesh), QStringList());
  ui.doubleSpinBox_DeformationDistance->setValue(0.5);
  EXPECT_EQ(tell(ui.pushButton_LocalDeformation),
            QStringList("Explore | Select one vertex of the mesh first: press V, then Shift+click the vertex."));
  Scenelet* mesh = host.managed.at(0).first;
  host.select(mesh, host.names().first());
  host.vertexSelection[mesh] = {7};
  ui.doubleSpinBox_DeformationDistance->setValue(0.0);
  EXPECT_EQ(tell(ui.pushButton_LocalDeformation), QStringList("Explore | Set a distance other than 0 first."));
  host.deselectAll();
  EXPECT_EQ(tell(ui.radioButton_Tangent), QStringList("WARNING | You are exploring in the suboptimal mode now!"));

  const std::string neighborhoodFile = file("Yas/yas.gnbh");
  fs::resize_file(neighborhoodFile, fs::file_size(neighborhoodFile) / 2);
  ui.comboBox_DeformationMeshes_->setCurrentText("Yas");
  const QStringList failedScene = tell(ui.pushButton_LoadDeformationMesh);
  ASSERT_EQ(failedScene.size(), 1);
  EXPECT_TRUE(failedScene.first().startsWith(" | Load neighborhood from file failed!!\n" +
                                             QString::fromStdString(neighborhoodFile) + ": "))
    << failedScene.first().toStdString();

  fs::remove_all(testCases);
  EXPECT_EQ(tell(ui.pushButton_LoadTestCase),
            QStringList("Load Test Cases | Test case directory not found\n" + whereLooked()));
  EXPECT_EQ(tell(ui.pushButton_LoadDeformationMesh),
            QStringList("Load Deformation Meshes | Mesh directory not found\n" + whereLooked()));
  EXPECT_EQ(tell(ui.pushButton_Reduced_Intrinsic_LoadModel),
            QStringList("Load Deformation Meshes | Mesh directory not found\n" + whereLooked()));
}

// Without the test-case folder nothing is read and the loader says so, and
// where it looked: from the folder the program was started from upwards.
TEST_F(MorphlabTestCaseLoading, NoTestCaseFolderIsAWarning)
{
  fs::remove_all(testCases);
  const TestCaseCommands::Message message = load(Demo2D, "Six");
  EXPECT_EQ(message.title, "Load Test Cases");
  EXPECT_EQ(message.text, "Test case directory not found\n" + whereLooked());
  EXPECT_TRUE(host.managed.empty());
}

} // namespace
