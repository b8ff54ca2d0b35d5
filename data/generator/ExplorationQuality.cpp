/*
 * Measures an exploration map by evaluating it at given points into one shared scratch vector and
 * asking the planarity object for the largest |phi| there. The range, move, ratio and halving
 * measures all go through planarityAt or the map directly, and each evaluation overwrites
 * variables_, so calls on one object must not run at the same time.
 */
#include "ExplorationQuality.h"

#include "RegionPlanarity.h"
#include "TangentSpace.h"

#include <algorithm>
#include <limits>

namespace {

/// Halvings of the halving factors: from 1 down to 1/64 of a unit.
const int Halvings = 6;

} // namespace

ExplorationQuality::ExplorationQuality(const RegionPlanarity& planarity, const ExplorationPolynomial& map)
    : planarity_(planarity), map_(map)
{
}

double ExplorationQuality::planarityAt(const Ge3D& point, bool osculant) const
{
  map_.evaluate(point, osculant, variables_);
  return planarity_.maxPlanarity(variables_);
}

ExplorationQuality::Range ExplorationQuality::planarity(const std::vector<Ge3D>& points, bool osculant) const
{
  // Starting least at the largest double and largest at zero means an empty point list returns
  // that untouched pair.
  Range range{std::numeric_limits<double>::max(), 0.0};
  for (const Ge3D& p : points) {
    const double value = planarityAt(p, osculant);
    range.least = std::min(range.least, value);
    range.largest = std::max(range.largest, value);
  }
  return range;
}

double ExplorationQuality::farthestMove(const std::vector<Ge3D>& points) const
{
  if (points.empty())
    return 0.0;
  const Ge3D farthest = *std::max_element(
      points.begin(), points.end(), [](const Ge3D& a, const Ge3D& b) { return norm(a) < norm(b); });
  // Subtracting the map at the origin cancels the constant term and leaves only the first- and
  // second-order terms, the move of the osculant mesh from the base mesh.
  const GeVector move = map_(farthest, true) - map_(Ge3D(), true);
  return TangentSpace::largestVertexMove(move) / planarity_.meanDiagonal();
}

double ExplorationQuality::leastRatio(const std::vector<Ge3D>& points, double fraction) const
{
  double least = std::numeric_limits<double>::max();
  for (const Ge3D& p : points)
    least = std::min(least, planarityAt(fraction * p, false) / planarityAt(fraction * p, true));
  return least;
}

ExplorationQuality::Range ExplorationQuality::halvingFactors(int dimensions) const
{
  Range range{std::numeric_limits<double>::max(), 0.0};
  for (int axis = 0; axis < dimensions; ++axis)
    for (const double sign : {1.0, -1.0}) {
      Ge3D p;
      p[axis] = sign;
      double previous = planarityAt(p, true);
      for (int h = 0; h < Halvings; ++h) {
        p *= 0.5;
        const double next = planarityAt(p, true);
        // Each ratio compares one point with the point at half its distance; a planarity that
        // falls as the cube of the distance gives 8 each time.
        range.least = std::min(range.least, previous / next);
        range.largest = std::max(range.largest, previous / next);
        previous = next;
      }
    }
  return range;
}
