// Saving and POV-Ray export of Facetry.

#include "Facetry.h"

#include "ge/GeFiniteValue.h"
#include "ge/GeWritePovRayCylinder.h"
#include "mtk/ExportFile.h"
#include "mtk/PreciseTextWriter.h"
#include "mtk/PropertyNames.h"
#include "mtk/ReplacingWrite.h"
#include "mtk/SavableMesh.h"
#include "mtk/StoredProperties.h"

#include <Inventor/nodes/SoMaterial.h>
#include <Inventor/nodes/SoMaterialBinding.h>

#include <OpenMesh/Core/IO/IOManager.hh>
#include <OpenMesh/Core/IO/MeshIO.hh>

#include <algorithm>
#include <cmath>
#include <functional>
#include <limits>
#include <stdexcept>

namespace {

const char* const noWriter = "no writer for this file name's extension takes the mesh";

/// Digits that keep every double through a text file (STL stores float anyway).
constexpr std::streamsize savePrecision = std::numeric_limits<double>::max_digits10;

/// Colour i of a material; a material with fewer colours gives its last one.
SbColor diffuseColorAt(const SoMaterial* material, int i)
{
  const int count = material->diffuseColor.getNum();
  if (count == 0)
    return SbColor(0.8f, 0.8f, 0.8f); // Coin's default diffuse colour
  return material->diffuseColor[std::min(i, count - 1)];
}

/// The two POV-Ray texture lines of one colour, without the final line end.
void writeTexture(std::ostream& out, const SbColor& c)
{
  out << "texture { pigment { color rgb <" << c[0] << "," << c[1] << "," << c[2] << ">" << " }" << "\n"
      << "finish { ambient " << 0.1 << " diffuse " << 1 << " } }";
}

/// A POV-Ray list: header, count, then one item per line, comma-separated.
void writeList(std::ostream& out, const char* header, unsigned count, const std::function<void(unsigned)>& item)
{
  out << header << "\n" << count;
  for (unsigned i = 0; i < count; ++i)
  {
    out << ",\n";
    item(i);
  }
  out << "\n}\n";
}

void writePoint(std::ostream& out, const Ge3D& p)
{
  out << "<" << p.x << "," << p.y << "," << p.z << ">";
}

/// A vertex normal POV-Ray can read: "nan" and "inf" are no numbers to it. A normal that
/// could not be computed is written as zero, as OpenMesh leaves those it cannot
/// compute (POV-Ray then warns and takes another direction).
Ge3D writableNormal(const Ge3D& n)
{
  return GeIsFinite(n) ? n : Ge3D(0, 0, 0);
}

/// The first vertex that POV-Ray could not read, as words; "" when every one is a finite
/// point. With `edgeEnds` only vertices on an edge count, as only they go into "lines.inc".
std::string nonFiniteVertex(const GeMeshTemplate& mesh, bool edgeEnds)
{
  for (auto v : mesh.all_vertices())
    if (!GeIsFinite(mesh.point(v)) && !(edgeEnds && mesh.is_isolated(v)))
      return GeDescribeValue("vertex", v.idx(), mesh.point(v));
  return "";
}

/// Why the mesh cannot be saved under the name `target`, or "" when it can: a value no
/// reader would take back, options the writer cannot honour, or no writer for the name.
std::string saveRefusal(const GeMeshTemplate& mesh, const std::string& target, const OpenMesh::IO::Options& options)
{
  const std::string unsavable = Orvanta::mtk::unsavableValue(mesh, target, options);
  if (!unsavable.empty())
    return unsavable;
  using Orvanta::mtk::PreciseTextFormat;
  if (Orvanta::mtk::preciseTextFormat(target, OpenMesh::IO::Options()) == PreciseTextFormat::Obj &&
      options.check(OpenMesh::IO::Options::FaceColor))
    // OpenMesh's OBJ writer puts them into a material file of a name of its own choosing.
    return "face colours in OBJ need a material file, which is not written";
  if (Orvanta::mtk::preciseTextFormat(target, options) == PreciseTextFormat::None &&
      Orvanta::mtk::preciseTextFormat(target, OpenMesh::IO::Options()) == PreciseTextFormat::Ply)
    // OpenMesh's PLY writer rounds every coordinate to float.
    return "PLY keeps every digit with vertex normals, colours and texture coordinates only, "
           "and the mesh's save options ask for more";
  if (Orvanta::mtk::preciseTextFormat(target, options) == PreciseTextFormat::None &&
      !OpenMesh::IO::IOManager().can_write(target))
    return noWriter;
  return "";
}

/// Writes the mesh file `target` in the format its extension names. OBJ, OFF, STL and
/// PLY go through our own writer, which keeps the doubles whole; other formats through
/// OpenMesh's writers, which take options ours do not. Throws when no writer takes it.
void writeMeshFile(const GeMeshTemplate& mesh, const std::string& target, const OpenMesh::IO::Options& options,
                   std::ostream& out)
{
  const Orvanta::mtk::PreciseTextFormat text = Orvanta::mtk::preciseTextFormat(target, options);
  const bool written = text != Orvanta::mtk::PreciseTextFormat::None
                         ? Orvanta::mtk::writePreciseText(mesh, text, options, out)
                         : OpenMesh::IO::write_mesh(mesh, out, target, options, savePrecision);
  if (!written)
    throw std::runtime_error(noWriter);
}

} // namespace

