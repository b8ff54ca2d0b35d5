/*
 * Tests PQMeshNeighborhood: a sorted set of faces taken from a base mesh that it owns, their
 * sorted vertices, a type per vertex and a numbering of the deformable vertices as variables of
 * three coordinates each. The usual order is buildFromFaces, then classifyVertices, and
 * rebuildVariables after types change. Samples are variable vectors added afterwards and turned
 * back into positions or whole meshes. The .gnbh and .flo files must round-trip byte for byte.
 * Malformed, missing or non-regular files must be refused with a reason while the neighbourhood
 * stays as it was.
 */
#include "PQMeshNeighborhood.h"

#include "MeshFixtures.h"

#include <gtest/gtest.h>

#include <sys/stat.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

namespace {

// A heap copy is needed because load and referenceMesh take ownership of the mesh they get, as the
// counted-mesh test shows by its deletions.
GeMeshTemplate* copyOf(const GeMeshTemplate& mesh)
{
  auto* copy = new GeMeshTemplate;
  *copy = mesh;
  return copy;
}

// A 7 by 7 unit grid whose neighbourhood is the 3 by 3 block of faces (2..4, 2..4).
struct BlockNeighborhood : ::testing::Test
{
  // Face j*7+i on the 7 by 7 grid; faces (2..4, 2..4) touch vertex columns and rows 2..5, so 16
  // vertices. Only (3..4, 3..4) have all their grid faces inside the block, and these four become
  // deformable.
  void SetUp() override
  {
    std::vector<int> block;
    for (int j = 2; j <= 4; ++j)
      for (int i = 2; i <= 4; ++i)
        block.push_back(j * 7 + i);
    nb.buildFromFaces(makeUnitGrid(7, 7), block);
    nb.classifyVertices(deformable);
  }

  // Vertices run row by row with 8 per row, one more than the faces; for example (3, 3) is 27.
  static int vertexAt(int i, int j) { return j * 8 + i; }

  PQMeshNeighborhood nb;
  std::vector<int> deformable;
};

} // namespace

TEST(PQMeshNeighborhood, SingleQuadMakesAllCornersVariables)
{
  PQMeshNeighborhood nb;
  std::vector<int> deformable;
  // On a 1 by 1 grid every corner touches only face 0, which is in the neighbourhood, so all four
  // corners become variables.
  nb.buildFromFaces(makeUnitGrid(1, 1), {0});
  nb.classifyVertices(deformable);
  EXPECT_EQ(nb.deformableCount(), 4);
  EXPECT_EQ(deformable, (std::vector<int>{0, 1, 2, 3}));
  GeVector x;
  // Sample -1 reads the base mesh; x holds x, y, z per variable, so variable 2 starts at index 6.
  nb.getVariables(-1, x);
  EXPECT_EQ(x.size, 12);
  EXPECT_EQ(x.data[3 * 2], 0.0); // vertex 2 is (0, 1, 0)
  EXPECT_EQ(x.data[3 * 2 + 1], 1.0);
}

TEST_F(BlockNeighborhood, InnerVerticesAreTheVariables)
{
  EXPECT_EQ(nb.vertexCount(), 16);
  EXPECT_EQ(nb.faceCount(), 9);
  EXPECT_EQ(nb.deformableCount(), 4);
  EXPECT_EQ(nb.fixedCount(), 12);
  const std::vector<int> inner = {vertexAt(3, 3), vertexAt(4, 3), vertexAt(3, 4), vertexAt(4, 4)};
  EXPECT_EQ(deformable, inner);
  // variableIndex maps a local vertex to its place in the deformable list, and gives -1 for every
  // other local vertex.
  for (int local = 0; local < nb.vertexCount(); ++local) {
    const auto it = std::find(inner.begin(), inner.end(), nb.vertices[local]);
    const int expected = it == inner.end() ? -1 : static_cast<int>(it - inner.begin());
    EXPECT_EQ(nb.variableIndex(local), expected) << "vertex " << nb.vertices[local];
  }
  EXPECT_EQ(nb.variableVertex(2), vertexAt(3, 4));
  // Index 4 is one past the four variables, so no vertex is returned.
  EXPECT_EQ(nb.variableVertex(4), -1);

  // The -7 sentinel shows that findVertex leaves its output untouched when the mesh vertex is
  // outside the neighbourhood.
  int local = -7;
  EXPECT_FALSE(nb.findVertex(0, local));
  EXPECT_EQ(local, -7);
  // Vertex (2, 2), which is 18, is the smallest, so it is local 0.
  EXPECT_TRUE(nb.findVertex(vertexAt(2, 2), local));
  EXPECT_EQ(local, 0);
}

