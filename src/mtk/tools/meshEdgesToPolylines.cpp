#include "mtk/tools/meshEdgesToPolylines.h"

#include <algorithm>
#include <vector>

namespace Orvanta {
namespace mtk {

namespace {

typedef GeMeshTemplate::HalfedgeHandle HH;

// Follows the chain from h and appends the vertices it reaches, marking its edges used.
void traceChain(const GeMeshTemplate& mesh, HH h, std::vector<bool>& used, std::vector<Ge3D>& points)
{
  for (;;) {
    const GeMeshTemplate::VertexHandle v = mesh.to_vertex_handle(h);
    points.push_back(mesh.point(v));
    used[size_t(mesh.edge_handle(h).idx())] = true;
    if (mesh.is_boundary(v))
      return;
    const unsigned valence = mesh.valence(v);
    if (valence == 2)
      h = mesh.next_halfedge_handle(h);
    else if (valence == 4) // leave through the edge across from the arriving one
      h = mesh.next_halfedge_handle(mesh.opposite_halfedge_handle(mesh.next_halfedge_handle(h)));
    else
      return;
    if (used[size_t(mesh.edge_handle(h).idx())])
      return;
  }
}

} // namespace

void meshEdgesToPolylines(const GeMeshTemplate& mesh, Orvanta::ltk::Polylines<Ge3D>& out)
{
  // Used edges are kept here rather than in the mesh's status, which stays untouched.
  std::vector<bool> used(mesh.n_edges(), false);
  std::vector<Ge3D> forward, backward;
  for (size_t i = 0; i < mesh.n_edges(); ++i) {
    const GeMeshTemplate::EdgeHandle e{int(i)};
    if (used[i] || mesh.is_boundary(e))
      continue;
    forward.clear();
    backward.clear();
    traceChain(mesh, mesh.halfedge_handle(e, 0), used, forward);
    traceChain(mesh, mesh.halfedge_handle(e, 1), used, backward);
    std::reverse(backward.begin(), backward.end());
    backward.insert(backward.end(), forward.begin(), forward.end());
    out.addPolyline(backward);
  }
}

} // namespace mtk
} // namespace Orvanta
