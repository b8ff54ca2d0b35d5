#include "TriangleGeometry.h"

#include <algorithm>

namespace {

// Projection of p onto the segment from \p from towards \p to, clamped to its ends.
Ge3D projectOntoSegment(const Ge3D& p, const Ge3D& from, const Ge3D& to)
{
  const Ge3D direction = to - from;
  const double lengthSquared = direction.sqrnorm();
  if (lengthSquared == 0.0)
    return from;
  const double t = std::clamp(dot(p - from, direction) / lengthSquared, 0.0, 1.0);
  return from + direction * t;
}

} // namespace

bool sameSideOfLine(const Ge3D& p, const Ge3D& x, const Ge3D& y, const Ge3D& z)
{
  const Ge3D line = z - y;
  return dot(cross(line, x - y), cross(line, p - y)) >= 0.0;
}

bool insideTriangle(const Ge3D& p, const Ge3D& a, const Ge3D& b, const Ge3D& c)
{
  return sameSideOfLine(p, a, b, c) && sameSideOfLine(p, b, a, c) && sameSideOfLine(p, c, a, b);
}

double closestPointOnTriangle(const Ge3D& p, const Ge3D& a, const Ge3D& b, const Ge3D& c, Ge3D& out)
{
  const Ge3D normal = cross(b - a, c - a);
  const double normalSquared = normal.sqrnorm();
  // A degenerate triangle has no plane to project onto: its edges alone decide.
  Ge3D foot = p;
  if (normalSquared > 0.0) {
    foot = p + normal * (dot(normal, a - p) / normalSquared);
    if (insideTriangle(foot, a, b, c)) {
      out = foot;
      return (foot - p).norm();
    }
  }
  double best = 1e10;
  for (const Ge3D& candidate : {projectOntoSegment(foot, b, a), projectOntoSegment(foot, c, b),
                                projectOntoSegment(foot, a, c)}) {
    const double distance = (candidate - foot).norm();
    if (distance < best) {
      best = distance;
      out = candidate;
    }
  }
  return (out - p).norm();
}
