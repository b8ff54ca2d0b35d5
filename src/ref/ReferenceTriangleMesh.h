#ifndef REF_REFERENCETRIANGLEMESH_H
#define REF_REFERENCETRIANGLEMESH_H

#include "mtk/GeMeshTemplate.h"
#include "ref/ReferenceGeometry.h"
#include "ref/SegmentBoxTree.h"
#include "ref/TriangleBoxTree.h"
#include "ref/VertexKdSearch.h"

#include <limits>
#include <memory>

namespace Orvanta {
namespace ref {

/// ReferenceTriangleMesh answers closest-point questions about a triangle mesh (a face
/// of more corners is taken as the fan of triangles from its first one, see
/// TriangleBoxTree): nearest surface point and face, nearest boundary point and edge,
/// nearest vertex, with the mesh's normals. Faces whose corners lie on a line count
/// as their edges.
/// The mesh is not owned and must outlive this object; the search structures copy its
/// geometry, so call update() after moving its points.
///
/// Every query returns the squared distance. A query that has nothing to search (no
/// faces, no boundary edges, no vertices) returns +infinity and an invalid handle and
/// leaves the point and normal outputs untouched.
///
///     Orvanta::ref::ReferenceTriangleMesh<GeMeshTemplate> reference(&mesh);
///     Ge3D closest;
///     double squared = reference.closestPoint(Ge3D(0, 0, 1), closest);
template <class Mesh>
class ReferenceTriangleMesh : public ReferenceGeometry<Ge3D>
{
public:
  typedef typename Mesh::FaceHandle FaceHandle;
  typedef typename Mesh::EdgeHandle EdgeHandle;
  typedef typename Mesh::VertexHandle VertexHandle;

  explicit ReferenceTriangleMesh(Mesh* mesh) : mesh_(mesh)
  {
    buildTrees();
    if (!mesh_->has_face_normals())
    {
      mesh_->request_face_normals();
      mesh_->update_face_normals();
    }
    if (!mesh_->has_vertex_normals())
    {
      mesh_->request_vertex_normals();
      mesh_->update_vertex_normals();
    }
  }
  ReferenceTriangleMesh(const ReferenceTriangleMesh&) = delete;
  ReferenceTriangleMesh& operator=(const ReferenceTriangleMesh&) = delete;

  int capabilities() override { return mesh_->has_vertex_normals() && mesh_->has_face_normals() ? 5 : 4; }

  /// Rebuilds every search structure (face, boundary and vertex) from the current mesh.
  void update() override { buildTrees(); }

  double closestPointNormal(const Ge3D& p, Ge3D& closest, Ge3D& normal) override
  {
    FaceHandle face;
    const double d = closestPointFace(p, closest, face);
    if (face.is_valid())
      normal = mesh_->normal(face);
    return d;
  }

  double closestPoint(const Ge3D& p, Ge3D& closest) override
  {
    FaceHandle face;
    return closestPointFace(p, closest, face);
  }

  virtual double closestPointFace(const Ge3D& p, Ge3D& closest, FaceHandle& face)
  {
    const ClosestPrimitive hit = faceTree_->closest(p);
    face = hit.valid() ? mesh_->face_handle(hit.index) : FaceHandle();
    if (hit.valid())
      closest = hit.point;
    return hit.squaredDistance;
  }

  virtual double closestBoundaryPointNormal(const Ge3D& p, Ge3D& closest, Ge3D& normal)
  {
    EdgeHandle edge;
    return closestBoundaryPointNormalEdge(p, closest, edge, normal);
  }

  virtual double closestBoundaryPointEdge(const Ge3D& p, Ge3D& closest, EdgeHandle& edge)
  {
    const ClosestPrimitive hit = boundaryTree_->closest(p);
    edge = hit.valid() ? mesh_->edge_handle(hit.index) : EdgeHandle();
    if (hit.valid())
      closest = hit.point;
    return hit.squaredDistance;
  }

  virtual double closestBoundaryPoint(const Ge3D& p, Ge3D& closest)
  {
    EdgeHandle edge;
    return closestBoundaryPointEdge(p, closest, edge);
  }

  virtual double closestVertexNormal(const Ge3D& p, VertexHandle& vertex, Ge3D& normal)
  {
    const double d = closestVertex(p, vertex);
    if (vertex.is_valid())
      normal = mesh_->normal(vertex);
    return d;
  }

  virtual double closestVertex(const Ge3D& p, VertexHandle& vertex)
  {
    const int index = vertexSearch_->nearest(p);
    if (index < 0)
    {
      vertex = VertexHandle();
      return std::numeric_limits<double>::infinity();
    }
    vertex = mesh_->vertex_handle(index);
    return (mesh_->point(vertex) - p).sqrnorm();
  }

  virtual double closestFaceNormal(const Ge3D& p, FaceHandle& face, Ge3D& normal)
  {
    const double d = closestFace(p, face);
    if (face.is_valid())
      normal = mesh_->normal(face);
    return d;
  }

  virtual double closestFace(const Ge3D& p, FaceHandle& face)
  {
    Ge3D closest;
    return closestPointFace(p, closest, face);
  }

  virtual double closestBoundaryEdgeNormal(const Ge3D& p, EdgeHandle& edge, Ge3D& normal)
  {
    Ge3D closest;
    return closestBoundaryPointNormalEdge(p, closest, edge, normal);
  }

  virtual double closestBoundaryEdge(const Ge3D& p, EdgeHandle& edge)
  {
    Ge3D closest;
    return closestBoundaryPointEdge(p, closest, edge);
  }

  Mesh* mesh() const { return mesh_; }

private:
  double closestBoundaryPointNormalEdge(const Ge3D& p, Ge3D& closest, EdgeHandle& edge, Ge3D& normal)
  {
    const double d = closestBoundaryPointEdge(p, closest, edge);
    if (edge.is_valid())
      normal = faceNormalBeside(edge);
    return d;
  }

  /// The face of the edge's first halfedge, or of its second when the first has none.
  Ge3D faceNormalBeside(EdgeHandle edge) const
  {
    FaceHandle face = mesh_->face_handle(mesh_->halfedge_handle(edge, 0));
    if (!face.is_valid())
      face = mesh_->face_handle(mesh_->halfedge_handle(edge, 1));
    return face.is_valid() ? mesh_->normal(face) : Ge3D();
  }

  void buildTrees()
  {
    faceTree_ = std::make_unique<TriangleBoxTree>(mesh_);
    boundaryTree_ = std::make_unique<SegmentBoxTree>(mesh_, true);
    vertexSearch_ = std::make_unique<VertexKdSearch>(mesh_);
  }

  Mesh* mesh_;
  std::unique_ptr<TriangleBoxTree> faceTree_;
  std::unique_ptr<SegmentBoxTree> boundaryTree_;
  std::unique_ptr<VertexKdSearch> vertexSearch_;
};

} // namespace ref
} // namespace Orvanta

#endif
