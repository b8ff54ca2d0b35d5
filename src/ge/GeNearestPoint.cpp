#include "ge/GeNearestPoint.h"

#include <ANN/ANN.h>

#include <cmath>
#include <limits>
#include <vector>

namespace {

/// How far `point` is from `query` for a query whose coordinates are finite: the length
/// of half the difference, which neither overflows nor loses the order of distances.
double halfDistance(const double* point, const double* query, int dim)
{
  std::vector<double> half(dim);
  double scale = 0;
  for (int k = 0; k < dim; ++k)
  {
    half[k] = 0.5 * query[k] - 0.5 * point[k];
    scale = std::fmax(scale, std::fabs(half[k]));
  }
  if (scale == 0 || std::isinf(scale))
    return scale;
  double sum = 0;
  for (int k = 0; k < dim; ++k)
    sum += (half[k] / scale) * (half[k] / scale);
  return scale * std::sqrt(sum);
}

/// Orders the points by distance to the query without squaring large numbers: with all
/// coordinates divided by `scale`, |p - q|^2 - |q|^2 = |p|^2 - 2 p.q keeps the order of
/// the squared distances exactly, and nothing exceeds 1.
double scaledKey(const double* point, const double* query, int dim, double scale)
{
  double key = 0;
  for (int k = 0; k < dim; ++k)
  {
    const double p = point[k] / scale;
    key += p * p - 2 * p * (query[k] / scale);
  }
  return key;
}

/// For a query with infinite coordinates, the limit of that order: the smaller, the
/// further the point lies in their direction.
double behindInfiniteQuery(const double* point, const double* query, int dim)
{
  double behind = 0;
  for (int k = 0; k < dim; ++k)
    if (std::isinf(query[k]))
      behind -= std::copysign(1.0, query[k]) * point[k];
  return behind;
}

int nearestByScan(const double* const* points, int count, int dim, const double* query, double& squaredDistance)
{
  bool infinite = false;
  double scale = 0;
  for (int k = 0; k < dim; ++k)
  {
    infinite = infinite || std::isinf(query[k]);
    if (std::isfinite(query[k]))
      scale = std::fmax(scale, std::fabs(query[k]));
    for (int i = 0; i < count; ++i)
      if (std::isfinite(points[i][k]))
        scale = std::fmax(scale, std::fabs(points[i][k]));
  }
  if (scale == 0)
    scale = 1;

  int best = 0;
  double bestKey = std::numeric_limits<double>::infinity();
  for (int i = 0; i < count; ++i)
  {
    const double key = infinite ? behindInfiniteQuery(points[i], query, dim) : scaledKey(points[i], query, dim, scale);
    if (key < bestKey)
    {
      bestKey = key;
      best = i;
    }
  }
  const double half = infinite ? std::numeric_limits<double>::infinity() : halfDistance(points[best], query, dim);
  squaredDistance = 4 * half * half;
  return best;
}

} // namespace

int GeNearestPoint(ANNkd_tree& tree, const double* const* points, int count, int dim, const double* query,
                   double& squaredDistance)
{
  squaredDistance = std::numeric_limits<double>::infinity();
  // ANN stops the program when asked for more neighbours than it has points.
  if (count <= 0)
    return -1;
  for (int k = 0; k < dim; ++k)
    if (std::isnan(query[k]))
    {
      squaredDistance = std::numeric_limits<double>::quiet_NaN();
      return -1;
    }

  std::vector<ANNcoord> annQuery(query, query + dim);
  ANNidx index = -1;
  ANNdist distance = 0;
  tree.annkSearch(annQuery.data(), 1, &index, &distance, 0.0);
  if (index >= 0 && index < count)
  {
    squaredDistance = distance;
    return index;
  }
  return nearestByScan(points, count, dim, query, squaredDistance);
}
