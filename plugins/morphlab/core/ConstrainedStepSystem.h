#ifndef MORPHLAB_CONSTRAINEDSTEPSYSTEM_H
#define MORPHLAB_CONSTRAINEDSTEPSYSTEM_H

#include "Singularity_ImplicitFuncPlanarity.h"

#include "ge/GeVector.h"

#include <Eigen/SparseCore>

#include <vector>

class PQMeshNeighborhood;

/// ConstrainedStepSystem is the linear system K z = b of one constrained
/// Newton step of the evolution, kept as a list of entries so that one
/// assembly serves both the sparse and the dense solver.
///
/// With N = 3 deformableCount(), M the moved variables and R the planarity rows:
/// \code
///   K = [ HF + HO  Sᵀ  Rᵀ ]      b = [ -(gF + HO (xs - x0))          ]
///       [ S        0   0  ]          [ 0.1 (xr - x0) of the moved     ]
///       [ R        0   0  ]          [ 0                              ]
/// \endcode
/// HF and gF are the third-order fairness Hessian and gradient at sample s, HO
/// the orthogonality Hessian and S picks the three coordinates of each moved
/// variable. The entries list every diagonal entry (zero where K has none), so
/// shifting the diagonal keeps the sparsity pattern.
///
/// An object is meant to live for a run: its buffers keep their capacity from
/// one step to the next.
class ConstrainedStepSystem
{
public:
  using Entry = Eigen::Triplet<double>;
  using Entries = Singularity_ImplicitFunc::Entries;
  using SparseRow = Singularity_ImplicitFuncPlanarity::SparseRow;

  /// Assembles the system of the step from sample \p k - 1 under \p rows.
  void assemble(const PQMeshNeighborhood& nb, const std::vector<SparseRow>& rows, int k);

  /// N, the number of step entries at the head of z.
  int variableCount() const { return variableCount_; }
  /// T, the order of K.
  int size() const { return rhs_.size; }
  /// 3 |M|: the pin rows, which follow the variables' rows.
  int pinRowCount() const { return 3 * static_cast<int>(moved_.size()); }
  const Entries& entries() const { return entries_; }
  const GeVector& rhs() const { return rhs_; }

  /// \name How far a solution z = [step; multipliers] misses its rows
  //@{
  /// The largest distance of the step from a planarity row's hyperplane,
  /// |a·step| / |a|, relative to the step's scale (stepScale()). 0 when every
  /// row holds, also for a step of no length.
  double planarityMiss(const GeVector& z) const;
  /// The normwise backward error of the variables' rows (the model's gradient
  /// at the step plus the rows' multipliers): their largest residual over
  /// their largest absolute row sum times the largest entry of z plus their
  /// largest right side; 0 when they hold.
  double stationarityError(const GeVector& z) const;
  //@}

  /// \name What a step of N entries does to the vertices
  //@{
  /// The largest distance between a moved vertex's three entries of \p step
  /// and those its pin rows ask for, relative to the length of the latter;
  /// 0 without moved vertices.
  double pinMiss(const GeVector& step) const;
  /// The largest distance of a vertex from its base position after \p step.
  double largestMoveFromBase(const GeVector& step) const;
  /// The step's scale: the longest move of a vertex in \p step, the longest
  /// step its pin rows ask or the model's own step, whichever is longest.
  double stepScale(const GeVector& step) const;
  /// The largest distance between a moved vertex's base and reference
  /// positions; 0 without moved vertices.
  double drag() const { return drag_; }
  /// The length of the step the model would take on its own, its gradient's
  /// largest entry over its Hessian's (0 without a Hessian): a step far
  /// shorter than that, as near a fair shape, is known only to the rounding
  /// of this scale.
  double modelStepScale() const { return modelStepScale_; }
  /// The same for the step the model would take from the base mesh, its
  /// gradient there over this step's Hessian: where a run starts far from
  /// fair, its first steps move vertices that far, and later steps'
  /// modelStepScale() no longer shows it.
  double baseModelStepScale() const { return baseModelStepScale_; }
  //@}

private:
  Entries entries_;
  Entries termEntries_;
  std::size_t planarityBegin_ = 0; ///< where the planarity rows' entries start
  GeVector rhs_;
  int variableCount_ = 0;
  std::vector<int> moved_;
  GeVector sampleOffset_; ///< xs - x0, where the step starts from the base
  double drag_ = 0.0;
  double modelStepScale_ = 0.0;
  double baseModelStepScale_ = 0.0;
};

#endif
