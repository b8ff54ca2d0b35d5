/*
 * Splits the edges of a copy of the mesh. The end-vertex pairs of all edges are recorded before
 * any change. Then, for each pair still joined, the new points are added along the edge, both
 * adjacent faces are rebuilt with them inserted, and the old edge is deleted. Status is requested
 * because deletion needs it; garbage collection removes the deleted elements before the status is
 * released.
 */
#include "mtk/tools/splitMeshEdges.h"

#include <utility>
#include <vector>

namespace Orvanta {
namespace mtk {

namespace {

typedef GeMeshTemplate::VertexHandle VH;
typedef GeMeshTemplate::HalfedgeHandle HH;

// The corners of the face of h, from the face's first halfedge on, with `inserted`
// placed right after the vertex `after`. Empty when h has no face.
std::vector<VH> cornersWithInsertion(const GeMeshTemplate& mesh, HH h, VH after, const std::vector<VH>& inserted)
{
  std::vector<VH> corners;
  const GeMeshTemplate::FaceHandle f = mesh.face_handle(h);
  if (!f.is_valid())
    return corners;
  const HH first = mesh.halfedge_handle(f);
  HH walk = first;
  do {
    const VH v = mesh.to_vertex_handle(walk);
    corners.push_back(v);
    // When the walk reaches `after`, the next halfedge leaves it along the edge, so the inserted
    // vertices fall between its two ends in face order.
    if (v == after)
      corners.insert(corners.end(), inserted.begin(), inserted.end());
    walk = mesh.next_halfedge_handle(walk);
  } while (walk != first);
  return corners;
}

} // namespace

GeMeshTemplate* splitMeshEdges(const GeMeshTemplate& source, int levels, bool interiorOnly)
{
  GeMeshTemplate* mesh = new GeMeshTemplate(source);

  // Vertex pairs, unlike edge handles, still name the right edge after deletions and new faces
  // have changed the mesh.
  std::vector<std::pair<VH, VH>> edges;
  edges.reserve(mesh->n_edges());
  for (size_t i = 0; i < mesh->n_edges(); ++i) {
    const HH h = mesh->halfedge_handle(GeMeshTemplate::EdgeHandle(int(i)), 0);
    edges.push_back(std::make_pair(mesh->from_vertex_handle(h), mesh->to_vertex_handle(h)));
  }

  mesh->request_vertex_status();
  mesh->request_edge_status();
  mesh->request_face_status();

  if (levels > maxSplitLevels)
    levels = maxSplitLevels;
  // For example, levels 2 gives 2^2 - 1 = 3 new vertices, at 1/4, 2/4 and 3/4 of the way from a to
  // b.
  const int newPerEdge = levels > 0 ? (1 << levels) - 1 : 0;

  std::vector<VH> forward, backward;
  for (size_t i = 0; newPerEdge > 0 && i < edges.size(); ++i) {
    const VH a = edges[i].first;
    const VH b = edges[i].second;
    // Refused faces of earlier splits can leave an edge of the list without a halfedge.
    const HH h = mesh->find_halfedge(a, b);
    if (!h.is_valid())
      continue;
    const HH o = mesh->opposite_halfedge_handle(h);
    if (interiorOnly && (mesh->is_boundary(h) || mesh->is_boundary(o)))
      continue;

    const Ge3D pa = mesh->point(a);
    const Ge3D pb = mesh->point(b);
    forward.clear();
    for (int k = 1; k <= newPerEdge; ++k)
      forward.push_back(mesh->add_vertex(pa + (pb - pa) * (double(k) / double(newPerEdge + 1))));
    // The face beyond o walks the edge from b to a, so it takes the new points in reverse order.
    backward.assign(forward.rbegin(), forward.rend());

    const std::vector<VH> sideOfH = cornersWithInsertion(*mesh, h, a, forward);
    const std::vector<VH> sideOfO = cornersWithInsertion(*mesh, o, b, backward);
    // Both corner lists are taken before this deletion removes the faces; false keeps a and b,
    // which the rebuilt faces still use.
    mesh->delete_edge(mesh->edge_handle(h), false);
    if (!sideOfH.empty())
      mesh->add_face(sideOfH);
    if (!sideOfO.empty())
      mesh->add_face(sideOfO);
  }

  mesh->garbage_collection();
  mesh->release_vertex_status();
  mesh->release_edge_status();
  mesh->release_face_status();
  return mesh;
}

} // namespace mtk
} // namespace Orvanta
