#ifndef MORPHLAB_CONSTRAINEDSTEPFACTORS_H
#define MORPHLAB_CONSTRAINEDSTEPFACTORS_H

#include "ConstrainedStepSystem.h"
#include "SupernodalLdlt.h"

#include "ge/GeVector.h"

#include <Eigen/SparseLU>

#include <vector>

/// ConstrainedStepFactors solves the step systems of one evolution run with
/// sparse factorisations, giving a solution at least as accurate as an LU
/// with partial pivoting would give, or none.
///
/// K is a saddle point matrix [2H Aᵀ; A 0] with 2H positive semi-definite.
/// Moving its diagonal by +δ on the variables and -δ on the constraints
/// (δ = 1e-12 times its largest entry) makes it quasi-definite, and the LDLᵀ
/// factorisation of a quasi-definite matrix is stable in any order, without
/// pivoting (Vanderbei 1995; Gill, Saunders and Shinnerl 1996). Iterative
/// refinement against K removes the shift. Where it cannot, or where a pivot
/// as small as the shift shows K singular or nearly so, or a constraint row
/// too small for the factors to enforce (the shift would then pick the
/// solution), a sparse LU with partial pivoting solves K itself, refined too.
///
/// A solution is taken only when its componentwise backward error is that of
/// a stable solve: every row of K z = b, each constraint row included, holds
/// to a few units of rounding of its own terms, which large multipliers
/// cannot hide. Otherwise the caller solves densely.
///
/// The LDLᵀ is SupernodalLdlt's, in dense blocks. Both factorisations work in
/// one fill-reducing order: the approximate minimum degree order of the graph
/// whose nodes are the vertices (three coordinates each) and the constraints,
/// which fills less than ordering the coordinates one by one. Order and
/// symbolic analyses are made once and kept while the system's sparsity
/// pattern stays the same, as it does from step to step.
class ConstrainedStepFactors
{
public:
  enum class Outcome {
    Symmetric, ///< solved by the refined LDLᵀ
    LU,        ///< solved by the refined sparse LU
    Rejected   ///< neither gives an accurate solution (the LU may find K singular)
  };

  /// Solves (K + \p shift I) z = b of \p system; Rejected leaves \p z empty.
  Outcome solve(const ConstrainedStepSystem& system, double shift, GeVector& z);

private:
  using SparseMatrix = Eigen::SparseMatrix<double>;

  /// The order and the analyses, unless the system's pattern is that of the last.
  void prepare(const ConstrainedStepSystem& system);
  /// True when every entry of \p system has the row and column of the same
  /// entry of the pattern prepared last.
  bool samePattern(const ConstrainedStepSystem& system) const;
  /// position_ from the minimum degree order of the vertex and constraint graph.
  void orderByBlocks(const ConstrainedStepSystem& system);
  /// The LDLᵀ of matrix_ with the quasi-definite shift; false when a pivot
  /// shows that the shift, not K, would pick the solution.
  bool factorSymmetric();
  /// The LU of matrix_; false when it is singular.
  bool factorLowerUpper();
  /// x_ from the factors' solve \p solveWithFactors, refined against
  /// matrix_; true when its backward error is that of a stable solve.
  template <typename Solve>
  bool refine(Solve solveWithFactors);
  /// The componentwise backward error of \p x as a solution of matrix_ x = b_,
  /// with \p residual = b_ - matrix_ x.
  double backwardError(const Eigen::VectorXd& x, Eigen::VectorXd& residual);

  std::vector<int> position_;                ///< place of every system index in the order
  std::vector<int> slot_;                    ///< per entry, its place among matrix_'s values
  std::vector<int> diagonalSlot_;            ///< per place, its diagonal entry among the values
  std::vector<double> quasiDefiniteSign_;    ///< +1 or -1 per place
  bool symmetricAnalysed_ = false;
  bool lowerUpperAnalysed_ = false;

  SparseMatrix matrix_;        ///< K + shift I in the order
  SparseMatrix quasiDefinite_; ///< matrix_ with the quasi-definite shift
  Eigen::VectorXd b_, x_, residual_, candidate_, correction_, scale_;
  SupernodalLdlt ldlt_;
  Eigen::SparseLU<SparseMatrix, Eigen::COLAMDOrdering<int>> lu_;
};

#endif
