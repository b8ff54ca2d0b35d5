#include "ConstrainedShapeSpaceEvolution.h"
#include "ConstrainedStepNullSpace.h"
#include "ConstrainedStepSolver.h"
#include "ConstrainedStepSystem.h"
#include "ConstrainedStepVerdict.h"
#include "PQMeshTools.h"

#include "EvolutionNeighborhoods.h"
#include "MeshFixtures.h"

#include <gtest/gtest.h>

#include <algorithm>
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
    {{Kind::NoPlanarStep, 0.31249}, 1,
     "Sample 1 is not taken: no step keeps the faces planar with this drag: its step misses a face's planarity by "
     "0.312 of the step's length, more than 1e-09; the evolution stops with sample 0."},
    {{Kind::PinMissed, 2.6543e-5}, 2,
     "Sample 2 is not taken: its step misses a dragged vertex's target by 2.65e-05 of the step's length, more "
     "than 1e-06; the evolution stops with samples 0 to 1."},
    {{Kind::MovedTooFar, 3390.4}, 7,
     "Sample 7 is not taken: it moves a vertex 3.39e+03 times as far as the drag or, where longer, the model's "
     "own step, more than 50; the evolution stops with samples 0 to 6."},
    {{Kind::NotStationary, 4.4e-7}, 9,
     "Sample 9 is not taken: its step is not the fairest one that keeps the faces planar: its gradient is off by "
     "4.4e-07 of its size, more than 1e-09; the evolution stops with samples 0 to 8."},
    {{Kind::IllDetermined, 0.35162}, 0,
     "Sample 0 is not taken: the mesh determines its fairest step too weakly for double precision: the step found "
     "is uncertain by 0.352 of its length, more than 0.1; the evolution stops with no sample."},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(c.verdict.message(c.step), c.message);
    EXPECT_EQ(c.verdict.taken(), c.verdict.kind() == Kind::Taken);
  }
}

// The system of the first step on the curved grid dragged \p height and its solution.
struct FirstStep
{
  explicit FirstStep(double height = 0.4)
  {
    nb = draggedGridCentre([](int i, int j) { return lifted(i, j); }, 3, height);
    std::vector<ConstrainedStepSystem::SparseRow> rows;
    std::vector<int> flags;
    ConstrainedShapeSpaceEvolution::buildPlanarityRows(*nb, -1, rows, flags);
    system.assemble(*nb, rows, 0);
    ConstrainedStepNullSpace().solve(system, z);
  }

  std::unique_ptr<PQMeshNeighborhood> nb;
  ConstrainedStepSystem system;
  GeVector z;
};

TEST(ConstrainedStepVerdict, JudgesASolutionByWhatItDoesToTheVertices)
{
  const FirstStep first;
  EXPECT_TRUE(ConstrainedStepVerdict::of(first.system, first.z).taken());

  GeVector broken = first.z;
  broken.data[5] = NAN;
  EXPECT_EQ(ConstrainedStepVerdict::of(first.system, broken).kind(), Kind::NoFiniteSolution);
  EXPECT_EQ(ConstrainedStepVerdict::of(first.system, GeVector(3)).kind(), Kind::NoFiniteSolution);

  // The step of a drag longer by a share of it keeps every face planar and
  // is the fairest for its own drag: judged for this drag, only its dragged
  // vertex misses, by that share of its step.
  struct Miss
  {
    double share;
    Kind verdict;
  };
  for (const Miss& miss : {Miss{3e-7, Kind::Taken}, Miss{3e-6, Kind::PinMissed}}) {
    const FirstStep longer(0.4 * (1.0 + miss.share));
    const ConstrainedStepVerdict verdict = ConstrainedStepVerdict::of(first.system, longer.z);
    EXPECT_EQ(verdict.kind(), miss.verdict) << miss.share;
    if (!verdict.taken()) {
      EXPECT_NEAR(verdict.figure(), miss.share, 1e-3 * miss.share);
    }
  }

  // A planarity row's multiplier moved: every row still holds but the
  // variables' rows, whose error grows with the move. Two moves around the
  // tolerance, found from the error of a third.
  const int multiplier = first.system.variableCount() + first.system.pinRowCount();
  const auto moveMultiplier = [&](double by) {
    GeVector moved = first.z;
    moved.data[multiplier] += by;
    return ConstrainedStepVerdict::of(first.system, moved);
  };
  const double probe = 1e-3 * std::fabs(first.z.data[multiplier]) + 1e-3;
  const ConstrainedStepVerdict probed = moveMultiplier(probe);
  ASSERT_EQ(probed.kind(), Kind::NotStationary);
  const double perTolerance = probe * ConstrainedStepVerdict::stationarityTolerance / probed.figure();
  EXPECT_TRUE(moveMultiplier(0.3 * perTolerance).taken());
  const ConstrainedStepVerdict beyond = moveMultiplier(3.0 * perTolerance);
  EXPECT_EQ(beyond.kind(), Kind::NotStationary);
  EXPECT_NEAR(beyond.figure(), 3.0 * ConstrainedStepVerdict::stationarityTolerance,
              0.01 * ConstrainedStepVerdict::stationarityTolerance);

  // A free vertex off its place breaks the planarity rows of its faces first.
  GeVector far = first.z;
  far.data[0] += 1.0;
  EXPECT_EQ(ConstrainedStepVerdict::of(first.system, far).kind(), Kind::NoPlanarStep);
}

