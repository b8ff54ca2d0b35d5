/*
 * Adds a face read from a file to the mesh. A face with fewer than three corners, a repeated
 * corner or an invalid handle is rejected with an invalid handle. If the kernel refuses the face
 * as given, it is rebuilt on fresh copies of its corner points. The new vertices, the face and its
 * edges are then marked fixed non-manifold wherever the status exists.
 */
#include "mtk/ImportedFace.h"

#include <algorithm>

namespace Orvanta {
namespace mtk {

bool repeatsACorner(const std::vector<OpenMesh::VertexHandle>& corners)
{
  // A face of a few corners is compared pair by pair, without a sorted copy.
  const std::size_t few = 8;
  if (corners.size() <= few)
  {
    for (std::size_t i = 0; i < corners.size(); ++i)
      for (std::size_t j = i + 1; j < corners.size(); ++j)
        if (corners[i] == corners[j])
          return true;
    return false;
  }
  // Larger faces sort a copy so that equal handles become neighbours, costing n log n instead of
  // comparing every pair.
  std::vector<OpenMesh::VertexHandle> sorted = corners;
  std::sort(sorted.begin(), sorted.end());
  return std::adjacent_find(sorted.begin(), sorted.end()) != sorted.end();
}

OpenMesh::FaceHandle addImportedFace(GeMeshTemplate& mesh, const std::vector<OpenMesh::VertexHandle>& corners)
{
  if (corners.size() < 3 || repeatsACorner(corners))
    return OpenMesh::FaceHandle();
  for (OpenMesh::VertexHandle v : corners)
    if (!mesh.is_valid_handle(v))
      return OpenMesh::FaceHandle();
  OpenMesh::FaceHandle face = mesh.add_face(corners);
  if (face.is_valid())
    return face;
  std::vector<OpenMesh::VertexHandle> copies(corners.size());
  for (std::size_t k = 0; k < corners.size(); ++k)
  {
    const Ge3D p = mesh.point(corners[k]); // a copy: adding a vertex may move the points
    copies[k] = mesh.add_vertex(p);
    if (mesh.has_vertex_status())
      mesh.status(copies[k]).set_fixed_nonmanifold(true);
  }
  face = mesh.add_face(copies);
  if (mesh.has_face_status())
    mesh.status(face).set_fixed_nonmanifold(true);
  if (mesh.has_edge_status())
    for (auto e : mesh.fe_range(face))
      mesh.status(e).set_fixed_nonmanifold(true);
  return face;
}

} // namespace mtk
} // namespace Orvanta
