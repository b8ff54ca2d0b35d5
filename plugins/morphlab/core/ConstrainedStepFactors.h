#ifndef MORPHLAB_CONSTRAINEDSTEPFACTORS_H
#define MORPHLAB_CONSTRAINEDSTEPFACTORS_H

#include "ConstrainedStepRefinement.h"
#include "ConstrainedStepSystem.h"
#include "SupernodalLdlt.h"

#include "ge/GeWorkingAllocator.h"
#include "ge/GeVector.h"

#include <cstdint>
#include <memory>
#include <vector>

/// ConstrainedStepFactors solves the step systems of evolution runs with a
/// sparse factorisation, giving an accurate solution or none.
///
/// K is a saddle point matrix [2H Aᵀ; A 0] with 2H positive semi-definite.
/// Equilibrated (every row and column scaled so that its largest entry is
/// near 1, Ruiz 2001) and with its diagonal moved by +δ on the variables and
/// -δ on the constraints, it is quasi-definite, and the LDLᵀ factorisation of
/// a quasi-definite matrix is stable in any order, without pivoting
/// (Vanderbei 1995; Gill, Saunders and Shinnerl 1996). These factors are the
/// preconditioner of GMRES on K itself (ConstrainedStepRefinement), which
/// removes the shift. Where constraint rows depend on each other, or nearly
/// (after a step on a planar-quad mesh one row's distance from the others'
/// span is 1e-5 to 1e-7 of its length), K has eigenvalues at or below δ: each
/// costs GMRES one more iteration, where plain refinement took dozens of steps
/// or stalled. Where the rows agree, the residual falls all the same.
///
/// δ is 1e-9 of the largest entry. Where the model hardly penalises motions
/// that no constraint fixes (a nearly flat patch whose free border lets it
/// move along its normal), a variable's pivot comes out within
/// nearlySingularPivot of δ, and the factors lose digits to their
/// constraints' updates: where a pivot is within smallPivot of δ, or the
/// factors do not give an accepted solution, or GMRES with them does not
/// reach what a correction asks of it (a backward error reached with such
/// factors says little about the step), they are made again with δ = 1e-6,
/// and the rest of the run starts there. Where even then a pivot is mostly
/// the shift, the variables' block is singular where no constraint fixes it
/// (the shift, not K, would pick one of many solutions), and the factors are
/// not used. Factors without such a pivot that give no accepted solution meet
/// rows that depend on others to a rounding and do not quite agree: the wide
/// shift would enforce them all, and the dense method decides which to set
/// aside. (On a patch of a cylinder of radius 300 ringed by fixed vertices,
/// the 100 planarity rows scaled to unit length have 10 singular values of at
/// most 5e-14 of the largest, 4 of them zero to rounding and 6 at the
/// coordinates' rounding, and the next at 1.4e-4: GMRES's first correction
/// enforces those 10 dependences as if they were constraints, along
/// directions the rounding picks, growing the residual 2e5-fold and moving
/// the step by half its length.)
///
/// A solution is taken only when its backward error
/// (ConstrainedStepRefinement::backwardError) is at most acceptedBackwardError,
/// a stable solve's. Otherwise the caller solves densely.
///
/// A run's systems change little from step to step, and the factors of an
/// earlier one precondition the next well enough that GMRES, started from
/// zero, solves it to the same backward error in a few iterations, for less
/// than a new factorisation costs (a step of a short drag of a 15-ring
/// neighbourhood: six solves, against a factorisation and three solves). The
/// factors held are tried first, and their solution is refined and accepted
/// as that of fresh ones. A system they do not solve within
/// heldKrylovDimension iterations to acceptedBackwardError, or whose
/// refinement's GMRES does not converge with them, is factored afresh;
/// so is one whose first iteration leaves more than heldFirstReduction of the
/// residual. Where that happens with the factors of the step just before (a
/// long drag changes K too much at every step), held factors are not tried
/// again until the next run. Factors are held only when they passed the pivot
/// test of their own matrix; the systems they then solve are not tested again,
/// and a step over ConstrainedStepSolver::rankDecidingMove still goes to the
/// dense method. A run whose dense method set rows aside as depending on others
/// factors its later steps afresh (factorEveryStep()).
///
/// The LDLᵀ is SupernodalLdlt's, in dense blocks, in the approximate minimum
/// degree order of the graph whose nodes are the vertices (three coordinates
/// each) and the constraints, which fills less than ordering the coordinates
/// one by one. The order and the symbolic analysis depend on the sparsity
/// pattern only, which stays the same from step to step and from run to run
/// on one neighbourhood: they are made once and kept, also from one run's
/// object to the next through keep() and reuse(). The object is kept whole,
/// with the memory of its factors: a run of the same pattern then neither
/// analyses nor allocates (allocating and first touching the factors' pages
/// took a third of a 15-ring evolve).
class ConstrainedStepFactors
{
public:
  enum class Outcome {
    Symmetric, ///< solved by the refined LDLᵀ of this system
    Held,      ///< solved by GMRES with the LDLᵀ of an earlier system of the same pattern
    Rejected   ///< the factors give no accurate solution
  };

  /// Largest backward error of a solution taken; see accepts().
  static constexpr double acceptedBackwardError = 1e-14;
  /// A variable's pivot within this factor of the narrow shift shows a motion
  /// the model hardly penalises: the wide shift is tried.
  static constexpr double smallPivot = 1e3;
  /// A variable's pivot within this factor of the wide shift is mostly the
  /// shift: the variables' block is singular where no constraint fixes it.
  static constexpr double singularPivot = 2.0;
  /// A variable's pivot within this factor of the narrow shift shows a
  /// motion the model penalises so little that rounding may decide the step
  /// along it (on the models of the test cases the smallest is about 1e8
  /// times the shift; on a nearly flat patch with a free border, where the
  /// model charges next to nothing for moving it whole, 10 to 1e4).
  static constexpr double nearlySingularPivot = 1e5;

