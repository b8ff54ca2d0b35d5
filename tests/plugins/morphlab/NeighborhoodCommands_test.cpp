// The panel's neighbourhood, floor, ring, transform and export commands over a
// stand-in host that records the selections they set.

#include "FacetoolsTestSupport.h"
#include "FakeHost.h"
#include "MeshFixtures.h"
#include "NeighborhoodCommands.h"
#include "PQMeshNeighborhood.h"
#include "Polystrand.h"

#include "mtk/PropertyNames.h"
#include "mtk/ReplacingWrite.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <set>

namespace {

// Registers the Coin environment with gtest. gtest owns it and runs its set-up before any test.
// The pointer exists only so the call runs during static initialisation.
const auto* const coinEnvironment = ::testing::AddGlobalTestEnvironment(new FacetryCoinEnvironment);

// One setObjectSelection call as the host received it. Equality compares all four fields, so a
// whole sequence of calls can be checked with one EXPECT_EQ.
struct SelectionRecord
{
  Scenelet* object;
  int kind;
  std::string pickStyle;
  std::vector<int> indices;
  bool operator==(const SelectionRecord& o) const
  {
    return object == o.object && kind == o.kind && pickStyle == o.pickStyle && indices == o.indices;
  }
};

// Lets gtest print records in failure output: kind, pick style and indices, without the object
// pointer.
std::ostream& operator<<(std::ostream& os, const SelectionRecord& r)
{
  os << r.kind << " " << r.pickStyle << " [";
  for (int i : r.indices)
    os << " " << i;
  return os << " ]";
}

// Records the selections set; the managed objects are the selected ones unless listed.
class RecordingHost : public FakeHost
{
public:
  // With managed empty, FakeHost answers, and its managed objects are the selected ones. Otherwise
  // the listed objects are appended to o in their order, and i is left untouched.
  void getObjects(QList<QTreeWidgetItem*>* i, QList<Scenelet*>* o) override
  {
    if (managed.empty())
      return FakeHost::getObjects(i, o);
    for (Scenelet* object : managed)
      o->append(object);
  }
  // Records the call instead of forwarding it, so the tests see exactly which selections the
  // commands set and in what order.
  void setObjectSelection(Scenelet* object, int kind, std::string pickStyle, const std::vector<int>& indices) override
  {
    selections.push_back({object, kind, pickStyle, indices});
  }
  std::vector<Scenelet*> managed;
  std::vector<SelectionRecord> selections;
};

// The edges of the 3 x 3 grid between the vertices of its corner block of
// 2 x 2 faces (vertices 0-2, 4-6, 8-10), ascending.
std::vector<int> cornerBlockEdges(const GeMeshTemplate& mesh)
{
  // The grid of 3 x 3 faces has 4 vertices per row, and row r starts at 4r. Rows 0, 1 and 2 of the
  // first three columns give 0-2, 4-6 and 8-10.
  const std::set<int> block = {0, 1, 2, 4, 5, 6, 8, 9, 10};
  std::vector<int> edges;
  // An edge counts when both ends of its halfedge 0 are in the block; both halfedges join the same
  // two vertices. Walking the edges in handle order keeps the result ascending.
  for (OpenMesh::EdgeHandle e : mesh.edges()) {
    const OpenMesh::HalfedgeHandle h = mesh.halfedge_handle(e, 0);
    if (block.count(mesh.from_vertex_handle(h).idx()) && block.count(mesh.to_vertex_handle(h).idx()))
      edges.push_back(e.idx());
  }
  return edges;
}

class NeighborhoodCommandsTest : public ::testing::Test
{
protected:
  // The commands may replace the neighbourhood or set the pointer to null. The fixture deletes
  // whatever is left at the end, and deleting null does nothing.
  ~NeighborhoodCommandsTest() override { delete neighborhood; }

  NeighborhoodCommands commands()
  {
    // A new command object on each call, bound to the fixture's host and neighbourhood pointer.
    // Loads change the fixture's pointer through it, and messages go to the messages list.
    return NeighborhoodCommands(host, neighborhood, [this](const QString& text) { messages << text; });
  }

  // A chooser that counts how often the dialog would have opened.
  NeighborhoodCommands::FileChooser chooser(const QString& answer)
  {
    // The answer is captured by value. The tests use an empty answer for a cancelled dialog.
    return [this, answer] {
      ++dialogsOpened;
      return answer;
    };
  }

  // A 3 x 3 grid selected as "grid".
  Facetry* selectGrid()
  {
    // 3 x 3 faces give 16 vertices. The row text "grid" is what a load stores as the
    // neighbourhood's mesh name.
    Facetry* object = new Facetry(makeUnitGrid(3, 3));
    host.select(object, "grid");
    return object;
  }

