/*
 * Evaluates a SISL spline surface over the unit parameter square, finds foot points and intersects
 * lines with it. Foot points start from a fine sample grid: its points are evaluated once and put
 * in a kd-tree, and each query's nearest sample seeds SISL's local closest-point search. That
 * search is repeated from the opposite border when it stops on the seam of a closed direction.
 * Every failure is logged and leaves the zero-initialised or empty result in place.
 */
#include "ge/GeSplineSurfaceT.h"

#include "ge/GeLog.h"

#include <sisl.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>

namespace {

const char* const evalTag = "_GESPLINESURFACE_T::eval";
const char* const footpointsTag = "_GESPLINESURFACE_T::computeFootpoints";
const char* const intersectTag = "_GESPLINESURFACE_T::intersect (line)";

// Parameters this close to 0 or 1 lie on the border.
const double borderTolerance = 1e-8;

// Grid steps j / (count - 1) need two samples at least.
int sampleCount(int num)
{
  // Twenty samples per sampling count, at least two so the grid step's divisor count - 1 is never
  // zero; numU 3 gives 60, numU 0 gives 2.
  return std::max(20 * num, 2);
}

} // namespace

template <class C>
GeSplineSurfaceT<C>::GeSplineSurfaceT() : GeSplineSurfaceT(nullptr, 1, 1, 0)
{
}

template <class C>
GeSplineSurfaceT<C>::GeSplineSurfaceT(SISLSurf* surface, int numU_, int numV_, int closedDir_)
    : numU(numU_), numV(numV_), closedDir(closedDir_), sislSurface(surface)
{
}

template <class C>
GeSplineSurfaceT<C>::~GeSplineSurfaceT()
{
  // Only a surface handed to the constructor is freed; the default object holds none.
  if (sislSurface)
    freeSurf(sislSurface);
}

template <class C>
C GeSplineSurfaceT<C>::eval(const Ge2D& uv) const
{
  C point;
  if (!sislSurface) {
    GeError(evalTag, "sislSurface == NULL.");
    return point;
  }
  double param[2] = {uv.x, uv.y};
  double value[C::size_] = {};
  double normal[3] = {};
  int left1 = 0, left2 = 0, status = 0;
  s1422(sislSurface, 0, 1, 1, param, &left1, &left2, value, normal, &status);
  // A nonzero status is only logged; the point is still copied from value, which starts zeroed.
  if (status != 0)
    GeError(evalTag, "sisl 1422 stat != 0 (no derivatives)");
  for (int k = 0; k < C::dim(); ++k)
    point[k] = value[k];
  return point;
}

template <class C>
GePC<C> GeSplineSurfaceT<C>::eval(const GePC<Ge2D>& uvs) const
{
  GePC<C> points(static_cast<unsigned>(uvs.size()));
  for (size_t i = 0; i < uvs.size(); ++i)
    points[i] = eval(uvs[i]);
  return points;
}

template <class C>
GePC<Ge2D> GeSplineSurfaceT<C>::computeFootpoints(const GePC<C>& points) const
{
  return computeFootpoints(points, std::vector<unsigned>());
}

