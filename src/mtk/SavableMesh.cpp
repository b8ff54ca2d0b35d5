#include "mtk/SavableMesh.h"

#include "ge/GeFiniteValue.h"
#include "mtk/DrawableCoordinate.h"
#include "mtk/FileExtension.h"

namespace Orvanta {
namespace mtk {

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
  return "";
}

} // namespace mtk
} // namespace Orvanta
