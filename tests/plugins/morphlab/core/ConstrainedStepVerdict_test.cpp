#include "ConstrainedShapeSpaceEvolution.h"
#include "ConstrainedStepSystem.h"
#include "ConstrainedStepVerdict.h"

#include "EvolutionNeighborhoods.h"

#include "ge/GeMatrix.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>

namespace {

using Kind = ConstrainedStepVerdict::Kind;

TEST(ConstrainedStepVerdict, SaysWhichSampleIsNotTakenAndWhy)
{
  struct Case
  {
    ConstrainedStepVerdict verdict;
    int step;
    const char* message;
  };
  const Case cases[] = {
    {{Kind::Taken, 0.0}, 3, ""},
    {{Kind::NoFiniteSolution, 0.0}, 0,
     "Sample 0 is not taken: its step has no finite solution; the evolution stops with no sample."},
    {{Kind::ResidualTooLarge, 0.012649}, 1,
     "Sample 1 is not taken: its step leaves a residual of 0.0126 after the regularised retry, above 0.005; "
     "the evolution stops with sample 0."},
    {{Kind::PinMissed, 2.6543e-5}, 2,
     "Sample 2 is not taken: its step misses a dragged vertex's target by 2.65e-05 of the step's length, more "
     "than 1e-06; the evolution stops with samples 0 to 1."},
    {{Kind::MovedTooFar, 3390.4}, 7,
     "Sample 7 is not taken: it moves a vertex 3.39e+03 times as far as the drag, more than 50; the evolution "
     "stops with samples 0 to 6."},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(c.verdict.message(c.step), c.message);
    EXPECT_EQ(c.verdict.taken(), c.verdict.kind() == Kind::Taken);
  }
}

// The system of the first step on the curved grid and its exact solution.
struct FirstStep
{
  FirstStep()
  {
    nb = curvedGrid();
    std::vector<ConstrainedStepSystem::SparseRow> rows;
    std::vector<int> flags;
    ConstrainedShapeSpaceEvolution::buildPlanarityRows(*nb, -1, rows, flags);
    system.assemble(*nb, rows, 0);
    GeMatrix K;
    system.toDense(K);
    z = K.solve(system.rhs());
  }

  std::unique_ptr<PQMeshNeighborhood> nb;
  ConstrainedStepSystem system;
  GeVector z;
};

TEST(ConstrainedStepVerdict, JudgesASolutionByWhatItDoesToTheVertices)
{
  FirstStep first;
  EXPECT_TRUE(ConstrainedStepVerdict::of(first.system, first.z).taken());

  GeVector broken = first.z;
  broken.data[5] = NAN;
  EXPECT_EQ(ConstrainedStepVerdict::of(first.system, broken).kind(), Kind::NoFiniteSolution);
  EXPECT_EQ(ConstrainedStepVerdict::of(first.system, GeVector(3)).kind(), Kind::NoFiniteSolution);

  // Off by 1e-5 of its step, the dragged vertex leaves the residual small
  // but is not where it belongs.
  std::vector<int> moved;
  first.nb->getMovedVariables(moved);
  ASSERT_EQ(moved.size(), 1u);
  const double* dragged = first.z.data + 3 * moved[0];
  const double stepLength =
      std::sqrt(dragged[0] * dragged[0] + dragged[1] * dragged[1] + dragged[2] * dragged[2]);
  GeVector missed = first.z;
  missed.data[3 * moved[0]] += 1e-5 * stepLength;
  const ConstrainedStepVerdict verdict = ConstrainedStepVerdict::of(first.system, missed);
  EXPECT_EQ(verdict.kind(), Kind::PinMissed);
  EXPECT_NEAR(verdict.figure(), 1e-5, 1e-9);

  // Far from the solution the residual shows first.
  GeVector far = first.z;
  far.data[0] += 1.0;
  EXPECT_EQ(ConstrainedStepVerdict::of(first.system, far).kind(), Kind::ResidualTooLarge);
}

} // namespace
