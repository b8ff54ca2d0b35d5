/*
 * Implements the polyline render object. The constructor copies a polyline and gives the POINTS
 * and LINES styles their default looks. createShapeSubgraph turns the points into an Inventor
 * coordinate node and line set. saveAs checks the format and hands off to writeObj, and
 * writePovRayObject writes spheres and cylinders into a numbered include file before adding the
 * include line and declarations. Both writers pass their body to writeReplacing as a callback and
 * report failure through its reason string, which is empty on success.
 */
#include "GePolylineV.h"

#include "ge/GeFileUtils.h"
#include "ge/GeFiniteValue.h"
#include "ge/GeLog.h"
#include "ge/GePovRayReading.h"
#include "mtk/ReplacingWrite.h"

#include <Inventor/nodes/SoCoordinate3.h>
#include <Inventor/nodes/SoLineSet.h>
#include <Inventor/nodes/SoSeparator.h>

#include <cmath>
#include <cstdio>
#include <ctime>
#include <iomanip>
#include <sstream>

namespace {

// POV-Ray object numbers run on across every polyline of the process, so that the
// include files of one scene never share a name.
int nextPovRayNumber()
{
  // Post-increment, so the first call returns 0, which the caller prints as 0000, and the next
  // returns 1.
  static int counter = 0;
  return counter++;
}

// The radius and texture are POV-Ray identifiers, not numbers; writePovRayObject declares them in
// its declarations stream.
void writeSphere(std::ostream& out, const Ge3D& a, const std::string& halfWidth,
                 const std::string& texture)
{
  out << "sphere {\n"
      << "\t<" << a.x << ", " << a.y << ", " << a.z << ">, " << halfWidth << "\n"
      << "\ttexture { " << texture << " }\n"
      << "}\n\n";
}

// Writes nothing where POV-Ray would refuse the cylinder as it reads the ends.
void writeCylinder(std::ostream& out, const Ge3D& a, const Ge3D& b, const std::string& halfWidth,
                   const std::string& texture)
{
  // Both ends are compared as this stream would print them, so two different doubles that print
  // alike count as a zero-length cylinder.
  if (!GePovRayCylinderIsSound(GePovRayRead(out, a), GePovRayRead(out, b)))
    return;
  out << "cylinder {\n"
      << "\t<" << a.x << ", " << a.y << ", " << a.z << ">, "
      << "\t<" << b.x << ", " << b.y << ", " << b.z << ">, \n"
      << "\t" << halfWidth << "\n"
      << "\ttexture { " << texture << " }\n"
      << "}\n\n";
}

} // namespace

// The GePolyline base starts empty and open; _copy fills in the points, and closed is copied
// separately. POINTS gets light grey at size 3, and LINES gets blue-grey at width 2 with the
// all-bits pattern 0xffff, a solid line.
template <class C>
GePolylineV<C>::GePolylineV(const GePolyline<C>& polyline)
    : GeVisualization(), GePolyline<C>(), segmentMode(false)
{
  this->_copy(polyline);
  this->closed = polyline.closed;
  setDiffuseColor(POINTS, 220, 220, 220);
  setPointSize(POINTS, 3);
  setTransparency(POINTS, 0);
  setDiffuseColor(LINES, 90, 100, 150);
  setPointSize(LINES, 2);
  setLineWidth(LINES, 2);
  setLinePattern(LINES, 0xffff);
  setTransparency(LINES, 0);
}

template <class C>
GePolylineV<C>::~GePolylineV() = default;

template <class C>
bool GePolylineV<C>::hasStyle(drawStyleT style)
{
  switch (style) {
  // A polyline has no faces to fill.
  case FILLED:
    return false;
  case LINES:
  case POINTS:
    return true;
  default:
    GeWarning("GePolylineVV::hasStyle", "Unknown drawstyle.");
    return false;
  }
}

template <class C>
void GePolylineV<C>::updateSoAppearance(AppearanceT appearance)
{
  // Nothing is applied for any appearance; the two listed ones just pass without a warning.
  if (appearance != DEFAULT_APPEARANCE && appearance != MESH_COLOR)
    GeWarning("GePolylineV<C>::updateSoAppearance", "Unsupported appearance type %i\n",
              int(appearance));
}

template <class C>
void GePolylineV<C>::getSaveFormats(std::vector<std::string>& filters,
                                    std::vector<saveFormatT>& formats)
{
  // One entry is pushed onto each list, so filter i stays matched with format i.
  filters.push_back("Wavefront OBJ (*.obj)");
  formats.push_back(OBJ_FORMAT);
}

template <class C>
bool GePolylineV<C>::saveAs(const char* fileName, saveFormatT format, std::string& error) const
{
  if (format != OBJ_FORMAT) {
    GeError("GePolylineV<C>::saveAs", "Unsupported file format %i.", int(format));
    return false;
  }
  std::string reason;
  // The message is appended to error, not assigned. A null fileName shows as an empty name here,
  // while writeObj gives "no file name" as the reason.
  if (writeObj(fileName, reason))
    return true;
  const std::string name = fileName ? fileName : "";
  GeError("GePolylineV<C>::saveAs", "Couldn't save %s: %s", name.c_str(), reason.c_str());
  error += "Error saving to " + name + "\n" + reason;
  return false;
}

