#ifndef GE_GENEARESTPOINT_H
#define GE_GENEARESTPOINT_H

class ANNkd_tree;

/// Index of the point nearest to \p query among the \p count points of \p points
/// (\p dim coordinates each), the array \p tree was built on; \p squaredDistance
/// receives its squared distance.
///
/// ANN squares distances in double and finds no point at all once they overflow, as
/// for a query like (1e200, 0, 0) or (inf, 0, 0); such queries are answered by a scan
/// that cannot overflow: a far query gets the point of least distance (its squared
/// distance may then be infinite), an infinite one the point furthest along the
/// query's infinite coordinates (distance infinite).
///
/// @return -1 with an infinite distance when there are no points, -1 with a NaN
/// distance when a coordinate of \p query is NaN.
int GeNearestPoint(ANNkd_tree& tree, const double* const* points, int count, int dim, const double* query,
                   double& squaredDistance);

#endif
