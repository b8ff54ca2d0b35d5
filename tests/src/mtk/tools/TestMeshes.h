#ifndef TESTS_MTK_TESTMESHES_H
#define TESTS_MTK_TESTMESHES_H

// Small meshes for the mesh-tool tests, built from point and corner lists.

#include "mtk/GeMeshTemplate.h"

#include <algorithm>
#include <memory>
#include <vector>

namespace testmeshes {

typedef std::vector<std::vector<int>> FaceList;

inline std::unique_ptr<GeMeshTemplate> makeMesh(const std::vector<Ge3D>& points, const FaceList& faces)
{
  std::unique_ptr<GeMeshTemplate> mesh(new GeMeshTemplate());
  for (const Ge3D& p : points)
    mesh->add_vertex(p);
  for (const std::vector<int>& corners : faces) {
    std::vector<GeMeshTemplate::VertexHandle> handles;
    for (int c : corners)
      handles.push_back(GeMeshTemplate::VertexHandle(c));
    mesh->add_face(handles);
  }
  return mesh;
}

/// A flat grid of nx by ny unit quads in the plane z = 0, counter-clockwise seen from +z.
inline std::unique_ptr<GeMeshTemplate> makeGrid(int nx, int ny)
{
  std::vector<Ge3D> points;
  for (int j = 0; j <= ny; ++j)
    for (int i = 0; i <= nx; ++i)
      points.push_back(Ge3D(i, j, 0));
  FaceList faces;
  for (int j = 0; j < ny; ++j)
    for (int i = 0; i < nx; ++i) {
      const int v = j * (nx + 1) + i;
      faces.push_back({v, v + 1, v + nx + 2, v + nx + 1});
    }
  return makeMesh(points, faces);
}

/// The corner cycle of face f, from the to-vertex of its first halfedge.
inline std::vector<int> corners(const GeMeshTemplate& mesh, int f)
{
  std::vector<int> cycle;
  const GeMeshTemplate::HalfedgeHandle first = mesh.halfedge_handle(GeMeshTemplate::FaceHandle(f));
  GeMeshTemplate::HalfedgeHandle h = first;
  do {
    cycle.push_back(mesh.to_vertex_handle(h).idx());
    h = mesh.next_halfedge_handle(h);
  } while (h != first);
  return cycle;
}

/// Every face as its corner cycle rotated to start at its smallest index, sorted: two
/// meshes with the same vertices have equal lists exactly when they have the same faces.
inline FaceList faceSet(const GeMeshTemplate& mesh)
{
  FaceList faces;
  for (size_t f = 0; f < mesh.n_faces(); ++f) {
    std::vector<int> cycle = corners(mesh, int(f));
    std::rotate(cycle.begin(), std::min_element(cycle.begin(), cycle.end()), cycle.end());
    faces.push_back(cycle);
  }
  std::sort(faces.begin(), faces.end());
  return faces;
}

inline std::vector<Ge3D> points(const GeMeshTemplate& mesh)
{
  std::vector<Ge3D> result;
  for (size_t v = 0; v < mesh.n_vertices(); ++v)
    result.push_back(mesh.point(GeMeshTemplate::VertexHandle(int(v))));
  return result;
}

} // namespace testmeshes

#endif
