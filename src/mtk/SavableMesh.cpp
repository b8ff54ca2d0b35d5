#include "mtk/SavableMesh.h"

#include "ge/GeFiniteValue.h"
#include "mtk/DrawableCoordinate.h"
#include "mtk/FileExtension.h"

#include <algorithm>
#include <array>
#include <vector>

namespace Orvanta {
namespace mtk {

namespace {

using Corner = std::array<float, 3>;

Corner asStlCorner(const Ge3D& p)
{
  return {static_cast<float>(p.x), static_cast<float>(p.y), static_cast<float>(p.z)};
}

/// Why an STL file of the mesh would not open as the mesh, or "". STL holds triangles of
/// float corners, and a reader makes corners at one place one vertex: a mesh without
/// faces leaves nothing, and two vertices of faces at one float place become one.
std::string stlRefusal(const GeMeshTemplate& mesh)
{
  if (mesh.n_faces() == 0)
    return "the mesh has no face, and STL holds faces only";
  std::vector<char> onAFace(mesh.n_vertices(), 0);
  for (auto f : mesh.all_faces())
    for (auto v : mesh.fv_range(f))
      onAFace[std::size_t(v.idx())] = 1;
  std::vector<int> corners;
  for (std::size_t v = 0; v < onAFace.size(); ++v)
    if (onAFace[v])
      corners.push_back(int(v));
  const auto place = [&mesh](int v) { return asStlCorner(mesh.point(GeMeshTemplate::VertexHandle(v))); };
  // Sorted by place, the first and the last vertex of a place in index order.
  std::sort(corners.begin(), corners.end(), [&place](int a, int b) { return place(a) < place(b) || (place(a) == place(b) && a < b); });
  const auto same = std::adjacent_find(corners.begin(), corners.end(), [&place](int a, int b) { return place(a) == place(b); });
  if (same == corners.end())
    return "";
  return "vertices " + std::to_string(same[0]) + " and " + std::to_string(same[1]) +
         " are one point in STL's float coordinates, where a reader would join them";
}

} // namespace

std::string unsavableValue(const GeMeshTemplate& mesh, const std::string& fileName,
                           const OpenMesh::IO::Options& options)
{
  using Options = OpenMesh::IO::Options;
  const std::string extension = lowerExtension(fileName);
  const bool positionsOnly = extension == "stl" || extension == "stlb";
  const bool vertexNormals = !positionsOnly && options.check(Options::VertexNormal) && mesh.has_vertex_normals();
  const bool texCoords = !positionsOnly && options.check(Options::VertexTexCoord) && mesh.has_vertex_texcoords2D();
  const bool faceNormals = !positionsOnly && options.check(Options::FaceNormal) && mesh.has_face_normals();
  for (auto v : mesh.all_vertices())
  {
    const Ge3D& p = mesh.point(v);
    if (!GeIsFinite(p))
      return GeDescribeValue("vertex", v.idx(), p);
    if (!isDrawableCoordinate(p.x) || !isDrawableCoordinate(p.y) || !isDrawableCoordinate(p.z))
      return GeDescribeValue("vertex", v.idx(), p) + ", " + beyondLargestCoordinate;
    if (vertexNormals && !GeIsFinite(mesh.normal(v)))
      return GeDescribeValue("the normal of vertex", v.idx(), mesh.normal(v));
    const GeMeshTemplate::TexCoord2D uv = texCoords ? mesh.texcoord2D(v) : GeMeshTemplate::TexCoord2D(0, 0);
    if (!std::isfinite(uv[0]) || !std::isfinite(uv[1]))
      return GeDescribeValue("the texture coordinate of vertex", v.idx(), Ge3D(uv[0], uv[1], 0));
  }
  if (faceNormals)
    for (auto f : mesh.all_faces())
      if (!GeIsFinite(mesh.normal(f)))
        return GeDescribeValue("the normal of face", f.idx(), mesh.normal(f));
  return positionsOnly ? stlRefusal(mesh) : "";
}

} // namespace mtk
} // namespace Orvanta
