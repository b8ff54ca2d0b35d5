// Points on mesh triangles, and polylines laid onto a triangle mesh along their traces.

#include "FacetoolsTestSupport.h"

#include "FakeHost.h"
#include "PolylineProjection.h"
#include "ProjectionCommands.h"
#include "ProjectionTestMeshes.h"

#include "Polystrand.h"
#include "ltk/PPropertyT.h"

#include <cmath>
#include <memory>

namespace {

// The returned pointer is kept only so that the environment is registered during static
// initialization; gtest takes ownership of it.
const auto* const coinEnvironment = ::testing::AddGlobalTestEnvironment(new FacetryCoinEnvironment);

using namespace projectiontest;
using facetools::MeshPoint;
using facetools::PolylineSet;
typedef GeMeshTemplate::HalfedgeHandle HH;
typedef GeMeshTemplate::FaceHandle FH;

// ---- BarycentricCoordinate ----

class MeshPointTest : public ::testing::Test
{
protected:
  // Two by two unit squares give 9 vertices and 8 faces; vertex (i, j) has index 3 j + i, so VH(0)
  // is (0, 0) and VH(1) is (1, 0).
  MeshPointTest() : mesh(triangleGrid(2, 2)) {}

  // The halfedges of face f in face order h0, h1, h2.
  std::vector<HH> cycle(FH f) const
  {
    // Starting at the face's own halfedge and stepping twice gives the face order the tests match
    // against weights: weights[k] belongs to the to-vertex of h[k].
    const HH h0 = mesh->halfedge_handle(f);
    const HH h1 = mesh->next_halfedge_handle(h0);
    return {h0, h1, mesh->next_halfedge_handle(h1)};
  }

  // Position of vertex v by index, valid only for the 9 grid vertices.
  Ge3D at(int v) const { return mesh->point(VH(v)); }

