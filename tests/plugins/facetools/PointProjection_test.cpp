// Moving vertices and points onto a target mesh: the pure projections checked against
// a brute-force closest point, and the commands that pick objects and target.

#include "FacetoolsTestSupport.h"

#include "FacetoolsCommands.h"
#include "FakeHost.h"
#include "MeshOpenHandler.h"
#include "PointProjection.h"
#include "ProjectionCommands.h"
#include "ProjectionTestMeshes.h"

#include "Polystrand.h"

#include <algorithm>
#include <cmath>
#include <memory>
#include <random>
#include <utility>

namespace {

const auto* const coinEnvironment = ::testing::AddGlobalTestEnvironment(new FacetryCoinEnvironment);

using namespace projectiontest;
using facetools::MeshProjection;
using facetools::ReferenceMesh;

// The fixed seed 7 gives the same 200 points on every run. Each coordinate is drawn from -range up
// to range, so some points lie inside the sphere target and some outside it.
std::vector<Ge3D> randomPoints(std::size_t count, double range)
{
  std::mt19937 generator(7);
  std::uniform_real_distribution<double> coordinate(-range, range);
  std::vector<Ge3D> points;
  for (std::size_t i = 0; i < count; ++i)
    points.emplace_back(coordinate(generator), coordinate(generator), coordinate(generator));
  return points;
}

struct TargetCase
{
  const char* name;
  // Each call builds a new target mesh, which the test then owns through a unique_ptr.
  GeMeshTemplate* (*make)();
};

class ProjectOntoTarget : public ::testing::TestWithParam<TargetCase>
{
};

TEST_P(ProjectOntoTarget, EveryPointGoesToTheNearestPointOfTheSurface)
{
  std::unique_ptr<GeMeshTemplate> target(GetParam().make());
  ReferenceMesh reference(target.get());
  const std::vector<Ge3D> before = randomPoints(200, 3);
  std::vector<Ge3D> points = before;
  facetools::projectAllPoints(points, reference);
  for (std::size_t i = 0; i < points.size(); ++i) {
    SCOPED_TRACE(i);
    // The distance a point moved must equal its brute-force distance to the surface, so it reached
    // a nearest point and not just some point of the surface.
    EXPECT_NEAR((points[i] - before[i]).norm(), bruteForceDistance(*target, before[i]), 1e-9);
    EXPECT_NEAR(bruteForceDistance(*target, points[i]), 0, 1e-9);
  }
}

TEST_P(ProjectOntoTarget, EveryVertexOfAMeshGoesToTheNearestPointOfTheSurface)
{
  std::unique_ptr<GeMeshTemplate> target(GetParam().make());
  ReferenceMesh reference(target.get());
  std::unique_ptr<GeMeshTemplate> source(triangleGrid(3, 3));
  // The grid is shrunk by 0.7 and shifted, and each vertex is raised by a further 0.1 per index,
  // so the vertices start at different heights.
  for (auto v : source->vertices())
    source->point(v) = source->point(v) * 0.7 + Ge3D(-1, -0.5, 0.4 + 0.1 * v.idx());
  std::unique_ptr<GeMeshTemplate> before(new GeMeshTemplate(*source));
  facetools::projectAllVertices(*source, reference);
  for (auto v : source->vertices())
    EXPECT_NEAR((source->point(v) - before->point(v)).norm(), bruteForceDistance(*target, before->point(v)), 1e-9);
}

INSTANTIATE_TEST_SUITE_P(Targets, ProjectOntoTarget,
                         ::testing::Values(TargetCase{"plane", [] { return triangleGrid(4, 3); }},
                                           TargetCase{"sphere", [] { return triangleSphere(7, 12); }}),
                         [](const ::testing::TestParamInfo<TargetCase>& info) { return info.param.name; });

// The nearest point of the target's boundary edges, by trying them all.
Ge3D bruteForceBoundaryPoint(const GeMeshTemplate& target, const Ge3D& p)
{
  Ge3D best;
  // The best distance starts at infinity, so the first boundary edge found is always taken. A
  // target with no boundary edges gives back a default Ge3D.
  double bestDistance = std::numeric_limits<double>::infinity();
  for (auto e : target.edges())
    if (target.is_boundary(e)) {
      const auto h = target.halfedge_handle(e, 0);
      const Ge3D q = closestOnSegment(p, target.point(target.from_vertex_handle(h)), target.point(target.to_vertex_handle(h)));
      if ((q - p).norm() < bestDistance) {
        bestDistance = (q - p).norm();
        best = q;
      }
    }
  return best;
}

TEST(PointProjection, BoundaryVerticesGoToTheTargetBoundaryAndTheOthersOntoItsSurface)
{
  std::unique_ptr<GeMeshTemplate> target(triangleGrid(4, 4));
  ReferenceMesh reference(target.get());
  // A 2 x 2 grid above the target, inside its outline, every boundary vertex with one
  // nearest side of the target.
  std::unique_ptr<GeMeshTemplate> source(triangleGrid(2, 2));
  // Vertex i sits at column i % 3 and row i / 3 at height 1. Vertex 4, at (2, 2, 1), is the only
  // inner vertex, and the other eight lie on the outline.
  const double xs[] = {0.5, 2, 3.2}, ys[] = {1, 2, 3.6};
  for (auto v : source->vertices())
    source->point(v) = Ge3D(xs[v.idx() % 3], ys[v.idx() / 3], 1);
  std::unique_ptr<GeMeshTemplate> before(new GeMeshTemplate(*source));
  facetools::projectVerticesBoundaryToBoundary(*source, reference);
  for (auto v : source->vertices()) {
    SCOPED_TRACE(v.idx());
    // The inner vertex 4 goes onto the surface straight below, at (2, 2, 0). Each outline vertex
    // goes to the nearest point of the target's boundary edges.
    const Ge3D expected = v.idx() == 4 ? Ge3D(2, 2, 0) : bruteForceBoundaryPoint(*target, before->point(v));
    EXPECT_NEAR((source->point(v) - expected).norm(), 0, 1e-12);
  }
  // Vertex 8 at (3.2, 3.6) is 0.4 from the side at y = 4 and 0.8 from the side at x = 4, so it
  // goes to (3.2, 4, 0).
  EXPECT_EQ(source->point(VH(8)), Ge3D(3.2, 4, 0));
}

TEST(PointProjection, BoundaryVerticesStayWhenTheTargetHasNoBoundary)
{
  std::unique_ptr<GeMeshTemplate> sphere(triangleSphere(5, 8));
  ReferenceMesh reference(sphere.get());
  std::unique_ptr<GeMeshTemplate> source(triangleGrid(2, 2));
  facetools::projectVerticesBoundaryToBoundary(*source, reference);
  // The sphere has no boundary edges, so the outline vertices 0 and 8 keep their places.
  EXPECT_EQ(source->point(VH(0)), Ge3D(0, 0, 0));
  EXPECT_EQ(source->point(VH(8)), Ge3D(2, 2, 0));
  // Vertex 4 is inner, so it still goes onto the sphere's surface, about 1 from the centre.
  EXPECT_NEAR(source->point(VH(4)).norm(), 1, 0.05);
}

TEST(PointProjection, IsolatedVertexCountsAsBoundary)
{
  std::unique_ptr<GeMeshTemplate> mesh(triangleGrid(2, 2));
  // The added vertex belongs to no face and counts as a boundary vertex, like corner 0. Vertex 4,
  // at the middle of the grid, does not.
  const VH alone = mesh->add_vertex(Ge3D(5, 5, 5));
  EXPECT_TRUE(facetools::isBoundaryVertex(*mesh, alone));
  EXPECT_TRUE(facetools::isBoundaryVertex(*mesh, VH(0)));
  EXPECT_FALSE(facetools::isBoundaryVertex(*mesh, VH(4)));
}

TEST(PointProjection, OnlyListedIndicesMoveAndUnknownOnesAreSkipped)
{
  std::unique_ptr<GeMeshTemplate> target(triangleGrid(4, 4));
  ReferenceMesh reference(target.get());
  // Of these indices only 4 and 0 name vertices of the 3 x 3 grid. -1, 9 and 99 are passed over,
  // and the order of the list does not matter.
  const std::list<int> listed = {4, 0, -1, 9, 99};

  std::unique_ptr<GeMeshTemplate> mesh(triangleGrid(2, 2));
  for (auto v : mesh->vertices())
    mesh->point(v).z = 2;
  facetools::projectListedVertices(*mesh, listed, reference);

  std::vector<Ge3D> points(9, Ge3D(1, 1, 2));
  facetools::projectListedPoints(points, listed, reference);

  for (int i = 0; i < 9; ++i) {
    // Only entries 0 and 4 drop from z = 2 to the target at z = 0. This holds for the mesh's
    // vertices and for the plain points alike.
    const double z = i == 0 || i == 4 ? 0 : 2;
    EXPECT_EQ(mesh->point(VH(i)).z, z) << i;
    EXPECT_EQ(points[i].z, z) << i;
  }
}

// Selected objects through a host stand-in.
class ProjectionCommands : public ::testing::Test
{
protected:
  // A flat 4 x 4 target at z = 0.
  Facetry* plane() { return new Facetry(triangleGrid(4, 4)); }
  // A 2 x 2 grid lifted to z = 1.
  Facetry* lifted()
  {
    Facetry* object = new Facetry(triangleGrid(2, 2));
    for (auto v : object->mesh()->vertices())
      object->mesh()->point(v).z = 1;
    return object;
  }
  static double height(Facetry* object, int v) { return object->mesh()->point(VH(v)).z; }