  /// Solves K z = b of \p system; Rejected leaves \p z empty.
  Outcome solve(const ConstrainedStepSystem& system, GeVector& z);

  /// True when \p z solves \p system to within acceptedBackwardError: for
  /// every row i, |b - K z|_i <= 1e-14 (|b_i| + Σ_j |K_ij z_j| + max over the
  /// variables j of |K_ij| times the largest |z_j| of a variable or the
  /// system's modelStepScale(), whichever is larger), the residual computed in
  /// twice the working precision. A NaN fails.
  bool accepts(const ConstrainedStepSystem& system, const GeVector& z);

  /// Factors every later system of this run afresh instead of trying the
  /// factors held; the next run (reuse()) tries them again.
  void factorEveryStep() { tryHeldFactors_ = false; }

  /// The object of the last run, with its analysis and the factors it holds,
  /// which a new run tries again, or a new object.
  static std::unique_ptr<ConstrainedStepFactors> reuse();
  /// Keeps \p factors, with its analysis and its working space, for reuse().
  static void keep(std::unique_ptr<ConstrainedStepFactors> factors);
  /// How many order and symbolic analyses all objects have made so far.
  static int analysesMade();

  /// True when the factors of the last solution show a motion the model
  /// hardly penalises (a variable's pivot within nearlySingularPivot of the
  /// narrow shift, or the wide shift): rounding may decide the step along it.
  bool nearlySingular() const { return nearlySingular_; }
  /// How far the last solution's step may be from the solution
  /// (ConstrainedStepRefinement::uncertainty()).
  double uncertainty() const { return refinement_.uncertainty(); }

private:
  using SparseMatrix = Eigen::SparseMatrix<double>;

  /// The order and the analysis, unless the system's pattern is that of the last,
  /// and the system's values and right side in that order.
  void prepare(const ConstrainedStepSystem& system);
  /// The order of \p system and matrix_'s pattern in it.
  void analyse(const ConstrainedStepSystem& system);
  /// matrix_'s values from \p system's entries when every entry has the row
  /// and column of the same entry of the pattern analysed last; false at the
  /// first that does not, the values then unusable.
  bool addValues(const ConstrainedStepSystem& system);
  /// position_ from the minimum degree order of the vertex and constraint graph
  /// of \p system, whose \p pattern has the entry k in column \p columnOf[k].
  void orderByBlocks(const ConstrainedStepSystem& system, const SparseMatrix& pattern,
                     const std::vector<int>& columnOf);
  /// The factors of the system prepared, and its solution from them refined;
  /// false when no factors give an accepted solution.
  bool factorAndRefine();
  /// The LDLᵀ of matrix_ equilibrated, with the quasi-definite shift of \p
  /// relativeShift of its largest entry; false when a variable's pivot shows
  /// the shift too large a part of it, or a
  /// pivot is exactly zero.
  bool factorSymmetric(double relativeShift);
  /// x_ from the factors, refined against matrix_; true when accepted.
  bool refine();
  /// x_ by GMRES from zero with the held factors, refined; true when accepted,
  /// false also when the GMRES leaves it short of acceptedBackwardError.
  bool solveWithHeldFactors();
  /// The factors' approximate solution of matrix_ x = \p v.
  Eigen::VectorXd precondition(const Eigen::VectorXd& v) const;
  /// precondition() for the refinement.
  ConstrainedStepRefinement::Preconditioner preconditioner() const;

  /// An entry's row and column in one number.
  static std::uint64_t entryPair(const ConstrainedStepSystem::Entry& e)
  {
    return static_cast<std::uint64_t>(static_cast<std::uint32_t>(e.row())) << 32 | static_cast<std::uint32_t>(e.col());
  }

  std::vector<int> position_;                ///< place of every system index in the order
  GeWorkingVector<int> slot_;          ///< per entry, its place among matrix_'s values
  GeWorkingVector<std::uint64_t> entryPairs_; ///< per entry of the pattern analysed last, entryPair()
  std::vector<int> diagonalSlot_;            ///< per place, its diagonal entry among the values
  std::vector<double> quasiDefiniteSign_;    ///< +1 at a variable's place, -1 at a constraint's
  bool symmetricAnalysed_ = false;
  bool factorsHeld_ = false;    ///< ldlt_ and equilibrium_ factor a system of the pattern analysed last
  bool tryHeldFactors_ = true;  ///< false once the factors of a run's last system failed on its next
  bool heldFactorsOfLastSystem_ = false; ///< the held factors were made for the last system of this run
  bool runTakesWideShift_ = false; ///< this run's factors take the wide shift
  bool nearlySingular_ = false;     ///< see nearlySingular(), of the factors held

  SparseMatrix matrix_;        ///< K in the order
  SparseMatrix quasiDefinite_; ///< matrix_ with the quasi-definite shift
  Eigen::VectorXd equilibrium_;  ///< the scaling of matrix_'s rows and columns in the factors
  Eigen::VectorXd largestInColumn_;
  Eigen::VectorXd b_, x_, residual_;
  SupernodalLdlt ldlt_;
  ConstrainedStepRefinement refinement_; ///< against matrix_ and b_
};

#endif
