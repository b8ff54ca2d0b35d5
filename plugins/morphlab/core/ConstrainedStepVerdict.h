#ifndef MORPHLAB_CONSTRAINEDSTEPVERDICT_H
#define MORPHLAB_CONSTRAINEDSTEPVERDICT_H

#include "ge/GeVector.h"

#include <string>

class ConstrainedStepSystem;

/// ConstrainedStepVerdict says whether the evolution may take the solution of
/// a step's system as its next sample and, when not, why, with the figure
/// that showed it. A run never returns a sample it knows to be wrong: it
/// stops at the last good one instead.
class ConstrainedStepVerdict
{
public:
  enum Kind {
    Taken,
    NoFiniteSolution, ///< the solution is missing or not finite
    NoPlanarStep,     ///< figure: the step's planarity miss; no step keeps every face planar with this drag
    MovedTooFar,      ///< figure: the largest move from the base mesh in moveScale()s
    PinMissed,        ///< figure: the pinned vertices' miss, relative to their step
    NotStationary,    ///< figure: the variables' rows' error; the step does not minimise the model
    IllDetermined     ///< figure: how uncertain the step found is, relative to its scale
  };

  /// Largest miss of a planarity row by a step taken, relative to the step's
  /// scale (ConstrainedStepSystem::planarityMiss): far above the rounding of a
  /// stable solve, far below what a drag that no step follows leaves.
  static constexpr double planarityTolerance = 1e-9;
  /// Largest distance of a pinned vertex from where its pin rows ask, per
  /// length of its step.
  static constexpr double pinTolerance = 1e-6;
  /// Largest distance of any vertex from its base position, in moveScale()s.
  static constexpr double moveLimit = 50.0;
  /// Largest normwise backward error of the variables' rows
  /// (ConstrainedStepSystem::stationarityError): a stable solve leaves a few
  /// units of rounding.
  static constexpr double stationarityTolerance = 1e-9;
  /// Largest uncertainty of a step taken, relative to its scale: the last
  /// correction of a refinement that does not settle, or the change of the
  /// step found when every coordinate of the positions it starts from moves
  /// by a rounding unit. Beyond it the mesh determines the fairest step too
  /// weakly for double precision, and a step taken would be rounding's
  /// choice. (The fairest steps of nearly flat nets with a free border change
  /// by up to 1e-2 for a rounding unit where their heights are 1e-6 of their
  /// width, and by far less above.)
  static constexpr double determinationTolerance = 0.1;

  ConstrainedStepVerdict() = default;
  ConstrainedStepVerdict(Kind kind, double figure) : kind_(kind), figure_(figure) {}

  /// The verdict on the solution \p z of \p system, judged in this order:
  /// finite; every face's planarity kept to first order, relative to the
  /// step's own scale (where no step keeps it, the solvers' step leaves some
  /// face a share of its length off); no vertex absurdly far for the drag
  /// (without a drag no move is too far); its pinned vertices where they
  /// belong; and the model's minimiser among the steps that keep the rows.
  static ConstrainedStepVerdict of(const ConstrainedStepSystem& system, const GeVector& z);

  /// What a move is measured against: the drag (the largest distance between
  /// a moved vertex's base and reference positions), or the step the model
  /// would take on its own where that is longer, here or from the base mesh
  /// (ConstrainedStepSystem::modelStepScale(), baseModelStepScale()), as a
  /// planarity miss is: a short drag of a patch far from fair moves it as far
  /// as fairing it does, and the moves of a run's first steps count in the
  /// later ones'. 0 without a drag, where no move is too far.
  static double moveScale(const ConstrainedStepSystem& system);
  /// The largest distance of a vertex from its base position after \p step,
  /// in moveScale()s; 0 without a drag.
  static double moves(const ConstrainedStepSystem& system, const GeVector& step);

  Kind kind() const { return kind_; }
  double figure() const { return figure_; }
  bool taken() const { return kind_ == Taken; }

  /// What the run reports when it stops at step \p step, which was to give
  /// sample \p step: "Sample 3 is not taken: ...; the evolution stops with
  /// samples 0 to 2." Empty for a step taken.
  std::string message(int step) const;

private:
  Kind kind_ = Taken;
  double figure_ = 0.0;
};

#endif
