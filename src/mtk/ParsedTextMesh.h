#ifndef MTK_PARSEDTEXTMESH_H
#define MTK_PARSEDTEXTMESH_H

#include "mtk/GeMeshTemplate.h"

#include <OpenMesh/Core/IO/Options.hh>

#include <cstdint>
#include <vector>

namespace Orvanta {
namespace mtk {
namespace text {

// A colour as the file gives it; the importer converts each kind as OpenMesh's readers do.
struct Colour
{
  enum Kind { None, Rgb, Rgba, RgbFloat, RgbaFloat } kind = None;
  OpenMesh::Vec4f value;
};

// One corner of a face: zero-based indices, -1 where the file gives none.
struct Corner
{
  std::int32_t vertex = -1;
  std::int32_t texcoord = -1;
  std::int32_t normal = -1;
};

// What a file holds, parsed before anything goes into the mesh.
struct ParsedTextMesh
{
  /// Adds the mesh through OpenMesh's importer, taking normals, colours and texture
  /// coordinates where OpenMesh's readers take them: `wanted` are the caller's options,
  /// `fileOptions` what the parser reported. Faces go in as addImportedFace puts them.
  void addTo(GeMeshTemplate& mesh, const OpenMesh::IO::Options& wanted, const OpenMesh::IO::Options& fileOptions) const;

  std::vector<OpenMesh::Vec3d> points;
  std::vector<OpenMesh::Vec3d> normals;         // OBJ: its own list; OFF: one per vertex or none
  std::vector<OpenMesh::Vec3f> texcoords;       // (u, v, w); OFF: one per vertex or none
  std::vector<Colour> vertexColours;            // one per vertex or none (OBJ: in file order)
  std::vector<Colour> faceColours;              // one per face or none
  std::vector<Corner> corners;
  std::vector<std::size_t> faceEnds;            // end of each face's corners
  std::vector<std::size_t> faceLines;           // the line of each face (text only)
  bool objIndices = false;                      // corners name their own normal and texcoord
};


} // namespace text
} // namespace mtk
} // namespace Orvanta

#endif
