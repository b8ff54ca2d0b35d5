#ifndef GE_GEPC_H
#define GE_GEPC_H

#include "ge/Ge2D.h"
#include "ge/Ge3D.h"
#include "mtk/Curvature.h"

#include <string>
#include <vector>

class ANNkd_tree;

/// GePC is a point cloud of the geometry library: the points in order (index i is
/// point i), optional per-point normals and curvature records, and a kd-tree for
/// nearest-neighbour queries that is built on demand.
///
/// Instances exist for Ge3D and Ge2D. The kd-tree keeps its own copy of the
/// coordinates, so moving points leaves it stale until `initANN` runs again.
///
/// \code
///   GePC<Ge3D> cloud;
///   cloud.push_back(Ge3D(0, 0, 0));
///   cloud.push_back(Ge3D(1, 0, 0));
///   double squaredDistance = 0;
///   int nearest = cloud.nearestNeighborsFor(Ge3D(0.9, 0, 0), squaredDistance); // 1, 0.01
/// \endcode
template <class C>
class GePC : public std::vector<C>
{
public:
  /// No points.
  GePC();
  /// \p n points at the origin.
  explicit GePC(unsigned n);
  /// The given points.
  explicit GePC(const std::vector<C>& points);
  /// Points, normals and curvature records of \p source; a tree when the source has one.
  GePC(const GePC& source);
  /// Drops points, normals and curvature records and copies the other's as `_copy` does.
  GePC& operator=(const GePC& other);
  ~GePC();

  /// Sets the kd-tree dimension of the point type and forgets normals, curvatures and tree.
  void _init();
  /// Frees normals, curvature records and the kd-tree and sets `dim` to 0; points stay.
  void _clear();

  /// (Re)builds the kd-tree over the current points.
  void initANN();
  /// Index of the point nearest to \p p; \p squaredDistance receives its squared
  /// distance. Builds the tree first when there is none, or when the point count
  /// changed since it was built. Far and infinite points get their nearest point too
  /// (`GeNearestPoint`). -1 (and infinity) when the cloud has no points, -1 (and NaN)
  /// for a point with a NaN coordinate.
  int nearestNeighborsFor(const C& p, double& squaredDistance);
  /// \overload
  int nearestNeighborsFor(const C& p);

  /// A copy of record \p i; a default record (with a warning) when there are no
  /// records or \p i names none.
  Orvanta::mtk::Curvature getCurvature(unsigned i) const;

  /// Replaces points, normals and curvature records by those of the source points
  /// whose \p mask entry is true (all of them for an empty mask). A mask of the wrong
  /// size logs a warning and leaves the cloud as it was. The copy gets a kd-tree when
  /// the source has one.
  void _copy(const GePC& source, const std::vector<bool>& mask);
  /// \overload
  void _copy(const GePC& source);

  /// Writes the points as Wavefront OBJ "v" lines, then "vn" lines when there is one
  /// normal per point, replacing the file as writeReplacing does. False when the file
  /// cannot be written or a point or written normal is not finite, with the cause in
  /// \p reason when given. Ge3D clouds only.
  bool saveAsOBJ(const char* fileName, std::string* reason = nullptr) const;

  /// Per-point normals; valid only when there is exactly one per point.
  std::vector<C> normals;
  /// One curvature record per point; empty when none were computed.
  std::vector<Orvanta::mtk::Curvature> curvatures;
  /// Kd-tree dimension: 3 for Ge3D, 2 for Ge2D; 0 after `_clear`.
  int dim;
  /// Owned kd-tree over `annPoints`; null until built.
  ANNkd_tree* kdTree;
  /// Owned coordinates (ANNpointArray) the tree was built on; null until built.
  double** annPoints;

private:
  void freeTree();
};

template <>
bool GePC<Ge3D>::saveAsOBJ(const char* fileName, std::string* reason) const;

extern template class GePC<Ge3D>;
extern template class GePC<Ge2D>;

#endif
