#ifndef MORPHLAB_EXPLORATIONOUTLINE_H
#define MORPHLAB_EXPLORATIONOUTLINE_H

#include <functional>
#include <utility>
#include <vector>

class GeVector;

/// ExplorationOutline is the closed polygon of a 2-D exploration region (edge i
/// from vertex i to vertex (i + 1) mod n) with the sample operations on it.
class ExplorationOutline
{
public:
  typedef std::pair<double, double> Point;
  /// The shape-space vector of a plane point.
  typedef std::function<GeVector(double x, double y)> ShapeSpaceMap;

  ExplorationOutline() = default;
  explicit ExplorationOutline(const std::vector<Point>& vertices) : vertices(vertices) {}

  /// Winding test: the absolute sum of the signed angles the edges span, seen
  /// from the point, is not below pi. False for an empty outline.
  bool contains(double x, double y) const;

  double perimeter() const;

  /// Points on the outline at the fractions \p unitValues (each in [0, 1)) of
  /// the perimeter, in ascending order of the values, so they follow the edges
  /// from vertex 0. None for an empty outline or one of zero length.
  std::vector<Point> pointsAtFractions(std::vector<double> unitValues) const;

  /// The nearest point of the outline to (x, y); the first edge with the
  /// strictly smallest distance wins. (x, y) itself for an empty outline.
  Point nearestPoint(double x, double y) const;

  /// One spacing step: every sample moves by 0.2 times the average of the steps
  /// to its two neighbours, weighted towards the neighbour that is farther away
  /// in shape space, then back onto the outline. A sample whose neighbours both
  /// have its shape-space vector stays where it is. Gives the standard deviation
  /// of the neighbour distances before the step; 0 and no change for fewer than
  /// two samples.
  double spaceSamples(std::vector<Point>& samples, const ShapeSpaceMap& shapeSpace) const;

  std::vector<Point> vertices;
};

#endif
