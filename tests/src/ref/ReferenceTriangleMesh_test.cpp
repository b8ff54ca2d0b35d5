/*
 * Checks ReferenceTriangleMesh against brute-force searches over the same mesh. Face,
 * boundary-edge and vertex distances must equal the minimum over all triangles, boundary segments
 * or vertices exactly, and the normals reported must be the mesh's own. Further tests cover update
 * after the vertices move, ties between faces, a face of eight corners, an empty and a closed
 * mesh, the capabilities value, and the base class's update message.
 */
#include "RandomMesh.h"
#include "StreamCapture.h"
#include "ref/ReferenceTriangleMesh.h"

#include <gtest/gtest.h>

#include <limits>
#include <memory>
#include <random>

using Orvanta::ref::ReferenceGeometry;
using Orvanta::ref::ReferenceTriangleMesh;
using Orvanta::ref::SegmentPrimitive;
using Orvanta::ref::TrianglePrimitive;
typedef ReferenceTriangleMesh<GeMeshTemplate> Reference;

namespace {

// Returns the smallest squared distance from p to any primitive, or infinity for an empty list;
// the closest point each call writes is thrown away.
template <class Primitive>
double nearest(const std::vector<Primitive>& primitives, const Ge3D& p)
{
  double best = std::numeric_limits<double>::infinity();
  for (const Primitive& primitive : primitives)
  {
    Ge3D closest;
    best = std::min(best, primitive.squaredDistance(p, closest));
  }
  return best;
}

// The faces as triangles, in face order: the brute-force search's list, built once per
// mesh rather than once per query.
std::vector<TrianglePrimitive> faceTriangles(const GeMeshTemplate& mesh)
{
  std::vector<TrianglePrimitive> triangles;
  for (auto f : mesh.faces())
  {
    TrianglePrimitive t;
    int k = 0;
    // Takes three corners starting after the face's first halfedge, which is the whole face on the
    // triangle meshes these tests pass in.
    for (auto h = mesh.halfedge_handle(f); k < 3; h = mesh.next_halfedge_handle(h))
      t.corner[k++] = mesh.point(mesh.to_vertex_handle(h));
    triangles.push_back(t);
  }
  return triangles;
}

// Each boundary edge becomes a segment from the to-vertex of halfedge 1 to that of halfedge 0,
// which runs along halfedge 0.
std::vector<SegmentPrimitive> boundarySegments(const GeMeshTemplate& mesh)
{
  std::vector<SegmentPrimitive> segments;
  for (auto e : mesh.edges())
    if (mesh.is_boundary(e))
      segments.push_back(SegmentPrimitive::fromEndPoints(mesh.point(mesh.to_vertex_handle(mesh.halfedge_handle(e, 1))),
                                                         mesh.point(mesh.to_vertex_handle(mesh.halfedge_handle(e, 0)))));
  return segments;
}

// Returns the squared distance to the nearest vertex, or infinity when the mesh has none.
double bruteVertexDistance(const GeMeshTemplate& mesh, const Ge3D& p)
{
  double best = std::numeric_limits<double>::infinity();
  for (auto v : mesh.vertices())
    best = std::min(best, (mesh.point(v) - p).sqrnorm());
  return best;
}

class ReferenceAgainstBruteForce : public ::testing::Test
{
protected:
  void SetUp() override
  {
    // A 24 by 24 grid gives 1152 triangles and 96 boundary edges, and seed 7 fixes its shape for
    // every test.
    mesh_.reset(reftest::makeWavyGrid(24, 7));
    reference_ = std::make_unique<Reference>(mesh_.get());
    triangles_ = faceTriangles(*mesh_);
    segments_ = boundarySegments(*mesh_);
  }

  std::vector<Ge3D> randomPoints(int count, unsigned seed) const
  {
    std::mt19937 rng(seed);
    // The grid covers about 0 to 24 in x and y, so the queries reach 3 beyond it and 3 above and
    // below, and many lie off the surface and outside its boundary.
    std::uniform_real_distribution<double> xy(-3, 27), z(-3, 3);
    std::vector<Ge3D> points;
    for (int i = 0; i < count; ++i)
      points.emplace_back(xy(rng), xy(rng), z(rng));
    return points;
  }

