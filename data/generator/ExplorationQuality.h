#ifndef DATAGEN_EXPLORATIONQUALITY_H
#define DATAGEN_EXPLORATIONQUALITY_H

#include "ExplorationPolynomial.h"

#include <vector>

class RegionPlanarity;

/// ExplorationQuality measures what a user of an exploration region sees: how
/// planar the meshes are at the region's boundary (the planarity colours), how
/// far the patch moves there, how much more planar the osculant mesh is than
/// the tangent mesh part of the way out, and the order of the osculant along
/// the coordinate axes (its planarity falls by 8 per halving when it is
/// planar to third order).
///
/// Exploration points are given as Ge3D; a 2-D map reads x and y only.
class ExplorationQuality
{
public:
  struct Range
  {
    double least;
    double largest;
  };

  ExplorationQuality(const RegionPlanarity& planarity, const ExplorationPolynomial& map);

  /// Largest |phi| of the osculant or tangent mesh at each point: least and largest over them.
  Range planarity(const std::vector<Ge3D>& points, bool osculant) const;
  /// The largest vertex move of the osculant mesh from the base mesh, in mean
  /// quad diagonals of the region, at the point of \p points farthest from the origin.
  double farthestMove(const std::vector<Ge3D>& points) const;
  /// Tangent planarity over osculant planarity at \p fraction of each point: the least of them.
  double leastRatio(const std::vector<Ge3D>& points, double fraction) const;
  /// Along each of the first \p dimensions coordinate axes, both ways, the
  /// osculant planarity at 1, 1/2, ... 1/64 of a unit: the ratios of each to the
  /// next, least and largest over all.
  Range halvingFactors(int dimensions) const;

private:
  double planarityAt(const Ge3D& point, bool osculant) const;

  const RegionPlanarity& planarity_;
  ExplorationPolynomial map_;
  mutable GeVector variables_; ///< evaluated into, so that measuring allocates nothing
};

#endif
