/*
 * Exercises the mesh tools on small meshes built by TestMeshes. splitMeshEdges inserts points
 * along edges, coarsify_mesh removes corners where the outline runs almost straight, and
 * meshEdgesToPolylines turns interior edge lines into curves; appendMeshes, scalePoints and
 * faceHasVertex are covered as well. Some tests feed one tool's output to another, so a split grid
 * is coarsified back to the grid, and several check that the source mesh is left as it was.
 * Results are compared through testmeshes helpers such as points, faceSet and corners, which read
 * positions and face rings by index.
 */
#include "mtk/tools/appendMeshes.h"
#include "mtk/tools/coarsify_mesh.h"
#include "mtk/tools/faceHasVertex.h"
#include "mtk/tools/meshEdgesToPolylines.h"
#include "mtk/tools/scalePoints.h"
#include "mtk/tools/splitMeshEdges.h"

#include "TestMeshes.h"

#include <gtest/gtest.h>

#include <cmath>
#include <iostream>
#include <memory>
#include <sstream>

namespace {

using namespace Orvanta::mtk;
using testmeshes::FaceList;
using testmeshes::makeGrid;
using testmeshes::makeMesh;

// Sides of length 2 make every edge midpoint, such as (1,1,0), exact in floating point, so the
// tests below can compare positions with plain equality.
std::unique_ptr<GeMeshTemplate> triangle()
{
  return makeMesh({Ge3D(0, 0, 0), Ge3D(2, 0, 0), Ge3D(0, 2, 0)}, {{0, 1, 2}});
}

// --- splitMeshEdges -------------------------------------------------------------------

struct SplitCase
{
  const char* name;
  int levels;
  bool interiorOnly;
  // Vertex count of the result; with L levels each split edge gains 2^L - 1 points.
  size_t vertices;
  size_t corners; // of the one face left
};

class SplitTriangle : public ::testing::TestWithParam<SplitCase>
{
};

TEST_P(SplitTriangle, GivesOneFaceWithTheNewPoints)
{
  const SplitCase& c = GetParam();
  std::unique_ptr<GeMeshTemplate> source = triangle();
  std::unique_ptr<GeMeshTemplate> split(splitMeshEdges(*source, c.levels, c.interiorOnly));
  EXPECT_EQ(split->n_vertices(), c.vertices);
  ASSERT_EQ(split->n_faces(), 1u);
  EXPECT_EQ(testmeshes::corners(*split, 0).size(), c.corners);
  EXPECT_EQ(source->n_vertices(), 3u);
  EXPECT_EQ(source->n_faces(), 1u);
}

// One level adds one point to each of the three edges, 3 + 3 = 6; two levels add three each, 3 + 9
// = 12. Levels at or below zero split nothing, and a lone triangle has no interior edge, so
// interiorOnly leaves it whole. A level of 1000 is expected to act as maxSplitLevels.
INSTANTIATE_TEST_SUITE_P(
  Table, SplitTriangle,
  ::testing::Values(SplitCase{"OneLevelGivesAHexagon", 1, false, 6, 6},
                    SplitCase{"TwoLevelsThreePointsPerEdge", 2, false, 12, 12},
                    SplitCase{"ZeroLevelsSplitsNothing", 0, false, 3, 3},
                    SplitCase{"NegativeLevelsSplitNothing", -4, false, 3, 3},
                    SplitCase{"InteriorOnlyLeavesBoundaryEdges", 1, true, 3, 3},
                    SplitCase{"AbsurdLevelsAreClamped", 1000, false, 3 + 3 * ((1u << maxSplitLevels) - 1),
                              3 + 3 * ((1u << maxSplitLevels) - 1)}),
  [](const ::testing::TestParamInfo<SplitCase>& info) { return std::string(info.param.name); });

TEST(SplitMeshEdges, MidpointsFollowTheirCornersAroundTheFace)
{
  std::unique_ptr<GeMeshTemplate> source = triangle();
  std::unique_ptr<GeMeshTemplate> split(splitMeshEdges(*source, 1, false));
  std::vector<Ge3D> cycle;
  for (int v : testmeshes::corners(*split, 0))
    cycle.push_back(split->point(GeMeshTemplate::VertexHandle(v)));
  // Every second corner is the midpoint of its two neighbours.
  for (size_t i = 0; i < cycle.size(); ++i) {
    // The size is added before subtracting, so i = 0 takes the last corner as its predecessor
    // without the index going negative.
    const Ge3D& prev = cycle[(i + cycle.size() - 1) % cycle.size()];
    const Ge3D& next = cycle[(i + 1) % cycle.size()];
    // Only the three original corners are exempt; each inserted point must equal the mean of its
    // two neighbours on the ring.
    const bool isCorner = cycle[i] == Ge3D(0, 0, 0) || cycle[i] == Ge3D(2, 0, 0) || cycle[i] == Ge3D(0, 2, 0);
    if (!isCorner) {
      EXPECT_EQ(cycle[i], (prev + next) * 0.5);
    }
  }
}

TEST(SplitMeshEdges, KeepsPropertiesOfTheCopy)
{
  // makeGrid(2, 1) gives 6 vertices, 7 edges and 2 faces.
  std::unique_ptr<GeMeshTemplate> source = makeGrid(2, 1);
  OpenMesh::VPropHandleT<unsigned> flag;
  source->add_property(flag, "Flag");
  source->property(flag, GeMeshTemplate::VertexHandle(4)) = 7;
  std::unique_ptr<GeMeshTemplate> split(splitMeshEdges(*source, 1, false));
  OpenMesh::VPropHandleT<unsigned> copied;
  ASSERT_TRUE(split->get_property_handle(copied, "Flag"));
  // Vertex 4 keeps its value in the copy, so the test relies on original vertices keeping their
  // indices there.
  EXPECT_EQ(split->property(copied, GeMeshTemplate::VertexHandle(4)), 7u);
  // Grid 2x1 has 7 edges: one new vertex each.
  EXPECT_EQ(split->n_vertices(), 6u + 7u);
  EXPECT_EQ(split->n_faces(), 2u);
}

// --- coarsify_mesh --------------------------------------------------------------------

// One face with n corners on the unit circle.
std::unique_ptr<GeMeshTemplate> regularPolygon(int n)
{
  std::vector<Ge3D> p;
  std::vector<int> ring;
  for (int i = 0; i < n; ++i) {
    p.push_back(Ge3D(std::cos(2 * M_PI * i / n), std::sin(2 * M_PI * i / n), 0));
    ring.push_back(i);
  }
  return makeMesh(p, {ring});
}

TEST(CoarsifyMesh, KeepsAFlatGridWhole)
{
  std::unique_ptr<GeMeshTemplate> grid = makeGrid(3, 2);
  std::unique_ptr<GeMeshTemplate> coarse(coarsify_mesh(*grid, -0.9));
  EXPECT_EQ(testmeshes::points(*coarse), testmeshes::points(*grid));
  EXPECT_EQ(testmeshes::faceSet(*coarse), testmeshes::faceSet(*grid));
}

TEST(CoarsifyMesh, BringsASplitGridBackToTheOriginal)
{
  std::unique_ptr<GeMeshTemplate> grid = makeGrid(3, 2);
  std::unique_ptr<GeMeshTemplate> split(splitMeshEdges(*grid, 1, false));
  ASSERT_GT(split->n_vertices(), grid->n_vertices());

  // coarsify_mesh fills these maps between vertices and faces of the split mesh and those of the
  // result, in both directions.
  IndexMap oldToNewVertex, newToOldVertex, oldToNewFace, newToOldFace;
  std::unique_ptr<GeMeshTemplate> coarse(
    coarsify_mesh(*split, -0.9, &oldToNewVertex, &newToOldVertex, &oldToNewFace, &newToOldFace));
  EXPECT_EQ(testmeshes::points(*coarse), testmeshes::points(*grid));
  EXPECT_EQ(testmeshes::faceSet(*coarse), testmeshes::faceSet(*grid));

  // One entry per grid vertex or face, so no inserted midpoint survives into the result.
  EXPECT_EQ(oldToNewVertex.size(), grid->n_vertices());
  EXPECT_EQ(newToOldVertex.size(), grid->n_vertices());
  EXPECT_EQ(oldToNewFace.size(), grid->n_faces());
  // Going from a new face to its old face and back must return the same face.
  for (const auto& entry : newToOldFace)
    EXPECT_EQ(oldToNewFace.at(entry.second), entry.first);
  // The kept vertices, and only they, are tagged in the source.
  for (size_t v = 0; v < split->n_vertices(); ++v)
    EXPECT_EQ(split->status(GeMeshTemplate::VertexHandle(int(v))).tagged(), oldToNewVertex.count(int(v)) == 1);
}

TEST(CoarsifyMesh, SkipsAFaceThatLosesAllButTwoCorners)
{
  // A 20-gon: every corner is a valence-2 boundary vertex at 162 degrees.
  std::unique_ptr<GeMeshTemplate> polygon = regularPolygon(20);
  // No vertex of the 20-gon reaches the output: its face is skipped, and no other face uses those
  // corners.
  std::unique_ptr<GeMeshTemplate> coarse(coarsify_mesh(*polygon, -0.9));
  EXPECT_EQ(coarse->n_vertices(), 0u);
  EXPECT_EQ(coarse->n_faces(), 0u);
}

TEST(CoarsifyMesh, KeepsSharpBoundaryCornersOfAPolygon)
{
  // A 12-gon turns by 30 degrees at each corner: all kept at threshold -0.9.
  std::unique_ptr<GeMeshTemplate> polygon = regularPolygon(12);
  // cos 150° ≈ -0.87 lies above -0.9 and cos 162° ≈ -0.95 lies below it; the 12-gon and 20-gon
  // tests sit on either side of that threshold.
  std::unique_ptr<GeMeshTemplate> coarse(coarsify_mesh(*polygon, -0.9));
  EXPECT_EQ(coarse->n_vertices(), 12u);
  EXPECT_EQ(coarse->n_faces(), 1u);
}

// --- meshEdgesToPolylines -------------------------------------------------------------

TEST(MeshEdgesToPolylines, InteriorGridLinesBecomeCurves)
{
  // A 3x3 grid has 4x4 vertices at integer positions; its interior lines x = 1, x = 2, y = 1 and y
  // = 2 each pass through 4 of them, and boundary edges give no curve.
  std::unique_ptr<GeMeshTemplate> grid = makeGrid(3, 3);
  Orvanta::ltk::Polylines<Ge3D> curves;
  meshEdgesToPolylines(*grid, curves);
  ASSERT_EQ(curves.polylines.size(), 4u);
  std::vector<std::vector<Ge3D>> lines;
  for (const std::vector<unsigned>& line : curves.polylines) {
    std::vector<Ge3D> pts;
    for (unsigned v : line)
      pts.push_back(curves.vertices[v]);
    // Each runs straight from one side of the grid to the other.
    ASSERT_EQ(pts.size(), 4u);
    // Equal steps of length 1 mean the points run straight along one grid line, with no vertex
    // skipped or repeated.
    const Ge3D step = pts[1] - pts[0];
    for (size_t i = 1; i < pts.size(); ++i)
      EXPECT_EQ(pts[i] - pts[i - 1], step);
    EXPECT_EQ(step.sqrnorm(), 1.0);
    lines.push_back(pts);
  }
  // The sort gives a fixed order, but the checks below hold for each line whatever its position.
  std::sort(lines.begin(), lines.end(), [](const std::vector<Ge3D>& a, const std::vector<Ge3D>& b) {
    return std::make_pair(a.front().x + a.front().y * 10, a.back().x) < std::make_pair(b.front().x + b.front().y * 10, b.back().x);
  });
  // Lines x = 1, x = 2 (start on y = 0) and y = 1, y = 2 (start on x = 0), in either direction.
  for (const std::vector<Ge3D>& pts : lines) {
    const bool vertical = pts.front().x == pts.back().x;
    const double fixed = vertical ? pts.front().x : pts.front().y;
    EXPECT_TRUE(fixed == 1.0 || fixed == 2.0);
    const double from = vertical ? pts.front().y : pts.front().x;
    const double to = vertical ? pts.back().y : pts.back().x;
    EXPECT_EQ(std::min(from, to), 0.0);
    EXPECT_EQ(std::max(from, to), 3.0);
  }
  EXPECT_EQ(curves.vertices.size(), 16u); // curves share no vertices
}

TEST(MeshEdgesToPolylines, LeavesTheSourceMeshUnchanged)
{
  std::unique_ptr<GeMeshTemplate> grid = makeGrid(2, 2);
  // Edge 3 is tagged before the call; afterwards only edge 3 may be tagged, and edge and halfedge
  // status must still be there, so the call leaves the source's tags as it found them.
  grid->status(GeMeshTemplate::EdgeHandle(3)).set_tagged(true);
  Orvanta::ltk::Polylines<Ge3D> curves;
  meshEdgesToPolylines(*grid, curves);
  // A 2x2 grid has one interior line each way: x = 1 and y = 1.
  EXPECT_EQ(curves.polylines.size(), 2u);
  ASSERT_TRUE(grid->has_edge_status());
  ASSERT_TRUE(grid->has_halfedge_status());
  for (size_t e = 0; e < grid->n_edges(); ++e)
    EXPECT_EQ(grid->status(GeMeshTemplate::EdgeHandle(int(e))).tagged(), e == 3);
}

TEST(MeshEdgesToPolylines, BoundaryOnlyMeshGivesNoCurve)
{
  // Every edge of a single triangle lies on the boundary, so no curve is made.
  std::unique_ptr<GeMeshTemplate> source = triangle();
  Orvanta::ltk::Polylines<Ge3D> curves;
  meshEdgesToPolylines(*source, curves);
  EXPECT_TRUE(curves.polylines.empty());
}

// --- appendMeshes, scalePoints, faceHasVertex -----------------------------------------

TEST(AppendMeshes, CopiesPositionsAndFacesOfEverySource)
{
  std::unique_ptr<GeMeshTemplate> a = triangle();
  std::unique_ptr<GeMeshTemplate> b = makeGrid(1, 1);
  GeMeshTemplate target;
  // An empty list of sources leaves the target empty.
  appendMeshes(target, {});
  EXPECT_EQ(target.n_vertices(), 0u);
  appendMeshes(target, {a.get(), b.get()});
  // 3 triangle vertices plus 4 grid vertices. The grid's indices are shifted by 3, so its face
  // 0,1,3,2 becomes 3,4,6,5 and its vertex 3 at (1,1,0) becomes vertex 6.
  EXPECT_EQ(target.n_vertices(), 7u);
  EXPECT_EQ(target.n_faces(), 2u);
  EXPECT_EQ(testmeshes::faceSet(target), (FaceList{{0, 1, 2}, {3, 4, 6, 5}}));
  EXPECT_EQ(target.point(GeMeshTemplate::VertexHandle(6)), Ge3D(1, 1, 0));
}

TEST(ScalePoints, ScalesEachComponentAndMirrorsWithMinusOne)
{
  std::unique_ptr<GeMeshTemplate> mesh = makeMesh({Ge3D(1, 2, 3)}, {});
  // (1,2,3) scaled component by component by (2,3,4) gives (2,6,12); a factor of -1 on every axis
  // then mirrors the point through the origin.
  scalePoints(*mesh, Ge3D(2, 3, 4));
  EXPECT_EQ(mesh->point(GeMeshTemplate::VertexHandle(0)), Ge3D(2, 6, 12));
  scalePoints(*mesh, Ge3D(-1, -1, -1));
  EXPECT_EQ(mesh->point(GeMeshTemplate::VertexHandle(0)), Ge3D(-2, -6, -12));
}

TEST(FaceHasVertex, AnswersForCornersOnly)
{
  std::unique_ptr<GeMeshTemplate> grid = makeGrid(2, 1);
  // Vertices 0 and 4 are corners of face 0, but vertex 2 is a corner of face 1 only.
  EXPECT_TRUE(faceHasVertex(*grid, 0, 0));
  EXPECT_TRUE(faceHasVertex(*grid, 0, 4));
  EXPECT_FALSE(faceHasVertex(*grid, 0, 2));
  EXPECT_TRUE(faceHasVertex(*grid, 1, 2));
}

} // namespace
