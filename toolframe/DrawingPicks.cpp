/*
 * Turns a pick record into the ray between its near and far points. It maps that ray to a point on
 * the plane z = 0 or to a parameter on a spline surface. planarLineStep decides whether a new
 * planar point is appended, closes the line or is ignored.
 */
#include "DrawingPicks.h"

#include "ZovPickRecord.h"

#include "ge/GeFiniteValue.h"
#include "ge/GePlane3D.h"

#include <cmath>

namespace DrawingPicks
{
namespace
{
Ge3D toGe3D(const SbVec3f& v)
{
  return Ge3D(v[0], v[1], v[2]);
}

constexpr unsigned raySamples = 100;
constexpr unsigned approachSamples = 20;
constexpr double borderTolerance = 1e-8;
}

GeLine3D rayOf(const ZovPickRecord& record)
{
  return GeLine3D(toGe3D(record.rayNear), toGe3D(record.rayFar));
}

bool isFinite(const GeLine3D& ray)
{
  return GeIsFinite(ray.first) && GeIsFinite(ray.second);
}

Ge3D planarPointOf(const ZovPickRecord& record)
{
  return GePlane3D(0, 0, 1, 0).intersect(rayOf(record));
}

// The first-point check comes before the last-point check, so picking the same spot again closes
// even a one-point line.
PlanarLineStep planarLineStep(const GePolyline3D& line, const Ge3D& p)
{
  if (!GeIsFinite(p))
    return IGNORE_POINT;
  if (line.empty())
    return APPEND_POINT;
  if (std::sqrt((p - line.front()).sqrnorm()) < samePointDistance)
    return CLOSE_LINE;
  if (std::sqrt((p - line.back()).sqrnorm()) < samePointDistance)
    return IGNORE_POINT;
  return APPEND_POINT;
}

bool onBorder(const Ge2D& uv)
{
  for (double t : {uv.x, uv.y})
    if (std::fabs(t) <= borderTolerance || std::fabs(t - 1) <= borderTolerance)
      return true;
  return false;
}

// Samples the ray and takes the sample whose surface foot point is nearest. When earlier
// parameters exist, it walks from the last one toward that sample and returns the first border
// foot point met, so a miss beside the surface lands on its edge.
Ge2D parameterBesideSurface(const GeSplineSurfaceT<Ge3D>& surface, const GeLine3D& ray,
                            const std::vector<Ge2D>& parameters)
{
  const GePC<Ge3D> samples = ray.sample(raySamples);
  const GePC<Ge2D> feet = surface.computeFootpoints(samples);
  const GePC<Ge3D> onSurface = surface.eval(feet);
  unsigned best = 0;
  double bestDistance = INFINITY;
  for (unsigned i = 0; i < samples.size() && i < onSurface.size(); ++i) {
    const double distance = (onSurface[i] - samples[i]).sqrnorm();
    if (distance < bestDistance) {
      bestDistance = distance;
      best = i;
    }
  }
  // Without foot points a default Ge2D is returned.
  if (feet.empty())
    return Ge2D();
  if (parameters.empty())
    return feet[best];

  const GeLine3D approach(surface.eval(parameters.back()), samples[best]);
  const GePC<Ge2D> approachFeet = surface.computeFootpoints(approach.sample(approachSamples));
  for (unsigned k = 0; k < approachFeet.size(); ++k)
    if (onBorder(approachFeet[k]))
      return k == 0 ? feet[best] : approachFeet[k];
  return feet[best];
}
}
