/*
 * Walks the halfedge loop of face f once, reporting whether any halfedge ends at vertex index v
 * and stopping at the first match.
 */
#include "mtk/tools/faceHasVertex.h"

namespace Orvanta {
namespace mtk {

bool faceHasVertex(const GeMeshTemplate& mesh, int f, int v)
{
  const GeMeshTemplate::HalfedgeHandle first = mesh.halfedge_handle(GeMeshTemplate::FaceHandle(f));
  GeMeshTemplate::HalfedgeHandle h = first;
  do {
    if (mesh.to_vertex_handle(h).idx() == v)
      return true;
    h = mesh.next_halfedge_handle(h);
  } while (h != first);
  return false;
}

} // namespace mtk
} // namespace Orvanta