template <class C>
GePC<Ge2D> GeSplineSurfaceT<C>::computeFootpoints(const GePC<C>& points,
                                                  const std::vector<unsigned>& indices) const
{
  // Copied so an empty index list can be widened to every point.
  std::vector<unsigned> queries = indices;
  if (queries.empty())
    for (unsigned i = 0; i < points.size(); ++i)
      queries.push_back(i);
  GePC<Ge2D> footpoints(static_cast<unsigned>(queries.size()));
  // Returns before the null-surface check, so empty input logs nothing.
  if (queries.empty())
    return footpoints;
  if (!sislSurface) {
    GeError(footpointsTag, "sislSurface == NULL.");
    return footpoints;
  }

  // Start each search at the nearest point of a fine grid of samples.
  const int a = sampleCount(numU);
  const int b = sampleCount(numV);
  GePC<Ge2D> gridParams;
  // Row-major with u fastest: sample (j, i) sits at i * a + j, the order eval keeps, so the
  // kd-tree's index maps straight back to its parameter.
  gridParams.reserve(a * b);
  for (int i = 0; i < b; ++i)
    for (int j = 0; j < a; ++j)
      gridParams.push_back(Ge2D(double(j) / (a - 1), double(i) / (b - 1)));
  GePC<C> gridPoints = eval(gridParams);
  gridPoints.initANN();

  for (size_t q = 0; q < queries.size(); ++q) {
    // A bad index logs and leaves its entry at (0, 0); the result keeps one entry per query.
    if (queries[q] >= points.size()) {
      GeError(footpointsTag, "Index %u out of bounds.", queries[q]);
      continue;
    }
    const C& point = points[queries[q]];
    // A point with a NaN coordinate has no nearest sample and no foot point.
    const int nearest = gridPoints.nearestNeighborsFor(point);
    Ge2D found;
    if (nearest < 0 || !closestParameter(point, gridParams[nearest], found)) {
      GeError(footpointsTag, "s1775.1 no minimum found.");
      continue;
    }
    // Stopped at the seam of a closed surface: the minimum may lie just across
    // it, so look once more from the other side.
    bool restart = false;
    const Ge2D otherSide = seamRestart(found, restart);
    if (restart) {
      Ge2D again;
      if (closestParameter(point, otherSide, again))
        found = again;
      else
        GeError(footpointsTag, "s1775.2 no minimum found.");
    }
    footpoints[q] = found;
  }
  return footpoints;
}

template <class C>
bool GeSplineSurfaceT<C>::closestParameter(const C& point, const Ge2D& start, Ge2D& found) const
{
  double target[C::size_];
  for (int k = 0; k < C::dim(); ++k)
    target[k] = point[k];
  double lower[2] = {0.0, 0.0};
  double upper[2] = {1.0, 1.0};
  double next[2] = {start.x, start.y};
  double result[2] = {0.0, 0.0};
  int status = 0;
  s1775(sislSurface, target, C::dim(), -1.0, lower, upper, next, result, &status);
  // A status of zero or below counts as no minimum; lower and upper confine the search to [0, 1]
  // in both parameters.
  if (status <= 0)
    return false;
  found = Ge2D(result[0], result[1]);
  return true;
}

template <class C>
Ge2D GeSplineSurfaceT<C>::seamRestart(const Ge2D& uv, bool& restart) const
{
  restart = true;
  // Only the first matching border is tried, u before v; closed in u with u = 5e-9 restarts at (1,
  // v).
  if (closedInU() && uv.x < borderTolerance)
    return Ge2D(1.0, uv.y);
  if (closedInU() && uv.x > 1.0 - borderTolerance)
    return Ge2D(0.0, uv.y);
  if (closedInV() && uv.y < borderTolerance)
    return Ge2D(uv.x, 1.0);
  if (closedInV() && uv.y > 1.0 - borderTolerance)
    return Ge2D(uv.x, 0.0);
  restart = false;
  return uv;
}

template <class C>
std::vector<Ge2D> GeSplineSurfaceT<C>::intersect(const GeLine3D& line) const
{
  std::vector<Ge2D> params;
  if (!sislSurface) {
    GeError(intersectTag, "sislSurface == NULL.");
    return params;
  }
  double first[3] = {line.first.x, line.first.y, line.first.z};
  const Ge3D direction = line.direction();
  double dir[3] = {direction.x, direction.y, direction.z};

  int pointCount = 0, curveCount = 0, status = 0;
  double* found = nullptr;
  SISLIntcurve** curves = nullptr;
  s1856(sislSurface, first, dir, 3, 1e-8, 1e-8, &pointCount, &found, &curveCount, &curves,
        &status);
  if (curveCount > 0) {
    GeWarning(intersectTag, "%i intersection curves are ignored.", curveCount);
    // Curves are freed whatever the status, so none are left behind when the points are kept.
    freeIntcrvlist(curves, curveCount);
  }
  if (status != 0) {
    GeError(intersectTag, "Problem in s1856 (status code: %i).\n", status);
  } else {
    // found holds pointCount (u, v) pairs, interleaved.
    for (int i = 0; i < pointCount; ++i)
      params.push_back(Ge2D(found[2 * i], found[2 * i + 1]));
  }
  std::free(found);
  return params;
}

// Only Ge3D surfaces are instantiated, matching the header's extern declaration.
template class GeSplineSurfaceT<Ge3D>;
