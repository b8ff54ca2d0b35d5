/*
 * Decides whether a solved step may become the next sample, and words the refusal when it may not.
 * of() runs the checks in a fixed order: finite, planarity, move distance, pins, stationarity. It
 * returns the first check that fails, with the figure that failed it. moveScale() and moves() give
 * the yardstick for the move check. message() turns a verdict into the sentence a stopped run
 * reports, with the figure, the tolerance and the samples kept.
 */
#include "ConstrainedStepVerdict.h"

#include "ConstrainedStepSystem.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

namespace {

// Each pattern here has exactly two numeric conversions, filled in order from a and b. Text longer
// than the 240-byte buffer is cut short by snprintf rather than overrunning it.
std::string format(const char* pattern, double a, double b)
{
  char text[240];
  std::snprintf(text, sizeof text, pattern, a, b);
  return text;
}

} // namespace

ConstrainedStepVerdict ConstrainedStepVerdict::of(const ConstrainedStepSystem& system, const GeVector& z)
{
  // z must have exactly system.size() entries, all finite; otherwise nothing else is judged, and
  // the figure is 0.
  if (z.size != system.size() || !std::all_of(z.data, z.data + z.size, [](double v) { return std::isfinite(v); }))
    return {NoFiniteSolution, 0.0};
  // A drag that no step follows shows in the planarity rows, whatever the
  // step's length: it is the cause, and said first.
  const double planarity = system.planarityMiss(z);
  // Planarity is judged before the move and pin checks so a drag that no step can follow is named
  // as the cause, not its symptoms.
  if (planarity > planarityTolerance)
    return {NoPlanarStep, planarity};
  // Only the leading variableCount() entries of z form the step. moves() and pinMiss() see just
  // those, while planarityMiss() and stationarityError() take all of z.
  GeVector step(system.variableCount());
  std::copy(z.data, z.data + step.size, step.data);
  const double moved = moves(system, step);
  // For example, a largest move of 60 moveScale()s exceeds moveLimit 50, so the verdict is
  // MovedTooFar with figure 60.
  if (moved > moveLimit)
    return {MovedTooFar, moved};
  const double miss = system.pinMiss(step);
  if (miss > pinTolerance)
    return {PinMissed, miss};
  const double stationarity = system.stationarityError(z);
  if (stationarity > stationarityTolerance)
    return {NotStationary, stationarity};
  // A default-constructed verdict is Taken with figure 0.
  return {};
}

double ConstrainedStepVerdict::moveScale(const ConstrainedStepSystem& system)
{
  // The scale is the largest of the drag and the two model step scales. For example, drag 0.2,
  // modelStepScale 1.5 and baseModelStepScale 0.8 give 1.5. Without a positive drag it is 0, and
  // moves() then reports 0.
  return system.drag() > 0.0
             ? std::max({system.drag(), system.modelStepScale(), system.baseModelStepScale()})
             : 0.0;
}

double ConstrainedStepVerdict::moves(const ConstrainedStepSystem& system, const GeVector& step)
{
  const double scale = moveScale(system);
  // For example, a vertex 30 from its base with scale 1.5 gives 20, under moveLimit. A zero scale
  // yields 0 instead of dividing.
  return scale > 0.0 ? system.largestMoveFromBase(step) / scale : 0.0;
}

std::string ConstrainedStepVerdict::message(int step) const
{
  std::string why;
  // Taken returns at once with an empty message. Every other kind fills why with its figure and
  // the tolerance it exceeded.
  switch (kind_) {
  case Taken:
    return std::string();
  case NoFiniteSolution:
    why = "its step has no finite solution";
    break;
  case NoPlanarStep:
    why = format("no step keeps the faces planar with this drag: its step misses a face's planarity by %.3g of the "
                 "step's length, more than %g",
                 figure_, planarityTolerance);
    break;
  case PinMissed:
    why = format("its step misses a dragged vertex's target by %.3g of the step's length, more than %g", figure_,
                 pinTolerance);
    break;
  case MovedTooFar:
    why = format("it moves a vertex %.3g times as far as the drag or, where longer, the model's own step, more "
                 "than %g",
                 figure_, moveLimit);
    break;
  case NotStationary:
    why = format("its step is not the fairest one that keeps the faces planar: its gradient is off by %.3g of its "
                 "size, more than %g",
                 figure_, stationarityTolerance);
    break;
  case IllDetermined:
    why = format("the mesh determines its fairest step too weakly for double precision: the step found is uncertain "
                 "by %.3g of its length, more than %g",
                 figure_, determinationTolerance);
    break;
  }
  std::string kept;
  // The samples kept are those before step: step 3 gives "samples 0 to 2", step 1 gives "sample 0"
  // and step 0 gives "no sample".
  if (step == 0)
    kept = "no sample";
  else if (step == 1)
    kept = "sample 0";
  else
    kept = "samples 0 to " + std::to_string(step - 1);
  return "Sample " + std::to_string(step) + " is not taken: " + why + "; the evolution stops with " + kept + ".";
}
