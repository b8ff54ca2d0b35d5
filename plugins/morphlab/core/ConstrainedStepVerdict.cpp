#include "ConstrainedStepVerdict.h"

#include "ConstrainedStepSystem.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

namespace {

std::string format(const char* pattern, double a, double b)
{
  char text[160];
  std::snprintf(text, sizeof text, pattern, a, b);
  return text;
}

} // namespace

ConstrainedStepVerdict ConstrainedStepVerdict::of(const ConstrainedStepSystem& system, const GeVector& z)
{
  if (z.size != system.size() || !std::all_of(z.data, z.data + z.size, [](double v) { return std::isfinite(v); }))
    return {NoFiniteSolution, 0.0};
  GeVector step(system.variableCount());
  std::copy(z.data, z.data + step.size, step.data);
  // The move first: a step thousands of drags long loses more to cancellation
  // than the residual's tolerance, and its length is why it is not taken.
  if (system.drag() > 0.0) {
    const double drags = system.largestMoveFromBase(step) / system.drag();
    if (drags > moveLimit)
      return {MovedTooFar, drags};
  }
  const double residual = system.residualNorm(z);
  if (!(residual <= residualTolerance))
    return {ResidualTooLarge, residual};
  const double miss = system.pinMiss(step);
  if (miss > pinTolerance)
    return {PinMissed, miss};
  return {};
}

std::string ConstrainedStepVerdict::message(int step) const
{
  std::string why;
  switch (kind_) {
  case Taken:
    return std::string();
  case NoFiniteSolution:
    why = "its step has no finite solution";
    break;
  case ResidualTooLarge:
    why = format("its step leaves a residual of %.3g, above %g: no step keeps every face planar and moves the "
                 "dragged vertices as asked",
                 figure_, residualTolerance);
    break;
  case PinMissed:
    why = format("its step misses a dragged vertex's target by %.3g of the step's length, more than %g", figure_,
                 pinTolerance);
    break;
  case MovedTooFar:
    why = format("it moves a vertex %.3g times as far as the drag, more than %g", figure_, moveLimit);
    break;
  }
  std::string kept;
  if (step == 0)
    kept = "no sample";
  else if (step == 1)
    kept = "sample 0";
  else
    kept = "samples 0 to " + std::to_string(step - 1);
  return "Sample " + std::to_string(step) + " is not taken: " + why + "; the evolution stops with " + kept + ".";
}
