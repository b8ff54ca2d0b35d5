#ifndef ZOV_POLYLINE_EXPORT_H
#define ZOV_POLYLINE_EXPORT_H

#include "ge/Ge3D.h"
#include "ltk/Polylines.h"

#include <Inventor/SbColor.h>

#include <ostream>
#include <string>

/// Text forms of a polyline container: the polyline file and the POV-Ray includes.
namespace PolylineExport {

using Lines = Orvanta::ltk::Polylines<Ge3D>;

/// One "v x y z" line per vertex (scientific, 16 digits), then per polyline
/// `letter` followed by its 1-based vertex indices: 'f' for ".lin", 'l' for OBJ. OBJ
/// readers want two vertices per line element, so there a one-point polyline is
/// written as a point element "p i" and an empty one is left out.
void writePolylineText(std::ostream& out, const Lines& lines, char letter);

/// The first vertex that is no finite point, as words ("vertex 3 is (nan, 0, 1)"); ""
/// when every one is finite. With `usedOnly`, only vertices of a polyline count, as only
/// they go into the POV-Ray includes.
std::string nonFiniteVertex(const Lines& lines, bool usedOnly);

/// A union of one cylinder of radius r per segment, in `color`; a segment whose ends
/// print alike is left out, as POV-Ray refuses zero-length cylinders.
void writePovRayLines(std::ostream& out, const Lines& lines, double radius, const SbColor& color);

/// A union of one sphere of radius r per vertex occurrence, in `color`.
void writePovRayPoints(std::ostream& out, const Lines& lines, double radius, const SbColor& color);

} // namespace PolylineExport

#endif
