#ifndef ZOV_TESTS_MORPHLAB_RUNJUDGEMENT_H
#define ZOV_TESTS_MORPHLAB_RUNJUDGEMENT_H

#include "AccurateStep.h"
#include "ConstrainedShapeSpaceEvolution.h"
#include "ConstrainedStepVerdict.h"

#include <vector>

class PQMeshNeighborhood;

/// What the samples of an evolution run are worth against the extended-precision
/// step of every system the run met (AccurateSparseStep): how far each
/// sample's step is from it, how far it misses its linearised constraints, and
/// whether the run stopped where, and for the reason, the reference does.
struct RunJudgement
{
  int samples = 0;               ///< samples judged
  int unjudged = 0;              ///< samples whose reference step is not unique
  /// The largest vertex distance of a sample's step from the reference step,
  /// relative to the step's scale: the longest move of a vertex in the
  /// reference step, the drag's step or the model's own step, whichever is longest.
  double difference = 0.0;
  /// The largest planarity miss of a sample's step (ConstrainedStepSystem::planarityMiss).
  double planarityMiss = 0.0;
  /// The largest pin miss of a sample's step (ConstrainedStepSystem::pinMiss).
  double pinMiss = 0.0;
  /// Why the reference takes no step where the run stopped (Taken where it
  /// would: the stop is not true); Taken when the run did not stop.
  ConstrainedStepVerdict::Kind referenceStop = ConstrainedStepVerdict::Taken;

  /// True when the run stopped for the reason the reference gives.
  bool stopIsTrue(const ConstrainedShapeSpaceEvolution::RunResult& run) const
  {
    return run.stop.kind() == referenceStop;
  }

  /// Judges \p run on \p nb, whose samples it left. \p references caches the
  /// reference steps from the base mesh on: a run of the other method whose
  /// samples agree with \p path to rounding takes them from there.
  static RunJudgement of(const PQMeshNeighborhood& nb, const ConstrainedShapeSpaceEvolution::RunResult& run,
                         std::vector<AccurateStep>& references, const std::vector<std::vector<Ge3D>>& path);
  /// The same without a cache.
  static RunJudgement of(const PQMeshNeighborhood& nb, const ConstrainedShapeSpaceEvolution::RunResult& run);
};

#endif
