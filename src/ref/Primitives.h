#ifndef REF_PRIMITIVES_H
#define REF_PRIMITIVES_H

#include "ge/Ge3D.h"

namespace Orvanta {
namespace ref {

/// A triangle of the face tree: its three corners.
struct TrianglePrimitive
{
  static constexpr int pointCount = 3;

  Ge3D corner[3];

  Ge3D point(int k) const { return corner[k]; }
  /// Exact point-triangle distance; `closest` is the barycentric combination of the
  /// corners. A thin triangle, or one whose corners lie on a line or coincide (then its
  /// closest point lies on its edges), is measured through its normal: the answer is
  /// finite for every finite triangle.
  double squaredDistance(const Ge3D& p, Ge3D& closest) const;

private:
  double thinSquaredDistance(const Ge3D& p, const Ge3D& normal, Ge3D& closest) const;
};

/// A segment of the boundary tree: centre, unit direction (zero when degenerate) and half-length.
struct SegmentPrimitive
{
  static constexpr int pointCount = 2;

  Ge3D centre;
  Ge3D direction;
  double halfLength = 0.0;

  /// Segment from end point p0 to end point p1.
  static SegmentPrimitive fromEndPoints(const Ge3D& p0, const Ge3D& p1);

  Ge3D point(int k) const { return k == 0 ? centre - halfLength * direction : centre + halfLength * direction; }
  /// Exact point-segment distance.
  double squaredDistance(const Ge3D& p, Ge3D& closest) const;
};

} // namespace ref
} // namespace Orvanta

#endif