TEST_F(BlockNeighborhood, TypesFollowTheCommands)
{
  // Vertex 0 lies outside and is ignored; fixing (3, 3) drops variable 0, so (4, 3) moves down to
  // variable 0.
  nb.setFixedVertices({vertexAt(3, 3), 0});
  EXPECT_EQ(nb.deformableCount(), 3);
  EXPECT_EQ(nb.variableIndex(5), -1); // local 5 is (3, 3)
  EXPECT_EQ(nb.variableVertex(0), vertexAt(4, 3));

  nb.setAllDeformable();
  EXPECT_EQ(nb.deformableCount(), 16);
  // After setAllDeformable the variables are renumbered here, and all 16 locals then carry their
  // own local index.
  nb.rebuildVariables();
  EXPECT_EQ(nb.variableIndex(15), 15);

  nb.resetVertexTypes();
  EXPECT_EQ(nb.fixedCount(), 16);
  // faceType is 0 while all of a face's vertices are fixed, 1 once one is deformable, and 2 once
  // one is irrelevant, which wins over deformable; face 9 is past the nine faces and gives 0.
  EXPECT_EQ(nb.faceType(0), 0);
  nb.vertexTypes[0] = PQMeshNeighborhood::Deformable;
  EXPECT_EQ(nb.faceType(0), 1);
  nb.vertexTypes[1] = PQMeshNeighborhood::Irrelevant;
  EXPECT_EQ(nb.faceType(0), 2);
  EXPECT_EQ(nb.faceType(9), 0);
}

TEST(PQMeshNeighborhood, BuildKeepsEachFaceOnceInOrder)
{
  PQMeshNeighborhood nb;
  // 99 is past the 16 faces of a 4 by 4 grid and is dropped like -1 and the repeated 7. With 5
  // vertices per row, face 3 spans 3, 4, 8, 9 and face 7 spans 8, 9, 13, 14; 8 and 9 appear once.
  nb.buildFromFaces(makeUnitGrid(4, 4), {7, 3, 7, 99, -1});
  EXPECT_EQ(nb.faces, (std::vector<int>{3, 7}));
  EXPECT_EQ(nb.vertices, (std::vector<int>{3, 4, 8, 9, 13, 14}));
  // classifyVertices was not called, so every vertex is still fixed.
  EXPECT_EQ(nb.fixedCount(), 6);
}

// The neighbourhood owns its base mesh and referenceMesh. Passing the current mesh again keeps it,
// a new mesh frees the old one, and destruction frees the two left, giving three deletions.
TEST(PQMeshNeighborhood, ReplacingTheBaseMeshFreesTheOldOne)
{
  // It is static so the destructor of the local struct can reach it without a capture.
  static int deleted = 0;
  struct CountedMesh : GeMeshTemplate
  {
    ~CountedMesh() override { ++deleted; }
  };
  {
    PQMeshNeighborhood nb;
    nb.buildFromFaces(new CountedMesh, {});
    nb.buildFromFaces(nb.mesh(), {}); // the same mesh again stays
    EXPECT_EQ(deleted, 0);
    nb.buildFromFaces(new CountedMesh, {});
    EXPECT_EQ(deleted, 1);
    nb.referenceMesh = new CountedMesh;
  }
  EXPECT_EQ(deleted, 3);
}

