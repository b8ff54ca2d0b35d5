/*
 * Builds unit-normal planes and intersects lines by solving n . (first + t e) + d = 0 for t.
 */
#include "ge/GePlane3D.h"

#include <cmath>
#include <limits>

GePlane3D::GePlane3D(double a, double b, double c, double d_)
    : n(Ge3D(a, b, c) / Ge3D(a, b, c).norm()), d(d_)
{
}

Ge3D GePlane3D::intersect(const GeLine3D& line) const
{
  const Ge3D e = line.second - line.first;
  const double distanceOfFirst = dot(n, line.first) + d;
  // Cosine of normal and direction, so the parallel test ignores the segment's length.
  if (std::fabs(dot(n, e)) / e.norm() < 1e-8) {
    const double value = std::fabs(distanceOfFirst) < 1e-8
                             ? std::numeric_limits<double>::quiet_NaN()
                             : std::numeric_limits<double>::infinity();
    return Ge3D(value, value, value);
  }
  const double t = -distanceOfFirst / dot(n, e);
  return line.first + t * e;
}
