#ifndef MORPHLAB_CONSTRAINEDSTEPNULLSPACE_H
#define MORPHLAB_CONSTRAINEDSTEPNULLSPACE_H

#include "ge/GeVector.h"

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
/// drag and never the other way round.
///
/// Dependent rows are set aside: where they agree with the others (their right
/// side is then a combination of the others') x satisfies them too; where they
/// contradict them, x satisfies the independent rows and the residual of K z = b
/// shows the contradiction. Where Zᵀ G Z is singular many steps minimise the
/// model equally, and the shortest of them is taken. The multipliers y are
/// those of the independent rows, 0 for the dependent ones. A few steps of
/// iterative refinement give back what cancellation takes from steps many
/// times longer than the drag.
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
    bool unique = true;    ///< false when many steps minimise the model
  };

  /// z = [x; y] of \p system, with as many entries as the system has rows.
  static Result solve(const ConstrainedStepSystem& system, GeVector& z);
};

#endif
