// The generated meshes open in zov through the mesh-tools plug-in's open
// handler, as the scene loader opens them, and build their shapes.

#include "FacetoolsTestSupport.h"

#include "FakeHost.h"
#include "TestCaseFolder.h"
#include "ZovPluginInterface.h"

#include <Inventor/nodes/SoCoordinate3.h>
#include <Inventor/nodes/SoIndexedFaceSet.h>

#include <QPluginLoader>

#include <algorithm>

namespace {

const auto* const coinEnvironment = ::testing::AddGlobalTestEnvironment(new FacetryCoinEnvironment);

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

  /// Opens \p file through the registered handler and checks that the shape
  /// holds every vertex and face of the file.
  void expectOpensAndDraws(const std::string& file)
  {
    SCOPED_TRACE(file);
    const auto expected = readObjExactly(testCasePath(file));
    ASSERT_TRUE(expected);
    std::string error;
    NodePtr<Scenelet> opened = held(host.registeredCallback(testCasePath(file).c_str(), nullptr, error));
    ASSERT_TRUE(opened) << error;
    Facetry* object = dynamic_cast<Facetry*>(opened.get());
    ASSERT_TRUE(object);
    EXPECT_EQ(object->mesh()->n_vertices(), expected->n_vertices());
    EXPECT_EQ(object->mesh()->n_faces(), expected->n_faces());

    object->createSoShape();
    SoCoordinate3* coordinates = findNode<SoCoordinate3>(object);
    SoIndexedFaceSet* faces = findNode<SoIndexedFaceSet>(object);
    ASSERT_TRUE(coordinates && faces);
    EXPECT_EQ(coordinates->point.getNum(), static_cast<int>(expected->n_vertices()));
    const int* index = faces->coordIndex.getValues(0);
    EXPECT_EQ(std::count(index, index + faces->coordIndex.getNum(), -1), static_cast<long>(expected->n_faces()));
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