  FakeHost host;
};

TEST_F(ProjectionCommands, WithoutTargetTheFirstSelectedMeshIsTheTarget)
{
  Facetry* first = lifted();
  Facetry* second = plane();
  host.select(first, "first");
  host.select(second, "second");
  // With no target given, the first selected mesh is the target. The lifted grid is selected
  // first, so the plane goes onto it.
  EXPECT_EQ(facetools::projectionTarget(host, nullptr), first);
  facetools::projectMeshes(host, nullptr, MeshProjection::AllVertices);
  EXPECT_EQ(first->mesh()->point(VH(8)), Ge3D(2, 2, 1));
  // The target keeps its vertex 8 at (2, 2, 1). The plane's far vertex 24 goes to the target's
  // nearest point, its corner (2, 2, 1), and vertex 6 goes straight up to (1, 1, 1).
  EXPECT_EQ(second->mesh()->point(VH(24)), Ge3D(2, 2, 1));
  EXPECT_EQ(second->mesh()->point(VH(6)), Ge3D(1, 1, 1));
}

TEST_F(ProjectionCommands, StoredTargetNeedNotBeSelectedAndIsNeverMoved)
{
  NodePtr<Facetry> target = held(plane());
  Facetry* first = lifted();
  Facetry* second = lifted();
  host.select(first, "first");
  // The line set is selected between the two meshes, and projectMeshes passes over it without
  // stopping.
  host.select(new Polystrand(), "lines");
  host.select(second, "second");
  facetools::projectMeshes(host, target.get(), MeshProjection::AllVertices);
  EXPECT_EQ(height(first, 4), 0);
  EXPECT_EQ(height(second, 4), 0);

  // The target's search still holds z = 0: a projection of the target would undo this.
  target->mesh()->point(VH(0)).z = 5;
  host.select(target.get(), "target");
  host.vertexSelection[target.get()] = {0};
  // The target is now selected, with vertex 0 selected in it. Even so, none of the three modes
  // moves the target, so vertex 0 stays at height 5.
  for (MeshProjection what :
       {MeshProjection::AllVertices, MeshProjection::BoundaryToBoundary, MeshProjection::SelectedVertices})
    facetools::projectMeshes(host, target.get(), what);
  EXPECT_EQ(height(target.get(), 0), 5);
}

TEST_F(ProjectionCommands, OnlySelectedVerticesOfEachMeshMove)
{
  NodePtr<Facetry> target = held(plane());
  Facetry* first = lifted();
  Facetry* second = lifted();
  host.select(first, "first");
  host.select(second, "second");
  // Only the first mesh has a vertex selection, and its vertices 8 and 2 go down. The second mesh
  // has none, so none of its vertices move.
  host.vertexSelection[first] = {8, 2};
  facetools::projectMeshes(host, target.get(), MeshProjection::SelectedVertices);
  for (int v = 0; v < 9; ++v) {
    EXPECT_EQ(height(first, v), v == 8 || v == 2 ? 0 : 1) << v;
    EXPECT_EQ(height(second, v), 1) << v;
  }
}

TEST_F(ProjectionCommands, BoundaryCommandPutsTheOutlineOnTheTargetOutline)
{
  NodePtr<Facetry> target = held(plane());
  Facetry* mesh = lifted();
  host.select(mesh, "mesh");
  facetools::projectMeshes(host, target.get(), MeshProjection::BoundaryToBoundary);
  // Outline vertices go onto the target's outline, so corner 0 goes to the target's corner (0, 0,
  // 0). The inner vertex 4 goes straight down onto the surface.
  EXPECT_EQ(mesh->mesh()->point(VH(0)), Ge3D(0, 0, 0));
  EXPECT_EQ(mesh->mesh()->point(VH(1)), Ge3D(1, 0, 0));
  EXPECT_EQ(mesh->mesh()->point(VH(4)), Ge3D(1, 1, 0));
}

TEST_F(ProjectionCommands, LineSetsMoveTheirSelectedVertices)
{
  Orvanta::ltk::Polylines<Ge3D> lines;
  lines.addPolyline(std::vector<Ge3D>{Ge3D(1, 1, 3), Ge3D(2, 1, 3), Ge3D(3, 1, 3)});
  Polystrand* lineSet = new Polystrand(lines);
  host.select(lineSet, "lines");
  // The line set has only vertices 0 to 2, so index 7 is passed over and only vertex 2 can move.
  host.vertexSelection[lineSet] = {2, 7};

  facetools::projectLineVertices(host, nullptr); // no target, no mesh: nothing
  EXPECT_EQ(lineSet->polylines()->vertex(2), Ge3D(3, 1, 3));

  // With no target given, the plane becomes the target as the first selected mesh. Vertex 2 then
  // drops from z = 3 to 0.
  host.select(plane(), "plane");
  facetools::projectLineVertices(host, nullptr);
  EXPECT_EQ(lineSet->polylines()->vertices, (std::vector<Ge3D>{Ge3D(1, 1, 3), Ge3D(2, 1, 3), Ge3D(3, 1, 0)}));
}

bool finite(const Ge3D& p)
{
  return std::isfinite(p.x) && std::isfinite(p.y) && std::isfinite(p.z);
}

// As a user goes: Split Edges of a quad grid, whose faces then start with a corner, a
// midpoint and the next corner in a row, Project Mesh onto the result, save what moved
// and open it again. Every vertex lands on the grid straight below it.
TEST_F(ProjectionCommands, ProjectionOntoASplitQuadMeshLandsOnItsFacesAndOpensAgain)
{
  Facetry* quads = new Facetry(new GeMeshTemplate);
  GeMeshTemplate& grid = *quads->mesh();
  for (int j = 0; j <= 3; ++j)
    for (int i = 0; i <= 3; ++i)
      grid.add_vertex(Ge3D(i, j, 0));
  for (int j = 0; j < 3; ++j)
    for (int i = 0; i < 3; ++i)
      grid.add_face({VH(4 * j + i), VH(4 * j + i + 1), VH(4 * j + i + 5), VH(4 * j + i + 4)});
  host.select(quads, "quads");
  // Split Edges leaves the quads as they are and appends the split mesh as a new object,
  // host.appended[0].
  facetools::subdivideMeshEdges(host);
  ASSERT_EQ(host.appended.size(), 1u);
  Facetry* split = dynamic_cast<Facetry*>(host.appended[0]);

  Facetry* wavy = new Facetry(triangleGrid(5, 5));
  for (auto v : wavy->mesh()->vertices()) {
    Ge3D& p = wavy->mesh()->point(v);
    // The sine keeps every height between 0.7 and 1.3, and x and y are scaled so that each vertex
    // lies above the split grid.
    p = Ge3D(0.1 + 0.55 * p.x, 0.2 + 0.53 * p.y, 1 + 0.3 * std::sin(p.x + 2 * p.y));
  }
  const GeMeshTemplate before = *wavy->mesh();
  host.deselectAll();
  host.select(wavy, "wavy");
  // The split mesh is passed as the stored target without being selected. Only the wavy grid is
  // selected, so only it moves.
  facetools::projectMeshes(host, split, MeshProjection::AllVertices);
  for (auto v : wavy->mesh()->vertices()) {
    const Ge3D& p = wavy->mesh()->point(v);
    ASSERT_TRUE(finite(p)) << "vertex " << v.idx();
    // Each vertex must land straight below its start: the same x and y at z = 0.
    EXPECT_NEAR((p - Ge3D(before.point(v).x, before.point(v).y, 0)).norm(), 0, 1e-12) << "vertex " << v.idx();
  }

  TempDir folder;
  // Saving in each format and opening the file again must give back every moved position exactly,
  // with nothing turned to NaN on the way.
  for (const auto& [name, format] : {std::make_pair("projected.om", Scenelet::OM_FORMAT),
                                      std::make_pair("projected.obj", Scenelet::OBJ_FORMAT),
                                      std::make_pair("projected.off", Scenelet::OFF_FORMAT)}) {
    SCOPED_TRACE(name);
    const std::string path = folder.file(name);
    std::string error;
    ASSERT_TRUE(wavy->saveAs(path.c_str(), format, error)) << error;
    NodePtr<Facetry> opened = held(openMeshFile(path.c_str(), false, error));
    ASSERT_TRUE(opened) << error;
    ASSERT_EQ(opened->mesh()->n_vertices(), wavy->mesh()->n_vertices());
    for (auto v : wavy->mesh()->vertices())
      EXPECT_EQ(opened->mesh()->point(v), wavy->mesh()->point(v)) << "vertex " << v.idx();
  }
}

// Long thin faces, a thousandth wide and a million long: points above the strip land
// on it, points beside it on its long side.
TEST_F(ProjectionCommands, ProjectionOntoLongThinFacesLandsOnThem)
{
  GeMeshTemplate* strip = new GeMeshTemplate;
  // The faces are a billion times longer than they are wide.
  const double length = 1e6, width = 1e-3;
  for (int i = 0; i <= 4; ++i) {
    strip->add_vertex(Ge3D(i * length / 4, 0, 0));
    strip->add_vertex(Ge3D(i * length / 4, width, 0));
  }
  for (int i = 0; i < 4; ++i) {
    strip->add_face(VH(2 * i), VH(2 * i + 2), VH(2 * i + 3));
    strip->add_face(VH(2 * i), VH(2 * i + 3), VH(2 * i + 1));
  }
  NodePtr<Facetry> target = held(new Facetry(strip));
  Facetry* points = new Facetry(new GeMeshTemplate);
  std::vector<Ge3D> expected;
  for (double x : {1.0, 0.3e6, 0.55e6, 0.999e6})
    for (double y : {0.4 * width, 5.0, -3.0}) {
      points->mesh()->add_vertex(Ge3D(x, y, 2));
      // A point over the strip (y = 0.4 width) drops straight down. A point at y = 5 goes to the
      // long side at y = width, and one at y = -3 goes to the side at y = 0.
      expected.emplace_back(x, std::clamp(y, 0.0, width), 0);
    }
  host.select(points, "points");
  facetools::projectMeshes(host, target.get(), MeshProjection::AllVertices);
  for (auto v : points->mesh()->vertices()) {
    const Ge3D& p = points->mesh()->point(v);
    ASSERT_TRUE(finite(p)) << "vertex " << v.idx();
    EXPECT_NEAR((p - expected[std::size_t(v.idx())]).norm(), 0, 1e-9) << "vertex " << v.idx() << ": " << p;
  }
}

TEST_F(ProjectionCommands, TargetWithoutMeshDoesNothing)
{
  // The target object holds no mesh, so projectMeshes moves nothing and vertex 0 stays at height
  // 1.
  NodePtr<Facetry> empty = held(new Facetry(nullptr));
  Facetry* mesh = lifted();
  host.select(mesh, "mesh");
  facetools::projectMeshes(host, empty.get(), MeshProjection::AllVertices);
  EXPECT_EQ(height(mesh, 0), 1);
}

} // namespace
