#ifndef ZOV_TESTS_MORPHLAB_RUNJUDGEMENT_H
#define ZOV_TESTS_MORPHLAB_RUNJUDGEMENT_H

#include "AccurateStep.h"
#include "ConstrainedShapeSpaceEvolution.h"
#include "ConstrainedStepVerdict.h"

#include <vector>

class PQMeshNeighborhood;

/// What the samples of an evolution run are worth against the extended-precision
/// step of every system the run met (AccurateSparseStep, or AccurateStep
/// where that finds none and the system is small): how far each
/// sample's step is from it, how far it misses its linearised constraints, and
/// whether the run stopped where, and for the reason, the reference does.
///
/// A sample is within its allowance when its step is within 1e-8 of the
/// reference's, relative to the step's scale, or within what the data
/// themselves hold it to, where that is larger: the rounding of the sample's
/// coordinates, which store the step, and the data's own sensitivity, the
/// largest change of the reference step when every coordinate of the
/// positions the step starts from moves by a rounding unit (three such moves).
struct RunJudgement
{
  /// A step's distance from the reference that no data excuse.
  static constexpr double promised = 1e-8;

  int samples = 0;               ///< samples judged
  int unjudged = 0;              ///< samples whose reference step is not unique
  int beyond = 0;                ///< samples judged whose step is beyond its allowance
  /// The largest vertex distance of a sample's step from the reference step,
  /// relative to the step's scale: the longest move of a vertex in the
  /// reference step, the drag's step or the model's own step, whichever is longest.
  double difference = 0.0;
  /// The largest allowance above promised among the samples that needed one
  /// (0 where none did): how far the data let a step be known.
  double allowance = 0.0;
  /// The largest planarity miss of a sample's step (ConstrainedStepSystem::planarityMiss).
  double planarityMiss = 0.0;
  /// The largest share of a sample's step that the rounding of its
  /// coordinates may take: a planarity miss or a distance that small is the
  /// samples' own.
  double rounding = 0.0;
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

  /// Judges \p run on \p nb, whose samples it left (a sample is added and
  /// removed again to measure a sensitivity). \p references caches the
  /// reference steps from the base mesh on: a run of the other method whose
  /// samples agree with \p path to rounding takes them from there.
  static RunJudgement of(PQMeshNeighborhood& nb, const ConstrainedShapeSpaceEvolution::RunResult& run,
                         std::vector<AccurateStep>& references, const std::vector<std::vector<Ge3D>>& path);
  /// The same without a cache.
  static RunJudgement of(PQMeshNeighborhood& nb, const ConstrainedShapeSpaceEvolution::RunResult& run);
};

#endif
