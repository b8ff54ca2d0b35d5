// The generated meshes open in zov through the mesh-tools plug-in's open
// handler, as the scene loader opens them, and build their shapes. What they
// should hold is read from the files' text here, apart from the project's readers.

#include "FacetoolsTestSupport.h"

#include "FakeHost.h"
#include "TestCaseFolder.h"
#include "ZovPluginInterface.h"

#include <Inventor/nodes/SoCoordinate3.h>
#include <Inventor/nodes/SoIndexedFaceSet.h>

#include <QPluginLoader>

#include <algorithm>
#include <fstream>
#include <sstream>
#include <vector>

namespace {

const auto* const coinEnvironment = ::testing::AddGlobalTestEnvironment(new FacetryCoinEnvironment);

// An OBJ file as its text says: "v x y z" lines, and "f" lines whose words begin
// with a vertex number counted from 1; other lines are left out.
struct ObjText
{
  std::vector<Ge3D> vertices;
  std::vector<std::vector<int>> faces; ///< vertex indices from 0
};

ObjText readObjText(const std::string& fileName)
{
  ObjText obj;
  std::ifstream in(fileName);
  std::string line;
  while (std::getline(in, line)) {
    std::istringstream words(line);
    std::string tag;
    words >> tag;
    if (tag == "v") {
      Ge3D p;
      words >> p.x >> p.y >> p.z;
      obj.vertices.push_back(p);
    } else if (tag == "f") {
      std::vector<int> face;
      std::string word;
      while (words >> word)
        face.push_back(std::stoi(word) - 1);
      obj.faces.push_back(face);
    }
  }
  return obj;
}

// A face's corners from its lowest vertex on: the mesh may start a face's cycle
// at another corner than the file.
std::vector<int> fromLowestCorner(std::vector<int> corners)
{
  std::rotate(corners.begin(), std::min_element(corners.begin(), corners.end()), corners.end());
  return corners;
}

// The faces of a face set's coordinate indices, each ended by -1.
std::vector<std::vector<int>> facesOf(const SoIndexedFaceSet& faceSet)
{
  std::vector<std::vector<int>> faces(1);
  for (int i = 0; i < faceSet.coordIndex.getNum(); ++i) {
    if (faceSet.coordIndex[i] < 0)
      faces.emplace_back();
    else
      faces.back().push_back(faceSet.coordIndex[i]);
  }
  faces.pop_back();
  return faces;
}

class TestCaseMeshesOpen : public ::testing::Test
{
protected:
  static void SetUpTestSuite() { startTestApplication(); }

  void SetUp() override
  {
    std::string error;
    root = loadBuiltPlugin(loader, "Facetools", error);
    ASSERT_TRUE(root) << error;
    ZovPluginInterface* plugin = qobject_cast<ZovPluginInterface*>(root);
    ASSERT_TRUE(plugin && plugin->initialize(host.asMainWidget()));
    ASSERT_TRUE(host.registeredCallback);
  }

  void TearDown() override { delete root; }

  /// Opens \p file through the registered handler and checks that the mesh holds
  /// the file's coordinates to the last digit and its faces, and that the shape
  /// draws them.
  void expectOpensAndDraws(const std::string& file)
  {
    SCOPED_TRACE(file);
    const ObjText expected = readObjText(testCasePath(file));
    ASSERT_FALSE(expected.vertices.empty());
    ASSERT_FALSE(expected.faces.empty());
    std::string error;
    NodePtr<Scenelet> opened = held(host.registeredCallback(testCasePath(file).c_str(), nullptr, error));
    ASSERT_TRUE(opened) << error;
    Facetry* object = dynamic_cast<Facetry*>(opened.get());
    ASSERT_TRUE(object);
    const GeMeshTemplate& mesh = *object->mesh();
    ASSERT_EQ(mesh.n_vertices(), expected.vertices.size());
    ASSERT_EQ(mesh.n_faces(), expected.faces.size());

    object->createSoShape();
    SoCoordinate3* coordinates = findNode<SoCoordinate3>(object);
    SoIndexedFaceSet* faceSet = findNode<SoIndexedFaceSet>(object);
    ASSERT_TRUE(coordinates && faceSet);
    ASSERT_EQ(coordinates->point.getNum(), static_cast<int>(expected.vertices.size()));
    for (size_t v = 0; v < expected.vertices.size(); ++v) {
      const Ge3D& p = expected.vertices[v];
      ASSERT_EQ(mesh.point(OpenMesh::VertexHandle(static_cast<int>(v))), p) << "vertex " << v;
      ASSERT_EQ(coordinates->point[static_cast<int>(v)],
                SbVec3f(static_cast<float>(p.x), static_cast<float>(p.y), static_cast<float>(p.z)))
          << "vertex " << v;
    }
    const std::vector<std::vector<int>> drawnFaces = facesOf(*faceSet);
    ASSERT_EQ(drawnFaces.size(), expected.faces.size());
    for (size_t f = 0; f < expected.faces.size(); ++f)
      ASSERT_EQ(fromLowestCorner(drawnFaces[f]), fromLowestCorner(expected.faces[f])) << "face " << f;
  }

  QPluginLoader loader;
  QObject* root = nullptr;
  FakeHost host;
};

TEST_F(TestCaseMeshesOpen, SceneMeshesOpenAndDraw)
{
  for (const std::string& model : testCaseModels()) {
    SceneNames names;
    ASSERT_TRUE(readSceneNames(model, names)) << model;
    expectOpensAndDraws(model + "/" + names.mesh);
    expectOpensAndDraws(model + "/" + names.referenceMesh);
  }
}

TEST_F(TestCaseMeshesOpen, PolyhedraOpenAndDraw)
{
  for (const Exploration3DCase& c : exploration3DCases())
    expectOpensAndDraws(c.polyhedron);
}

} // namespace
