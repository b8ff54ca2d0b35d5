#ifndef MORPHLAB_GRAPHSERIES_H
#define MORPHLAB_GRAPHSERIES_H

#include <string>
#include <utility>
#include <vector>

/// GraphSeries is one named data series of a graph plot: a polyline of (x, y)
/// points drawn in its colour, each component in 0..1.
class GraphSeries
{
public:
  using Point = std::pair<double, double>;

  std::vector<Point> points;
  std::string name;
  double c1 = 0.0;  ///< red
  double c2 = 0.0;  ///< green
  double c3 = 0.0;  ///< blue
};

#endif
