// Loading a scene: its two meshes opened through the host's open handler, its
// neighbourhood loaded for the mesh, and the mesh left as the only managed
// object; every kind of broken scene changes no object.

#include "FacetoolsTestSupport.h"
#include "MeshFixtures.h"
#include "ObjectListHost.h"
#include "PQMeshNeighborhood.h"
#include "TestCaseCommands.h"

#include <gtest/gtest.h>

#include <memory>

namespace {

const auto* const coinEnvironment = ::testing::AddGlobalTestEnvironment(new FacetryCoinEnvironment);

class TestCaseCommandsTest : public ::testing::Test
{
protected:
  ~TestCaseCommandsTest() override { delete neighborhood; }

  void SetUp() override
  {
    std::unique_ptr<GeMeshTemplate> grid(makeUnitGrid(10, 10));
    ASSERT_TRUE(OpenMesh::IO::write_mesh(*grid, "a.obj"));
    ASSERT_TRUE(OpenMesh::IO::write_mesh(*grid, "b.obj"));
    PQMeshNeighborhood source;
    source.buildFromFaces(makeUnitGrid(10, 10), {44, 45, 54, 55});
    std::vector<int> deformable;
    source.classifyVertices(deformable);
    ASSERT_TRUE(source.save("c.gnbh"));
  }

  bool read(const QString& scene)
  {
    TestCaseCommands commands(host, neighborhood, [this](QTreeWidgetItem*, Facetry* object) { shown << object; });
    return commands.readSceneFile(scene, folder, counts);
  }

  TemporaryWorkingFolder workingFolder;
  ObjectListHost host;
  PQMeshNeighborhood* neighborhood = nullptr;
  QString folder;
  TestCaseCommands::MeshCounts counts;
  QList<Facetry*> shown;
};

TEST_F(TestCaseCommandsTest, ASceneReplacesTheObjectsByItsMesh)
{
  for (const char* lineEnd : {"\r\n", "\n"}) {
    SCOPED_TRACE(lineEnd[0] == '\r' ? "CR LF" : "LF");
    writeFile("scene.gevs", std::string("Mesh: a.obj") + lineEnd + "Ref Mesh: b.obj" + lineEnd +
                                "Neighborhood: c.gnbh" + lineEnd);
    host.manage(new Facetry(makeUnitGrid(1, 1)), "old");
    shown.clear();

    ASSERT_TRUE(read(QString::fromStdString(workingFolder.path()) + "/scene.gevs"));
    EXPECT_EQ(folder, QString::fromStdString(workingFolder.path()));
    EXPECT_EQ(host.names(), QStringList{"a.obj"});
    ASSERT_EQ(shown.size(), 1);
    EXPECT_EQ(shown.first(), host.object(0));
    ASSERT_TRUE(neighborhood);
    EXPECT_EQ(neighborhood->meshName, "a.obj");
    EXPECT_EQ(neighborhood->referenceMeshName, "b.obj");
    EXPECT_EQ(neighborhood->neighborhoodFileName, "c.gnbh");
    ASSERT_TRUE(neighborhood->referenceMesh);
    EXPECT_EQ(neighborhood->referenceMesh->n_vertices(), 121u);
    EXPECT_EQ(counts.faces, 100);
    EXPECT_EQ(counts.edges, 220);
    EXPECT_EQ(counts.vertices, 121);
    // The reference mesh was opened and dropped, never shown.
    EXPECT_EQ(host.openedFilters,
              QStringList({TestCaseCommands::meshFilter, TestCaseCommands::meshFilter}));
    host.openedFilters.clear();
  }
}

TEST_F(TestCaseCommandsTest, ABrokenSceneChangesNothing)
{
  const std::pair<const char*, std::string> scenes[] = {
    {"missing mesh", "Mesh: none.obj\nRef Mesh: b.obj\nNeighborhood: c.gnbh\n"},
    {"missing reference", "Mesh: a.obj\nRef Mesh: none.obj\nNeighborhood: c.gnbh\n"},
    {"not a scene", "Mesh a.obj\n"},
    {"name over 255 characters", "Mesh: " + std::string(300, 'a') + "\nRef Mesh: b.obj\nNeighborhood: c.gnbh\n"},
  };
  host.manage(new Facetry(makeUnitGrid(1, 1)), "old");
  auto* current = new PQMeshNeighborhood;
  neighborhood = current;
  for (const auto& scene : scenes) {
    writeFile("scene.gevs", scene.second);
    EXPECT_FALSE(read("scene.gevs")) << scene.first;
    EXPECT_EQ(host.names(), QStringList{"old"}) << scene.first;
    EXPECT_EQ(neighborhood, current) << scene.first;
  }
  EXPECT_FALSE(read("no-such-scene.gevs"));
  EXPECT_EQ(neighborhood, current);
  EXPECT_TRUE(shown.isEmpty());
}

TEST_F(TestCaseCommandsTest, AnUnreadableNeighborhoodLeavesNoneAndTheObjects)
{
  writeFile("broken.gnbh", "not a neighbourhood\n");
  writeFile("scene.gevs", "Mesh: a.obj\nRef Mesh: b.obj\nNeighborhood: broken.gnbh\n");
  host.manage(new Facetry(makeUnitGrid(1, 1)), "old");
  neighborhood = new PQMeshNeighborhood;

  EXPECT_FALSE(read("scene.gevs"));
  EXPECT_EQ(neighborhood, nullptr);
  EXPECT_EQ(host.names(), QStringList{"old"});
  EXPECT_TRUE(shown.isEmpty());
}

} // namespace