template <class C>
bool GePolylineV<C>::writeObj(const char* fileName, std::string& reason) const
{
  const unsigned count = unsigned(this->size());
  // An empty polyline counts as saved, and no file is created.
  if (count == 0)
    return true;
  // The file name and every point are checked before any file is touched, so a non-finite point
  // leaves an existing file as it was.
  reason = fileName ? GeFirstNonFinite("point", *this) : "no file name";
  if (!reason.empty())
    return false;
  // Once for the file, which may be written twice (counted, then in place).
  const unsigned created = unsigned(std::time(nullptr));
  reason = Orvanta::mtk::writeReplacing(fileName, [&](std::ostream& out) {
    out << "# obj file created by GePolylineV::saveAs (libtovira) on "
        << created << "\n";
    out << "g Polyline\n" << "\n";
    out << "# vertex coordinates\n" << "\n";
    // Scientific notation with 14 digits after the point keeps 15 significant digits of each
    // coordinate.
    out << std::scientific << std::setprecision(14);
    for (const C& p : *this)
      out << "v" << " " << p.x << " " << p.y << " " << p.z << "\n";
    out << "\n";
    out << "# line definition" << "\n";
    // OBJ readers want two vertices per line element: one open point is a point element.
    out << (count == 1 && !this->closed ? "p" : "l");
    // OBJ indices start at 1. Three closed points give "l 1 2 3 1", and one closed point gives "l
    // 1 1".
    for (unsigned i = 1; i <= count; ++i)
      out << " " << i;
    if (this->closed)
      out << " 1";
    out << "\n";
  }).reason;
  return reason.empty();
}

template <class C>
SoSeparator* GePolylineV<C>::createShapeSubgraph()
{
  const int count = int(this->size());
  if (count == 0) {
    GeError("GePolylineV<C>::plot", "polyline of zero length\n");
    return nullptr;
  }
  auto* coords = new SoCoordinate3;
  // A closed line repeats point 0 at the end. For 3 closed points, i % count visits 0, 1, 2, 0,
  // giving 4 coordinates in one line of 4 vertices.
  const int shown = this->closed ? count + 1 : count;
  coords->point.setNum(shown);
  SbVec3f* points = coords->point.startEditing();
  for (int i = 0; i < shown; ++i) {
    const C& p = (*this)[i % count];
    // Coordinates are narrowed to float for Inventor.
    points[i].setValue(float(p.x), float(p.y), float(p.z));
  }
  coords->point.finishEditing();
  setDragVertexCoord3(coords);

  auto* lines = new SoLineSet;
  // Segment mode needs an even count: 6 points give 3 lines of 2 vertices. With an odd count, it
  // falls back to one polyline over all shown points.
  if (segmentMode && count % 2 == 0) {
    lines->numVertices.setNum(count / 2);
    for (int j = 0; j < count / 2; ++j)
      lines->numVertices.set1Value(j, 2);
  } else {
    lines->numVertices.setValue(shown);
  }

  auto* shape = new SoSeparator;
  shape->addChild(coords);
  shape->addChild(lines);
  return shape;
}

template <class C>
int GePolylineV<C>::writePovRayObject(std::ostream& includes, std::ostream& declarations,
                                      const char* prefix)
{
  const unsigned count = unsigned(this->size());
  if (count == 0)
    return 0;
  char number[16];
  // A number is used up even when the write below fails. With prefix "scene" and number 5, the
  // file is scene_0005_pl.inc, the texture pl_0005_texture and the radius pl_0005_halfwidth.
  std::snprintf(number, sizeof(number), "%04i", nextPovRayNumber());
  const std::string fileName = std::string(prefix ? prefix : "") + "_" + number + "_pl.inc";
  const std::string texture = std::string("pl_") + number + "_texture";
  const std::string halfWidth = std::string("pl_") + number + "_halfwidth";
  // Half the LINES width serves as the radius: the default width 2 gives 1.
  const float halfWidthValue = getLineWidth(LINES) / 2;

  std::string reason = GeFirstNonFinite("point", *this);
  if (reason.empty() && !std::isfinite(halfWidthValue))
    reason = "the line width is not finite";
  if (reason.empty()) {
    reason = Orvanta::mtk::writeReplacing(fileName, [&](std::ostream& out) {
      const std::vector<C>& p = *this;
      if (segmentMode) {
        // An odd last point has no partner and is left out.
        for (unsigned j = 0; j + 1 < count; j += 2) {
          writeSphere(out, p[j], halfWidth, texture);
          writeCylinder(out, p[j], p[j + 1], halfWidth, texture);
          writeSphere(out, p[j + 1], halfWidth, texture);
        }
      } else {
        // Each edge writes a sphere at its start point, then its cylinder. On a closed line, the
        // last edge wraps to point 0 through the modulo. One open point gives 0 edges, so an empty
        // file is written and 1 is returned.
        const unsigned edges = this->closed ? count : count - 1;
        for (unsigned i = 0; i < edges; ++i) {
          writeSphere(out, p[i], halfWidth, texture);
          writeCylinder(out, p[i], p[(i + 1) % count], halfWidth, texture);
        }
      }
    }).reason;
  }
  if (!reason.empty()) {
    GeError("GePolylineV<C>::writePovRayObject", "Couldn't write %s: %s", fileName.c_str(), reason.c_str());
    return 0;
  }

  // GeLocalPath returns an array allocated with new[], freed just after use.
  char* localPath = GeLocalPath(fileName.c_str());
  includes << "\t#include " << '"' << localPath << '"' << "\n";
  delete[] localPath;
  writePovRayTexture(declarations, texture);
  declarations << "#declare " << halfWidth << " = " << halfWidthValue << ";" << "\n";
  // The full point count is returned, including an odd last point that segment mode leaves out.
  return int(count);
}

template class GePolylineV<Ge3D>;
