// Loading a scene: its two meshes opened through the host's open handler, its
// neighbourhood loaded for the mesh, and the mesh left as the only managed
// object; every kind of broken scene changes nothing and says which file failed.

#include "FacetoolsTestSupport.h"
#include "MeshFixtures.h"
#include "ObjectListHost.h"
#include "PanelSceneObject.h"
#include "PQMeshNeighborhood.h"
#include "TestCaseCommands.h"

#include <gtest/gtest.h>

#include <sys/stat.h>

#include <filesystem>
#include <memory>

namespace {

// Registers the Coin environment with gtest, as the other test programs do.
const auto* const coinEnvironment = ::testing::AddGlobalTestEnvironment(new FacetryCoinEnvironment);

class TestCaseCommandsTest : public ::testing::Test
{
protected:
  // Whatever neighbourhood the commands leave in the pointer is freed here.
  ~TestCaseCommandsTest() override { delete neighborhood; }

  void SetUp() override
  {
    // 10 x 10 faces: 11 x 11 = 121 vertices, 100 faces, and 2 x 11 x 10 = 220 edges.
    std::unique_ptr<GeMeshTemplate> grid(makeUnitGrid(10, 10));
    ASSERT_TRUE(OpenMesh::IO::write_mesh(*grid, "a.obj"));
    // a.obj and b.obj are the same grid, so the reference numbers its vertices as the mesh does.
    ASSERT_TRUE(OpenMesh::IO::write_mesh(*grid, "b.obj"));
    PQMeshNeighborhood source;
    // A 2 x 2 block of faces, with rows of 10 faces, saved as c.gnbh for the scenes to name.
    source.buildFromFaces(makeUnitGrid(10, 10), {44, 45, 54, 55});
    std::vector<int> deformable;
    source.classifyVertices(deformable);
    ASSERT_TRUE(source.save("c.gnbh"));
  }

  TestCaseCommands commands()
  {
    // Each object the commands show is recorded in shown.
    return TestCaseCommands(host, neighborhood, shownMesh,
                            [this](QTreeWidgetItem*, Facetry* object) { shown << object; });
  }

  bool read(const QString& scene)
  {
    // Cleared first, so a text left by an earlier case cannot pass for this one's.
    error.clear();
    return commands().readSceneFile(scene, folder, counts, &error);
  }

  /// Reads \p scene as a loader titled "Load" does, into `message`.
  bool prepare(const QString& scene)
  {
    TestCaseCommands::PreparedScene prepared;
    // Reset, so a case with no message is not judged by the previous case's text.
    message = TestCaseCommands::Message();
    return commands().prepareScene(scene, "Load", prepared, message);
  }