TEST_F(BlockNeighborhood, SamplesAndPositions)
{
  GeVector x;
  nb.getVariables(-1, x);
  GeVector wrong(5);
  // 5 numbers are not three per variable (12 here), so the sample is ignored.
  nb.addSample(wrong);
  EXPECT_EQ(nb.sampleCount(), 0);

  x.data[0] += 0.5; // variable 0, vertex (3, 3)
  nb.addSample(x);
  ASSERT_EQ(nb.sampleCount(), 1);
  // Sample 0 moves only variables; -1, a fixed vertex or a sample index that does not exist falls
  // back to the base position, and a vertex outside the neighbourhood gives the origin.
  EXPECT_EQ(nb.vertexPosition(vertexAt(3, 3), 0), Ge3D(3.5, 3, 0));
  EXPECT_EQ(nb.vertexPosition(vertexAt(3, 3), -1), Ge3D(3, 3, 0));
  EXPECT_EQ(nb.vertexPosition(vertexAt(2, 2), 0), Ge3D(2, 2, 0)); // fixed: base position
  EXPECT_EQ(nb.vertexPosition(0, 0), Ge3D(0, 0, 0));              // outside
  EXPECT_EQ(nb.vertexPosition(vertexAt(3, 3), 1), Ge3D(3, 3, 0)); // no such sample

  GeVector y;
  nb.getVariables(0, y);
  EXPECT_EQ(y.data[0], 3.5);

  // sampleMesh returns a new mesh that the caller deletes, or null for an index other than -1 or
  // an existing sample.
  EXPECT_EQ(nb.sampleMesh(-2), nullptr);
  EXPECT_EQ(nb.sampleMesh(1), nullptr);
  GeMeshTemplate* moved = nb.sampleMesh(0);
  ASSERT_NE(moved, nullptr);
  EXPECT_EQ(moved->point(OpenMesh::VertexHandle(vertexAt(3, 3))), Ge3D(3.5, 3, 0));
  // The result copies the whole base mesh, all 49 faces and its vertex int property, not only the
  // block.
  EXPECT_EQ(moved->n_faces(), 49u);
  EXPECT_TRUE(moved->vertexIntProperty().is_valid());
  delete moved;
  GeMeshTemplate* base = nb.sampleMesh(-1);
  EXPECT_EQ(base->point(OpenMesh::VertexHandle(vertexAt(3, 3))), Ge3D(3, 3, 0));
  delete base;

  // Out-of-range indices, including -1, leave the samples alone.
  nb.removeSample(1);
  nb.removeSample(-1);
  EXPECT_EQ(nb.sampleCount(), 1);
  nb.removeSample(0);
  EXPECT_EQ(nb.sampleCount(), 0);
}

TEST_F(BlockNeighborhood, TheMeshOfAVectorLeavesTheSamplesAsTheyWere)
{
  GeVector x;
  nb.getVariables(-1, x);
  nb.addSample(x);
  x.data[0] += 0.5; // variable 0, vertex (3, 3)
  // meshOf builds a mesh straight from a vector without storing it, so sample 0 keeps the base
  // position of (3, 3).
  std::unique_ptr<GeMeshTemplate> moved(nb.meshOf(x));
  ASSERT_TRUE(moved);
  EXPECT_EQ(moved->point(OpenMesh::VertexHandle(vertexAt(3, 3))), Ge3D(3.5, 3, 0));
  EXPECT_EQ(moved->n_faces(), 49u);
  EXPECT_EQ(nb.sampleCount(), 1);
  EXPECT_EQ(nb.vertexPosition(vertexAt(3, 3), 0), Ge3D(3, 3, 0));

  // A vector of another length is none of this neighbourhood's: no mesh, and
  // the last sample is not taken for it.
  EXPECT_EQ(nb.meshOf(GeVector(5)), nullptr);
  EXPECT_EQ(nb.sampleCount(), 1);
}

TEST_F(BlockNeighborhood, SamplesMadeStaleByRenumberingFallBackToTheBaseMesh)
{
  GeVector x;
  nb.getVariables(-1, x);
  for (int k = 0; k < x.size; ++k)
    x.data[k] += 1.0;
  // The stored sample has 12 numbers; after renumbering there are 16 variables needing 48.
  nb.addSample(x); // four points
  nb.setAllDeformable();
  nb.rebuildVariables(); // now sixteen variables
  GeVector y;
  nb.getVariables(0, y);
  ASSERT_EQ(y.size, 48);
  // Local 15, (5, 5), has no number in the old sample, so the base position is used.
  EXPECT_EQ(nb.vertexPosition(nb.vertices[15], 0), Ge3D(5, 5, 0));
  // Variable 0 is now vertex (2, 2); the sample still holds a point for it.
  EXPECT_EQ(nb.vertexPosition(nb.vertices[0], 0), Ge3D(4, 4, 1));
  // The stale sample is passed to sampleMesh, and whatever comes back is deleted.
  GeMeshTemplate* moved = nb.sampleMesh(0);
  delete moved;
}

