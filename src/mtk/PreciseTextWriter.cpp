#include "mtk/PreciseTextWriter.h"

#include "ge/GeFiniteValue.h"
#include "mtk/FileExtension.h"
#include "mtk/ReplacingWrite.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <limits>
#include <locale>
#include <sstream>
#include <vector>

namespace Orvanta {
namespace mtk {

namespace {

using Options = OpenMesh::IO::Options;

void writeTriple(std::ostream& out, const Ge3D& p)
{
  out << p.x << ' ' << p.y << ' ' << p.z;
}

void writeObj(const GeMeshTemplate& mesh, bool normals, bool texCoords, std::ostream& out)
{
  out << "# " << mesh.n_vertices() << " vertices, " << mesh.n_faces() << " faces\n";
  for (auto v : mesh.all_vertices())
  {
    out << "v ";
    writeTriple(out, mesh.point(v));
    out << '\n';
    if (texCoords)
      out << "vt " << mesh.texcoord2D(v)[0] << ' ' << mesh.texcoord2D(v)[1] << '\n';
    if (normals)
    {
      out << "vn ";
      writeTriple(out, mesh.normal(v));
      out << '\n';
    }
  }
  for (auto f : mesh.all_faces())
  {
    out << 'f';
    for (auto v : mesh.fv_range(f))
    {
      const int i = v.idx() + 1; // OBJ counts from 1; normals and texture coordinates share the vertex's number
      out << ' ' << i;
      if (texCoords && normals)
        out << '/' << i << '/' << i;
      else if (texCoords)
        out << '/' << i;
      else if (normals)
        out << "//" << i;
    }
    out << '\n';
  }
}

void writeOff(const GeMeshTemplate& mesh, bool normals, std::ostream& out)
{
  out << (normals ? "NOFF" : "OFF") << '\n';
  out << mesh.n_vertices() << ' ' << mesh.n_faces() << " 0\n";
  for (auto v : mesh.all_vertices())
  {
    writeTriple(out, mesh.point(v));
    if (normals)
    {
      out << ' ';
      writeTriple(out, mesh.normal(v));
    }
    out << '\n';
  }
  for (auto f : mesh.all_faces())
  {
    out << mesh.valence(f);
    for (auto v : mesh.fv_range(f))
      out << ' ' << v.idx();
    out << '\n';
  }
}

/// Calls `triangle` with the corners of each triangle of the mesh's faces: a larger face
/// becomes the fan around its first vertex, as STL holds triangles only.
template <class Triangle>
void forEachFanTriangle(const GeMeshTemplate& mesh, Triangle triangle)
{
  std::vector<Ge3D> corners;
  for (auto f : mesh.all_faces())
  {
    corners.clear();
    for (auto v : mesh.fv_range(f))
      corners.push_back(mesh.point(v));
    for (std::size_t k = 1; k + 1 < corners.size(); ++k)
    {
      const Ge3D* fan[] = {&corners[0], &corners[k], &corners[k + 1]};
      triangle(fan, cross(*fan[1] - *fan[0], *fan[2] - *fan[0]).normalized());
    }
  }
}

void writeStl(const GeMeshTemplate& mesh, std::ostream& out)
{
  out << "solid\n";
  forEachFanTriangle(mesh, [&out](const Ge3D* const* triangle, const Ge3D& normal) {
    out << "facet normal ";
    writeTriple(out, normal);
    out << "\nouter loop\n";
    for (int i = 0; i < 3; ++i)
    {
      out << "vertex ";
      writeTriple(out, *triangle[i]);
      out << '\n';
    }
    out << "endloop\nendfacet\n";
  });
  out << "endsolid\n";
}

/// Little-endian bytes of an unsigned value of `size` bytes, whatever the machine's order.
void writeLittleEndian(std::ostream& out, std::uint32_t value, int size)
{
  for (int i = 0; i < size; ++i)
    out.put(static_cast<char>((value >> (8 * i)) & 0xffu));
}

void writeFloat(std::ostream& out, double value)
{
  const float f = static_cast<float>(value);
  std::uint32_t bits = 0;
  std::memcpy(&bits, &f, sizeof bits);
  writeLittleEndian(out, bits, 4);
}

void writeFloatTriple(std::ostream& out, const Ge3D& p)
{
  writeFloat(out, p.x);
  writeFloat(out, p.y);
  writeFloat(out, p.z);
}

/// Binary STL: an 80-byte header, the triangle count, then per triangle its normal, its
/// three corners (floats) and a zero attribute word. The count is that of the triangles
/// actually written, so that a reader never runs past the end.
void writeStlBinary(const GeMeshTemplate& mesh, std::ostream& out)
{
  std::uint32_t count = 0;
  forEachFanTriangle(mesh, [&count](const Ge3D* const*, const Ge3D&) { ++count; });
  // A header that starts with "solid" would pass for text with some readers.
  char header[80] = "binary STL";
  out.write(header, sizeof header);
  writeLittleEndian(out, count, 4);
  forEachFanTriangle(mesh, [&out](const Ge3D* const* triangle, const Ge3D& normal) {
    writeFloatTriple(out, normal);
    for (int i = 0; i < 3; ++i)
      writeFloatTriple(out, *triangle[i]);
    writeLittleEndian(out, 0, 2);
  });
}

bool withinFloat(const Ge3D& p)
{
  const double most = std::numeric_limits<float>::max();
  return std::fabs(p.x) <= most && std::fabs(p.y) <= most && std::fabs(p.z) <= most;
}

} // namespace

std::string unwritableValue(const GeMeshTemplate& mesh, PreciseTextFormat format, const Options& options)
{
  const bool stl = format == PreciseTextFormat::Stl || format == PreciseTextFormat::StlBinary;
  const bool normals = !stl && options.check(Options::VertexNormal) && mesh.has_vertex_normals();
  const bool texCoords = format == PreciseTextFormat::Obj && options.check(Options::VertexTexCoord) &&
                         mesh.has_vertex_texcoords2D();
  for (auto v : mesh.all_vertices())
  {
    const Ge3D& p = mesh.point(v);
    if (!GeIsFinite(p))
      return GeDescribeValue("vertex", v.idx(), p);
    if (stl && !withinFloat(p))
      return GeDescribeValue("vertex", v.idx(), p) + ", beyond the range of STL's floats";
    if (normals && !GeIsFinite(mesh.normal(v)))
      return GeDescribeValue("the normal of vertex", v.idx(), mesh.normal(v));
    if (texCoords && !(std::isfinite(mesh.texcoord2D(v)[0]) && std::isfinite(mesh.texcoord2D(v)[1])))
      return GeDescribeValue("the texture coordinate of vertex", v.idx(), Ge3D(mesh.texcoord2D(v)[0], mesh.texcoord2D(v)[1], 0));
  }
  return "";
}

PreciseTextFormat preciseTextFormat(const std::string& fileName, const Options& options)
{
  const std::string ext = lowerExtension(fileName);
  Options::value_type allowed = Options::VertexNormal;
  PreciseTextFormat format = PreciseTextFormat::None;
  if (ext == "obj")
  {
    format = PreciseTextFormat::Obj;
    allowed |= Options::VertexTexCoord;
  }
  else if (ext == "off")
    format = PreciseTextFormat::Off;
  else if (ext == "stl")
    return options.check(Options::Binary) ? PreciseTextFormat::StlBinary : PreciseTextFormat::Stl;
  else if (ext == "stlb")
    return PreciseTextFormat::StlBinary;
  const Options::value_type requested = static_cast<Options::value_type>(options);
  return (requested & ~allowed) == 0 ? format : PreciseTextFormat::None;
}

bool writePreciseText(const GeMeshTemplate& mesh, PreciseTextFormat format, const Options& options, std::ostream& out)
{
  out.imbue(std::locale::classic());
  out.precision(std::numeric_limits<double>::max_digits10);
  const bool normals = options.check(Options::VertexNormal) && mesh.has_vertex_normals();
  const bool texCoords = options.check(Options::VertexTexCoord) && mesh.has_vertex_texcoords2D();
  if (format == PreciseTextFormat::Obj)
    writeObj(mesh, normals, texCoords, out);
  else if (format == PreciseTextFormat::Off)
    writeOff(mesh, normals, out);
  else if (format == PreciseTextFormat::Stl)
    writeStl(mesh, out);
  else if (format == PreciseTextFormat::StlBinary)
    writeStlBinary(mesh, out);
  else
    return false;
  out.flush();
  return static_cast<bool>(out);
}

bool writePreciseText(const GeMeshTemplate& mesh, PreciseTextFormat format, const Options& options,
                      const std::string& fileName)
{
  std::ostringstream out(std::ios::out | std::ios::binary);
  return writePreciseText(mesh, format, options, out) && writeReplacing(fileName, out.str()).written;
}

} // namespace mtk
} // namespace Orvanta
