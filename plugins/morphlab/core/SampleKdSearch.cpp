/*
 * Copies 3-D points into an ANN point array, builds a kd-tree over it and answers k-nearest
 * queries.
 */
#include "SampleKdSearch.h"

#include <ANN/ANN.h>

#include <algorithm>

SampleKdSearch::SampleKdSearch(const std::vector<Ge3D>& points)
  : count_(static_cast<int>(points.size()))
{
  // An empty set leaves both pointers null, so nearest returns empty and the destructor frees
  // nothing.
  if (count_ == 0)
    return;
  points_ = annAllocPts(count_, 3);
  for (int i = 0; i < count_; ++i)
  {
    points_[i][0] = points[i].x;
    points_[i][1] = points[i].y;
    points_[i][2] = points[i].z;
  }
  tree_ = new ANNkd_tree(points_, count_, 3, 1, ANN_KD_SUGGEST);
}

SampleKdSearch::~SampleKdSearch()
{
  delete tree_;
  if (points_)
    annDeallocPts(points_);
}

std::vector<int> SampleKdSearch::nearest(const Ge3D& p, int k) const
{
  k = std::min(k, count_);
  if (k < 1 || !tree_)
    return {};
  double query[3] = {p.x, p.y, p.z};
  std::vector<ANNidx> indices(k);
  std::vector<ANNdist> distances(k);
  // Error bound 0.0 asks for exact neighbours; the distances are filled but discarded.
  tree_->annkSearch(query, k, indices.data(), distances.data(), 0.0);
  return std::vector<int>(indices.begin(), indices.end());
}
