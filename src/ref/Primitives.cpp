#include "ref/Primitives.h"

#include <Wm5DistPoint3Segment3.h>
#include <Wm5DistPoint3Triangle3.h>

#include <algorithm>
#include <limits>

namespace Orvanta {
namespace ref {

namespace {

Wm5::Vector3d toWm5(const Ge3D& p) { return Wm5::Vector3d(p.x, p.y, p.z); }
Ge3D fromWm5(const Wm5::Vector3d& p) { return Ge3D(p.X(), p.Y(), p.Z()); }

// Wild Magic finds the weights of the closest point through the determinant
// a00·a11 - a01², which cancels down to rounding on a thin triangle: with a height of
// 1e-4 of its length the point is off by about 1e-7 of it, near a line by a good part
// of it, and on a line (three corners in a row, as on many faces of a mesh whose edges
// were split) the determinant is zero and the point not finite. A triangle whose
// doubled area is below this share of its longest edge squared goes through its
// normal instead, which keeps its digits.
const double thinTriangle = 1e-3;

} // namespace

double TrianglePrimitive::squaredDistance(const Ge3D& p, Ge3D& closest) const
{
  const Ge3D normal = cross(corner[1] - corner[0], corner[2] - corner[0]);
  const double longest = std::max({(corner[1] - corner[0]).sqrnorm(), (corner[2] - corner[1]).sqrnorm(),
                                   (corner[0] - corner[2]).sqrnorm()});
  if (normal.norm() <= thinTriangle * longest)
    return thinSquaredDistance(p, normal, closest);
  const Wm5::Triangle3d triangle(toWm5(corner[0]), toWm5(corner[1]), toWm5(corner[2]));
  const Wm5::Vector3d q = toWm5(p);
  Wm5::DistPoint3Triangle3d distance(q, triangle);
  const double d = distance.GetSquared();
  closest = distance.GetTriangleBary(0) * corner[0] + distance.GetTriangleBary(1) * corner[1] +
            distance.GetTriangleBary(2) * corner[2];
  return d;
}

double TrianglePrimitive::thinSquaredDistance(const Ge3D& p, const Ge3D& normal, Ge3D& closest) const
{
  const double squaredNormal = normal.sqrnorm();
  if (squaredNormal > 0)
  {
    // The foot on the plane lies inside when every edge runs round it the normal's way.
    const Ge3D foot = p - normal * (dot(p - corner[0], normal) / squaredNormal);
    bool inside = true;
    for (int k = 0; k < 3 && inside; ++k)
      inside = dot(cross(corner[(k + 1) % 3] - foot, corner[(k + 2) % 3] - foot), normal) >= 0;
    if (inside)
    {
      closest = foot;
      return (p - foot).sqrnorm();
    }
  }
  double best = std::numeric_limits<double>::infinity();
  for (int k = 0; k < 3; ++k)
  {
    Ge3D onEdge;
    const double d = SegmentPrimitive::fromEndPoints(corner[k], corner[(k + 1) % 3]).squaredDistance(p, onEdge);
    if (d < best)
    {
      best = d;
      closest = onEdge;
    }
  }
  return best;
}

SegmentPrimitive SegmentPrimitive::fromEndPoints(const Ge3D& p0, const Ge3D& p1)
{
  SegmentPrimitive s;
  s.centre = (p0 + p1) * 0.5;
  const double length = (p1 - p0).norm();
  s.direction = length > 1e-8 ? (p1 - p0) / length : Ge3D(0, 0, 0);
  s.halfLength = length / 2;
  return s;
}

double SegmentPrimitive::squaredDistance(const Ge3D& p, Ge3D& closest) const
{
  const Wm5::Segment3d segment(toWm5(centre), toWm5(direction), halfLength);
  const Wm5::Vector3d q = toWm5(p);
  Wm5::DistPoint3Segment3d distance(q, segment);
  const double d = distance.GetSquared();
  closest = fromWm5(distance.GetClosestPoint1());
  return d;
}

} // namespace ref
} // namespace Orvanta