TEST_F(BlockNeighborhood, MovedVariablesAgainstTheReferenceMesh)
{
  std::vector<int> moved = {42};
  // Without a reference mesh the output is left as it was, so 42 stays.
  nb.getMovedVariables(moved);
  EXPECT_EQ(moved, (std::vector<int>{42})); // no reference mesh: nothing moved
  GeVector reference;
  nb.getReferenceVariables(reference);
  EXPECT_EQ(reference.size, 0);

  // An exact copy of the base makes no variable count as moved.
  nb.referenceMesh = copyOf(*nb.mesh());
  moved.clear();
  nb.getMovedVariables(moved);
  EXPECT_TRUE(moved.empty());

  const auto shift = [&](int vertex, double dx) {
    const OpenMesh::VertexHandle vh(vertex);
    nb.mesh()->set_point(vh, nb.referenceMesh->point(vh) + Ge3D(dx, 0, 0));
  };
  // A squared distance of 1e-6 is not reported, 1e-4 is, and the fixed vertex moved by 1 is never
  // listed, so the threshold lies between those two values.
  shift(vertexAt(4, 3), 0.001); // variable 1, squared distance 1e-6
  shift(vertexAt(4, 4), 0.01);  // variable 3, squared distance 1e-4
  shift(vertexAt(2, 2), 1.0);   // fixed
  nb.getMovedVariables(moved);
  EXPECT_EQ(moved, (std::vector<int>{3}));
}

TEST(PQMeshNeighborhood, NeighborhoodFileRoundTrip)
{
  TemporaryWorkingFolder folder;
  GeMeshTemplate* grid = makeUnitGrid(1, 1);
  PQMeshNeighborhood nb;
  std::vector<int> deformable;
  nb.buildFromFaces(grid, {0});
  nb.classifyVertices(deformable);
  // Making local 2 irrelevant and rebuilding drops it from the variables, so locals 0, 1 and 3
  // become variables 0, 1 and 2.
  nb.vertexTypes[2] = PQMeshNeighborhood::Irrelevant;
  nb.rebuildVariables();
  ASSERT_TRUE(nb.save("quad.gnbh"));
  // The layout is the vertex and face counts, one "vertex type" line per vertex (1 deformable, 2
  // irrelevant), then one face per line.
  const std::string expected = "4 1\n0 1\n1 1\n2 2\n3 1\n0\n";
  EXPECT_EQ(readFile("quad.gnbh"), expected);

  PQMeshNeighborhood loaded;
  // A successful load prints the dump to standard output, which StreamCapture collects.
  StreamCapture out(std::cout);
  ASSERT_TRUE(loaded.load(copyOf(*grid), "quad.gnbh"));
  EXPECT_EQ(out.text(), "------Vertices 4 -----\n 0 1 2 3\n-------Faces 1 -----\n 0\n"
                        "Fixed vertices num: 0\nDeformable vertices num: 3\nIrrelevant vertices num: 1\n");
  EXPECT_EQ(loaded.vertices, nb.vertices);
  EXPECT_EQ(loaded.faces, nb.faces);
  EXPECT_EQ(loaded.vertexTypes, nb.vertexTypes);
  // load rebuilds the variable numbering from the types it read.
  EXPECT_EQ(loaded.variableIndices, (std::vector<int>{0, 1, -1, 2}));
  ASSERT_TRUE(loaded.save("again.gnbh"));
  EXPECT_EQ(readFile("again.gnbh"), expected);
}

TEST(PQMeshNeighborhood, UnknownTypeCodeLoadsAsFixed)
{
  TemporaryWorkingFolder folder;
  // Type 5 is no known code and becomes 0, fixed; vertex 3 with type 1 is the only deformable one.
  writeFile("odd.gnbh", "2 0\n0 5\n3 1\n");
  PQMeshNeighborhood nb;
  StreamCapture quiet(std::cout);
  ASSERT_TRUE(nb.load(makeUnitGrid(1, 1), "odd.gnbh"));
  EXPECT_EQ(nb.vertexTypes, (std::vector<int>{0, 1}));
  EXPECT_EQ(nb.deformableCount(), 1);
}