  std::unique_ptr<GeMeshTemplate> mesh_;
  std::unique_ptr<Reference> reference_;
  std::vector<TrianglePrimitive> triangles_;
  std::vector<SegmentPrimitive> segments_;
};

TEST_F(ReferenceAgainstBruteForce, ClosestPointMatchesExactly)
{
  for (const Ge3D& p : randomPoints(3000, 1))
  {
    // closest starts at (9,9,9), so a call that leaves it unwritten fails the distance check
    // below.
    Ge3D closest(9, 9, 9), normal;
    Reference::FaceHandle face;
    const double d = reference_->closestPointFace(p, closest, face);
    // This is exact equality, not a tolerance: the reference must return the very same double as
    // the brute-force minimum.
    ASSERT_EQ(d, nearest(triangles_, p)) << p;
    ASSERT_TRUE(face.is_valid());
    // The tolerance grows with d; for d = 4 it is 5e-9.
    EXPECT_NEAR((closest - p).sqrnorm(), d, 1e-9 * (1 + d));
    EXPECT_EQ(reference_->closestPointNormal(p, closest, normal), d);
    // The normal must be the face's stored one, which update_normals in makeWavyGrid filled.
    EXPECT_EQ(normal, mesh_->normal(face));
  }
}

TEST_F(ReferenceAgainstBruteForce, BoundaryPointMatchesExactly)
{
  for (const Ge3D& p : randomPoints(3000, 2))
  {
    Ge3D closest, normal;
    Reference::EdgeHandle edge;
    const double d = reference_->closestBoundaryPointEdge(p, closest, edge);
    ASSERT_EQ(d, nearest(segments_, p)) << p;
    ASSERT_TRUE(edge.is_valid());
    EXPECT_TRUE(mesh_->is_boundary(edge));
    EXPECT_NEAR((closest - p).sqrnorm(), d, 1e-9 * (1 + d));
    EXPECT_EQ(reference_->closestBoundaryEdgeNormal(p, edge, normal), d);
    // A boundary edge has one face, and halfedge 0 may be the side without one, so the other
    // side's face is taken.
    auto face = mesh_->face_handle(mesh_->halfedge_handle(edge, 0));
    if (!face.is_valid())
      face = mesh_->face_handle(mesh_->halfedge_handle(edge, 1));
    EXPECT_EQ(normal, mesh_->normal(face));
  }
}

TEST_F(ReferenceAgainstBruteForce, VertexMatchesExactly)
{
  for (const Ge3D& p : randomPoints(3000, 3))
  {
    Reference::VertexHandle vertex;
    Ge3D normal;
    const double d = reference_->closestVertexNormal(p, vertex, normal);
    ASSERT_EQ(d, bruteVertexDistance(*mesh_, p)) << p;
    // The returned vertex must be at exactly the distance returned.
    EXPECT_EQ(d, (mesh_->point(vertex) - p).sqrnorm());
    EXPECT_EQ(normal, mesh_->normal(vertex));
  }
}

TEST_F(ReferenceAgainstBruteForce, UpdateRebuildsEveryStructure)
{
  // Every vertex moves up 5, to about 3.8 to 6.2 in z, above all queries, so answers from
  // structures left at the old positions would differ from the rebuilt brute-force lists.
  for (auto v : mesh_->vertices())
    mesh_->point(v) += Ge3D(0, 0, 5);
  reference_->update();
  const std::vector<TrianglePrimitive> triangles = faceTriangles(*mesh_);
  const std::vector<SegmentPrimitive> segments = boundarySegments(*mesh_);
  for (const Ge3D& p : randomPoints(200, 4))
  {
    Ge3D closest;
    Reference::VertexHandle vertex;
    EXPECT_EQ(reference_->closestPoint(p, closest), nearest(triangles, p));
    EXPECT_EQ(reference_->closestBoundaryPoint(p, closest), nearest(segments, p));
    EXPECT_EQ(reference_->closestVertex(p, vertex), bruteVertexDistance(*mesh_, p));
  }
}

TEST(ReferenceTriangleMesh, PointOnAFaceIsAtDistanceZero)
{
  std::unique_ptr<GeMeshTemplate> mesh(reftest::makeWavyGrid(3, 11));
  Reference reference(mesh.get());
  for (auto f : mesh->faces())
  {
    Ge3D centroid;
    mesh->calc_face_centroid(f, centroid);
    Reference::FaceHandle face;
    Ge3D normal;
    // A face's centroid lies on that face, so the face found must be the face itself.
    EXPECT_NEAR(reference.closestFaceNormal(centroid, face, normal), 0.0, 1e-12); // the distance formula rounds
    EXPECT_EQ(face, f);
  }
}

TEST(ReferenceTriangleMesh, EqualDistancesKeepTheFirstFace)
{
  // Two triangles at the same place: the first in face order wins.
  GeMeshTemplate mesh;
  for (int copy = 0; copy < 2; ++copy)
  {
    auto a = mesh.add_vertex(Ge3D(0, 0, 0));
    auto b = mesh.add_vertex(Ge3D(1, 0, 0));
    auto c = mesh.add_vertex(Ge3D(0, 1, 0));
    mesh.add_face(a, b, c);
  }
  Reference reference(&mesh);
  Reference::FaceHandle face;
  // (0.2, 0.2, 1) stands 1 above both copies, so both give squared distance 1.0 and only the face
  // order decides.
  EXPECT_EQ(reference.closestFace(Ge3D(0.2, 0.2, 1), face), 1.0);
  EXPECT_EQ(face.idx(), 0);
}

// Faces of more corners, as edge splitting leaves them: a unit square of eight corners
// whose first three (a corner, an edge's midpoint, the next corner) lie in a row. The
// whole square is the surface, and every answer is finite.
TEST(ReferenceTriangleMesh, FaceOfMoreCornersIsCoveredWhole)
{
  GeMeshTemplate mesh;
  std::vector<Reference::VertexHandle> corners;
  for (const Ge3D& p : {Ge3D(0, 0, 0), Ge3D(0.5, 0, 0), Ge3D(1, 0, 0), Ge3D(1, 0.5, 0), Ge3D(1, 1, 0),
                        Ge3D(0.5, 1, 0), Ge3D(0, 1, 0), Ge3D(0, 0.5, 0)})
    corners.push_back(mesh.add_vertex(p));
  // add_face with eight handles makes one polygon, not a triangle.
  const Reference::FaceHandle square = mesh.add_face(corners);
  const auto first = mesh.halfedge_handle(square);
  // The face must start at corner 0 so that its first three corners are the collinear (0,0),
  // (0.5,0) and (1,0).
  ASSERT_EQ(mesh.to_vertex_handle(first), corners[0]); // the row 0, 1, 2 starts the face
  Reference reference(&mesh);
  for (double x : {0.1, 0.5, 0.9})
    for (double y : {0.05, 0.5, 0.95})
    {
      Ge3D closest;
      Reference::FaceHandle face;
      // Each query stands 2 above the square, so the squared distance is 4 and the closest point
      // lies directly below; y = 0.05 tests the edge with the collinear corners.
      EXPECT_NEAR(reference.closestPointFace(Ge3D(x, y, 2), closest, face), 4.0, 1e-12) << x << " " << y;
      EXPECT_EQ(face, square);
      EXPECT_NEAR((closest - Ge3D(x, y, 0)).norm(), 0, 1e-12) << closest;
    }
}

TEST(ReferenceTriangleMesh, CapabilitiesAreFiveOnceNormalsAreThere)
{
  GeMeshTemplate mesh;
  mesh.release_face_normals();
  mesh.release_vertex_normals();
  Reference reference(&mesh);
  // The normal properties are released before construction, yet 5 is still expected.
  EXPECT_EQ(reference.capabilities(), 5);
}

TEST(ReferenceTriangleMesh, EmptyMeshGivesInvalidResults)
{
  GeMeshTemplate mesh;
  Reference reference(&mesh);
  const Ge3D p(1, 2, 3);
  Ge3D closest(7, 7, 7), normal(8, 8, 8);
  Reference::FaceHandle face;
  Reference::EdgeHandle edge;
  Reference::VertexHandle vertex;
  const double inf = std::numeric_limits<double>::infinity();
  // With no faces, edges or vertices, every query returns infinity, leaves its handle invalid and
  // writes neither closest nor normal, which keep their 7s and 8s.
  EXPECT_EQ(reference.closestPointNormal(p, closest, normal), inf);
  EXPECT_EQ(reference.closestPointFace(p, closest, face), inf);
  EXPECT_FALSE(face.is_valid());
  EXPECT_EQ(reference.closestBoundaryPointNormal(p, closest, normal), inf);
  EXPECT_EQ(reference.closestBoundaryEdge(p, edge), inf);
  EXPECT_FALSE(edge.is_valid());
  EXPECT_EQ(reference.closestVertexNormal(p, vertex, normal), inf);
  EXPECT_FALSE(vertex.is_valid());
  EXPECT_EQ(closest, Ge3D(7, 7, 7));
  EXPECT_EQ(normal, Ge3D(8, 8, 8));
}

TEST(ReferenceTriangleMesh, ClosedMeshHasNoBoundaryAnswer)
{
  GeMeshTemplate mesh;
  auto a = mesh.add_vertex(Ge3D(0, 0, 0)), b = mesh.add_vertex(Ge3D(1, 0, 0)), c = mesh.add_vertex(Ge3D(0, 1, 0)),
       d = mesh.add_vertex(Ge3D(0, 0, 1));
  // A tetrahedron puts every edge on two faces, so there is no boundary edge and the boundary
  // query below gives infinity.
  mesh.add_face(a, c, b);
  mesh.add_face(a, b, d);
  mesh.add_face(b, c, d);
  mesh.add_face(c, a, d);
  Reference reference(&mesh);
  Ge3D closest;
  EXPECT_EQ(reference.closestBoundaryPoint(Ge3D(3, 3, 3), closest), std::numeric_limits<double>::infinity());
  // (0.2, 0.2) lies inside face a, c, b in z = 0, so the point 1 below it is at squared distance
  // 1; the nearest other face, in x = 0, gives 1.04.
  EXPECT_EQ(reference.closestPoint(Ge3D(0.2, 0.2, -1), closest), 1.0);
}

// Overrides capabilities and both closest-point queries but not update, so update() runs
// ReferenceGeometry's own.
struct BaseOnly : ReferenceGeometry<Ge3D>
{
  int capabilities() override { return 0; }
  double closestPointNormal(const Ge3D&, Ge3D&, Ge3D&) override { return 0; }
  double closestPoint(const Ge3D&, Ge3D&) override { return 0; }
};

TEST(ReferenceGeometry, BaseUpdateReportsItIsNotImplemented)
{
  StreamCapture err(std::cerr);
  BaseOnly().update();
  EXPECT_EQ(err.text(), "You called ReferenceGeometry::update() which is not implemented for this given instance.\n");
}

} // namespace
