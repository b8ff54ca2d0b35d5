#ifndef TOOLFRAME_DRAWINGPICKS_H
#define TOOLFRAME_DRAWINGPICKS_H

#include "GePolyline.h"

#include "ge/Ge2D.h"
#include "ge/Ge3D.h"
#include "ge/GeLine3D.h"
#include "ge/GeSplineSurfaceT.h"

#include <vector>

class ZovPickRecord;

/// What the drawing modes of Toolframe make of single picks, apart from the widgets.
namespace DrawingPicks
{
/// The pick ray from the near to the far point, in double precision.
GeLine3D rayOf(const ZovPickRecord& record);

/// Whether both points of the ray are finite: a degenerate camera gives NaN or
/// infinite rays, which meet no surface and leave nothing to draw.
bool isFinite(const GeLine3D& ray);

/// Where the pick ray meets the plane z = 0: all NaN for a ray inside the plane,
/// infinite for one parallel to it.
Ge3D planarPointOf(const ZovPickRecord& record);

/// Points of a planar line closer than this are the same point.
constexpr double samePointDistance = 0.0001;

enum PlanarLineStep { APPEND_POINT, CLOSE_LINE, IGNORE_POINT };

/// What a pick at \p p does to \p line: closes it at its first point, is ignored at its
/// last point or when \p p is not finite (a ray inside or along the plane), else adds p.
PlanarLineStep planarLineStep(const GePolyline3D& line, const Ge3D& p);

/// The parameter a pick along the finite \p ray that missed the surface adds to a curve
/// whose parameters so far are \p parameters: the foot point of the ray point nearest the surface, or, when a
/// straight approach from the last parameter's surface point leaves the parameter
/// square, the border parameter where it does.
Ge2D parameterBesideSurface(const GeSplineSurfaceT<Ge3D>& surface, const GeLine3D& ray,
                            const std::vector<Ge2D>& parameters);

/// Whether u or v lies within 1e-8 of 0 or 1.
bool onBorder(const Ge2D& uv);
}

#endif