void Facetry::getSaveFormats(std::vector<std::string>& filters, std::vector<saveFormatT>& formats)
{
  filters.push_back("Wavefront OBJ (*.obj)");
  formats.push_back(OBJ_FORMAT);
  filters.push_back("Object file format (*.off)");
  formats.push_back(OFF_FORMAT);
  filters.push_back("STL-format (*.stl)");
  formats.push_back(STL_FORMAT);
  filters.push_back("OpenMesh format (*.om)");
  formats.push_back(OM_FORMAT);
}

void Facetry::updateMeshPropertyStoredProps() const
{
  if (_mesh)
    Orvanta::mtk::updateStoredPropertyDescription(*_mesh);
}

bool Facetry::saveAs(const char* fileName, saveFormatT format, std::string& error) const
{
  std::string target = fileName ? fileName : "";
  if (format == DEFAULT_FORMAT)
    target += ".obj";
  if (target.empty())
    return true;

  std::string reason;
  if (_mesh)
  {
    updateMeshPropertyStoredProps();
    try
    {
      reason = saveRefusal(*_mesh, target, _ioOptions);
      if (reason.empty())
        reason = Orvanta::mtk::writeReplacing(target, [&](std::ostream& out) {
                   writeMeshFile(*_mesh, target, _ioOptions, out);
                 }).reason;
    }
    catch (const std::exception& e)
    {
      reason = e.what();
    }
  }
  else
    reason = "there is no mesh";
  if (!reason.empty())
    error += "Error saving to " + target + "\n" + reason;
  return reason.empty();
}

void Facetry::exportGeometry2PovRay(std::string prefix, std::vector<std::string>& files)
{
  if (!_mesh)
    return;
  // POV-Ray refuses a mesh2 without triangles.
  bool triangles = _mesh->n_faces() > 0;
  for (auto f : _mesh->all_faces())
    triangles = triangles && _mesh->valence(f) == 3;

  struct Include
  {
    const char* name;
    bool wanted;
    void (Facetry::*write)(std::ostream&);
    std::string (Facetry::*refusal)();
  };
  const Include includes[] = {
    {"filled.inc", styleIsVisible(FILLED) && triangles, &Facetry::writeFilledInclude, &Facetry::filledIncludeRefusal},
    {"lines.inc", styleIsVisible(LINES), &Facetry::writeLinesInclude, &Facetry::linesIncludeRefusal},
    {"points.inc", styleIsVisible(POINTS), &Facetry::writePointsInclude, &Facetry::pointsIncludeRefusal}};
  for (const Include& include : includes)
  {
    if (!include.wanted)
      continue;
    Orvanta::mtk::writeExportFile(
      prefix + include.name, (this->*include.refusal)(), [&](std::ostream& out) { (this->*include.write)(out); }, files,
      "Facetry::exportGeometry2PovRay");
  }
}

std::string Facetry::filledIncludeRefusal()
{
  std::string refusal = nonFiniteVertex(*_mesh, false);
  OpenMesh::VPropHandleT<Orvanta::mtk::FormValue> form;
  if (refusal.empty() && _mesh->get_property_handle(form, Orvanta::mtk::PropertyName::Form))
    for (auto v : _mesh->all_vertices())
    {
      const Orvanta::mtk::FormValue& uv = _mesh->property(form, v);
      if (!std::isfinite(uv[0]) || !std::isfinite(uv[1]))
        return GeDescribeValue("the form of vertex", v.idx(), Ge3D(uv[0], uv[1], 0));
    }
  return refusal.empty() ? nonFinitePovRayValue(FILLED, 0) : refusal;
}

