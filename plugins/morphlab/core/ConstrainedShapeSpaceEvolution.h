#ifndef MORPHLAB_CONSTRAINEDSHAPESPACEEVOLUTION_H
#define MORPHLAB_CONSTRAINEDSHAPESPACEEVOLUTION_H

#include "ConstrainedStepSolver.h"

#include "ge/GeVector.h"

#include <string>
#include <vector>

class PQMeshNeighborhood;

/// ConstrainedShapeSpaceEvolution walks a neighbourhood from its base mesh
/// towards its reference mesh in ten constrained Newton steps, adding each
/// result as a sample.
///
/// Every step moves each displaced variable (base and reference apart) by a
/// tenth of its offset, keeps the planarity function of every constrained face
/// unchanged to first order, and within these constraints minimises the
/// quadratic model of third-order fairness plus orthogonality around the
/// previous sample: ConstrainedStepSystem is the system, ConstrainedStepSolver
/// solves it (sparse unless asked otherwise), and ConstrainedStepVerdict judges
/// the solution.
class ConstrainedShapeSpaceEvolution
{
public:
  using SolverMethod = ConstrainedStepSolver::Method;
  using SparseRow = ConstrainedStepSystem::SparseRow;

  static constexpr int stepCount = 10;

  /// What a run did.
  struct RunResult
  {
    int samples = 0;             ///< the samples added
    ConstrainedStepVerdict stop; ///< why step \c samples was not taken; Taken when every step was
    ConstrainedStepSolver::SolveCounts solves; ///< how the steps' systems were solved
    /// When no vertex is dragged although the reference mesh moves one: the
    /// largest move, below the drag threshold; 0 otherwise.
    double undraggedMove = 0.0;

    bool stopped() const { return !stop.taken(); }
    /// The line the run logged when it stopped; empty when it did not.
    std::string stopMessage() const { return stop.message(samples); }
    /// The line the run logged when nothing is dragged; empty otherwise.
    std::string nothingDraggedMessage() const;
    /// What the user is told: the lines above that are not empty, one per line.
    std::string warning() const;
  };

  /// Clears the samples and adds one per step. A step whose solution is not
  /// taken (ConstrainedStepVerdict) stops the run, which logs why; the samples
  /// made until then stay. So does a step known no better than
  /// ConstrainedStepVerdict::determinationTolerance: its refinement does not
  /// settle it, or, where its solver met a motion the model hardly penalises,
  /// the step from its start moved by a rounding unit differs by more (the
  /// sample that shows it is added for that solve and removed again). A
  /// reference mesh whose moves are all too short to drag a vertex gives a run
  /// of pure fairing, which logs that too.
  /// @param[in] method  the solver of the steps' systems; the dense one is the reference
  static RunResult run(PQMeshNeighborhood& nb, SolverMethod method = SolverMethod::Sparse);

  /// The planarity rows of every face at sample \p s (-1: base mesh).
  /// @param[out] normalisedRows  each raw row scaled to unit length (a zero row stays zero)
  /// @param[out] rawRowsCopy     a copy of \p rawRows
  /// @param[out] rawRows         one constraint row per face that has one
  /// @param[out] faceFlags       per face of the list, 1 when it gave a row
  static void buildPlanarityRows(const PQMeshNeighborhood& nb, int s, std::vector<GeVector>& normalisedRows,
                                 std::vector<GeVector>& rawRowsCopy, std::vector<GeVector>& rawRows,
                                 std::vector<int>& faceFlags);
  /// The same raw rows and flags with only the entries of each row's corners;
  /// the dense rows above are made from these.
  static void buildPlanarityRows(const PQMeshNeighborhood& nb, int s, std::vector<SparseRow>& rows,
                                 std::vector<int>& faceFlags);

  /// The step from sample \p k - 1 under the planarity rows \p rawRows.
  /// @return false, with \p step empty, when the step is not taken
  ///         (ConstrainedStepVerdict says why)
  static bool constrainedStep(const PQMeshNeighborhood& nb, const std::vector<GeVector>& rawRows,
                              GeVector& step, int k, SolverMethod method = SolverMethod::Sparse);
};

#endif
