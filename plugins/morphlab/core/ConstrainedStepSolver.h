#ifndef MORPHLAB_CONSTRAINEDSTEPSOLVER_H
#define MORPHLAB_CONSTRAINEDSTEPSOLVER_H

#include "ConstrainedStepSystem.h"
#include "ConstrainedStepVerdict.h"

#include "ge/GeVector.h"

#include <memory>
#include <vector>

class ConstrainedStepFactors;
class PQMeshNeighborhood;

/// ConstrainedStepSolver takes the constrained Newton steps of one evolution
/// run: it assembles each step's ConstrainedStepSystem and solves it.
///
/// A solution whose residual |K z - b| is above 0.005 (or not a number) is
/// replaced by that of the system with 1e-6 added to every diagonal entry,
/// which singular systems need. The solution then in hand is judged
/// (ConstrainedStepVerdict): its residual, its pinned vertices and its moves
/// must show it right, or the step is not taken.
///
/// The dense method assembles K as a GeMatrix and solves with GeMatrix::solve,
/// an LU with partial pivoting. The sparse method (ConstrainedStepFactors)
/// gives the same solutions, or more accurate ones, at a fraction of the time
/// and memory; when neither of its factorisations gives an accurate solution,
/// GeMatrix::solve takes over that solve, so the solution and the LAPACK
/// report are those of the dense method.
class ConstrainedStepSolver
{
public:
  enum class Method { Sparse, Dense };

  /// Added to K's diagonal when a solution's residual is above
  /// ConstrainedStepVerdict::residualTolerance.
  static constexpr double regularisation = 1e-6;

  /// How the solves of a run were done.
  struct SolveCounts
  {
    int symmetric = 0; ///< by the refined LDLᵀ
    int lu = 0;        ///< by the sparse LU
    int dense = 0;     ///< by GeMatrix::solve
  };

  explicit ConstrainedStepSolver(Method method = Method::Sparse);
  ~ConstrainedStepSolver();
  ConstrainedStepSolver(const ConstrainedStepSolver&) = delete;
  ConstrainedStepSolver& operator=(const ConstrainedStepSolver&) = delete;

  /// The step from sample \p k - 1 under the planarity rows \p rows: the first
  /// N entries of z. An empty system gives an empty step.
  /// @return the verdict on the solution; \p step stays empty unless it is taken
  ConstrainedStepVerdict step(const PQMeshNeighborhood& nb,
                              const std::vector<ConstrainedStepSystem::SparseRow>& rows, int k, GeVector& step);

  const SolveCounts& solveCounts() const { return counts_; }

private:
  /// z of the assembled system with \p diagonalShift on the diagonal.
  void solve(double diagonalShift, GeVector& z);
  void solveDense(double diagonalShift, GeVector& z);

  Method method_;
  ConstrainedStepSystem system_;
  std::unique_ptr<ConstrainedStepFactors> sparse_;
  SolveCounts counts_;
};

#endif
