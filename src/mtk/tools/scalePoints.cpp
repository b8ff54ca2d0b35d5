/*
 * Scales each vertex position in place, axis by axis, through a reference into the mesh's point
 * storage.
 */
#include "mtk/tools/scalePoints.h"

namespace Orvanta {
namespace mtk {

void scalePoints(GeMeshTemplate& mesh, const Ge3D& factors)
{
  for (size_t i = 0; i < mesh.n_vertices(); ++i) {
    Ge3D& p = mesh.point(GeMeshTemplate::VertexHandle(int(i)));
    p = Ge3D(p.x * factors.x, p.y * factors.y, p.z * factors.z);
  }
}

} // namespace mtk
} // namespace Orvanta
