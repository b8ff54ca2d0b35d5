/*
 * Copies each source into the target in turn: its vertices first, with copyOf mapping source
 * vertex index i to the new handle, then each face rebuilt from those copies corner by corner.
 */
#include "mtk/tools/appendMeshes.h"

namespace Orvanta {
namespace mtk {

void appendMeshes(GeMeshTemplate& target, const std::vector<GeMeshTemplate*>& sources)
{
  std::vector<GeMeshTemplate::VertexHandle> copyOf;
  std::vector<GeMeshTemplate::VertexHandle> corners;
  for (const GeMeshTemplate* source : sources) {
    copyOf.clear();
    // copyOf is filled in index order, so the face pass can look up a corner directly by its
    // source vertex index.
    for (size_t i = 0; i < source->n_vertices(); ++i)
      copyOf.push_back(target.add_vertex(source->point(GeMeshTemplate::VertexHandle(int(i)))));

    for (size_t i = 0; i < source->n_faces(); ++i) {
      corners.clear();
      const GeMeshTemplate::HalfedgeHandle first = source->halfedge_handle(GeMeshTemplate::FaceHandle(int(i)));
      GeMeshTemplate::HalfedgeHandle h = first;
      do {
        corners.push_back(copyOf[size_t(source->to_vertex_handle(h).idx())]);
        h = source->next_halfedge_handle(h);
      } while (h != first);
      target.add_face(corners);
    }
  }
}

} // namespace mtk
} // namespace Orvanta
