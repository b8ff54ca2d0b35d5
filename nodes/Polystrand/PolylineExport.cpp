/*
 * Turns a polyline container into text. `writePolylineText` writes the vertices and then one index
 * line per polyline in the ".lin" or OBJ form. `writePovRayLines` and `writePovRayPoints` write
 * POV-Ray union bodies of cylinders or spheres. `nonFiniteVertex` finds the first vertex whose
 * coordinates are not finite. Every writer writes into a stream the caller supplies.
 */
#include "PolylineExport.h"

#include "ge/GeFiniteValue.h"
#include "ge/GeWritePovRayCylinder.h"

#include <ios>
#include <vector>

namespace PolylineExport {

namespace {

void writePovRayPoint(std::ostream& out, const Ge3D& p) {
  out << "<" << p.x << "," << p.y << "," << p.z << ">";
}

void writePovRayTexture(std::ostream& out, const SbColor& color, double ambient) {
  out << "texture { pigment { color rgb <" << color[0] << "," << color[1] << "," << color[2]
      << ">" << " }\n";
  out << "finish { ambient " << ambient << " diffuse " << 1 << " } }\n";
}

} // namespace

void writePolylineText(std::ostream& out, const Lines& lines, char letter) {
  // The caller's float format and precision are saved here and restored at the end, so the forced
  // scientific, 16-digit format does not leak.
  const std::ios_base::fmtflags flags = out.flags();
  const std::streamsize precision = out.precision();
  out.setf(std::ios_base::scientific, std::ios_base::floatfield);
  out.precision(16);
  for (const Ge3D& p : lines.vertices)
    out << "v " << p.x << " " << p.y << " " << p.z << "\n";
  for (const auto& line : lines.polylines) {
    // An OBJ line element needs two vertices: a one-point polyline is a point element,
    // and an empty one has nothing to write.
    char element = letter;
    if (letter == 'l' && line.size() < 2) {
      if (line.empty())
        continue;
      element = 'p';
    }
    out << element;
    for (unsigned v : line)
      out << " " << v + 1;
    out << "\n";
  }
  out.flags(flags);
  out.precision(precision);
}

std::string nonFiniteVertex(const Lines& lines, bool usedOnly) {
  // Without `usedOnly`, every vertex starts out counted. With it, only vertices that some polyline
  // references get marked. The first non-finite vertex in index order is reported.
  std::vector<bool> counted(lines.vertices.size(), !usedOnly);
  for (const auto& line : lines.polylines)
    for (unsigned v : line)
      counted[v] = true;
  for (std::size_t v = 0; v < lines.vertices.size(); ++v)
    if (counted[v] && !GeIsFinite(lines.vertices[v]))
      return GeDescribeValue("vertex", static_cast<long>(v), lines.vertices[v]);
  return "";
}

void writePovRayLines(std::ostream& out, const Lines& lines, double radius, const SbColor& color) {
  // `precision(8)` returns the previous value, which is restored before returning.
  const std::streamsize precision = out.precision(8);
  out << "union {\n";
  out << "#declare r=" << radius << ";\n";
  for (const auto& line : lines.polylines) {
    // Starting at k = 1 gives one cylinder per pair of consecutive vertices. A polyline of n
    // vertices gives n - 1 cylinders, and one with a single point gives none.
    for (std::size_t k = 1; k < line.size(); ++k)
      GeWritePovRayCylinder(out, lines.vertices[line[k - 1]], lines.vertices[line[k]]);
  }
  // Lines get ambient 0.1; points below get 0.5.
  writePovRayTexture(out, color, 0.1);
  out << "}\n";
  out.precision(precision);
}

void writePovRayPoints(std::ostream& out, const Lines& lines, double radius, const SbColor& color) {
  out << "union {\n";
  out << "#declare r=" << radius << ";\n";
  for (const auto& line : lines.polylines) {
    // A vertex used twice, or by several polylines, gets one sphere per use. A vertex that no
    // polyline uses gets none.
    for (unsigned v : line) {
      out << "sphere{";
      writePovRayPoint(out, lines.vertices[v]);
      out << ",r}\n";
    }
  }
  writePovRayTexture(out, color, 0.5);
  out << "}\n";
}

} // namespace PolylineExport
