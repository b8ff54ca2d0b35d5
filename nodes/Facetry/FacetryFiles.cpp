// Saving and POV-Ray export of Facetry.

#include "Facetry.h"

#include "ge/GeWritePovRayCylinder.h"
#include "mtk/PreciseTextWriter.h"
#include "mtk/PropertyNames.h"
#include "mtk/ReplacingWrite.h"
#include "mtk/StoredProperties.h"

#include <Inventor/nodes/SoMaterial.h>
#include <Inventor/nodes/SoMaterialBinding.h>

#include <OpenMesh/Core/IO/MeshIO.hh>

#include <algorithm>
#include <cmath>
#include <fstream>
#include <functional>
#include <iostream>
#include <limits>

namespace {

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
  return std::isfinite(n.x) && std::isfinite(n.y) && std::isfinite(n.z) ? n : Ge3D(0, 0, 0);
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

  bool written = false;
  std::string reason;
  if (_mesh)
  {
    updateMeshPropertyStoredProps();
    try
    {
      // The writer follows the extension; the format argument plays no further part.
      // OBJ, OFF and STL go through our own writer, which keeps the doubles whole and
      // refuses what could not be read back.
      const Orvanta::mtk::PreciseTextFormat text = Orvanta::mtk::preciseTextFormat(target, _ioOptions);
      // OpenMesh's text writers, which take options ours do not, are held to the same.
      const Orvanta::mtk::PreciseTextFormat checked =
        text != Orvanta::mtk::PreciseTextFormat::None ? text
                                                      : Orvanta::mtk::preciseTextFormat(target, OpenMesh::IO::Options());
      if (checked != Orvanta::mtk::PreciseTextFormat::None)
        reason = Orvanta::mtk::unwritableValue(*_mesh, checked, _ioOptions);
      written = reason.empty() && Orvanta::mtk::writeReplacing(target, [&](const std::string& file) {
        if (text != Orvanta::mtk::PreciseTextFormat::None)
          return Orvanta::mtk::writePreciseText(*_mesh, text, _ioOptions, file);
        return OpenMesh::IO::write_mesh(*_mesh, file, _ioOptions, savePrecision);
      });
    }
    catch (const std::exception&)
    {
      written = false;
    }
  }
  if (!written)
    error += "Error saving to " + target + (reason.empty() ? "" : "\n" + reason);
  return written;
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
  };
  const Include includes[] = {{"filled.inc", styleIsVisible(FILLED) && triangles, &Facetry::writeFilledInclude},
                              {"lines.inc", styleIsVisible(LINES), &Facetry::writeLinesInclude},
                              {"points.inc", styleIsVisible(POINTS), &Facetry::writePointsInclude}};
  for (const Include& include : includes)
  {
    if (!include.wanted)
      continue;
    const std::string name = prefix + include.name;
    std::ofstream out(name);
    if (!out)
    {
      // Listing it would make the caller include a file that is not there.
      std::cerr << "Facetry::exportGeometry2PovRay: ERROR -- Could not open " << name << std::endl;
      continue;
    }
    files.push_back(name);
    (this->*include.write)(out);
  }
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
