#ifndef MORPHLAB_SINGULARITY_IMPLICITFUNCPLANARITY_H
#define MORPHLAB_SINGULARITY_IMPLICITFUNCPLANARITY_H

#include "Singularity_ImplicitFunc.h"

/// Singularity_ImplicitFuncPlanarity is the face planarity constraint, built on
/// QuadPlanarity's phi per quad. Its gradient is that of the summed phi^2 over
/// the faces of type 1 with |nf| held constant; value and hessian leave their
/// output untouched. The Newton step takes one constraintRow per face.
///
/// Degenerate quads (nf = 0: parallel or vanishing diagonals) give no row and
/// no gradient, and count as planar.
class Singularity_ImplicitFuncPlanarity : public Singularity_ImplicitFunc
{
public:
  /// A constraint row with its at most twelve entries.
  using SparseRow = Eigen::SparseVector<double>;

  void value(const PQMeshNeighborhood& nb, int sampleIndex, double* out) const override;
  void gradient(const PQMeshNeighborhood& nb, int sampleIndex, GeVector& out) const override;
  void hessian(const PQMeshNeighborhood& nb, int sampleIndex, GeMatrix& out) const override;

  /// True when some corner of faces[\p face] is deformable.
  static bool hasDeformableCorner(const PQMeshNeighborhood& nb, int face);
  /// For a quad faces[\p face] with a deformable corner: \p row becomes the
  /// gradient of phi with |nf| held constant (gi / |nf| for each deformable
  /// corner i) and the result is 1. Otherwise 0 and \p row untouched.
  static int constraintRow(const PQMeshNeighborhood& nb, int sampleIndex, GeVector& row, int face);
  /// constraintRow() with \p row of 3n entries keeping only those of the
  /// deformable corners; the dense row is made from it.
  static int constraintRow(const PQMeshNeighborhood& nb, int sampleIndex, SparseRow& row, int face);
  /// The same with n given, \p variableCount = 3n, for callers that make a row of every face.
  static int constraintRow(const PQMeshNeighborhood& nb, int sampleIndex, SparseRow& row, int face,
                           int variableCount);
  /// The dense form of a sparse row.
  static GeVector denseRow(const SparseRow& row);
  /// Largest |phi| over the faces of type 1; 0 when one of them is not a quad,
  /// -1 when there is none.
  static double maxPlanarityError(const PQMeshNeighborhood& nb, int sampleIndex);
};

#endif