std::string Facetry::linesIncludeRefusal()
{
  const std::string refusal = nonFiniteVertex(*_mesh, true);
  return refusal.empty() ? nonFinitePovRayValue(LINES, _povRayRadius->lineRadius) : refusal;
}

std::string Facetry::pointsIncludeRefusal()
{
  const std::string refusal = nonFiniteVertex(*_mesh, false);
  return refusal.empty() ? nonFinitePovRayValue(POINTS, _povRayRadius->pointRadius) : refusal;
}

void Facetry::writeFilledInclude(std::ostream& out)
{
  const unsigned vertexCount = _mesh->n_vertices();
  const unsigned faceCount = _mesh->n_faces();
  const SoMaterial* material = getMaterial(FILLED);
  const int binding = getMaterialBinding(FILLED)->value.getValue();

  out << "mesh2 {\n";
  writeList(out, "vertex_vectors {", vertexCount, [&](unsigned v) { writePoint(out, _mesh->point(_mesh->vertex_handle(v))); });
  if (_mesh->has_vertex_normals())
  {
    if (_mesh->has_face_normals())
      _mesh->update_face_normals();
    _mesh->update_vertex_normals();
    writeList(out, "normal_vectors {", vertexCount, [&](unsigned v) { writePoint(out, writableNormal(_mesh->normal(_mesh->vertex_handle(v)))); });
  }
  OpenMesh::VPropHandleT<Orvanta::mtk::FormValue> form;
  if (_mesh->get_property_handle(form, Orvanta::mtk::PropertyName::Form))
    writeList(out, "uv_vectors {", vertexCount, [&](unsigned v) {
      const Orvanta::mtk::FormValue& uv = _mesh->property(form, _mesh->vertex_handle(v));
      out << "<xf(" << uv[0] << "),yf(" << uv[1] << ")>";
    });
  if (binding == SoMaterialBinding::PER_FACE || binding == SoMaterialBinding::PER_VERTEX_INDEXED)
  {
    const unsigned count = binding == SoMaterialBinding::PER_FACE ? faceCount : vertexCount;
    out << "texture_list {\n" << count;
    for (unsigned i = 0; i < count; ++i)
    {
      out << ",\n";
      writeTexture(out, diffuseColorAt(material, static_cast<int>(i)));
    }
    out << "\n\n}\n";
  }
  writeList(out, "face_indices {", faceCount, [&](unsigned f) {
    std::vector<int> v;
    appendFaceCycle(*_mesh, static_cast<int>(f), v);
    out << "<" << v[0] << "," << v[1] << "," << v[2] << ">";
    if (binding == SoMaterialBinding::PER_FACE)
      out << ", " << f;
    else if (binding == SoMaterialBinding::PER_VERTEX_INDEXED)
      out << ", " << v[0] << "," << v[1] << "," << v[2];
  });
  if (binding == SoMaterialBinding::OVERALL)
  {
    writeTexture(out, diffuseColorAt(material, 0));
    out << "\n";
  }
  out << "}\n";
}

void Facetry::writeLinesInclude(std::ostream& out)
{
  out << "union {\n";
  out << "#declare r=" << _povRayRadius->lineRadius << ";\n";
  for (auto e : _mesh->all_edges())
    GeWritePovRayCylinder(out, _mesh->point(_mesh->to_vertex_handle(_mesh->halfedge_handle(e, 0))),
                          _mesh->point(_mesh->to_vertex_handle(_mesh->halfedge_handle(e, 1))));
  writeTexture(out, diffuseColorAt(getMaterial(LINES), 0));
  out << "\n}\n";
}

void Facetry::writePointsInclude(std::ostream& out)
{
  const SoMaterial* material = getMaterial(POINTS);
  const int binding = getMaterialBinding(POINTS)->value.getValue();
  out << "union {\n";
  out << "#declare r=" << _povRayRadius->pointRadius << ";\n";
  for (unsigned v = 0; v < _mesh->n_vertices(); ++v)
  {
    out << "sphere{";
    writePoint(out, _mesh->point(_mesh->vertex_handle(v)));
    out << ",r\n";
    if (binding == SoMaterialBinding::PER_VERTEX_INDEXED)
    {
      writeTexture(out, diffuseColorAt(material, static_cast<int>(v)));
      out << "\n";
    }
    out << "}\n";
  }
  if (binding == SoMaterialBinding::OVERALL)
  {
    writeTexture(out, diffuseColorAt(material, 0));
    out << "\n";
  }
  out << "}\n";
}
