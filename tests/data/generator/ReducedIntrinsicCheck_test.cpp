// What a reduced-intrinsic file must show along the panel's slider before the
// generator writes it.

#include "ReducedIntrinsicCheck.h"

#include <gtest/gtest.h>

namespace {

// One slider's three sampled positions, its end move and the message reducedIntrinsicFault must
// return for them.
struct SliderCase
{
  const char* name;
  SliderPosition low;    ///< the end at -20
  SliderPosition middle; ///< a position inside
  SliderPosition high;   ///< the end at 18
  // 1.2 gives no movement fault; 0.9 gives the patch-moves-less message.
  double endMove;
  const char* fault;
};

// Each faulty case changes one number of the apart case, for example the middle's last value
// 0.0001 to 0.001 or the high end's second value 0.01 to 0.0075, so its expected message follows
// from that one change.
const SliderCase cases[] = {
    {"apart", {-20, 0.012, 0.002}, {3, 0.001, 0.0001}, {18, 0.01, 0.0015}, 1.2, ""},
    {"parabola worse inside", {-20, 0.012, 0.002}, {3, 0.001, 0.001}, {18, 0.01, 0.0015}, 1.2,
     "the parabola is not more planar than the tangent line everywhere"},
    {"parabola worse at an end", {-20, 0.012, 0.013}, {3, 0.001, 0.0001}, {18, 0.01, 0.0015}, 1.2,
     "the parabola is not more planar than the tangent line everywhere"},
    {"patch hardly moves", {-20, 0.012, 0.002}, {3, 0.001, 0.0001}, {18, 0.01, 0.0015}, 0.9,
     "the patch moves less than a mean quad diagonal at a slider's end"},
    {"tangent too planar", {-20, 0.012, 0.002}, {3, 0.001, 0.0001}, {18, 0.0075, 0.0015}, 1.2,
     "the reduced tangent's worst quad is too planar at a slider's end"},
    {"colours too close", {-20, 0.012, 0.009}, {3, 0.001, 0.0001}, {18, 0.01, 0.0015}, 1.2,
     "the intrinsic osculant's colour is too close to the reduced tangent's at a slider's end"},
};

TEST(ReducedIntrinsicCheck, NamesTheFirstReasonTheModelsDoNotLookApart)
{
  for (const SliderCase& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(reducedIntrinsicFault({c.low, c.middle, c.high}, c.endMove), c.fault);
  }
  // With no positions the fault is named even with the end move of 1.2 that passes in the apart
  // case.
  EXPECT_EQ(reducedIntrinsicFault({}, 1.2), "the slider has no positions");
}

} // namespace
