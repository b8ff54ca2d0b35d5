// Loading a scene: its two meshes opened through the host's open handler, its
// neighbourhood loaded for the mesh, and the mesh left as the only managed
// object; every kind of broken scene changes nothing and says which file failed.

#include "FacetoolsTestSupport.h"
#include "MeshFixtures.h"
#include "ObjectListHost.h"
#include "PQMeshNeighborhood.h"
#include "TestCaseCommands.h"

#include <gtest/gtest.h>

#include <sys/stat.h>

#include <filesystem>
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
    error.clear();
    return commands.readSceneFile(scene, folder, counts, &error);
  }

  TemporaryWorkingFolder workingFolder;
  ObjectListHost host;
  PQMeshNeighborhood* neighborhood = nullptr;
  QString folder;
  TestCaseCommands::MeshCounts counts;
  QList<Facetry*> shown;
  QString error;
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

TEST_F(TestCaseCommandsTest, ABrokenSceneChangesNothingAndNamesItsFile)
{
  std::filesystem::create_directory("folder.obj");
  std::filesystem::create_directory("folder.gnbh");
  ASSERT_EQ(mkfifo("fifo.obj", 0600), 0);
  ASSERT_EQ(mkfifo("fifo.gnbh", 0600), 0);
  std::filesystem::create_directory("other");
  std::filesystem::copy_file("a.obj", "other/a.obj");
  std::unique_ptr<GeMeshTemplate> small(makeUnitGrid(2, 2));
  ASSERT_TRUE(OpenMesh::IO::write_mesh(*small, "small.obj"));
  writeFile("broken.gnbh", "not a neighbourhood\n");
  std::filesystem::create_directory("scene-folder.gevs");

  struct Broken
  {
    const char* label;
    std::string scene;
    const char* failingFile; // the file the message names, after the scene's folder
    const char* reason;
  };
  const Broken scenes[] = {
    {"missing mesh", "Mesh: none.obj\nRef Mesh: b.obj\nNeighborhood: c.gnbh\n", "none.obj", "no such file"},
    {"missing reference", "Mesh: a.obj\nRef Mesh: none.obj\nNeighborhood: c.gnbh\n", "none.obj", "no such file"},
    {"mesh is a folder", "Mesh: folder.obj\nRef Mesh: b.obj\nNeighborhood: c.gnbh\n", "folder.obj", "a folder, not a file"},
    {"mesh is a FIFO", "Mesh: fifo.obj\nRef Mesh: b.obj\nNeighborhood: c.gnbh\n", "fifo.obj", "a pipe, not a regular file"},
    {"reference of another numbering", "Mesh: a.obj\nRef Mesh: small.obj\nNeighborhood: c.gnbh\n", "small.obj",
     "does not number its vertices as the mesh does"},
    {"neighbourhood is a folder", "Mesh: a.obj\nRef Mesh: b.obj\nNeighborhood: folder.gnbh\n", "folder.gnbh",
     "a folder, not a file"},
    {"neighbourhood is a FIFO", "Mesh: a.obj\nRef Mesh: b.obj\nNeighborhood: fifo.gnbh\n", "fifo.gnbh", "a pipe"},
    {"unreadable neighbourhood", "Mesh: a.obj\nRef Mesh: b.obj\nNeighborhood: broken.gnbh\n", "broken.gnbh",
     "first line"},
    {"another model's mesh", "Mesh: ../other/a.obj\nRef Mesh: b.obj\nNeighborhood: c.gnbh\n", "scene.gevs",
     "leaves the scene's folder"},
    {"an absolute name", "Mesh: a.obj\nRef Mesh: /tmp/b.obj\nNeighborhood: c.gnbh\n", "scene.gevs",
     "leaves the scene's folder"},
    {"not a scene", "Mesh a.obj\n", "scene.gevs", "Mesh:"},
    {"name over 255 characters", "Mesh: " + std::string(300, 'a') + "\nRef Mesh: b.obj\nNeighborhood: c.gnbh\n",
     "scene.gevs", "255"},
  };
  host.manage(new Facetry(makeUnitGrid(1, 1)), "old");
  auto* current = new PQMeshNeighborhood;
  neighborhood = current;
  const QString here = QString::fromStdString(workingFolder.path());
  for (const Broken& broken : scenes) {
    SCOPED_TRACE(broken.label);
    writeFile("scene.gevs", broken.scene);
    EXPECT_FALSE(read(here + "/scene.gevs"));
    EXPECT_EQ(host.names(), QStringList{"old"});
    EXPECT_EQ(neighborhood, current);
    EXPECT_TRUE(error.startsWith(QString(TestCaseCommands::loadFailedText) + "\n" + here + "/" + broken.failingFile +
                                 ": "))
      << error.toStdString();
    EXPECT_TRUE(error.contains(broken.reason)) << error.toStdString();
  }
  for (const char* scene : {"no-such-scene.gevs", "scene-folder.gevs"}) {
    EXPECT_FALSE(read(scene)) << scene;
    EXPECT_TRUE(error.startsWith(QString(TestCaseCommands::loadFailedText) + "\n" + scene + ": ")) << scene;
  }
  EXPECT_EQ(neighborhood, current);
  EXPECT_TRUE(shown.isEmpty());
}

} // namespace