  // The neighbourhood of the four faces around vertex 5 of the 3 x 3 grid, saved to a file.
  static void writeNeighborhoodFile(const std::string& fileName)
  {
    PQMeshNeighborhood source;
    // Per the comment above, faces 0, 1, 4 and 3 are the four around vertex 5.
    source.buildFromFaces(makeUnitGrid(3, 3), {0, 1, 4, 3});
    std::vector<int> deformable;
    source.classifyVertices(deformable);
    // ASSERT_TRUE in a void helper returns only from the helper, so the calling test goes on after
    // a failed save.
    ASSERT_TRUE(source.save(fileName));
  }

  TemporaryWorkingFolder folder;
  RecordingHost host;
  PQMeshNeighborhood* neighborhood = nullptr;
  QStringList messages;
  int dialogsOpened = 0;
};

TEST_F(NeighborhoodCommandsTest, LoadingNeedsASelectedMeshBeforeTheDialogOpens)
{
  PQMeshNeighborhood* previous = neighborhood = new PQMeshNeighborhood;
  // Named, so that a new neighbourhood at the freed one's address would not pass for it.
  previous->meshName = "kept";
  // No mesh is selected, so the command reports it.
  commands().loadNeighborhood(chooser("x.gnbh"));
  // Lines are selected now, which is not a mesh, so the same message follows.
  host.select(new Polystrand(), "lines");
  commands().loadNeighborhood(chooser("x.gnbh"));
  EXPECT_EQ(messages, QStringList({"Select the right mesh for neighborhood first!!",
                                   "Select the right mesh for neighborhood first!!"}));
  // Zero dialogs shows the mesh check runs before the chooser is called.
  EXPECT_EQ(dialogsOpened, 0);
  ASSERT_EQ(neighborhood, previous);
  EXPECT_EQ(neighborhood->meshName, "kept");

  // A cancelled dialog keeps the current neighbourhood too.
  host.deselectAll();
  selectGrid();
  messages.clear();
  // Once a mesh is selected the dialog opens. Its empty answer is a cancel, which sets no
  // selection and gives no message.
  commands().loadNeighborhood(chooser(""));
  EXPECT_EQ(dialogsOpened, 1);
  ASSERT_EQ(neighborhood, previous);
  EXPECT_EQ(neighborhood->meshName, "kept");
  EXPECT_TRUE(messages.isEmpty());
  EXPECT_TRUE(host.selections.empty());
}

TEST_F(NeighborhoodCommandsTest, ALoadedNeighborhoodOwnsACopyAndIsShownOnTheMesh)
{
  // Relative paths resolve inside the temporary working folder.
  ASSERT_TRUE(QDir().mkpath("sub/dir"));
  writeNeighborhoodFile("sub/dir/name.gnbh");
  writeNeighborhoodFile("whole.gnbh");
  Facetry* object = selectGrid();
  // A neighbourhood already exists, so the load has to put its own in the pointer.
  neighborhood = new PQMeshNeighborhood; // replaced by the load

  // Keeps the counts the load prints out of the test output.
  StreamCapture out(std::cout); // the load prints its counts
  commands().loadNeighborhood(chooser(QString::fromStdString(folder.path()) + "/sub/dir/name.gnbh"));
  ASSERT_NE(neighborhood, nullptr);
  EXPECT_TRUE(messages.isEmpty());
  // Only the base name is kept, without "sub/dir".
  EXPECT_EQ(neighborhood->neighborhoodFileName, "name.gnbh");
  EXPECT_EQ(neighborhood->meshName, "grid");
  ASSERT_NE(neighborhood->mesh(), nullptr);
  // A different mesh pointer shows the neighbourhood holds its own copy of the grid.
  EXPECT_NE(neighborhood->mesh(), object->mesh());
  // Vertices 0, 1 and 4 lie on the border, but their stars are inside too.
  EXPECT_EQ(host.selections, std::vector<SelectionRecord>({{object, 1, "Edge", cornerBlockEdges(*object->mesh())},
                                                           {object, 0, "Vertex", {0, 1, 4, 5}}}));

  // The object goes; the neighbourhood keeps its own mesh.
  host.deselectAll();
  // Still 16 vertices after the object is gone, the count of the 4 x 4 vertex grid.
  EXPECT_EQ(neighborhood->mesh()->n_vertices(), 16u);

  selectGrid();
  // A relative name loads too, and the second load replaces the first neighbourhood.
  commands().loadNeighborhood(chooser("whole.gnbh"));
  ASSERT_NE(neighborhood, nullptr);
  EXPECT_EQ(neighborhood->neighborhoodFileName, "whole.gnbh");
}

TEST_F(NeighborhoodCommandsTest, AFailedLoadLeavesNoNeighborhood)
{
  writeFile("broken.gnbh", "not a neighbourhood\n");
  selectGrid();
  neighborhood = new PQMeshNeighborhood;
  StreamCapture out(std::cout);
  // A folder with a neighbourhood file's name, to fail as "a folder, not a file".
  std::filesystem::create_directory("folder.gnbh");
  const std::pair<const char*, const char*> failures[] = {
    {"broken.gnbh", "the first line is not a vertex and a face count"},
    {"missing.gnbh", "no such file"},
    {"folder.gnbh", "a folder, not a file"}};
  // Every failure leaves the pointer null, even the first, which runs with a neighbourhood already
  // present. Each message is the headline, the name as chosen and the cause.
  for (const auto& failure : failures) {
    const char* fileName = failure.first;
    messages.clear();
    commands().loadNeighborhood(chooser(fileName));
    EXPECT_EQ(neighborhood, nullptr) << fileName;
    EXPECT_EQ(messages, QStringList(QString("Load from file failed!!\n%1: %2").arg(fileName, failure.second)))
      << fileName;
  }
  // No failed load shows anything on the mesh.
  EXPECT_TRUE(host.selections.empty());
}

TEST_F(NeighborhoodCommandsTest, SavingNeedsANameAndANeighborhood)
{
  // With no neighbourhood, neither save writes a file.
  commands().saveNeighborhood("none.gnbh");
  commands().saveFloor("none.flo");
  EXPECT_FALSE(QFile::exists("none.gnbh"));
  EXPECT_FALSE(QFile::exists("none.flo"));

  writeNeighborhoodFile("source.gnbh");
  selectGrid();
  StreamCapture out(std::cout);
  commands().loadNeighborhood(chooser("source.gnbh"));
  ASSERT_NE(neighborhood, nullptr);
  // An empty name, as from a cancelled dialog, writes nothing and reports nothing.
  commands().saveNeighborhood("");
  commands().saveNeighborhood("copy.gnbh");
  // Saving the loaded neighbourhood reproduces the source file byte for byte.
  EXPECT_EQ(readFile("copy.gnbh"), readFile("source.gnbh"));
  EXPECT_TRUE(messages.isEmpty());
}

// A save that fails tells the user why; the earlier file stays as it was.
TEST_F(NeighborhoodCommandsTest, AFailedSaveIsToldWithItsCause)
{
  neighborhood = new PQMeshNeighborhood;
  // One floor group, which is enough for saveFloor to have something to write.
  neighborhood->floorGroups = {{1, 2, 1}};
  // The folder does not exist, so the file cannot be created.
  commands().saveNeighborhood("missing/region.gnbh");
  {
    std::ofstream("region.flo") << "earlier";
    // Inside this scope the simulated disk runs out of space, so the floor write fails partway.
    Orvanta::mtk::SimulatedDiskSpace full(2);
    commands().saveFloor("region.flo");
  }
  EXPECT_EQ(messages, QStringList({"Save to file failed!!\nmissing/region.gnbh: cannot create a file in missing: "
                                   "No such file or directory",
                                   "Save to file failed!!\nregion.flo: cannot write the file: No space left on device"}));
  // The failed write left the earlier content in place.
  EXPECT_EQ(readFile("region.flo"), "earlier");
}

TEST_F(NeighborhoodCommandsTest, FloorGroupsAreClosedSelectionsOfTheFirstMesh)
{
  Facetry* object = selectGrid();
  host.vertexSelection[object] = {5, 9, 12};
  // The floor commands are also tried with no neighbourhood present.
  commands().endFloor(); // no neighbourhood: nothing to add to
  commands().clearFloor();

  neighborhood = new PQMeshNeighborhood;
  // The selection is stored as a closed loop by repeating its first vertex: {5, 9, 12} gives {5,
  // 9, 12, 5}.
  commands().endFloor();
  host.vertexSelection[object] = {};
  // An empty selection still adds a group, an empty one, rather than being skipped.
  commands().endFloor();
  EXPECT_EQ(neighborhood->floorGroups, std::vector<std::vector<int>>({{5, 9, 12, 5}, {}}));

  commands().clearFloor();
  EXPECT_TRUE(neighborhood->floorGroups.empty());
  commands().saveFloor("");
  commands().saveFloor("empty.flo");
  // With no groups the file holds only the group count, 0.
  EXPECT_EQ(readFile("empty.flo"), "0\n");
}

TEST_F(NeighborhoodCommandsTest, LoadingFloorGroupsNeedsANeighborhood)
{
  {
    StreamCapture out(std::cout);
    commands().loadFloor(chooser("groups.flo"));
    // Without a neighbourhood the notice goes to standard output, not to the message sink.
    EXPECT_EQ(out.text(), "Build Neighborhood first\n");
  }
  EXPECT_EQ(dialogsOpened, 0);

  writeNeighborhoodFile("n.gnbh");
  // Going by the result below, the file holds the group count (1), then the group's length (3),
  // then its vertices.
  writeFile("groups.flo", "1\n3\n1 2 1 \n");
  selectGrid();
  StreamCapture out(std::cout);
  commands().loadNeighborhood(chooser("n.gnbh"));
  ASSERT_NE(neighborhood, nullptr);
  // A cancelled dialog adds no groups.
  commands().loadFloor(chooser(""));
  EXPECT_TRUE(neighborhood->floorGroups.empty());
  commands().loadFloor(chooser("groups.flo"));
  EXPECT_EQ(neighborhood->floorGroups, std::vector<std::vector<int>>({{1, 2, 1}}));
  EXPECT_TRUE(messages.isEmpty());
}

TEST_F(NeighborhoodCommandsTest, FacesWithinRingsOfTheFirstSelectedVertex)
{
  commands().selectFacesWithinRings(1); // nothing selected
  Facetry* object = selectGrid();
  // With a mesh selected but no vertex picked, nothing is selected either.
  commands().selectFacesWithinRings(1); // no vertex picked
  EXPECT_TRUE(host.selections.empty());

  host.vertexSelection[object] = {5, 0};
  // Only the first selected vertex, 5, counts. Ring 0 selects kind 2, "Face", with no faces.
  commands().selectFacesWithinRings(0);
  commands().selectFacesWithinRings(1);
  commands().selectFacesWithinRings(2);
  ASSERT_EQ(host.selections.size(), 3u);
  EXPECT_EQ(host.selections[0], (SelectionRecord{object, 2, "Face", {}}));
  EXPECT_EQ(host.selections[1].pickStyle, "Face");
  std::vector<int> ring1 = host.selections[1].indices;
  // Sorted, because the order of the ring's faces is not part of the check.
  std::sort(ring1.begin(), ring1.end());
  // Ring 1 of vertex 5 is the four faces around it.
  EXPECT_EQ(ring1, std::vector<int>({0, 1, 3, 4}));
  // Ring 2 reaches all 9 faces of the grid.
  EXPECT_EQ(host.selections[2].indices.size(), 9u);
}

// The rings show on the mesh whose one vertex is marked, whatever else the scene holds.
TEST_F(NeighborhoodCommandsTest, RingEdgesShowOnTheMeshOfTheOneSelectedVertex)
{
  Facetry* object = selectGrid();
  host.vertexSelection[object] = {5, 6};
  // Two selected vertices are not one, so no edges are shown.
  commands().selectRingEdges(1); // two vertices
  EXPECT_TRUE(host.selections.empty());

  host.vertexSelection[object] = {5};
  // held keeps a reference, so the extra grid outlives the scene.
  NodePtr<Facetry> other = held(new Facetry(makeUnitGrid(1, 1)));
  // The other mesh is listed first, but the command still goes to the mesh holding the selected
  // vertex.
  host.managed = {other.get(), object};
  commands().selectRingEdges(1);
  EXPECT_EQ(host.selections,
            std::vector<SelectionRecord>({{object, 1, "Edge", cornerBlockEdges(*object->mesh())}}));
}

TEST_F(NeighborhoodCommandsTest, PlainGeometryDropsFaceColours)
{
  // A null object is allowed and does nothing.
  NeighborhoodCommands::showPlainGeometry(nullptr);
  for (bool coloured : {false, true}) {
    NodePtr<Facetry> object = held(new Facetry(makeUnitGrid(2, 1)));
    OpenMesh::FPropHandleT<Orvanta::mtk::ColorValue> color;
    if (coloured)
      object->mesh()->add_property(color, Orvanta::mtk::PropertyName::Color);
    NeighborhoodCommands::showPlainGeometry(object.get());
    // The colour property is gone after the call. In the uncoloured case the handle never becomes
    // valid.
    EXPECT_FALSE(object->mesh()->get_property_handle(color, Orvanta::mtk::PropertyName::Color)) << coloured;
    unsigned r = 0, g = 0, b = 0;
    ASSERT_TRUE(object->getDiffuseColor(Scenelet::FILLED, r, g, b));
    // Both cases end with the same filled diffuse colour.
    EXPECT_EQ(std::vector<unsigned>({r, g, b}), std::vector<unsigned>({67, 90, 130})) << coloured;
  }
}

TEST_F(NeighborhoodCommandsTest, TransformsAppendANewMeshAndLeaveTheSelectedOne)
{
  const struct
  {
    void (NeighborhoodCommands::*command)();
    const char* name;
  } cases[] = {{&NeighborhoodCommands::appendBarycenterAtOrigin, "Barycenter Origin"},
               {&NeighborhoodCommands::appendNormalizedByBoundingBox, "Bounding Box Normalized"},
               {&NeighborhoodCommands::appendAverageLengthOne, "Average Length 1"}};
  StreamCapture out(std::cout); // the POV-Ray lines that undo them
  for (const auto& c : cases) {
    (commands().*c.command)(); // nothing selected
    host.select(new Polystrand(), "lines");
    (commands().*c.command)(); // not a mesh
  }
  // No command appends anything without a selected mesh.
  EXPECT_TRUE(host.appended.empty());

  host.deselectAll();
  Facetry* object = selectGrid();
  for (const auto& c : cases)
    (commands().*c.command)();
  // Each command appends one object, under its name and in call order.
  EXPECT_EQ(host.appendedNames, QStringList({"Barycenter Origin", "Bounding Box Normalized", "Average Length 1"}));
  ASSERT_EQ(host.appended.size(), 3u);
  for (Scenelet* appended : host.appended) {
    ASSERT_NE(dynamic_cast<Facetry*>(appended), nullptr);
    // Every appended object is a mesh object with its own mesh, separate from the grid's.
    EXPECT_NE(static_cast<Facetry*>(appended)->mesh(), object->mesh());
  }
  // The grid with unit edges keeps its corner at the origin.
  EXPECT_EQ(object->mesh()->point(OpenMesh::VertexHandle(15)), Ge3D(3, 3, 0));
  // Vertex 15 is the far corner at (3, 3, 0). The barycentre is (1.5, 1.5, 0), so moving it to the
  // origin puts that corner at 3 - 1.5 = 1.5 on each axis.
  EXPECT_EQ(static_cast<Facetry*>(host.appended[0])->mesh()->point(OpenMesh::VertexHandle(15)), Ge3D(1.5, 1.5, 0));
}

TEST_F(NeighborhoodCommandsTest, PovRayExportOfTheSelectedMesh)
{
  commands().exportSelectedToPovRay();
  // With nothing selected no file is written.
  EXPECT_TRUE(QDir(".").entryList(QDir::Files).isEmpty());

  for (bool coloured : {false, true}) {
    ASSERT_TRUE(QDir().mkpath(coloured ? "coloured" : "plain"));
    // Each run writes into its own folder, so the two file lists do not mix.
    QDir::setCurrent(coloured ? "coloured" : "plain");
    host.deselectAll();
    Facetry* object = selectGrid();
    if (coloured) {
      OpenMesh::FPropHandleT<Orvanta::mtk::ColorValue> color;
      object->mesh()->add_property(color, Orvanta::mtk::PropertyName::Color);
    }
    commands().exportSelectedToPovRay();
    // A coloured mesh writes colorfaces.inc in place of faces.inc.
    const QStringList expected = coloured ? QStringList({"colorfaces.inc", "edges.inc", "vertices.inc"})
                                          : QStringList({"edges.inc", "faces.inc", "vertices.inc"});
    EXPECT_EQ(QDir(".").entryList(QDir::Files, QDir::Name), expected);
    QDir::setCurrent("..");
  }
  EXPECT_TRUE(messages.isEmpty());

  // Files that cannot be written are told, each with its cause.
  ASSERT_TRUE(QDir().mkpath("full"));
  QDir::setCurrent("full");
  // A folder where edges.inc would go.
  QDir().mkpath("edges.inc");
  {
    // With the simulated disk full, the coloured grid selected last fails on every file.
    Orvanta::mtk::SimulatedDiskSpace full(0);
    commands().exportSelectedToPovRay();
  }
  QDir::setCurrent("..");
  // All the failures come in one message, each file with its cause.
  EXPECT_EQ(messages, QStringList({"POV-Ray export failed!!\n"
                                   "colorfaces.inc: cannot write the file: No space left on device\n"
                                   "edges.inc: a folder, not a file\n"
                                   "vertices.inc: cannot write the file: No space left on device"}));
}

} // namespace
