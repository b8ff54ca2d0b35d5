// The panel's mesh editing commands over a stand-in host: copying selected
// faces, moving the selected vertex along its normal in a sample, and cutting
// the fixed patch out of a sample.

#include "FacetoolsTestSupport.h"
#include "ManagedPanelHost.h"
#include "MeshEditCommands.h"
#include "MeshFixtures.h"
#include "PQMeshNeighborhood.h"
#include "Polystrand.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

const auto* const coinEnvironment = ::testing::AddGlobalTestEnvironment(new FacetryCoinEnvironment);

// The corner positions of each face, walked from the face's own halfedge.
std::vector<std::vector<Ge3D>> faceCorners(const GeMeshTemplate& mesh)
{
  std::vector<std::vector<Ge3D>> faces;
  for (OpenMesh::FaceHandle f : mesh.faces()) {
    faces.emplace_back();
    for (OpenMesh::HalfedgeHandle h : mesh.fh_range(f))
      faces.back().push_back(mesh.point(mesh.to_vertex_handle(h)));
  }
  return faces;
}

class MeshEditCommandsTest : public ::testing::Test
{
protected:
  static void SetUpTestSuite() { startTestApplication(); }

  GeMeshTemplate* appendedMesh(const char* name) const
  {
    const int index = host.appendedNames.indexOf(name);
    Facetry* object = index >= 0 ? dynamic_cast<Facetry*>(host.appended[index]) : nullptr;
    return object ? object->mesh() : nullptr;
  }

  ManagedPanelHost host;
  MeshEditCommands commands{host};
};

TEST_F(MeshEditCommandsTest, CopiesTheSelectedFacesOfTheFirstMesh)
{
  // Faces of a 2 x 2 grid: 0 and 1 share an edge, 3 touches 0 at a corner.
  const NodePtr<Facetry> grid = held(new Facetry(makeUnitGrid(2, 2)));
  host.managed = {grid.get()};
  const struct {
    std::list<int> selected;
    std::vector<int> sourceFaces;
    size_t vertices;
  } cases[] = {{{0, 1}, {0, 1}, 6},
               {{3, 0}, {3, 0}, 7},
               {{1, 9, 1, -1}, {1}, 4}, // outside the mesh and repeated: left out
               {{}, {}, 0}};
  const std::vector<std::vector<Ge3D>> sourceCorners = faceCorners(*grid->mesh());
  for (const auto& c : cases) {
    host.faceSelection[grid.get()] = c.selected;
    host.appended.clear(); // the host's references go with the test
    host.appendedNames.clear();
    commands.copySelectedFaces();
    ASSERT_EQ(host.appendedNames, QStringList("New Mesh"));
    const NodePtr<Scenelet> added(host.appended.front());
    const GeMeshTemplate* copy = appendedMesh("New Mesh");
    ASSERT_TRUE(copy);
    EXPECT_EQ(copy->n_vertices(), c.vertices);
    std::vector<std::vector<Ge3D>> expected;
    for (int face : c.sourceFaces)
      expected.push_back(sourceCorners[face]);
    EXPECT_EQ(faceCorners(*copy), expected);
  }
  host.appended.clear();
  EXPECT_EQ(grid->mesh()->n_faces(), 4u); // the source is left as it was

  const NodePtr<Polystrand> lines = held(new Polystrand);
  for (const std::vector<Scenelet*>& managed : {std::vector<Scenelet*>{}, std::vector<Scenelet*>{lines.get()}}) {
    host.managed = managed;
    commands.copySelectedFaces();
    EXPECT_TRUE(host.appended.empty());
  }
}

// The four faces around vertex 12 of a flat 4 x 4 grid; vertex 12 at (2, 2, 0)
// is the only variable. Sample 0 moves it to (2.5, 2, 0), where the grid stays
// flat, so its normal is still +z.
class MoveVertexTest : public MeshEditCommandsTest
{
protected:
  void SetUp() override
  {
    std::vector<int> deformable;
    neighborhood.buildFromFaces(makeUnitGrid(4, 4), {5, 6, 9, 10});
    neighborhood.classifyVertices(deformable);
    GeVector moved(3);
    moved.data[0] = 2.5;
    moved.data[1] = 2.0;
    neighborhood.addSample(moved);
    host.select(object, "grid");
    host.vertexSelection[object] = {12};
  }

  Ge3D vertex12() const { return object->mesh()->point(OpenMesh::VertexHandle(12)); }

  PQMeshNeighborhood neighborhood;
  Facetry* object = new Facetry(makeUnitGrid(4, 4));
};

