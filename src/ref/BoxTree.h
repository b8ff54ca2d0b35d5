#ifndef REF_BOXTREE_H
#define REF_BOXTREE_H

#include "ge/Ge3D.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <limits>
#include <vector>

namespace Orvanta {
namespace ref {

/// The best primitive a box-tree query found. An empty tree yields an invalid result:
/// index -1 and an infinite squared distance.
struct ClosestPrimitive
{
  int index = -1;
  Ge3D point;
  double squaredDistance = std::numeric_limits<double>::infinity();

  bool valid() const { return index >= 0; }
};

/// BoxTree is a binary space partition over primitives (triangles or segments) for
/// nearest-primitive queries. A primitive that straddles a split plane is held by both
/// children. Leaves hold at most 16 primitives unless no split separates them.
///
/// Primitive must offer `static constexpr int pointCount`, `Ge3D point(int) const` and
/// `double squaredDistance(const Ge3D& p, Ge3D& closest) const`.
template <class Primitive>
class BoxTree
{
public:
  static constexpr std::size_t leafSize = 16;

  /// Builds over `primitives`; `indices[i]` is what a query answers for primitive i.
  void build(std::vector<Primitive> primitives, std::vector<int> indices)
  {
    primitives_ = std::move(primitives);
    indices_ = std::move(indices);
    nodes_.clear();
    std::vector<int> all(primitives_.size());
    for (std::size_t i = 0; i < all.size(); ++i)
      all[i] = static_cast<int>(i);
    root_ = all.empty() ? -1 : buildNode(std::move(all), -1);
  }

  bool empty() const { return root_ < 0; }
  std::size_t primitiveCount() const { return primitives_.size(); }
  std::size_t nodeCount() const { return nodes_.size(); }

  /// The nearest primitive to p; among equally near ones the first met by the descent.
  ClosestPrimitive closest(const Ge3D& p)
  {
    query_ = p;
    best_ = Candidate();
    finished_ = false;
    const double big = std::numeric_limits<double>::max();
    lower_ = {-big, -big, -big};
    upper_ = {big, big, big};
    if (root_ >= 0)
      search(root_);
    ClosestPrimitive result;
    if (best_.primitive >= 0)
    {
      result.index = indices_[best_.primitive];
      result.point = best_.point;
      result.squaredDistance = best_.squaredDistance;
    }
    return result;
  }

private:
  struct Node
  {
    double split = 0.0;
    int axis = -1; // -1 marks a leaf
    int low = -1;
    int high = -1;
    int parent = -1;
    std::vector<int> primitives;
  };

  struct Candidate
  {
    int primitive = -1;
    Ge3D point;
    double squaredDistance = std::numeric_limits<double>::infinity();
  };

  int buildNode(std::vector<int> list, int parent)
  {
    const int id = static_cast<int>(nodes_.size());
    nodes_.emplace_back();
    nodes_[id].parent = parent;
    if (list.size() <= leafSize)
    {
      nodes_[id].primitives = std::move(list);
      return id;
    }

    Ge3D lo(std::numeric_limits<double>::max(), std::numeric_limits<double>::max(), std::numeric_limits<double>::max());
    Ge3D hi = -lo;
    for (int prim : list)
      for (int k = 0; k < Primitive::pointCount; ++k)
      {
        lo.minimize(primitives_[prim].point(k));
        hi.maximize(primitives_[prim].point(k));
      }
    std::array<int, 3> axes = {0, 1, 2};
    const Ge3D extent = hi - lo;
    std::stable_sort(axes.begin(), axes.end(), [&extent](int a, int b) { return extent[a] > extent[b]; });

    std::vector<double> coords;
    coords.reserve(list.size() * Primitive::pointCount);
    for (int axis : axes)
    {
      coords.clear();
      for (int prim : list)
        for (int k = 0; k < Primitive::pointCount; ++k)
          coords.push_back(primitives_[prim].point(k)[axis]);
      std::sort(coords.begin(), coords.end());
      const double median = coords[coords.size() / 2];

      std::vector<int> lowList, highList;
      for (int prim : list)
      {
        bool allBelow = true, allAbove = true;
        for (int k = 0; k < Primitive::pointCount; ++k)
        {
          const double c = primitives_[prim].point(k)[axis];
          allBelow = allBelow && c < median;
          allAbove = allAbove && c > median;
        }
        if (!allAbove)
          lowList.push_back(prim);
        if (!allBelow)
          highList.push_back(prim);
      }
      if (!lowList.empty() && !highList.empty() && lowList.size() < list.size() && highList.size() < list.size())
      {
        nodes_[id].split = median;
        nodes_[id].axis = axis;
        const int low = buildNode(std::move(lowList), id);
        const int high = buildNode(std::move(highList), id);
        nodes_[id].low = low;
        nodes_[id].high = high;
        return id;
      }
    }
    nodes_[id].primitives = std::move(list);
    return id;
  }

