#ifndef MORPHLAB_SAMPLEKDSEARCH_H
#define MORPHLAB_SAMPLEKDSEARCH_H

#include "ge/Ge3D.h"

#include <vector>

class ANNkd_tree;

/// SampleKdSearch finds the k nearest of a set of 3-D points with an ANN kd-tree
/// (bucket size 1, exact search) over a copy of the points.
class SampleKdSearch
{
public:
  explicit SampleKdSearch(const std::vector<Ge3D>& points);
  ~SampleKdSearch();
  SampleKdSearch(const SampleKdSearch&) = delete;
  SampleKdSearch& operator=(const SampleKdSearch&) = delete;

  /// Indices of the \p k nearest points to \p p, nearest first. k is clamped to
  /// the number of points (ANN would end the program otherwise); empty for k < 1.
  std::vector<int> nearest(const Ge3D& p, int k) const;

private:
  int count_ = 0;
  double** points_ = nullptr; // ANNpointArray
  ANNkd_tree* tree_ = nullptr;
};

#endif
