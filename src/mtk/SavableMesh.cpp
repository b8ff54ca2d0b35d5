#include "mtk/SavableMesh.h"

#include "ge/GeFiniteValue.h"
#include "mtk/DrawableCoordinate.h"
#include "mtk/FileExtension.h"
#include "mtk/PreciseTextWriter.h"

#include <algorithm>
#include <array>
#include <utility>
#include <vector>

namespace Orvanta {
namespace mtk {

namespace {

/// Why an STL file of the mesh would not open as the mesh, or "". STL holds triangles of
/// float corners, and a reader makes corners at one place one vertex: a mesh without
/// faces leaves nothing, and two vertices of faces at one float place become one. Where
/// a vertex lands is what a reader makes of it: the double rounded to float in binary
/// STL, the text's digits rounded to float in text STL.
std::string stlRefusal(const GeMeshTemplate& mesh, bool binary)
{
  if (mesh.n_faces() == 0)
    return "the mesh has no face, and STL holds faces only";
  std::vector<char> onAFace(mesh.n_vertices(), 0);
  for (auto f : mesh.all_faces())
    for (auto v : mesh.fv_range(f))
      onAFace[std::size_t(v.idx())] = 1;
  using Place = std::array<float, 3>;
  std::vector<std::pair<Place, int>> places;
  for (std::size_t v = 0; v < onAFace.size(); ++v)
    if (onAFace[v])
    {
      const Ge3D& p = mesh.point(GeMeshTemplate::VertexHandle(int(v)));
      places.emplace_back(binary ? Place{float(p.x), float(p.y), float(p.z)}
                                 : Place{stlTextFloat(p.x), stlTextFloat(p.y), stlTextFloat(p.z)},
                          int(v));
    }
  // Sorted by place, and at one place by index; float comparison makes -0 and 0 one
  // place, as the readers do.
  std::sort(places.begin(), places.end());
  const auto same = std::adjacent_find(places.begin(), places.end(),
                                       [](const auto& a, const auto& b) { return a.first == b.first; });
  if (same == places.end())
    return "";
  return "vertices " + std::to_string(same[0].second) + " and " + std::to_string(same[1].second) +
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
  if (!positionsOnly)
    return "";
  return stlRefusal(mesh, preciseTextFormat(fileName, options) == PreciseTextFormat::StlBinary);
}

} // namespace mtk
} // namespace Orvanta