  void search(int id)
  {
    const Node& node = nodes_[id];
    if (node.axis < 0)
    {
      for (int prim : node.primitives)
      {
        // The primitive's bounding box bounds its distance from below: skip the exact
        // distance when it clearly cannot beat the best one. The margin keeps near ties,
        // where rounding in the exact distance could still decide, on the exact path.
        if (best_.primitive >= 0 && boundsSquaredDistance(primitives_[prim]) > best_.squaredDistance * (1.0 + 1e-9))
          continue;
        Ge3D point;
        const double d = primitives_[prim].squaredDistance(query_, point);
        // Strictly smaller only: among equally near primitives the first met stays.
        if (best_.primitive < 0 || d < best_.squaredDistance)
          best_ = Candidate{prim, point, d};
      }
    }
    else
    {
      const int a = node.axis;
      const bool lowFirst = query_[a] <= node.split;
      const int nearChild = lowFirst ? node.low : node.high;
      const int farChild = lowFirst ? node.high : node.low;
      double& nearBound = lowFirst ? upper_[a] : lower_[a];
      double& farBound = lowFirst ? lower_[a] : upper_[a];

      const double savedNear = nearBound;
      nearBound = node.split;
      search(nearChild);
      nearBound = savedNear;
      if (!finished_)
      {
        const double savedFar = farBound;
        farBound = node.split;
        if (boxSquaredDistance() < best_.squaredDistance)
          search(farChild);
        farBound = savedFar;
      }
    }
    if (!finished_ && best_.primitive >= 0)
      finished_ = ballInsideBox();
  }

  double boundsSquaredDistance(const Primitive& primitive) const
  {
    Ge3D lo = primitive.point(0), hi = lo;
    for (int k = 1; k < Primitive::pointCount; ++k)
    {
      lo.minimize(primitive.point(k));
      hi.maximize(primitive.point(k));
    }
    double d = 0.0;
    for (int a = 0; a < 3; ++a)
    {
      const double below = lo[a] - query_[a], above = query_[a] - hi[a];
      if (below > 0)
        d += below * below;
      else if (above > 0)
        d += above * above;
    }
    return d;
  }

  double boxSquaredDistance() const
  {
    double d = 0.0;
    for (int a = 0; a < 3; ++a)
    {
      if (query_[a] < lower_[a])
        d += (lower_[a] - query_[a]) * (lower_[a] - query_[a]);
      else if (query_[a] > upper_[a])
        d += (query_[a] - upper_[a]) * (query_[a] - upper_[a]);
    }
    return d;
  }

  bool ballInsideBox() const
  {
    const double r = std::sqrt(best_.squaredDistance);
    for (int a = 0; a < 3; ++a)
      if (!(query_[a] - r > lower_[a] && query_[a] + r < upper_[a]))
        return false;
    return true;
  }

  std::vector<Primitive> primitives_;
  std::vector<int> indices_;
  std::vector<Node> nodes_;
  int root_ = -1;

  // Query state.
  Ge3D query_;
  std::array<double, 3> lower_{};
  std::array<double, 3> upper_{};
  Candidate best_;
  bool finished_ = false;
};

} // namespace ref
} // namespace Orvanta

#endif
