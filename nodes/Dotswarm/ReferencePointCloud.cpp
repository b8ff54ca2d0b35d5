/*
 * Keeps a point set in ANN's own point array and kd-tree so that closest-point queries go through
 * GeNearestPoint. Both constructors copy the coordinates into a fresh array and build a tree over
 * it, so no two instances share ANN storage. The destructor frees the tree, then the array.
 * Normals are copied only when there is one per point, a condition that capabilities reports and
 * that closestPointNormal checks.
 */
#include "ReferencePointCloud.h"

#include "ge/GeNearestPoint.h"

#include <ANN/ANN.h>


namespace Orvanta {
namespace ref {

namespace {
constexpr int pointDimension = 3;
} // namespace

template <class Point>
ReferencePointCloud<Point>::ReferencePointCloud(const GePC<Point>& cloud)
  : count_(static_cast<int>(cloud.size()))
{
  // A cloud with only some normals keeps none: 10 points with 9 normals make capabilities return
  // 0.
  if (cloud.normals.size() == cloud.size())
    normals_ = cloud.normals;
  allocatePoints();
  // Only the first three coordinates of each point are copied.
  for (int i = 0; i < count_; ++i)
    for (int k = 0; k < pointDimension; ++k)
      points_[i][k] = cloud[i][k];
  buildTree();
}

template <class Point>
ReferencePointCloud<Point>::ReferencePointCloud(const ReferencePointCloud& other)
  : ReferenceGeometry<Point>(other), count_(other.count_), normals_(other.normals_)
{
  allocatePoints();
  for (int i = 0; i < count_; ++i)
    for (int k = 0; k < pointDimension; ++k)
      points_[i][k] = other.points_[i][k];
  buildTree();
}

template <class Point>
ReferencePointCloud<Point>::~ReferencePointCloud()
{
  // The tree is deleted before the array it was built over.
  delete tree_;
  annDeallocPts(points_);
}

template <class Point>
void ReferencePointCloud<Point>::allocatePoints()
{
  // ANN frees a point array through its first point, which an empty array lacks.
  points_ = annAllocPts(count_ > 0 ? count_ : 1, pointDimension);
}

template <class Point>
void ReferencePointCloud<Point>::buildTree()
{
  // The tree indexes count_ points with buckets of one point each, so the spare slot given to an
  // empty array is never searched.
  tree_ = new ANNkd_tree(points_, count_, pointDimension, 1, ANN_KD_SUGGEST);
}

template <class Point>
int ReferencePointCloud<Point>::capabilities()
{
  // An empty cloud has zero normals for zero points and so reports 1.
  return normals_.size() == static_cast<std::size_t>(count_) ? 1 : 0;
}

template <class Point>
double ReferencePointCloud<Point>::nearest(const Point& p, Point& closest, int& index)
{
  const double query[pointDimension] = {p[0], p[1], p[2]};
  double squaredDistance = 0;
  index = GeNearestPoint(*tree_, points_, count_, pointDimension, query, squaredDistance);
  // When no point is found, closest falls back to the query point itself.
  closest = index >= 0 ? Point(points_[index][0], points_[index][1], points_[index][2]) : p;
  return squaredDistance;
}

template <class Point>
double ReferencePointCloud<Point>::closestPoint(const Point& p, Point& closest)
{
  // The index is needed only for the normal lookup, so it is discarded here.
  int index = -1;
  return nearest(p, closest, index);
}

template <class Point>
double ReferencePointCloud<Point>::closestPointNormal(const Point& p, Point& closest, Point& normal)
{
  int index = -1;
  const double squaredDistance = nearest(p, closest, index);
  // Normals are there only when capabilities() is 1.
  normal = index >= 0 && static_cast<std::size_t>(index) < normals_.size() ? normals_[index] : Point();
  return squaredDistance;
}

template class ReferencePointCloud<Ge3D>;

} // namespace ref
} // namespace Orvanta
