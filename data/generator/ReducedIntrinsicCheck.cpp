/*
 * Tests the slider positions against fixed thresholds in a fixed order. It returns the text of the
 * first condition that fails, or an empty string when all pass.
 */
#include "ReducedIntrinsicCheck.h"

namespace {

const double LeastEndMove = 1.0;
const double LeastEndTangent = 0.008;
const double LargestEndRatio = 0.7;

} // namespace

std::string reducedIntrinsicFault(const std::vector<SliderPosition>& positions, double endMove)
{
  if (positions.empty())
    return "the slider has no positions";
  for (const SliderPosition& p : positions)
    if (!(p.intrinsic < p.tangent))
      return "the parabola is not more planar than the tangent line everywhere";
  if (!(endMove >= LeastEndMove))
    return "the patch moves less than a mean quad diagonal at a slider's end";
  for (const SliderPosition* end : {&positions.front(), &positions.back()}) {
    if (!(end->tangent >= LeastEndTangent))
      return "the reduced tangent's worst quad is too planar at a slider's end";
    if (!(end->intrinsic <= LargestEndRatio * end->tangent))
      return "the intrinsic osculant's colour is too close to the reduced tangent's at a slider's end";
  }
  return std::string();
}