// Each fault is told as what it is: a file that ends before the lines its first
// line announces is short, not one of wrong indices.
TEST(PQMeshNeighborhood, MalformedNeighborhoodFilesAreRejected)
{
  TemporaryWorkingFolder folder;
  const std::string notCounts = "the first line is not a vertex and a face count";
  const std::string notVertex = "is not a vertex of the mesh and its type";
  const std::string notFaces = "the faces are not distinct faces of the mesh";
  const std::string shortOf = "the file is short: it ends after ";
  const struct
  {
    const char* label;
    const char* content; // null: no file at all
    std::string reason;  // empty: not compared
  } cases[] = {
    {"missing file", nullptr, ""},
    {"empty", "", notCounts},
    {"counts only", "2 1\n", shortOf + "0 of the 2 vertex lines its first line announces"},
    {"truncated vertices", "2 1\n0 1\n", shortOf + "1 of the 2 vertex lines its first line announces"},
    {"a vertex line cut short", "2 1\n0 1\n1", shortOf + "1 of the 2 vertex lines its first line announces"},
    {"truncated faces", "2 1\n0 1\n1 1\n", shortOf + "0 of the 1 faces its first line announces"},
    {"negative count", "-1 0\n", notCounts},
    {"more vertices than the mesh", "5 0\n0 1\n1 1\n2 1\n3 1\n3 1\n", "more vertices or faces than the mesh has"},
    {"vertex out of range", "1 0\n4 1\n", "vertex line 1 " + notVertex},
    {"negative vertex", "1 0\n-1 1\n", "vertex line 1 " + notVertex},
    {"face out of range", "1 1\n0 1\n1\n", notFaces},
    {"a face not a number", "1 1\n0 1\nzero\n", notFaces},
    {"repeated vertex", "2 0\n1 1\n1 0\n", "vertex line 2 " + notVertex},
    {"not a number", "1 0\nzero 1\n", "vertex line 1 " + notVertex},
    {"text after the faces", "1 1\n0 1\n0\nextra\n", "text after the last face"},
    {"a number after the faces", "1 1\n0 1\n0 3\n", "text after the last face"},
  };

  PQMeshNeighborhood nb;
  std::vector<int> deformable;
  // A valid neighbourhood is built first so that each rejected load can be shown to leave it
  // unchanged.
  nb.buildFromFaces(makeUnitGrid(1, 1), {0});
  nb.classifyVertices(deformable);
  GeMeshTemplate* base = nb.mesh();
  for (const auto& c : cases) {
    SCOPED_TRACE(c.label);
    std::remove("bad.gnbh");
    if (c.content)
      writeFile("bad.gnbh", c.content);
    StreamCapture out(std::cout);
    std::string reason;
    EXPECT_FALSE(nb.load(makeUnitGrid(1, 1), "bad.gnbh", &reason)); // the handed-over mesh is freed
    if (!c.reason.empty())
      EXPECT_EQ(reason, c.reason);
    // A failed load prints nothing, unlike a successful one.
    EXPECT_EQ(out.text(), "");
    EXPECT_EQ(nb.mesh(), base);
    EXPECT_EQ(nb.vertices, (std::vector<int>{0, 1, 2, 3}));
    EXPECT_EQ(nb.faces, (std::vector<int>{0}));
    EXPECT_EQ(nb.deformableCount(), 4);
    EXPECT_EQ(nb.variableIndices, (std::vector<int>{0, 1, 2, 3}));
  }
  EXPECT_FALSE(nb.load(nullptr, "bad.gnbh"));
  // The current base mesh passed with a missing file stays in place as the base.
  EXPECT_FALSE(nb.load(nb.mesh(), "no-such.gnbh"));
  EXPECT_EQ(nb.mesh(), base);
}

TEST(PQMeshNeighborhood, FloorFileRoundTrip)
{
  TemporaryWorkingFolder folder;
  PQMeshNeighborhood nb;
  nb.buildFromFaces(makeUnitGrid(2, 2), {0});
  ASSERT_TRUE(nb.saveFloor("none.flo"));
  // With no groups the file holds only the count.
  EXPECT_EQ(readFile("none.flo"), "0\n");

  nb.floorGroups = {{4, 5, 8, 4}, {}, {0, 1, 2}};
  ASSERT_TRUE(nb.saveFloor("floor.flo"));
  // The group count comes first, then for each group its size and a line of indices, each followed
  // by a space; an empty group is "0" and an empty line.
  const std::string expected = "3\n4\n4 5 8 4 \n0\n\n3\n0 1 2 \n";
  EXPECT_EQ(readFile("floor.flo"), expected);

  nb.floorGroups.clear();
  ASSERT_TRUE(nb.loadFloor("floor.flo"));
  EXPECT_EQ(nb.floorGroups, (std::vector<std::vector<int>>{{4, 5, 8, 4}, {}, {0, 1, 2}}));
  ASSERT_TRUE(nb.saveFloor("again.flo"));
  EXPECT_EQ(readFile("again.flo"), expected);

  // Paths in a folder that does not exist make both savers return false.
  EXPECT_FALSE(nb.save("no-such-folder/x.gnbh"));
  EXPECT_FALSE(nb.saveFloor("no-such-folder/x.flo"));
}

