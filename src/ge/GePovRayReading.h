#ifndef GE_GEPOVRAYREADING_H
#define GE_GEPOVRAYREADING_H

#include "ge/Ge3D.h"
#include "ge/GeFiniteValue.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <limits>
#include <ostream>
#include <sstream>
#include <string>

/// What POV-Ray makes of the shapes our include files write. It reads every number
/// from its text as a double, and it stops at a cylinder whose ends, as read, lie
/// less than 1e-10 apart ("Degenerate cylinder") and at a mesh without a triangle
/// whose cross product has a length ("No triangles in triangle mesh"). The writers
/// judge the numbers as POV-Ray reads them, not as they hold them: ends that differ
/// only beyond the printed digits, or by a sign of zero, are one point to POV-Ray.

/// \p p as read back from its three coordinates printed in the number format of
/// \p format; a text that is no number (inf, nan) reads as NaN.
inline Ge3D GePovRayRead(const std::ostream& format, const Ge3D& p)
{
  // Kept between calls: making the streams costs more than the round trip.
  thread_local std::ostringstream text;
  thread_local std::istringstream in;
  text.str(std::string());
  text.copyfmt(format);
  text << p.x << ' ' << p.y << ' ' << p.z;
  in.clear();
  in.str(text.str());
  if (in.getloc() != format.getloc())
    in.imbue(format.getloc());
  Ge3D read;
  if (!(in >> read.x >> read.y >> read.z)) {
    const double nan = std::numeric_limits<double>::quiet_NaN();
    return Ge3D(nan, nan, nan);
  }
  return read;
}

/// \p p as read back from each coordinate printed with the printf conversion
/// \p conversion of one double, such as "%lf".
inline Ge3D GePovRayRead(const char* conversion, const Ge3D& p)
{
  const auto readBack = [conversion](double value) {
    char text[400]; // "%lf" of the largest double takes 317 characters
    std::snprintf(text, sizeof text, conversion, value);
    return std::strtod(text, nullptr);
  };
  return Ge3D(readBack(p.x), readBack(p.y), readBack(p.z));
}

/// Shortest cylinder the writers keep: twice POV-Ray's limit, so that rounding in its
/// own arithmetic cannot take a cylinder we keep below the limit.
constexpr double GePovRayShortestCylinder = 2e-10;

/// Whether POV-Ray takes a cylinder between \p a and \p b, both as it reads them.
inline bool GePovRayCylinderIsSound(const Ge3D& a, const Ge3D& b)
{
  if (!GeIsFinite(a) || !GeIsFinite(b))
    return false;
  // Its length, squared on the way as POV-Ray does: a difference whose square
  // underflows is no length.
  return norm(b - a) >= GePovRayShortestCylinder;
}

/// Whether POV-Ray keeps the mesh triangle of corners \p a, \p b and \p c, as it
/// reads them. It drops a triangle whose cross product has length 0, at whichever
/// corner it takes it; the cross product must stand clear of the rounding that
/// corner may bring (a few units in the last place of the longest side squared)
/// and of underflow when its length is squared.
inline bool GePovRayTriangleIsSound(const Ge3D& a, const Ge3D& b, const Ge3D& c)
{
  const double longest = std::max({sqrnorm(b - a), sqrnorm(c - b), sqrnorm(a - c)});
  if (!std::isfinite(longest)) // a corner that is no number, or sides too long to judge
    return false;
  const double twiceArea = norm(cross(b - a, c - a));
  return twiceArea > 1e-12 * longest && twiceArea > 1e-150;
}

#endif