// The first step of both methods, with each limit's case on either side of it.
struct LimitCase
{
  const char* label;
  std::function<std::unique_ptr<PQMeshNeighborhood>()> make;
  Kind verdict;
  double figure; ///< the verdict's figure, or the planarity miss of a step taken; 0 when not checked
};

/// A flat 10 by 10 grid whose centre the reference mesh moves by \p drag: the
/// rim holds the planar faces flat, and no step follows a drag off the plane.
std::unique_ptr<PQMeshNeighborhood> draggedFlatCentre(const Ge3D& drag)
{
  GeMeshTemplate* mesh = makeUnitGrid(10, 10);
  std::vector<int> faces;
  const int centre = 5 * 11 + 5;
  PQMeshTools(mesh).facesWithinRings(centre, 3, faces);
  std::unique_ptr<PQMeshNeighborhood> nb = neighborhoodWithReference(mesh, faces);
  displaceReference(*nb, centre, drag);
  return nb;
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
    // Along the plane the drag has steps; the part across it has none, and
    // it is what the faces' planarity misses, relative to the step: 1.25 times
    // that part per length of the drag.
    {"a planarity miss of 3e-10", [] { return draggedFlatCentre(Ge3D(0.4, 0, 2.4e-10)); }, Kind::Taken, 3e-10},
    {"a planarity miss of 3e-9", [] { return draggedFlatCentre(Ge3D(0.4, 0, 2.4e-9)); }, Kind::NoPlanarStep,
     3e-9},
    {"a drag across the plane", [] { return draggedFlatCentre(Ge3D(0, 0, 0.02)); }, Kind::NoPlanarStep, 0.5},
    {"a move of 20 drags", [] { return flattenedGrid(0.017); }, Kind::Taken, 0.0},
    {"a move of 113 drags", [] { return flattenedGrid(0.003); }, Kind::MovedTooFar, 113.0},
    // A drag far shorter than the fairing the whole curved grid asks for: its
    // step moves a vertex 303 drags, 36 of the model's own steps.
    {"a short drag of a patch far from fair",
     [] { return draggedGridCentre([](int i, int j) { return lifted(i, j); }, 5, 0.004); }, Kind::Taken, 0.0},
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
      } else if (c.figure > 0.0) {
        // Taken, with the miss it has.
        const ConstrainedStepSystem system = stepSystem(*nb, 0);
        GeVector z(system.size());
        std::copy(step.data, step.data + step.size, z.data);
        EXPECT_NEAR(system.planarityMiss(z), c.figure, 0.01 * c.figure);
      }
    }
  }
}

TEST(ConstrainedStepVerdict, AShortDragOfAPatchFarFromFairRunsAsFarAsNothingDragged)
{
  // The first step fairs the whole curved grid, moving it 36 of the model's
  // steps from there; the later steps' model asks far less, but the moves
  // from the base mesh are measured against the fairing the run started with.
  for (double drag : {0.0, 0.004}) {
    SCOPED_TRACE(drag);
    const std::unique_ptr<PQMeshNeighborhood> nb =
        draggedGridCentre([](int i, int j) { return lifted(i, j); }, 5, drag);
    const ConstrainedShapeSpaceEvolution::RunResult run = ConstrainedShapeSpaceEvolution::run(*nb);
    EXPECT_EQ(run.samples, ConstrainedShapeSpaceEvolution::stepCount) << run.warning();
  }
}

} // namespace
