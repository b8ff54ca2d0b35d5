#include "RunJudgement.h"

#include "AccurateSparseStep.h"
#include "ConstrainedStepSystem.h"
#include "PQMeshNeighborhood.h"

#include "EvolutionNeighborhoods.h"

#include <algorithm>

namespace {

/// Why no step is taken for \p system where its reference step is \p reference.
ConstrainedStepVerdict::Kind referenceVerdict(const ConstrainedStepSystem& system, const AccurateStep& reference)
{
  if (reference.kind == AccurateStep::Inconsistent)
    return ConstrainedStepVerdict::NoPlanarStep;
  if (reference.kind == AccurateStep::Unique &&
      ConstrainedStepVerdict::moves(system, reference.step) > ConstrainedStepVerdict::moveLimit)
    return ConstrainedStepVerdict::MovedTooFar;
  return ConstrainedStepVerdict::Taken;
}

} // namespace

RunJudgement RunJudgement::of(const PQMeshNeighborhood& nb, const ConstrainedShapeSpaceEvolution::RunResult& run,
                              std::vector<AccurateStep>& references, const std::vector<std::vector<Ge3D>>& path)
{
  // A system whose start agrees with the cached path to rounding has its reference there.
  const auto sameStart = [&](int k) {
    if (k == 0)
      return true;
    if (static_cast<int>(path.size()) < k || nb.sample(k - 1).size() != path[k - 1].size())
      return false;
    for (size_t v = 0; v < path[k - 1].size(); ++v)
      if ((nb.sample(k - 1)[v] - path[k - 1][v]).norm() > 1e-12)
        return false;
    return true;
  };
  const auto referenceOf = [&](int k, const ConstrainedStepSystem& system) {
    const bool cached = sameStart(k);
    if (cached && k < static_cast<int>(references.size()))
      return references[k];
    AccurateStep reference = AccurateSparseStep::of(system);
    if (cached && k == static_cast<int>(references.size()))
      references.push_back(reference);
    return reference;
  };

  RunJudgement judgement;
  for (int k = 0; k < run.samples; ++k) {
    const ConstrainedStepSystem system = stepSystem(nb, k);
    const AccurateStep reference = referenceOf(k, system);
    GeVector before, after;
    nb.getVariables(k - 1, before);
    nb.getVariables(k, after);
    const GeVector step = after - before;
    GeVector z(system.size());
    std::copy(step.data, step.data + step.size, z.data);
    judgement.planarityMiss = std::max(judgement.planarityMiss, system.planarityMiss(z));
    judgement.pinMiss = std::max(judgement.pinMiss, system.pinMiss(step));
    if (reference.kind != AccurateStep::Unique) {
      ++judgement.unjudged;
      continue;
    }
    const double scale = std::max({PQMeshNeighborhood::largestVariableLength(reference.step), 0.1 * system.drag(),
                                   system.modelStepScale()});
    judgement.difference =
        std::max(judgement.difference, PQMeshNeighborhood::largestVariableLength(step - reference.step) / scale);
    ++judgement.samples;
  }
  if (run.stopped()) {
    const ConstrainedStepSystem system = stepSystem(nb, run.samples);
    judgement.referenceStop = referenceVerdict(system, referenceOf(run.samples, system));
  }
  return judgement;
}

RunJudgement RunJudgement::of(const PQMeshNeighborhood& nb, const ConstrainedShapeSpaceEvolution::RunResult& run)
{
  std::vector<AccurateStep> references;
  return of(nb, run, references, {});
}
