#ifndef DATAGEN_TANGENTSPACE_H
#define DATAGEN_TANGENTSPACE_H

#include "ge/GeMatrix.h"
#include "ge/GeVector.h"

#include <Eigen/SparseCore>

#include <vector>

class PQMeshNeighborhood;
class RegionPlanarity;

/// TangentSpace is the tangent space of the planar-quad constraints at a
/// neighbourhood's base mesh, over its deformable variables: the null space of
/// the planarity constraint rows R (one per quad of RegionPlanarity, in its
/// order), and the smoothest of its orthonormal directions: the eigenvectors of
/// the lowest eigenvalues of the second-order fairness energy's Hessian
/// restricted to that space, ascending. So direction(0) is the smoothest way to
/// move while staying planar to first order.
///
/// The rows of a planar-quad region may be dependent (a translational net with a
/// fixed border loses one rank), so the rank comes from the singular values and
/// solves are truncated minimum-norm least squares.
class TangentSpace
{
public:
  /// Computes the \p directions smoothest directions (all of them when not given).
  TangentSpace(const PQMeshNeighborhood& nb, const RegionPlanarity& planarity, int directions = AllDirections);

  static const int AllDirections = -1;

  /// False when a decomposition failed or the space is empty.
  bool valid() const { return valid_; }
  int variableCount() const { return rows_.cols; }
  const GeMatrix& constraintRows() const { return rows_; }
  int rank() const { return rank_; }
  int dimension() const { return dimension_; }
  /// How many of the smoothest directions were computed.
  int directionCount() const { return static_cast<int>(directions_.size()); }
  /// Unit tangent direction \p i, i below directionCount().
  const GeVector& direction(int i) const { return directions_[i]; }
  /// Restricted fairness eigenvalue of direction \p i.
  double eigenvalue(int i) const { return eigenvalues_[i]; }

  /// The dependencies of the constraint rows: unit vectors y of one entry per
  /// row with y^T R = 0 (the left singular vectors past the rank); none when
  /// the rows are independent.
  std::vector<GeVector> dependencies() const;

  /// The minimum-norm w minimising |R w - b|, with the singular values below
  /// the rank's cut left out.
  GeVector minimumNormSolution(const GeVector& b) const;
  /// |R w - b| / |b| (0 for b = 0).
  double relativeResidual(const GeVector& w, const GeVector& b) const;

  /// The Hessian of the second-order fairness energy at the base mesh, over the
  /// variables, as entries (row, column, value; entries at one place add up).
  using Entry = Eigen::Triplet<double>;
  static std::vector<Entry> fairnessHessian(const PQMeshNeighborhood& nb);
  /// \p y = the matrix of \p entries times \p x, both of \p size entries.
  static void multiply(const std::vector<Entry>& entries, const double* x, int size, double* y);

  /// Largest move of one vertex that the variable vector \p v stands for.
  static double largestVertexMove(const GeVector& v);

private:
  GeMatrix rows_;
  std::vector<double> singularValues_;
  GeMatrix leftVectors_;  ///< columns: left singular vectors
  GeMatrix rightVectors_; ///< rows: right singular vectors
  int rank_ = 0;
  int dimension_ = 0;
  std::vector<GeVector> directions_;
  std::vector<double> eigenvalues_;
  bool valid_ = false;
};

#endif