TEST_F(MoveVertexTest, TheSelectedVertexMovesAlongItsNormalInTheSample)
{
  EXPECT_TRUE(commands.moveSelectedVertexAlongNormal(&neighborhood, object, -1, 1.5));
  EXPECT_EQ(vertex12(), Ge3D(2, 2, 1.5));
  EXPECT_TRUE(commands.moveSelectedVertexAlongNormal(&neighborhood, object, 0, -0.25));
  EXPECT_EQ(vertex12(), Ge3D(2.5, 2, -0.25));
}

TEST_F(MoveVertexTest, NothingMovesWithoutTheModelsMeshOneVertexAndTheSample)
{
  const NodePtr<Facetry> other = held(new Facetry(makeUnitGrid(4, 4)));
  const struct {
    const char* what;
    const PQMeshNeighborhood* neighborhood;
    int sample;
    std::list<int> vertices;
    bool twoObjects;
    bool otherIsTheModel; // the selected mesh is another than the model's, alike as it may be
  } cases[] = {{"no neighbourhood", nullptr, -1, {12}, false, false},
               {"no sample 1", &neighborhood, 1, {12}, false, false},
               {"no vertex", &neighborhood, -1, {}, false, false},
               {"two vertices", &neighborhood, -1, {12, 13}, false, false},
               {"vertex outside the mesh", &neighborhood, -1, {25}, false, false},
               {"not the model's mesh", &neighborhood, -1, {12}, false, true},
               // Selected from here on.
               {"two selected objects", &neighborhood, -1, {12}, true, false}};
  for (const auto& c : cases) {
    host.vertexSelection[object] = c.vertices;
    if (c.twoObjects)
      host.select(other.get(), "other");
    const Facetry* model = c.otherIsTheModel ? other.get() : object;
    EXPECT_FALSE(commands.moveSelectedVertexAlongNormal(c.neighborhood, model, c.sample, 1.0)) << c.what;
    EXPECT_EQ(vertex12(), Ge3D(2, 2, 0)) << c.what;
  }
}

TEST_F(MeshEditCommandsTest, ThePatchOfSixteenVerticesTakesTheirSamplePositions)
{
  // 900 vertices; vertex 14, on the edge of faces 13 and 14, is the only variable.
  PQMeshNeighborhood neighborhood;
  std::vector<int> deformable;
  neighborhood.buildFromFaces(makeUnitGrid(29, 29), {13, 14});
  neighborhood.classifyVertices(deformable);
  ASSERT_EQ(deformable, std::vector<int>{14});
  GeVector lifted(3);
  lifted.data[0] = 14.0;
  lifted.data[2] = 3.0;
  neighborhood.addSample(lifted);

  std::vector<OpenMesh::Vec3d> path = {OpenMesh::Vec3d(7, 7, 7)};
  ASSERT_TRUE(commands.appendPatch(&neighborhood, path, 0));
  ASSERT_EQ(host.appendedNames, QStringList("submesh"));
  const GeMeshTemplate* patch = appendedMesh("submesh");
  ASSERT_TRUE(patch);
  EXPECT_EQ(patch->n_vertices(), 16u);
  EXPECT_EQ(patch->n_faces(), 9u);
  ASSERT_EQ(path.size(), 17u);
  for (int k = 0; k < 16; ++k) {
    const int vertex = MeshEditCommands::PatchVertices[k];
    const Ge3D expected = vertex == 14 ? Ge3D(14, 0, 3) : Ge3D(vertex % 30, vertex / 30, 0);
    EXPECT_EQ(patch->point(OpenMesh::VertexHandle(k)), expected) << vertex;
    EXPECT_EQ(path[k + 1], OpenMesh::Vec3d(expected.x, expected.y, expected.z)) << vertex;
  }
  // The quad between rows 0 and 1 at column 0: patch vertices 0, 4, 5, 1.
  std::vector<int> firstQuad;
  for (OpenMesh::VertexHandle v : patch->fv_range(OpenMesh::FaceHandle(0)))
    firstQuad.push_back(v.idx());
  EXPECT_EQ(firstQuad, (std::vector<int>{0, 4, 5, 1}));

  PQMeshNeighborhood small;
  small.buildFromFaces(makeUnitGrid(9, 9), {0});
  for (const auto& refused : {std::make_pair(&neighborhood, 1), std::make_pair(&small, -1),
                              std::make_pair(static_cast<PQMeshNeighborhood*>(nullptr), -1)}) {
    EXPECT_FALSE(commands.appendPatch(refused.first, path, refused.second)) << refused.second;
    EXPECT_EQ(path.size(), 17u);
    EXPECT_EQ(host.appended.size(), 1u);
  }
}

} // namespace
