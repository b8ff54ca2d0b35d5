#ifndef ZOV_REFERENCEPOINTCLOUD_H
#define ZOV_REFERENCEPOINTCLOUD_H

#include "ge/GePC.h"
#include "ref/ReferenceGeometry.h"

#include <vector>

class ANNkd_tree;

namespace Orvanta {
namespace ref {

/// ReferencePointCloud answers closest-point questions about a fixed set of points:
/// the nearest point of the set, and its normal when every point has one. It keeps its
/// own copy of the coordinates, so later changes of the cloud it was built from do not
/// reach it. Instance: ReferencePointCloud<Ge3D>.
template <class Point>
class ReferencePointCloud : public ReferenceGeometry<Point>
{
public:
  /// Copies the points of \p cloud, and its normals when it has one per point.
  explicit ReferencePointCloud(const GePC<Point>& cloud);
  /// Same points and normals, with a point array and a kd-tree of its own.
  ReferencePointCloud(const ReferencePointCloud& other);
  ReferencePointCloud& operator=(const ReferencePointCloud&) = delete;
  ~ReferencePointCloud() override;

  /// 1 when there is one normal per point (normals can be returned), else 0.
  int capabilities() override;
  /// As `closestPoint`; \p normal is the found point's normal, or zero without normals.
  double closestPointNormal(const Point& p, Point& closest, Point& normal) override;
  /// Nearest point and its squared distance, also for far and infinite points
  /// (`GeNearestPoint`); with no points, \p closest = \p p and the distance is
  /// infinite; for a point with a NaN coordinate, \p closest = \p p and NaN.
  double closestPoint(const Point& p, Point& closest) override;

private:
  void allocatePoints();
  void buildTree();
  /// Squared distance to the nearest point, which goes to \p closest and \p index
  /// (p and -1 when there is none).
  double nearest(const Point& p, Point& closest, int& index);

  ANNkd_tree* tree_ = nullptr;
  double** points_ = nullptr; // ANNpointArray of count_ points, three coordinates each
  int count_ = 0;
  std::vector<Point> normals_;
};

extern template class ReferencePointCloud<Ge3D>;

} // namespace ref
} // namespace Orvanta

#endif
