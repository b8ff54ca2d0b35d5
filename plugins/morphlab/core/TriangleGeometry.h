#ifndef MORPHLAB_TRIANGLEGEOMETRY_H
#define MORPHLAB_TRIANGLEGEOMETRY_H

#include "ge/Ge3D.h"

/// \name Point and triangle predicates
//@{

/// True when \p p lies on the side of line YZ where \p x lies, or on the line:
/// ((Z - Y) x (X - Y)) . ((Z - Y) x (P - Y)) >= 0.
bool sameSideOfLine(const Ge3D& p, const Ge3D& x, const Ge3D& y, const Ge3D& z);

/// True when \p p (in the triangle's plane) lies inside triangle ABC or on its rim.
bool insideTriangle(const Ge3D& p, const Ge3D& a, const Ge3D& b, const Ge3D& c);

/// Closest point of triangle ABC to \p p: the foot on the plane when it falls
/// inside, otherwise the nearest of the clamped projections onto the edges BA,
/// CB and AC. A degenerate triangle (zero normal) is treated by its edges alone.
/// @param[out] out  the closest point (untouched if no edge point is nearer than 1e10)
/// @return |out - p|
double closestPointOnTriangle(const Ge3D& p, const Ge3D& a, const Ge3D& b, const Ge3D& c, Ge3D& out);

//@}

#endif
