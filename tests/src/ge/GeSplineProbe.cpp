/*
 * Gives the shared probe library two calls into the spline code: one returns the control-point
 * count of a cubic through five 2D points, the other sums the clamped basis at one parameter.
 */
#include "GeSplineProbe.h"

#include "ge/GeBsplineBasis.h"
#include "ge/GeBsplineCurve.h"

#include <memory>

int geSplineProbeInterpolatedPoints()
{
  const std::vector<Ge2D> points = {{0, 0}, {1, 1}, {2, 0}, {3, 1}, {4, 0}};
  const GeBsplineCurve2D curve(points, 3, 0, 1, false);
  return curve.numCtrlPoints;
}

double geSplineProbeBasisSum(int p, int n, double x)
{
  // unique_ptr<double[]> takes ownership of the knot array and frees it with delete[].
  std::unique_ptr<double[]> knots(GeClampedUniformKnots(p, n));
  const GeMatrix basis = GeBsplineBasis(knots.get(), p, n, x, 0);
  double sum = 0;
  for (int j = 0; j < basis.rows; ++j)
    sum += basis.get(j, 0);
  return sum;
}
