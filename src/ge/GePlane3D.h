#ifndef GE_GEPLANE3D_H
#define GE_GEPLANE3D_H

#include "ge/Ge3D.h"
#include "ge/GeLine3D.h"

/// GePlane3D is the plane n . x + d = 0 with a unit normal n.
struct GePlane3D
{
  /// The plane a x + b y + c z + d = 0. The normal is scaled to unit length but
  /// d is kept as given, so pass an already normalised (a, b, c) for the usual
  /// meaning of d.
  GePlane3D(double a, double b, double c, double d);

  /// Where \p line (extended both ways) meets the plane. A line parallel to the
  /// plane gives all three coordinates NaN when it lies in the plane, +infinity
  /// otherwise.
  Ge3D intersect(const GeLine3D& line) const;

  Ge3D n;
  double d;
};

#endif