  TemporaryWorkingFolder workingFolder;
  ObjectListHost host;
  PQMeshNeighborhood* neighborhood = nullptr;
  PanelSceneObject shownMesh;
  QString folder;
  TestCaseCommands::MeshCounts counts;
  QList<Facetry*> shown;
  QString error;
  TestCaseCommands::Message message;
};

TEST_F(TestCaseCommandsTest, ASceneReplacesTheObjectsByItsMesh)
{
  // A scene must read the same with either line ending.
  for (const char* lineEnd : {"\r\n", "\n"}) {
    SCOPED_TRACE(lineEnd[0] == '\r' ? "CR LF" : "LF");
    writeFile("scene.gevs", std::string("Mesh: a.obj") + lineEnd + "Ref Mesh: b.obj" + lineEnd +
                                "Neighborhood: c.gnbh" + lineEnd);
    // An earlier object that a good scene replaces.
    host.manage(new Facetry(makeUnitGrid(1, 1)), "old");
    shown.clear();

    ASSERT_TRUE(read(QString::fromStdString(workingFolder.path()) + "/scene.gevs"));
    // The folder reported is the scene's own folder.
    EXPECT_EQ(folder, QString::fromStdString(workingFolder.path()));
    // Only the mesh remains managed; the old object and the reference mesh are gone.
    EXPECT_EQ(host.names(), QStringList{"a.obj"});
    ASSERT_EQ(shown.size(), 1);
    EXPECT_EQ(shown.first(), host.object(0));
    ASSERT_TRUE(neighborhood);
    EXPECT_EQ(neighborhood->meshName, "a.obj");
    EXPECT_EQ(neighborhood->referenceMeshName, "b.obj");
    EXPECT_EQ(neighborhood->neighborhoodFileName, "c.gnbh");
    ASSERT_TRUE(neighborhood->referenceMesh);
    // The reference mesh is kept in the neighbourhood: the 121 vertices of the 10 x 10 grid.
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

// A mesh that does not open is told in a warning of the loader's title that
// names the file and its fault, or not at all when the host's open handler
// refused it (the host has shown the reader's reason); the scene file, the
// reference's numbering and the neighbourhood in the plain box of the scene loader.
TEST_F(TestCaseCommandsTest, ABrokenSceneChangesNothingAndNamesItsFile)
{
  std::filesystem::create_directory("folder.obj");
  std::filesystem::create_directory("folder.gnbh");
  // mkfifo makes a named pipe, a special file that is neither regular nor a folder.
  ASSERT_EQ(mkfifo("fifo.obj", 0600), 0);
  ASSERT_EQ(mkfifo("fifo.gnbh", 0600), 0);
  std::filesystem::create_directory("other");
  // A copy outside the scene's folder, reached only by "../".
  std::filesystem::copy_file("a.obj", "other/a.obj");
  std::unique_ptr<GeMeshTemplate> small(makeUnitGrid(2, 2));
  // 2 x 2 faces give 9 vertices, against the mesh's 121, so the numberings differ.
  ASSERT_TRUE(OpenMesh::IO::write_mesh(*small, "small.obj"));
  writeFile("broken.gnbh", "not a neighbourhood\n");
  writeFile("refused.xyz", "no reader takes this\n");
  // A folder named as a scene file, for the cases read through prepare alone.
  std::filesystem::create_directory("scene-folder.gevs");

  const QString cannotOpen = "ERROR: can not open file!!";
  const QString sceneFailed = TestCaseCommands::loadFailedText;
  struct Broken
  {
    const char* label;
    std::string scene;
    QString title;
    QString headline;
    const char* failingFile; // the file the message names, after the scene's folder; null: no message
    const char* reason;
  };
  // Mesh files that fail to open carry the "Load" title and the open error. Other failures carry
  // no title and the scene-failure text. Files the open handler refuses give no message at all.
  const Broken scenes[] = {
    {"missing mesh", "Mesh: none.obj\nRef Mesh: b.obj\nNeighborhood: c.gnbh\n", "Load", cannotOpen, "none.obj",
     "no such file"},
    {"missing reference", "Mesh: a.obj\nRef Mesh: none.obj\nNeighborhood: c.gnbh\n", "Load", cannotOpen, "none.obj",
     "no such file"},
    {"mesh is a folder", "Mesh: folder.obj\nRef Mesh: b.obj\nNeighborhood: c.gnbh\n", "Load", cannotOpen,
     "folder.obj", "a folder, not a file"},
    {"mesh is a FIFO", "Mesh: fifo.obj\nRef Mesh: b.obj\nNeighborhood: c.gnbh\n", "Load", cannotOpen, "fifo.obj",
     "a pipe, not a regular file"},
    {"mesh the handler refuses", "Mesh: refused.xyz\nRef Mesh: b.obj\nNeighborhood: c.gnbh\n", "Load", "", nullptr,
     ""},
    {"reference the handler refuses", "Mesh: a.obj\nRef Mesh: refused.xyz\nNeighborhood: c.gnbh\n", "Load", "",
     nullptr, ""},
    {"reference of another numbering", "Mesh: a.obj\nRef Mesh: small.obj\nNeighborhood: c.gnbh\n", "", sceneFailed,
     "small.obj", "does not number its vertices as the mesh does"},
    {"neighbourhood is a folder", "Mesh: a.obj\nRef Mesh: b.obj\nNeighborhood: folder.gnbh\n", "", sceneFailed,
     "folder.gnbh", "a folder, not a file"},
    {"neighbourhood is a FIFO", "Mesh: a.obj\nRef Mesh: b.obj\nNeighborhood: fifo.gnbh\n", "", sceneFailed,
     "fifo.gnbh", "a pipe"},
    {"unreadable neighbourhood", "Mesh: a.obj\nRef Mesh: b.obj\nNeighborhood: broken.gnbh\n", "", sceneFailed,
     "broken.gnbh", "first line"},
    {"another model's mesh", "Mesh: ../other/a.obj\nRef Mesh: b.obj\nNeighborhood: c.gnbh\n", "", sceneFailed,
     "scene.gevs", "leaves the scene's folder"},
    {"an absolute name", "Mesh: a.obj\nRef Mesh: /tmp/b.obj\nNeighborhood: c.gnbh\n", "", sceneFailed, "scene.gevs",
     "leaves the scene's folder"},
    {"not a scene", "Mesh a.obj\n", "", sceneFailed, "scene.gevs", "Mesh:"},
    {"name over 255 characters", "Mesh: " + std::string(300, 'a') + "\nRef Mesh: b.obj\nNeighborhood: c.gnbh\n", "",
     sceneFailed, "scene.gevs", "255"},
  };
  // The old object and the current neighbourhood must both survive every broken scene.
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
    EXPECT_FALSE(prepare(here + "/scene.gevs"));
    // read's error text equals prepare's message, so both calls report a failure the same way.
    EXPECT_EQ(error, message.text);
    if (!broken.failingFile) {
      EXPECT_TRUE(message.text.isEmpty()) << message.text.toStdString();
      continue;
    }
    EXPECT_EQ(message.title, broken.title);
    // The text is the headline, a newline, the failing file's full path and a colon before the
    // cause.
    EXPECT_TRUE(message.text.startsWith(broken.headline + "\n" + here + "/" + broken.failingFile + ": "))
      << message.text.toStdString();
    EXPECT_TRUE(message.text.contains(broken.reason)) << message.text.toStdString();
  }
  // A missing scene and a folder are named as given, relative, under an empty title.
  for (const char* scene : {"no-such-scene.gevs", "scene-folder.gevs"}) {
    EXPECT_FALSE(prepare(scene)) << scene;
    EXPECT_TRUE(message.title.isEmpty());
    EXPECT_TRUE(message.text.startsWith(sceneFailed + "\n" + scene + ": ")) << scene;
  }
  EXPECT_EQ(neighborhood, current);
  // No broken scene ever shows a mesh.
  EXPECT_TRUE(shown.isEmpty());
}

} // namespace
