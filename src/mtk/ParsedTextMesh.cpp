/*
 * Moves a ParsedTextMesh into a GeMeshTemplate through OpenMesh's ImporterT. Vertices go in first,
 * in file order, so vertex index i maps to vertices[i]. Faces then go in through addImportedFace,
 * each built from the corners between consecutive faceEnds. There are two layouts: without
 * objIndices, normals, texcoords and colours are indexed by vertex, one per vertex as OFF and PLY
 * give them; with objIndices, each corner names its own texcoord and normal, written onto the
 * corner's vertex as faces are walked. `wanted` and `fileOptions` together decide which attributes
 * are written.
 */
#include "mtk/ParsedTextMesh.h"

#include "mtk/ImportedFace.h"

#include <OpenMesh/Core/IO/importer/ImporterT.hh>

#include <algorithm>

namespace Orvanta {
namespace mtk {
namespace text {

namespace {

using Options = OpenMesh::IO::Options;
using Importer = OpenMesh::IO::ImporterT<GeMeshTemplate>;
using VertexHandle = OpenMesh::VertexHandle;
using FaceHandle = OpenMesh::FaceHandle;

// Of a vertex or a face.
template <class Handle>
void setColour(Importer& importer, Handle h, const Colour& c)
{
  const OpenMesh::Vec4f& v = c.value;
  // Each kind goes to the set_color overload of matching type, so the importer converts bytes or
  // floats to the mesh's colour type; None leaves the handle uncoloured.
  switch (c.kind)
  {
  case Colour::Rgb: importer.set_color(h, OpenMesh::Vec3uc(v[0], v[1], v[2])); break;
  case Colour::Rgba: importer.set_color(h, OpenMesh::Vec4uc(v[0], v[1], v[2], v[3])); break;
  case Colour::RgbFloat: importer.set_color(h, OpenMesh::Vec3f(v[0], v[1], v[2])); break;
  case Colour::RgbaFloat: importer.set_color(h, v); break;
  case Colour::None: break;
  }
}

} // namespace

void ParsedTextMesh::addTo(GeMeshTemplate& mesh, const Options& wanted, const Options& fileOptions) const
{
  const ParsedTextMesh& parsed = *this;
  Importer importer(mesh);
  const std::size_t nV = parsed.points.size(), nF = parsed.faceEnds.size();
  // The edge estimate is the corner count but no more than 3 * nV + 3, so many corners over few
  // vertices do not inflate it: 10 vertices and 1000 corners reserve 33.
  importer.reserve(unsigned(nV), unsigned(std::min<std::size_t>(parsed.corners.size(), nV * 3 + 3)), unsigned(nF));
  std::vector<VertexHandle> vertices;
  vertices.reserve(nV);
  // Per-vertex attributes apply only without objIndices, where normals and texcoords hold one
  // entry per vertex; a non-empty list is assumed to hold at least nV entries.
  const bool ownNormals = !parsed.objIndices && !parsed.normals.empty();
  const bool ownTexcoords = !parsed.objIndices && !parsed.texcoords.empty();
  for (std::size_t v = 0; v < nV; ++v)
  {
    const VertexHandle vh = importer.add_vertex(parsed.points[v]);
    vertices.push_back(vh);
    if (ownNormals && wanted.vertex_has_normal())
      importer.set_normal(vh, parsed.normals[v]);
    // vertexColours may be empty, so it is bounded by its own size rather than assumed to match
    // nV.
    if (!parsed.objIndices && v < parsed.vertexColours.size() && wanted.vertex_has_color())
      setColour(importer, vh, parsed.vertexColours[v]);
    if (ownTexcoords && wanted.vertex_has_texcoord())
      importer.set_texcoord(vh, OpenMesh::Vec2f(parsed.texcoords[v][0], parsed.texcoords[v][1]));
  }

  // From here on OBJ corners carry the attributes; vertexTexcoords is not gated by objIndices, but
  // the corner loop skips all attribute work unless objIndices is set.
  const bool normals = parsed.objIndices && wanted.vertex_has_normal();
  const bool vertexTexcoords = fileOptions.vertex_has_texcoord() && wanted.vertex_has_texcoord();
  const bool faceTexcoords = parsed.objIndices && fileOptions.face_has_texcoord() && wanted.face_has_texcoord();
  const bool colours = parsed.objIndices && fileOptions.vertex_has_color();
  std::vector<VertexHandle> face;
  std::vector<OpenMesh::Vec2f> faceTexcoords2;
  std::vector<OpenMesh::Vec3f> faceTexcoords3;
  std::size_t begin = 0;
  for (std::size_t f = 0; f < nF; ++f)
  {
    face.clear();
    faceTexcoords2.clear();
    faceTexcoords3.clear();
    // faceEnds holds cumulative ends: with {3, 7}, face 0 takes corners 0 to 2 and face 1 corners
    // 3 to 6. Each c.vertex must lie in [0, nV), as vertices is indexed without a check.
    for (std::size_t k = begin; k < parsed.faceEnds[f]; ++k)
    {
      const Corner& c = parsed.corners[k];
      const VertexHandle vh = vertices[std::size_t(c.vertex)];
      face.push_back(vh);
      if (!parsed.objIndices)
        continue;
      // Writing corner attributes onto the shared vertex means a vertex used by corners with
      // different texcoords or normals keeps the last one written.
      if (colours && std::size_t(c.vertex) < parsed.vertexColours.size())
        setColour(importer, vh, parsed.vertexColours[std::size_t(c.vertex)]);
      if (c.texcoord >= 0)
      {
        const OpenMesh::Vec3f& t = parsed.texcoords[std::size_t(c.texcoord)];
        if (vertexTexcoords)
        {
          // Both the 2D and the 3D texcoord are set, so the mesh gets whichever kind of texcoord
          // property it keeps.
          importer.set_texcoord(vh, OpenMesh::Vec2f(t[0], t[1]));
          importer.set_texcoord(vh, t);
        }
        if (faceTexcoords)
        {
          faceTexcoords2.emplace_back(t[0], t[1]);
          faceTexcoords3.push_back(t);
        }
      }
      if (c.normal >= 0 && normals)
        importer.set_normal(vh, parsed.normals[std::size_t(c.normal)]);
    }
    begin = parsed.faceEnds[f];
    // Faces are counted before and after addImportedFace so that every face it added, none, one or
    // several, gets texture index 0 below; fh names only one of them.
    const std::size_t before = importer.n_faces();
    const FaceHandle fh = addImportedFace(mesh, face);
    if (fh.is_valid() && !faceTexcoords2.empty())
    {
      // face[0] is the vertex the texcoord list starts at, in the face's corner order.
      importer.add_face_texcoords(fh, face[0], faceTexcoords2);
      importer.add_face_texcoords(fh, face[0], faceTexcoords3);
    }
    if (parsed.objIndices && wanted.face_has_texcoord())
      for (std::size_t added = before; added < importer.n_faces(); ++added)
        importer.set_face_texindex(FaceHandle(int(added)), 0);
    // faceColours is empty or one per face; the bound keeps an empty list from being read.
    if (fh.is_valid() && f < parsed.faceColours.size() && wanted.face_has_color())
      setColour(importer, fh, parsed.faceColours[f]);
  }

  // An OBJ point cloud gives normals and colours by the vertices' order.
  if (parsed.objIndices && nF == 0)
  {
    // Only a normal list of exactly nV entries is taken, pairing normal i with vertex i; colours
    // need at least nV.
    if (normals && parsed.normals.size() == nV)
      for (std::size_t v = 0; v < nV; ++v)
        importer.set_normal(vertices[v], parsed.normals[v]);
    if (colours && parsed.vertexColours.size() >= nV)
      for (std::size_t v = 0; v < nV; ++v)
        setColour(importer, vertices[v], parsed.vertexColours[v]);
  }
}


} // namespace text
} // namespace mtk
} // namespace Orvanta
