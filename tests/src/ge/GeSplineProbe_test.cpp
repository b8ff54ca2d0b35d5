/*
 * Calls the probe library: a cubic through five points gets 7 control points and the basis sums to
 * 1. With n equal to p, SISL's two error lines reach standard error and the sum is 0.
 */
#include "GeSplineProbe.h"

#include "FdCapture.h"

#include <gtest/gtest.h>

namespace {

TEST(GeSplineInSharedObject, SislRunsAndReportsThroughOurErrorPrinter)
{
  EXPECT_EQ(geSplineProbeInterpolatedPoints(), 7);
  EXPECT_DOUBLE_EQ(geSplineProbeBasisSum(3, 4, 0.5), 1.0);

  FdCapture err(2);
  EXPECT_EQ(geSplineProbeBasisSum(3, 3, 0.5), 0.0);
  EXPECT_EQ(err.text(), "\nError status : -111   Call from routine : s1219   Position : 0\n"
                        "\nError status : -111   Call from routine : s1220   Position : 0\n");
}

} // namespace
