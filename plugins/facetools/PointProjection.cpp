/*
 * Each projection replaces a point with the closest point the reference reports, starting from the
 * point itself so that an unanswered query leaves it in place. The listed variants share
 * projectListed, which reaches each point through a callback that returns a reference to it.
 */
#include "PointProjection.h"

#include <functional>

namespace facetools {

namespace {

void moveToClosest(Ge3D& p, ReferenceShape& target)
{
  Ge3D closest = p;
  target.closestPoint(p, closest);
  p = closest;
}

void moveToClosestBoundary(Ge3D& p, ReferenceMesh& target)
{
  Ge3D closest = p;
  target.closestBoundaryPoint(p, closest);
  p = closest;
}

// The host's selection lists are ints; anything outside [0, count) names nothing.
void projectListed(std::size_t count, const std::function<Ge3D&(std::size_t)>& pointAt,
                   const std::list<int>& indices, ReferenceShape& target)
{
  // Duplicate indices are projected again from the already moved point; negative values are
  // rejected before the cast to size_t.
  for (int i : indices)
    if (i >= 0 && static_cast<std::size_t>(i) < count)
      moveToClosest(pointAt(static_cast<std::size_t>(i)), target);
}

} // namespace

bool isBoundaryVertex(const GeMeshTemplate& mesh, GeMeshTemplate::VertexHandle v)
{
  // A vertex without a halfedge is isolated and counts as boundary; otherwise this relies on
  // OpenMesh keeping a boundary vertex's outgoing halfedge on the boundary.
  const GeMeshTemplate::HalfedgeHandle h = mesh.halfedge_handle(v);
  return !h.is_valid() || !mesh.face_handle(h).is_valid();
}

void projectAllVertices(GeMeshTemplate& mesh, ReferenceShape& target)
{
  for (GeMeshTemplate::VertexHandle v : mesh.vertices())
    moveToClosest(mesh.point(v), target);
}

void projectVerticesBoundaryToBoundary(GeMeshTemplate& mesh, ReferenceMesh& target)
{
  for (GeMeshTemplate::VertexHandle v : mesh.vertices()) {
    if (isBoundaryVertex(mesh, v))
      moveToClosestBoundary(mesh.point(v), target);
    else
      moveToClosest(mesh.point(v), target);
  }
}

void projectListedVertices(GeMeshTemplate& mesh, const std::list<int>& vertices, ReferenceShape& target)
{
  projectListed(
    mesh.n_vertices(), [&mesh](std::size_t i) -> Ge3D& { return mesh.point(mesh.vertex_handle(static_cast<int>(i))); },
    vertices, target);
}

void projectAllPoints(std::vector<Ge3D>& points, ReferenceShape& target)
{
  for (Ge3D& p : points)
    moveToClosest(p, target);
}

void projectListedPoints(std::vector<Ge3D>& points, const std::list<int>& indices, ReferenceShape& target)
{
  projectListed(points.size(), [&points](std::size_t i) -> Ge3D& { return points[i]; }, indices, target);
}

} // namespace facetools
