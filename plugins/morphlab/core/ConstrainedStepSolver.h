#ifndef MORPHLAB_CONSTRAINEDSTEPSOLVER_H
#define MORPHLAB_CONSTRAINEDSTEPSOLVER_H

#include "ConstrainedStepNullSpace.h"
#include "ConstrainedStepSystem.h"
#include "ConstrainedStepVerdict.h"

#include "ge/GeVector.h"

#include <memory>
#include <vector>

class ConstrainedStepFactors;
class PQMeshNeighborhood;

/// ConstrainedStepSolver takes the constrained Newton steps of one evolution
/// run: it assembles each step's ConstrainedStepSystem, solves it and judges
/// the solution (ConstrainedStepVerdict): its residual, its pinned vertices and
/// its moves must show it right, or the step is not taken.
///
/// The dense method is ConstrainedStepNullSpace, the reference: it finds the
/// constraint rows that depend on others and solves singular systems as such.
/// The sparse method (ConstrainedStepFactors) gives the same solutions at a
/// fraction of the time and memory; a system its factors cannot solve
/// accurately goes to the dense method, which then gives that step, and so
/// does one whose sparse step is so long that only the dense method's rank
/// test tells whether it exists.
class ConstrainedStepSolver
{
public:
  enum class Method { Sparse, Dense };

  /// A sparse step that moves a vertex more drags than this comes from rows
  /// within about 1e-9 of depending on each other (its length grows as their
  /// distance shrinks), too near the dense method's rank tolerance for the
  /// factors, which solve rows as independent however near; the dense method
  /// then decides whether any step exists at all.
  static constexpr double rankDecidingMove = 1e9;

  /// How the solves of a run were done.
  struct SolveCounts
  {
    int symmetric = 0; ///< by the refined LDLᵀ
    int dense = 0;     ///< by the dense null-space method
    int held = 0;      ///< of the symmetric ones, by the factors of an earlier system
  };

  explicit ConstrainedStepSolver(Method method = Method::Sparse);
  /// Hands the sparse factors, with their analysis, to the next run.
  ~ConstrainedStepSolver();
  ConstrainedStepSolver(const ConstrainedStepSolver&) = delete;
  ConstrainedStepSolver& operator=(const ConstrainedStepSolver&) = delete;

  /// The step from sample \p k - 1 under the planarity rows \p rows: the first
  /// N entries of z. An empty system gives an empty step.
  /// @return the verdict on the solution; \p step stays empty unless it is taken
  ConstrainedStepVerdict step(const PQMeshNeighborhood& nb,
                              const std::vector<ConstrainedStepSystem::SparseRow>& rows, int k, GeVector& step);

  const SolveCounts& solveCounts() const { return counts_; }
  /// True when the last step's solver met a motion the model hardly
  /// penalises (ConstrainedStepFactors::nearlySingular(), or a reduced
  /// Hessian singular to rounding) or set rows aside as depending on others:
  /// rounding may decide the step.
  bool nearlySingular() const { return nearlySingular_; }
  /// How far the last step may be from its system's solution, relative to its
  /// scale: its refinement's last correction (ConstrainedStepRefinement::uncertainty()).
  double uncertainty() const { return uncertainty_; }
  /// The system of the last step.
  const ConstrainedStepSystem& system() const { return system_; }

private:
  /// z of the assembled system; true when the sparse factors gave it.
  bool solve(GeVector& z);
  void solveDense(GeVector& z);

  Method method_;
  ConstrainedStepSystem system_;
  std::unique_ptr<ConstrainedStepFactors> sparse_;
  ConstrainedStepNullSpace dense_;
  SolveCounts counts_;
  bool nearlySingular_ = false;
  double uncertainty_ = 0.0;
};

#endif
