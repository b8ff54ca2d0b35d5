#include "ConstrainedShapeSpaceEvolution.h"
#include "ConstrainedStepNullSpace.h"
#include "ConstrainedStepSolver.h"
#include "ConstrainedStepSystem.h"
#include "ConstrainedStepVerdict.h"
#include "PQMeshTools.h"

#include "EvolutionNeighborhoods.h"
#include "MeshFixtures.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <memory>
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
     "Sample 1 is not taken: its step leaves a residual of 0.0126, above 0.005: no step keeps every face planar "
     "and moves the dragged vertices as asked; the evolution stops with sample 0."},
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

// The system of the first step on the curved grid and its solution.
struct FirstStep
{
  FirstStep()
  {
    nb = curvedGrid();
    std::vector<ConstrainedStepSystem::SparseRow> rows;
    std::vector<int> flags;
    ConstrainedShapeSpaceEvolution::buildPlanarityRows(*nb, -1, rows, flags);
    system.assemble(*nb, rows, 0);
    ConstrainedStepNullSpace::solve(system, z);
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

  // Off by a share of its step, the dragged vertex leaves the residual small;
  // beyond the tolerance it is not where it belongs.
  std::vector<int> moved;
  first.nb->getMovedVariables(moved);
  ASSERT_EQ(moved.size(), 1u);
  const double* dragged = first.z.data + 3 * moved[0];
  const double stepLength = std::sqrt(dragged[0] * dragged[0] + dragged[1] * dragged[1] + dragged[2] * dragged[2]);
  struct Miss
  {
    double share;
    Kind verdict;
  };
  for (const Miss& miss : {Miss{3e-7, Kind::Taken}, Miss{3e-6, Kind::PinMissed}}) {
    GeVector missed = first.z;
    missed.data[3 * moved[0]] += miss.share * stepLength;
    const ConstrainedStepVerdict verdict = ConstrainedStepVerdict::of(first.system, missed);
    EXPECT_EQ(verdict.kind(), miss.verdict) << miss.share;
    if (!verdict.taken()) {
      EXPECT_NEAR(verdict.figure(), miss.share, 1e-3 * miss.share);
    }
  }

  // Far from the solution the residual shows first.
  GeVector far = first.z;
  far.data[0] += 1.0;
  EXPECT_EQ(ConstrainedStepVerdict::of(first.system, far).kind(), Kind::ResidualTooLarge);
}

// The first step of both methods, with each limit's case on either side of it.
struct LimitCase
{
  const char* label;
  std::function<std::unique_ptr<PQMeshNeighborhood>()> make;
  Kind verdict;
  double figure; ///< the verdict's figure when it is not Taken
};

/// A flat 10 by 10 grid whose centre the reference mesh lifts by \p height: the
/// rim holds the planar faces flat, and the pin rows contradict them.
std::unique_ptr<PQMeshNeighborhood> liftedFlatCentre(double height)
{
  GeMeshTemplate* mesh = makeUnitGrid(10, 10);
  std::vector<int> faces;
  const int centre = 5 * 11 + 5;
  PQMeshTools(mesh).facesWithinRings(centre, 3, faces);
  return withDisplacedVertex(mesh, faces, centre, height);
}

/// The curved grid flattened by \p z: the flatter, the further its steps move.
std::unique_ptr<PQMeshNeighborhood> flattenedGrid(double z)
{
  return draggedGridCentre([z](int i, int j) {
    const Ge3D p = lifted(i, j);
    return Ge3D(p.x, p.y, z * p.z);
  });
}

TEST(ConstrainedStepVerdict, EachLimitTakesWhatIsWithinItAndNothingBeyond)
{
  const LimitCase cases[] = {
    // The residual of contradicting constraints grows with the lift.
    {"residual 0.002", [] { return liftedFlatCentre(0.02); }, Kind::Taken, 0.0},
    {"residual 0.02", [] { return liftedFlatCentre(0.2); }, Kind::ResidualTooLarge, 0.02},
    {"a move of 20 drags", [] { return flattenedGrid(0.017); }, Kind::Taken, 0.0},
    {"a move of 113 drags", [] { return flattenedGrid(0.003); }, Kind::MovedTooFar, 113.0},
  };
  for (const LimitCase& c : cases) {
    for (ConstrainedStepSolver::Method method : {ConstrainedStepSolver::Method::Sparse,
                                                 ConstrainedStepSolver::Method::Dense}) {
      SCOPED_TRACE(std::string(c.label) + (method == ConstrainedStepSolver::Method::Dense ? ", dense" : ", sparse"));
      const std::unique_ptr<PQMeshNeighborhood> nb = c.make();
      std::vector<ConstrainedStepSystem::SparseRow> rows;
      std::vector<int> flags;
      ConstrainedShapeSpaceEvolution::buildPlanarityRows(*nb, -1, rows, flags);
      GeVector step;
      const ConstrainedStepVerdict verdict = ConstrainedStepSolver(method).step(*nb, rows, 0, step);
      EXPECT_EQ(verdict.kind(), c.verdict);
      if (!verdict.taken()) {
        EXPECT_NEAR(verdict.figure(), c.figure, 0.01 * c.figure);
      }
    }
  }
}

} // namespace