TEST(PQMeshNeighborhood, MalformedFloorFilesAreRejected)
{
  TemporaryWorkingFolder folder;
  const struct
  {
    const char* label;
    const char* content;
  } cases[] = {
    {"missing file", nullptr},
    {"empty", ""},
    {"negative group count", "-1\n"},
    {"missing group", "2\n1\n0 \n"},
    {"negative group size", "1\n-2\n"},
    {"truncated group", "1\n3\n0 1 \n"},
    {"vertex out of range", "1\n2\n0 9 \n"},
    {"not a number", "1\n1\nx \n"},
    {"text after the groups", "1\n2\n0 1 \n#\n"},
    {"an index after the groups", "1\n2\n0 1 2 \n"},
  };
  PQMeshNeighborhood nb;
  nb.buildFromFaces(makeUnitGrid(2, 2), {0}); // nine vertices
  nb.floorGroups = {{1, 2}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.label);
    std::remove("bad.flo");
    if (c.content)
      writeFile("bad.flo", c.content);
    EXPECT_FALSE(nb.loadFloor("bad.flo"));
    // Any rejected file leaves the groups loaded earlier as they were.
    EXPECT_EQ(nb.floorGroups, (std::vector<std::vector<int>>{{1, 2}}));
  }
}

// A folder or a FIFO in place of a file is refused at once with its cause: a FIFO
// without a writer would otherwise keep the reader waiting for ever.
TEST(PQMeshNeighborhood, FilesThatAreNotRegularAreRefusedWithTheirCause)
{
  TemporaryWorkingFolder folder;
  std::filesystem::create_directory("folder");
  // mkfifo is POSIX; the test fails at once if the pipe cannot be made.
  ASSERT_EQ(mkfifo("fifo", 0600), 0);
  PQMeshNeighborhood nb;
  nb.buildFromFaces(makeUnitGrid(1, 1), {0});
  nb.floorGroups = {{1, 2}};
  for (const auto& file : {std::make_pair("folder", "a folder, not a file"), std::make_pair("fifo", "a pipe, not a regular file")}) {
    SCOPED_TRACE(file.first);
    std::string reason;
    EXPECT_FALSE(nb.load(makeUnitGrid(1, 1), file.first, &reason));
    EXPECT_EQ(reason, file.second);
    reason.clear();
    EXPECT_FALSE(nb.loadFloor(file.first, &reason));
    EXPECT_EQ(reason, file.second);
    EXPECT_EQ(nb.floorGroups, (std::vector<std::vector<int>>{{1, 2}}));
  }
  std::string reason;
  // A name that reads like file content is just a file that does not exist.
  EXPECT_FALSE(nb.load(makeUnitGrid(1, 1), "2 1\n", &reason));
  EXPECT_EQ(reason, "no such file");
}

TEST_F(BlockNeighborhood, DumpListsCountsAndIndices)
{
  // One rim vertex turns irrelevant, so 11 fixed remain.
  nb.vertexTypes[0] = PQMeshNeighborhood::Irrelevant;
  std::ostringstream os;
  nb.dump(os);
  EXPECT_EQ(os.str(), "------Vertices 16 -----\n"
                      " 18 19 20 21 26 27 28 29 34 35 36 37 42 43 44 45\n"
                      "-------Faces 9 -----\n"
                      " 16 17 18 23 24 25 30 31 32\n"
                      "Fixed vertices num: 11\n"
                      "Deformable vertices num: 4\n"
                      "Irrelevant vertices num: 1\n");
  std::vector<int> out = {1};
  // The output vectors are replaced, not appended to, so the leading 1 is gone.
  nb.getDeformableVertices(out);
  EXPECT_EQ(out, deformable);
  nb.getFaces(out);
  EXPECT_EQ(out, nb.faces);
}
