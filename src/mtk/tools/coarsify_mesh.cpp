/*
 * Builds a coarser copy in two passes. The first pass adds the kept vertices to the target, tags
 * them in the source's status and records old-to-new indices in newVertexOf. The second pass
 * rebuilds each face from its tagged corners only. Faces left with fewer than three corners, and
 * faces the target refuses, are skipped. Optional maps are filled along the way; the old-to-new
 * vertex map is assigned at the end as a copy of newVertexOf.
 */
#include "mtk/tools/coarsify_mesh.h"

#include <iostream>
#include <vector>

namespace Orvanta {
namespace mtk {

namespace {

// Whether a vertex survives coarsening.
bool keepsVertex(const GeMeshTemplate& mesh, GeMeshTemplate::VertexHandle v, double threshold)
{
  // A vertex of any valence other than 2 is a corner or junction and always stays; an interior
  // valence-2 vertex only continues a line and is dropped.
  if (mesh.valence(v) != 2)
    return true;
  if (!mesh.is_boundary(v))
    return false;

  std::vector<Ge3D> boundaryEdges;
  for (GeMeshTemplate::ConstVertexOHalfedgeIter h = mesh.cvoh_iter(v); h.is_valid(); ++h)
    if (mesh.is_boundary(mesh.edge_handle(*h)))
      boundaryEdges.push_back(mesh.point(mesh.to_vertex_handle(*h)) - mesh.point(mesh.from_vertex_handle(*h)));
  if (boundaryEdges.size() != 2) {
    std::cout << "coarsify_mesh(): Problems at the boundary." << std::endl;
    return false;
  }
  // Both edges point away from v, so a straight run gives -1. With threshold -0.9, a 170-degree
  // bend (dot about -0.985) is dropped and a 90-degree corner (dot 0) is kept.
  return dot(boundaryEdges[0].normalized(), boundaryEdges[1].normalized()) > threshold;
}

} // namespace

GeMeshTemplate* coarsify_mesh(GeMeshTemplate& source, double threshold, IndexMap* oldToNewVertex,
                              IndexMap* newToOldVertex, IndexMap* oldToNewFace, IndexMap* newToOldFace)
{
  GeMeshTemplate* target = new GeMeshTemplate();
  if (!source.has_vertex_status())
    source.request_vertex_status();

  IndexMap newVertexOf;
  for (size_t i = 0; i < source.n_vertices(); ++i) {
    const GeMeshTemplate::VertexHandle v{int(i)};
    // Every tag is reset first, so a tag left by an earlier call cannot keep a dropped vertex.
    source.status(v).set_tagged(false);
    if (!keepsVertex(source, v, threshold))
      continue;
    const GeMeshTemplate::VertexHandle kept = target->add_vertex(source.point(v));
    newVertexOf[v.idx()] = kept.idx();
    source.status(v).set_tagged(true);
    if (newToOldVertex)
      (*newToOldVertex)[kept.idx()] = v.idx();
  }

  std::vector<GeMeshTemplate::VertexHandle> corners;
  for (size_t i = 0; i < source.n_faces(); ++i) {
    const GeMeshTemplate::FaceHandle f{int(i)};
    corners.clear();
    const GeMeshTemplate::HalfedgeHandle first = source.halfedge_handle(f);
    GeMeshTemplate::HalfedgeHandle h = first;
    do {
      const GeMeshTemplate::VertexHandle v = source.to_vertex_handle(h);
      if (source.status(v).tagged())
        corners.push_back(GeMeshTemplate::VertexHandle(newVertexOf[v.idx()]));
      h = source.next_halfedge_handle(h);
    } while (h != first);
    // Nearly every corner dropped: no face is left to add.
    if (corners.size() < 3)
      continue;
    const GeMeshTemplate::FaceHandle added = target->add_face(corners);
    if (!added.is_valid())
      continue;
    if (oldToNewFace)
      (*oldToNewFace)[f.idx()] = added.idx();
    if (newToOldFace)
      (*newToOldFace)[added.idx()] = f.idx();
  }

  if (oldToNewVertex)
    *oldToNewVertex = newVertexOf;
  return target;
}

} // namespace mtk
} // namespace Orvanta