  std::unique_ptr<GeMeshTemplate> mesh;
};

TEST_F(MeshPointTest, DefaultsHaveNoMeshNoFaceAndZeroWeights)
{
  const MeshPoint none;
  EXPECT_EQ(none.mesh, nullptr);
  EXPECT_FALSE(none.face.is_valid());
  const MeshPoint onMesh(mesh.get());
  EXPECT_EQ(onMesh.mesh, mesh.get());
  EXPECT_FALSE(onMesh.face.is_valid());
  for (double w : onMesh.weights)
    EXPECT_EQ(w, 0);

  Orvanta::ltk::PPropertyT<MeshPoint> property(facetools::workingPropertyName);
  property.resize(1);
  EXPECT_EQ(property.name, "<unknown>");
  EXPECT_EQ(property.data[0].mesh, nullptr);
  EXPECT_FALSE(property.data[0].face.is_valid());
}

// For i = 1, weights become {0.75, 0.25, 0}: the to-vertex of h[1] gets 0.25, and its from-vertex
// (the to-vertex of h[0]) gets the remaining 0.75.
TEST_F(MeshPointTest, OnAHalfedgeTheWeightsFollowItsPlaceInTheFace)
{
  const FH face(3);
  const std::vector<HH> h = cycle(face);
  for (int i = 0; i < 3; ++i) {
    SCOPED_TRACE(i);
    MeshPoint p(mesh.get());
    ASSERT_TRUE(p.setOnHalfedge(h[i], 0.25));
    EXPECT_EQ(p.face, face);
    EXPECT_EQ(p.weights[i], 0.25);
    EXPECT_EQ(p.weights[(i + 1) % 3], 0);
    EXPECT_EQ(p.weights[(i + 2) % 3], 0.75);
    const Ge3D from = mesh->point(mesh->from_vertex_handle(h[i]));
    const Ge3D to = mesh->point(mesh->to_vertex_handle(h[i]));
    EXPECT_EQ(p.position(), from * 0.75 + to * 0.25);
    EXPECT_EQ(p.edge(), h[i]);
    EXPECT_FALSE(p.vertex().is_valid());
  }
  MeshPoint outside(mesh.get());
  // Of the two halfedges of the bottom edge (0, 1), the test uses the one without a face, as the
  // ASSERT checks; setOnHalfedge must refuse it and leave the face unset.
  const HH boundary = mesh->halfedge_handle(mesh->edge_handle(mesh->find_halfedge(VH(0), VH(1))), 1);
  ASSERT_FALSE(mesh->face_handle(boundary).is_valid());
  EXPECT_FALSE(outside.setOnHalfedge(boundary, 0.5));
  EXPECT_FALSE(outside.face.is_valid());
}

TEST_F(MeshPointTest, OnEveryVertexExactlyInAFaceAroundIt)
{
  for (auto v : mesh->vertices()) {
    SCOPED_TRACE(v.idx());
    MeshPoint p(mesh.get());
    p.setOnVertex(v);
    ASSERT_TRUE(p.face.is_valid());
    EXPECT_EQ(p.vertex(), v);
    EXPECT_EQ(p.position(), mesh->point(v));
  }
  MeshPoint alone(mesh.get());
  // An isolated vertex has no face around it, so setOnVertex leaves the face invalid.
  alone.setOnVertex(mesh->add_vertex(Ge3D(9, 9, 9)));
  EXPECT_FALSE(alone.face.is_valid());
}

// Each case uses the weights 0.2, 0.3 and 0.5, which must come back as finite numbers that rebuild
// the point to within rounding (1e-12).
TEST_F(MeshPointTest, WeightsOfAPointInAFaceOfAnyOrientation)
{
  // The last triangle lies in the plane x = 1, whose normal has equal y and z.
  const std::vector<std::vector<Ge3D>> triangles = {
    {{0, 0, 0}, {2, 0, 0}, {0, 2, 0}}, {{0, 0, 1}, {1, 2, 0}, {-1, 1, 3}}, {{1, 0, 0}, {1, 2, 0}, {1, 0, 2}}};
  for (const auto& corners : triangles) {
    GeMeshTemplate triangle;
    const VH a = triangle.add_vertex(corners[0]), b = triangle.add_vertex(corners[1]), c = triangle.add_vertex(corners[2]);
    const FH f = triangle.add_face(a, b, c);
    const Ge3D inside = corners[0] * 0.2 + corners[1] * 0.3 + corners[2] * 0.5;
    MeshPoint p(&triangle);
    p.setInFace(f, inside);
    EXPECT_EQ(p.face, f);
    for (double w : p.weights)
      EXPECT_TRUE(std::isfinite(w));
    EXPECT_NEAR((p.position() - inside).norm(), 0, 1e-12);
  }
}

// Weights put straight into face 0, with the vertex and halfedge that vertex() and edge() must
// report.
struct WeightCase
{
  double w0, w1, w2;
  int vertex; // corner index 0..2 in face order, or -1
  int edge;   // halfedge index 0..2 in face order, or -1
};

class MeshPointByWeights : public MeshPointTest, public ::testing::WithParamInterface<WeightCase>
{
};

TEST_P(MeshPointByWeights, VertexAndEdgeComeFromExactWeights)
{
  const WeightCase& c = GetParam();
  const FH face(0);
  const std::vector<HH> h = cycle(face);
  MeshPoint p(mesh.get());
  // Face and weights are set directly, so only how vertex() and edge() read exact weights is
  // tested.
  p.face = face;
  p.weights[0] = c.w0;
  p.weights[1] = c.w1;
  p.weights[2] = c.w2;
  EXPECT_EQ(p.vertex(), c.vertex < 0 ? VH() : mesh->to_vertex_handle(h[c.vertex]));
  EXPECT_EQ(p.edge(), c.edge < 0 ? HH() : h[c.edge]);
}

// A zero weight at k puts the point on h[(k + 2) % 3]; e.g. {0.5, 0, 0.5} lies on h[0]. With two
// zeros the table expects h[2] if weight 0 is zero, else h[0]. 1e-17 is not zero, so no tolerance
// applies.
INSTANTIATE_TEST_SUITE_P(Table, MeshPointByWeights,
                         ::testing::Values(WeightCase{0.2, 0.3, 0.5, -1, -1}, WeightCase{0.5, 0, 0.5, -1, 0},
                                           WeightCase{0.5, 0.5, 0, -1, 1}, WeightCase{0, 0.5, 0.5, -1, 2},
                                           WeightCase{1, 0, 0, 0, 0}, WeightCase{0, 1, 0, 1, 2},
                                           WeightCase{0, 0, 1, 2, 2}, WeightCase{1e-17, 0.5, 0.5, -1, -1}));

TEST_F(MeshPointTest, SnapsToAVertexOnlyStrictlyWithinTheTolerance)
{
  const HH bottom = mesh->find_halfedge(VH(0), VH(1));
  // The point lies exactly 0.25 from vertex 0, so a tolerance of 0.25 does not snap it (strict),
  // and neither do 0 or a negative tolerance.
  for (double tol : {0.0, -1.0, 0.25}) {
    MeshPoint p(mesh.get());
    p.setOnHalfedge(bottom, 0.25);
    p.snapToVertex(tol);
    EXPECT_EQ(p.position(), Ge3D(0.25, 0, 0)) << tol;
  }
  MeshPoint p(mesh.get());
  p.setOnHalfedge(bottom, 0.25);
  p.snapToVertex(0.2500001);
  EXPECT_EQ(p.vertex(), VH(0));
  EXPECT_EQ(p.position(), Ge3D(0, 0, 0));
}

// The tolerance 0.125 equals the distance and does not snap, 0.13 does, and the point drops
// straight down to (0.5, 0, 0) on halfedge 0→1.
TEST_F(MeshPointTest, SnapsToTheNearestEdgeOnlyStrictlyWithinTheTolerance)
{
  // Face 0 is (0,0) (1,0) (1,1); the point lies 0.125 above its bottom edge.
  const FH face(0);
  const Ge3D point(0.5, 0.125, 0);
  for (double tol : {0.0, 0.125}) {
    MeshPoint p(mesh.get());
    p.setInFace(face, point);
    p.snapToEdge(tol);
    EXPECT_FALSE(p.edge().is_valid()) << tol;
  }
  MeshPoint p(mesh.get());
  p.setInFace(face, point);
  p.snapToEdge(0.13);
  EXPECT_EQ(p.edge(), mesh->find_halfedge(VH(0), VH(1)));
  EXPECT_EQ(p.position(), Ge3D(0.5, 0, 0));
}

// ---- projectPolyline ----

PolylineSet linesOf(const std::vector<std::vector<Ge3D>>& polylines)
{
  // One polyline per inner list, in the order given.
  PolylineSet lines;
  for (const auto& points : polylines)
    lines.addPolyline(points);
  return lines;
}

// Positions of polyline i through its vertex indices; at() throws for an index past the polylines.
std::vector<Ge3D> pointsOf(const PolylineSet& lines, unsigned i)
{
  std::vector<Ge3D> points;
  for (unsigned v : lines.polylines.at(i))
    points.push_back(lines.vertex(v));
  return points;
}

struct TraceCase
{
  // Used as the test name suffix, so it must be a valid identifier.
  const char* name;
  std::vector<Ge3D> polyline;
  double tol;
  std::vector<Ge3D> expected;
};

class PolylineOnFlatGrid : public ::testing::TestWithParam<TraceCase>
{
};

TEST_P(PolylineOnFlatGrid, FollowsTheTraceExactly)
{
  std::unique_ptr<GeMeshTemplate> grid(triangleGrid(3, 3));
  PolylineSet lines = linesOf({GetParam().polyline});
  StreamCapture out(std::cout), err(std::cerr);
  // Index 0 selects the only polyline, and tol is the snap distance. Points drop to z = 0, and
  // each grid edge crossed gets a point. The vertex count check shows that no stray vertices are
  // left, and no properties may stay on the set.
  ASSERT_TRUE(facetools::projectPolyline(*grid, lines, 0, GetParam().tol));
  ASSERT_EQ(lines.polylines.size(), 1u);
  EXPECT_EQ(pointsOf(lines, 0), GetParam().expected);
  EXPECT_EQ(lines.vertices.size(), GetParam().expected.size());
  EXPECT_TRUE(lines.properties.empty());
  EXPECT_EQ(err.text(), "");
}

// ThreeEdgesCrossed at y = 0.5 crosses the diagonal y = x at x = 0.5, the line x = 1, and the
// diagonal y = x - 1 at x = 1.5. StartSnapsToAVertex starts 0.3125 from (1, 0), inside 0.32.
INSTANTIATE_TEST_SUITE_P(
  Table, PolylineOnFlatGrid,
  ::testing::Values(
    TraceCase{"WithinOneTriangle", {{0.5, 0.25, 1}, {0.75, 0.5, -1}}, 0, {{0.5, 0.25, 0}, {0.75, 0.5, 0}}},
    TraceCase{"ThreeEdgesCrossed",
              {{0.25, 0.5, 1}, {1.75, 0.5, 1}},
              0,
              {{0.25, 0.5, 0}, {0.5, 0.5, 0}, {1, 0.5, 0}, {1.5, 0.5, 0}, {1.75, 0.5, 0}}},
    TraceCase{"EveryCrossingOfEverySegment",
              {{0.25, 0.5, 1}, {2.75, 0.5, 1}, {2.75, 2.25, 1}},
              0,
              {{0.25, 0.5, 0},
               {0.5, 0.5, 0},
               {1, 0.5, 0},
               {1.5, 0.5, 0},
               {2, 0.5, 0},
               {2.5, 0.5, 0},
               {2.75, 0.5, 0},
               {2.75, 0.75, 0},
               {2.75, 1, 0},
               {2.75, 1.75, 0},
               {2.75, 2, 0},
               {2.75, 2.25, 0}}},
    // Start within the tolerance of vertex (1, 0): moved onto it.
    TraceCase{"StartSnapsToAVertex",
              {{1.1875, 0.25, 0}, {1.75, 0.5, 0}},
              0.32,
              {{1, 0, 0}, {1.75, 0.5, 0}}},
    // The crossing at (0.85, 0.85) on the diagonal of the first square is followed
    // by that diagonal's end (1, 1), where the trace snaps: the crossing goes.
    TraceCase{"CrossingBeforeTheEndOfItsEdgeIsDropped",
              {{0.55, 0.4, 0}, {1.15, 1.3, 0}},
              0.1,
              {{0.55, 0.4, 0}, {1, 1, 0}, {1.15, 1.3, 0}}},
    // A start on an edge, running along it to a vertex, stays the start.
    TraceCase{"OwnPointOnAnEdgeStays",
              {{0.5, 1, 0}, {1.5, 1, 0}},
              0.1,
              {{0.5, 1, 0}, {1, 1, 0}, {1.5, 1, 0}}}),
  [](const ::testing::TestParamInfo<TraceCase>& info) { return info.param.name; });

TEST(PolylineProjection, StartBeyondTheVertexToleranceSnapsToTheNearerEdge)
{
  // 0.3125 from vertex (1, 0), 0.044 from the diagonal (1, 0) (2, 1).
  std::unique_ptr<GeMeshTemplate> grid(triangleGrid(3, 3));
  PolylineSet lines = linesOf({{{1.1875, 0.25, 0}, {1.75, 0.5, 0}}});
  ASSERT_TRUE(facetools::projectPolyline(*grid, lines, 0, 0.3125));
  EXPECT_NEAR((lines.vertex(lines.polylines[0].front()) - Ge3D(1.21875, 0.21875, 0)).norm(), 0, 1e-12);
}

TEST(PolylineProjection, TraceThroughAVertexGoesOnInTheFaceItPointsInto)
{
  // The segment runs through vertex (1, 1) with slope 1/3.
  std::unique_ptr<GeMeshTemplate> grid(triangleGrid(3, 3));
  // At x = 1, y = 0.75 + 0.75 / 3 = 1, the vertex. At x = 2, y = 4/3 on the vertical edge. Past
  // that the segment stays above the diagonal y = x - 1 until x = 2.5, beyond the end.
  PolylineSet lines = linesOf({{{0.25, 0.75, 0}, {2.35, 1.45, 0}}});
  StreamCapture out(std::cout), err(std::cerr);
  ASSERT_TRUE(facetools::projectPolyline(*grid, lines, 0, 0.01));
  EXPECT_EQ(out.text(), "Special case occured: Polyline point on mesh vertex!\n");
  EXPECT_EQ(err.text(), "");
  const std::vector<Ge3D> expected = {{0.25, 0.75, 0}, {1, 1, 0}, {2, 4.0 / 3, 0}, {2.35, 1.45, 0}};
  const std::vector<Ge3D> points = pointsOf(lines, 0);
  ASSERT_EQ(points.size(), expected.size());
  for (std::size_t i = 0; i < points.size(); ++i)
    EXPECT_NEAR((points[i] - expected[i]).norm(), 0, 1e-12) << i;
  // Exact equality holds because the vertex's own position is used.
  EXPECT_EQ(points[1], Ge3D(1, 1, 0));
}

TEST(PolylineProjection, SegmentAlongMeshEdgesPassesEachVertex)
{
  // Three by two squares, so (3, 1) is a vertex on the right boundary.
  std::unique_ptr<GeMeshTemplate> grid(triangleGrid(3, 2));
  PolylineSet lines = linesOf({{{0.5, 1, 0}, {3, 1, 0}}});
  StreamCapture out(std::cout);
  ASSERT_TRUE(facetools::projectPolyline(*grid, lines, 0, 0.1));
  const std::vector<Ge3D> points = pointsOf(lines, 0);
  // At least four points are required, and only the first three and the last are fixed; the
  // message is searched for, not matched whole.
  ASSERT_GE(points.size(), 4u);
  EXPECT_EQ(points[0], Ge3D(0.5, 1, 0));
  EXPECT_EQ(points[1], Ge3D(1, 1, 0));
  EXPECT_EQ(points[2], Ge3D(2, 1, 0));
  EXPECT_EQ(points.back(), Ge3D(3, 1, 0));
  EXPECT_NE(out.text().find("Special case occured: Successive points on mesh vertices!\n"), std::string::npos);
}

TEST(PolylineProjection, RefusedInputsChangeNothing)
{
  struct Case
  {
    const char* name;
    GeMeshTemplate* mesh;
    unsigned index;
    std::string out, err;
  };
  // Owned by the unique_ptr in its case, like every case's mesh.
  GeMeshTemplate* noNormals = triangleGrid(1, 1);
  noNormals->release_face_normals();
  // Vertex 2 moved onto the diagonal of triangle 0, 3, 2, or a hundred-millionth off it.
  auto withVertex2At = [](const Ge3D& p) {
    GeMeshTemplate* mesh = triangleGrid(1, 1);
    mesh->point(VH(2)) = p;
    mesh->update_normals();
    return mesh;
  };
  // Both the exact and the 1e-8 offset give this message, so a corner 1e-8 off the line still
  // counts as on it.
  const std::string flat = "Target mesh has a face whose corners lie on a line!\n";
  const Case cases[] = {
    {"index", triangleGrid(1, 1), 1, "", "Line index exceeds current number of polylines!\n"},
    {"quad", makeQuadAndTriangle(), 0, "Target mesh is not triangular!\n", ""},
    {"normals", noNormals, 0, "Mesh normals are not defined!\n", ""},
    {"empty", new GeMeshTemplate, 0, "Target mesh has no faces!\n", ""},
    {"cornersInARow", withVertex2At(Ge3D(0.5, 0.5, 0)), 0, flat, ""},
    {"cornersNearlyInARow", withVertex2At(Ge3D(0.5, 0.5 + 1e-8, 0)), 0, flat, ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    std::unique_ptr<GeMeshTemplate> mesh(c.mesh);
    const PolylineSet before = linesOf({{{0.2, 0.1, 1}, {0.7, 0.6, 1}}});
    PolylineSet lines = before;
    StreamCapture out(std::cout), err(std::cerr);
    // Each refusal must come with no change to vertices or polylines, and with no property left on
    // the set.
    EXPECT_FALSE(facetools::projectPolyline(*mesh, lines, c.index, 0));
    EXPECT_EQ(out.text(), c.out);
    EXPECT_EQ(err.text(), c.err);
    EXPECT_EQ(lines.vertices, before.vertices);
    EXPECT_EQ(lines.polylines, before.polylines);
    EXPECT_TRUE(lines.properties.empty());
  }
}

// Squares 0 and 2 of a 3 x 1 strip: a trace from one to the other leaves the mesh.
GeMeshTemplate* stripWithGap()
{
  // Faces 0 and 1 fill square 0, 2 and 3 square 1, and 4 and 5 square 2. OpenMesh needs the status
  // properties requested before deleting. garbage_collection then compacts the handles.
  GeMeshTemplate* mesh = triangleGrid(3, 1);
  mesh->request_vertex_status();
  mesh->request_edge_status();
  mesh->request_face_status();
  mesh->delete_face(FH(3), true);
  mesh->delete_face(FH(2), true);
  mesh->garbage_collection();
  mesh->update_normals();
  return mesh;
}

TEST(PolylineProjection, TraceLeavingTheMeshFailsAndKeepsOnlyTheMovedPoints)
{
  std::unique_ptr<GeMeshTemplate> mesh(stripWithGap());
  PolylineSet lines = linesOf({{{0.25, 0.5, 1}, {2.75, 0.5, 1}}});
  StreamCapture err(std::cerr);
  // The trace meets the gap's boundary at x = 1, so no crossing is inserted and only the two
  // endpoints dropped to z = 0 remain.
  EXPECT_FALSE(facetools::projectPolyline(*mesh, lines, 0, 0));
  EXPECT_EQ(err.text(), "Polyline trace leaves the mesh across a boundary edge!\n");
  ASSERT_EQ(lines.polylines.size(), 1u);
  EXPECT_EQ(pointsOf(lines, 0), (std::vector<Ge3D>{{0.25, 0.5, 0}, {2.75, 0.5, 0}}));
  EXPECT_TRUE(lines.properties.empty());
}

TEST(PolylineProjection, EveryPolylineOnceProjectedOnesBehindFailedOnes)
{
  std::unique_ptr<GeMeshTemplate> mesh(stripWithGap());
  PolylineSet lines = linesOf({{{0.25, 0.5, 1}, {0.75, 0.5, 1}},
                               {{0.25, 0.5, 2}, {2.75, 0.5, 2}},
                               {{2.25, 0.5, 3}, {2.75, 0.25, 3}}});
  StreamCapture err(std::cerr);
  // The returned 1 matches the single polyline whose trace leaves the mesh, and that polyline ends
  // up first, before the ones projected. The vertex count is 2 for it, 3 for the first input,
  // which crosses x = 0.5, and 3 for the third input, which crosses the diagonal y = x - 2 of
  // square 2: 8 in all.
  EXPECT_EQ(facetools::projectPolylines(*mesh, lines, 0), 1u);
  ASSERT_EQ(lines.polylines.size(), 3u);
  EXPECT_EQ(pointsOf(lines, 0), (std::vector<Ge3D>{{0.25, 0.5, 0}, {2.75, 0.5, 0}}));
  EXPECT_EQ(pointsOf(lines, 1), (std::vector<Ge3D>{{0.25, 0.5, 0}, {0.5, 0.5, 0}, {0.75, 0.5, 0}}));
  EXPECT_EQ(pointsOf(lines, 2).front(), Ge3D(2.25, 0.5, 0));
  EXPECT_EQ(lines.vertices.size(), 8u);
}

TEST(PolylineProjection, TraceOverACurvedMeshStaysOnIt)
{
  // The input points lie off the unit sphere. Each projected point must lie within 1e-9 of some
  // face, and more than the 4 inputs shows that crossings were inserted.
  std::unique_ptr<GeMeshTemplate> sphere(triangleSphere(9, 16));
  PolylineSet lines = linesOf({{{1, 0.2, 0.1}, {0.6, 0.7, 0.4}, {0.1, 0.9, 0.3}, {-0.5, 0.6, -0.2}}});
  StreamCapture out(std::cout), err(std::cerr);
  ASSERT_TRUE(facetools::projectPolyline(*sphere, lines, 0, 1e-3)) << err.text();
  const std::vector<Ge3D> points = pointsOf(lines, 0);
  EXPECT_GT(points.size(), 4u);
  for (const Ge3D& p : points)
    EXPECT_NEAR(bruteForceDistance(*sphere, p), 0, 1e-9);
}

TEST(PolylineProjection, CommandLaysEverySelectedLineSetOntoTheTarget)
{
  FakeHost host;
  NodePtr<Facetry> target = held(new Facetry(triangleGrid(3, 3)));
  Polystrand* lineSet = new Polystrand(linesOf({{{0.25, 0.5, 1}, {1.75, 0.5, 1}}}));
  host.select(lineSet, "lines");
  StreamCapture out(std::cout), err(std::cerr);
  // The selected line set gets the five points of ThreeEdgesCrossed on the 3 x 3 grid.
  facetools::projectLines(host, *target, 0);
  EXPECT_EQ(pointsOf(*lineSet->polylines(), 0).size(), 5u);
}

} // namespace
