#include "RunJudgement.h"

#include "AccurateSparseStep.h"
#include "ConstrainedStepSystem.h"
#include "PQMeshNeighborhood.h"

#include "EvolutionNeighborhoods.h"

#include <algorithm>
#include <cmath>
#include <random>

namespace {

/// Moves of the start measured for a sensitivity.
constexpr int sensitivityTrials = 3;
/// The largest system the dense reference takes where the sparse one finds no
/// unique step (its rows dependent to a rounding, so that its factors of the
/// rows it keeps are nearly singular): it takes seconds at this order.
constexpr int denseReferenceOrder = 1200;

/// The reference step of \p system: AccurateSparseStep's, or where that finds
/// no unique step and the system is small enough, AccurateStep's.
AccurateStep referenceStep(const ConstrainedStepSystem& system)
{
  AccurateStep reference = AccurateSparseStep::of(system);
  if (reference.kind == AccurateStep::NotUnique && system.size() <= denseReferenceOrder)
    reference = AccurateStep::of(system);
  return reference;
}

/// The largest change of the reference step of step \p k of \p nb, whose
/// reference step is \p reference, relative to \p scale, when every coordinate
/// of the positions the step starts from moves by a rounding unit; infinite
/// where the reference then has no unique step.
double referenceSensitivity(PQMeshNeighborhood& nb, int k, const AccurateStep& reference, double scale)
{
  double largest = 0.0;
  for (int trial = 0; trial < sensitivityTrials; ++trial) {
    GeVector start;
    nb.getVariables(k - 1, start);
    std::mt19937 signs(7919 * (k + 1) + trial);
    for (int i = 0; i < start.size; ++i)
      start.data[i] = std::nextafter(start.data[i], signs() % 2 ? HUGE_VAL : -HUGE_VAL);
    nb.addSample(start);
    const AccurateStep moved = referenceStep(stepSystem(nb, nb.sampleCount()));
    nb.removeSample(nb.sampleCount() - 1);
    if (moved.kind != AccurateStep::Unique)
      return HUGE_VAL;
    largest = std::max(largest, PQMeshNeighborhood::largestVariableLength(moved.step - reference.step) / scale);
  }
  return largest;
}

/// How far the coordinates of sample \p k of \p nb, rounded, may move a step
/// that ends there, relative to \p scale.
double sampleRounding(const PQMeshNeighborhood& nb, int k, double scale)
{
  double unit = 0.0;
  for (const Ge3D& p : nb.sample(k))
    for (int c = 0; c < 3; ++c)
      unit = std::max(unit, std::nextafter(std::fabs(p[c]), HUGE_VAL) - std::fabs(p[c]));
  return std::sqrt(3.0) * unit / scale;
}

/// Why no step is taken for step \p k of \p nb, whose system is \p system,
/// where its reference step is \p reference; \p runScale as the evolution
/// measures a step's uncertainty against.
ConstrainedStepVerdict::Kind referenceVerdict(PQMeshNeighborhood& nb, int k, const ConstrainedStepSystem& system,
                                              const AccurateStep& reference, double runScale)
{
  if (reference.kind == AccurateStep::Inconsistent)
    return ConstrainedStepVerdict::NoPlanarStep;
  // Extended precision finds no unique step either.
  if (reference.kind == AccurateStep::NotUnique)
    return ConstrainedStepVerdict::IllDetermined;
  if (ConstrainedStepVerdict::moves(system, reference.step) > ConstrainedStepVerdict::moveLimit)
    return ConstrainedStepVerdict::MovedTooFar;
  const double scale = std::max(system.stepScale(reference.step), runScale);
  if (referenceSensitivity(nb, k, reference, scale) > ConstrainedStepVerdict::determinationTolerance)
    return ConstrainedStepVerdict::IllDetermined;
  return ConstrainedStepVerdict::Taken;
}

} // namespace

RunJudgement RunJudgement::of(PQMeshNeighborhood& nb, const ConstrainedShapeSpaceEvolution::RunResult& run,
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
    AccurateStep reference = referenceStep(system);
    if (cached && k == static_cast<int>(references.size()))
      references.push_back(reference);
    return reference;
  };

  RunJudgement judgement;
  double runScale = 0.0;
  for (int k = 0; k < run.samples; ++k) {
    const ConstrainedStepSystem system = stepSystem(nb, k);
    const AccurateStep reference = referenceOf(k, system);
    GeVector before, after;
    nb.getVariables(k - 1, before);
    nb.getVariables(k, after);
    const GeVector step = after - before;
    if (k == 0)
      runScale = system.stepScale(step);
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
    const double difference = PQMeshNeighborhood::largestVariableLength(step - reference.step) / scale;
    const double rounding = sampleRounding(nb, k, scale);
    judgement.difference = std::max(judgement.difference, difference);
    judgement.rounding = std::max(judgement.rounding, rounding);
    ++judgement.samples;
    if (difference <= promised)
      continue;
    double allowance = rounding;
    if (difference > allowance)
      allowance = std::max(allowance, referenceSensitivity(nb, k, reference, scale));
    judgement.allowance = std::max(judgement.allowance, allowance);
    judgement.beyond += difference > allowance;
  }
  if (run.stopped()) {
    const ConstrainedStepSystem system = stepSystem(nb, run.samples);
    judgement.referenceStop = referenceVerdict(nb, run.samples, system, referenceOf(run.samples, system),
                                               run.samples > 0 ? runScale : 0.0);
  }
  return judgement;
}

RunJudgement RunJudgement::of(PQMeshNeighborhood& nb, const ConstrainedShapeSpaceEvolution::RunResult& run)
{
  std::vector<AccurateStep> references;
  return of(nb, run, references, {});
}
