#include "ref/Primitives.h"

#include <Wm5DistPoint3Segment3.h>
#include <Wm5DistPoint3Triangle3.h>

namespace Orvanta {
namespace ref {

namespace {
Wm5::Vector3d toWm5(const Ge3D& p) { return Wm5::Vector3d(p.x, p.y, p.z); }
Ge3D fromWm5(const Wm5::Vector3d& p) { return Ge3D(p.X(), p.Y(), p.Z()); }
} // namespace

double TrianglePrimitive::squaredDistance(const Ge3D& p, Ge3D& closest) const
{
  const Wm5::Triangle3d triangle(toWm5(corner[0]), toWm5(corner[1]), toWm5(corner[2]));
  const Wm5::Vector3d q = toWm5(p);
  Wm5::DistPoint3Triangle3d distance(q, triangle);
  const double d = distance.GetSquared();
  closest = distance.GetTriangleBary(0) * corner[0] + distance.GetTriangleBary(1) * corner[1] +
            distance.GetTriangleBary(2) * corner[2];
  return d;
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
