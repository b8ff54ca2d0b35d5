/*
 * Builds knot arrays and evaluates B-spline basis functions through SISL's s1220. Both knot
 * builders return new[] arrays of n + p + 1 entries. GeBsplineBasis takes the p + 1 functions SISL
 * reports at x and places them in rows of an n by (nder + 1) matrix.
 */
#include "ge/GeBsplineBasis.h"

#include <vector>

// From SISL's internal header, which defines min/max macros that clash with C++.
extern "C" void s1220(double* et, int ik, int in, int* ileft, double ax, int ider,
                      double ebiatx[], int* jstat);

double* GeClampedUniformKnots(int p, int n)
{
  // Example: p = 2, n = 4 gives 7 knots, namely 0, 0, 0, 0.5, 1, 1, 1.
  const int count = n + p + 1;
  double* knots = new double[count > 0 ? count : 0];
  for (int i = 0; i < count; ++i) {
    if (i <= p)
      knots[i] = 0.0;
    else if (i >= n)
      knots[i] = 1.0;
    else
      knots[i] = double(i - p) / double(n - p);
  }
  return knots;
}

double* GeUniformKnots(int p, int n)
{
  const int count = n + p + 1;
  double* knots = new double[count > 0 ? count : 0];
  // Example: p = 2, n = 4 gives -1, -0.5, 0, 0.5, 1, 1.5, 2.
  for (int i = 0; i < count; ++i)
    knots[i] = double(i - p) / double(n - p);
  return knots;
}

GeMatrix GeBsplineBasis(const double* knots, int p, int n, double x, int nder)
{
  GeMatrix basis(n, nder + 1);
  if (basis.rows == 0 || basis.cols == 0 || p < 0)
    return basis;

  const int order = p + 1;
  // SISL stores, per non-zero function, its value and derivatives one after another.
  std::vector<double> values(order * (nder + 1), 0.0);
  int left = 0;
  int status = 0;
  s1220(const_cast<double*>(knots), order, n, &left, x, nder, values.data(), &status);
  if (status < 0)
    return basis;

  for (int k = 0; k < order; ++k) {
    // Entry k of SISL's output belongs to basis function left - p + k; rows outside 0 .. n - 1 are
    // skipped.
    const int row = left - p + k;
    if (row < 0 || row >= n)
      continue;
    for (int d = 0; d <= nder; ++d)
      basis.data[row * basis.cols + d] = values[k * (nder + 1) + d];
  }
  return basis;
}
