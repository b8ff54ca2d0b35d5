#ifndef MORPHLAB_CONSTRAINEDSTEPNULLSPACE_H
#define MORPHLAB_CONSTRAINEDSTEPNULLSPACE_H

#include "ConstrainedStepRefinement.h"

#include "ge/GeVector.h"

#include <Eigen/Core>
#include <Eigen/SparseCore>

#include <memory>
#include <vector>

class ConstrainedStepSystem;

/// ConstrainedStepNullSpace solves the system K z = b of a constrained step
/// densely by the null-space method: the evolution's dense method and the
/// sparse one's fallback, right where K is singular because constraint rows
/// depend on each other.
///
/// The step x minimises ½ xᵀ G x + cᵀ x subject to A x = d, where G is K's
/// upper left block, A its constraint rows and b = [-c; d]. A QR factorisation
/// with column pivoting of Aᵀ (LAPACK's DGEQP3), every row scaled to unit
/// length, finds the rows that depend on the others and splits the variables
/// into the span of the rows, where the independent rows fix x, and the null
/// space Z of the rows, where the reduced Hessian Zᵀ G Z (DPOTRF) picks the
/// minimiser. The pin rows go first, so that a planarity row gives way to a
/// drag and never the other way round. Q is kept as its reflectors, and Zᵀ G Z
/// is made from products with as many columns as there are independent rows,
/// so that the whole costs about one dense factorisation of K.
///
/// Dependent rows are set aside: where they agree with the others (their right
/// side is then a combination of the others') x satisfies them too; where they
/// contradict them, x satisfies the independent rows and the residual of K z = b
/// shows the contradiction. Where Zᵀ G Z is singular to rounding, its
/// eigenvectors of such eigenvalues are left out: where the model asks
/// nothing along them, many steps minimise it equally, and the shortest of
/// them is taken. The multipliers y are those of the independent rows, 0 for
/// the dependent ones. Where the solution leaves more than a stable solve's
/// residual, refinement by ConstrainedStepRefinement, with these factors as
/// its preconditioner, gives back what cancellation takes from steps many
/// times longer than the drag, and finds the fairest step where the model
/// does ask for a motion along the eigenvectors left out (the whole of a
/// nearly flat patch with a free border moving along its normal: Zᵀ G Z
/// charges for it less than its rounding, K itself does not).
///
/// An object keeps its working memory from one solve to the next: first
/// touching the pages of a large system's matrices costs half as much again
/// as the arithmetic.
class ConstrainedStepNullSpace
{
public:
  /// A row whose part outside the span of the rows taken before it is below
  /// this share of its length depends on them.
  static constexpr double dependentRow = 1e-12;
  /// An eigenvalue of Zᵀ G Z below this share of G's largest entry is zero.
  static constexpr double singularReducedHessian = 1e-12;

  /// What solve() found out about the system.
  struct Result
  {
    int dependentRows = 0; ///< constraint rows set aside
    /// false when the reduced Hessian is singular to rounding: where the model
    /// asks nothing along what that leaves out, many steps minimise it
    bool unique = true;
    /// how far the step may be from the solution, relative to its scale
    /// (ConstrainedStepRefinement::uncertainty()); 0 without refinement
    double uncertainty = 0.0;
  };

  ConstrainedStepNullSpace();
  ~ConstrainedStepNullSpace();
  ConstrainedStepNullSpace(const ConstrainedStepNullSpace&) = delete;
  ConstrainedStepNullSpace& operator=(const ConstrainedStepNullSpace&) = delete;

  /// z = [x; y] of \p system, with as many entries as the system has rows.
  Result solve(const ConstrainedStepSystem& system, GeVector& z);

private:
  class Factors;
  std::unique_ptr<Factors> factors_;
  Eigen::SparseMatrix<double> matrix_; ///< K
  Eigen::VectorXd b_;
  std::vector<double> variableSign_;
  ConstrainedStepRefinement refinement_;
};

#endif
