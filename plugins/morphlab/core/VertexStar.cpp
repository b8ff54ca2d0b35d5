/*
 * Walks a vertex's one-ring in a fixed rotation, and a face's boundary, over OpenMesh halfedges.
 * The array form of outgoingHalfedges() counts past its room so that callers can size a buffer,
 * and the vector form relies on that.
 */
#include "VertexStar.h"

int outgoingHalfedges(const GeMeshTemplate& mesh, OpenMesh::VertexHandle v, OpenMesh::HalfedgeHandle* out, int room)
{
  const OpenMesh::HalfedgeHandle start = mesh.halfedge_handle(v);
  if (!start.is_valid())
    return 0;
  // The cap only guards against a broken connectivity that never closes the loop.
  const size_t cap = mesh.n_halfedges();
  OpenMesh::HalfedgeHandle h = start;
  size_t count = 0;
  // The walk keeps counting after the buffer is full, so the returned count is the true valence,
  // which callers compare with room.
  do {
    if (count < static_cast<size_t>(room))
      out[count] = h;
    ++count;
    h = mesh.next_halfedge_handle(mesh.opposite_halfedge_handle(h));
  } while (h != start && h.is_valid() && count <= cap);
  return static_cast<int>(count);
}

std::vector<OpenMesh::HalfedgeHandle> outgoingHalfedges(const GeMeshTemplate& mesh, OpenMesh::VertexHandle v)
{
  // Eight slots cover most vertices in one walk. For a vertex with 11 outgoing halfedges, the
  // first call fills 8 and returns 11, and the vector then grows to 11 for a second, full walk.
  // With 5, the final resize drops the 3 unused slots.
  std::vector<OpenMesh::HalfedgeHandle> out(8);
  const int count = outgoingHalfedges(mesh, v, out.data(), static_cast<int>(out.size()));
  if (count > static_cast<int>(out.size())) {
    out.resize(count);
    outgoingHalfedges(mesh, v, out.data(), count);
  }
  out.resize(count);
  return out;
}

std::vector<int> facesAroundVertex(const GeMeshTemplate& mesh, OpenMesh::VertexHandle v)
{
  std::vector<int> faces;
  // Boundary halfedges have no face and are skipped, so a boundary vertex yields one face fewer
  // than halfedges.
  for (OpenMesh::HalfedgeHandle h : outgoingHalfedges(mesh, v)) {
    const OpenMesh::FaceHandle f = mesh.face_handle(h);
    if (f.is_valid())
      faces.push_back(f.idx());
  }
  return faces;
}

std::vector<int> faceCorners(const GeMeshTemplate& mesh, OpenMesh::FaceHandle f)
{
  std::vector<int> corners;
  const OpenMesh::HalfedgeHandle start = mesh.halfedge_handle(f);
  if (!start.is_valid())
    return corners;
  const size_t cap = mesh.n_halfedges();
  OpenMesh::HalfedgeHandle h = start;
  do {
    // Each corner is a halfedge's end vertex, so the first corner is the end of the face's stored
    // halfedge, not its start.
    corners.push_back(mesh.to_vertex_handle(h).idx());
    h = mesh.next_halfedge_handle(h);
  } while (h != start && h.is_valid() && corners.size() <= cap);
  return corners;
}
