#include "mtk/PreciseTextWriter.h"

#include "mtk/FileExtension.h"

#include <algorithm>
#include <cctype>
#include <fstream>
#include <limits>
#include <locale>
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

void writeStl(const GeMeshTemplate& mesh, std::ostream& out)
{
  out << "solid\n";
  std::vector<Ge3D> corners;
  for (auto f : mesh.all_faces())
  {
    corners.clear();
    for (auto v : mesh.fv_range(f))
      corners.push_back(mesh.point(v));
    for (std::size_t k = 1; k + 1 < corners.size(); ++k)
    {
      const Ge3D* triangle[] = {&corners[0], &corners[k], &corners[k + 1]};
      out << "facet normal ";
      writeTriple(out, cross(*triangle[1] - *triangle[0], *triangle[2] - *triangle[0]).normalized());
      out << "\nouter loop\n";
      for (const Ge3D* corner : triangle)
      {
        out << "vertex ";
        writeTriple(out, *corner);
        out << '\n';
      }
      out << "endloop\nendfacet\n";
    }
  }
  out << "endsolid\n";
}

} // namespace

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
    return options.check(Options::Binary) ? PreciseTextFormat::None : PreciseTextFormat::Stl;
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
  else
    return false;
  out.flush();
  return static_cast<bool>(out);
}

bool writePreciseText(const GeMeshTemplate& mesh, PreciseTextFormat format, const Options& options,
                      const std::string& fileName)
{
  std::ofstream out(fileName, std::ios::out | std::ios::trunc);
  return out && writePreciseText(mesh, format, options, out);
}

} // namespace mtk
} // namespace Orvanta
