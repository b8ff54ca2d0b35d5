// The evolution judged by the step an accurate solve of each step's system
// gives. On ill-conditioned neighbourhoods every sample a run returns is that
// step from the sample before it, with its dragged vertex on its way and no
// vertex far off; otherwise the run stops where that step does not exist or
// breaks a limit, and says why. On the planar-quad meshes the program exists
// for, whose constraint rows depend on each other, both methods take every
// step, the sparse one without the dense fallback.

#include "AccurateStep.h"
#include "ConstrainedShapeSpaceEvolution.h"
#include "ConstrainedStepSolver.h"
#include "ConstrainedStepSystem.h"
#include "PQMeshNeighborhood.h"
#include "TestCaseModel.h"

#include "EvolutionNeighborhoods.h"
#include "FdCapture.h"
#include "MeshFixtures.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace {

using NeighborhoodPtr = std::unique_ptr<PQMeshNeighborhood>;
using Method = ConstrainedStepSolver::Method;
using Rows = std::vector<ConstrainedStepSystem::SparseRow>;
using ChangeRows = std::function<void(Rows&)>;
using Kind = ConstrainedStepVerdict::Kind;

/// A run of \p method on \p nb as ConstrainedShapeSpaceEvolution::run makes it,
/// with \p changeRows (when not null) changing the planarity rows before every step.
struct Evolved
{
  ConstrainedShapeSpaceEvolution::RunResult result;
  std::string err;
};

Evolved evolve(PQMeshNeighborhood& nb, Method method, const ChangeRows& changeRows = nullptr)
{
  FdCapture err(2);
  Evolved run;
  if (!changeRows) {
    run.result = ConstrainedShapeSpaceEvolution::run(nb, method);
    run.err = err.text();
    return run;
  }
  nb.clearSamples();
  GeVector x;
  nb.getVariables(-1, x);
  ConstrainedStepSolver solver(method);
  Rows rows;
  std::vector<int> flags;
  for (int k = 0; k < ConstrainedShapeSpaceEvolution::stepCount && !run.result.stopped(); ++k) {
    ConstrainedShapeSpaceEvolution::buildPlanarityRows(nb, k - 1, rows, flags);
    changeRows(rows);
    GeVector step;
    run.result.stop = solver.step(nb, rows, k, step);
    if (run.result.stop.taken()) {
      x += step;
      nb.addSample(x);
      run.result.samples = k + 1;
    }
  }
  run.result.solves = solver.solveCounts();
  run.err = err.text();
  return run;
}

double vertexDistance(const GeVector& a, const GeVector& b, int vertex)
{
  double sum = 0.0;
  for (int t = 0; t < 3; ++t)
    sum += (a.data[3 * vertex + t] - b.data[3 * vertex + t]) * (a.data[3 * vertex + t] - b.data[3 * vertex + t]);
  return std::sqrt(sum);
}

/// The system of the step from sample \p k - 1 of \p nb and its accurate step.
struct ReferenceStep
{
  ReferenceStep(const PQMeshNeighborhood& nb, int k, const ChangeRows& changeRows)
      : system(stepSystem(nb, k, changeRows)), accurate(AccurateStep::of(system))
  {
  }

  /// What the verdict on the accurate step is: why no step is taken, if none is.
  Kind verdict() const
  {
    if (accurate.kind == AccurateStep::Inconsistent)
      return Kind::NoPlanarStep;
    if (ConstrainedStepVerdict::moves(system, accurate.step) > ConstrainedStepVerdict::moveLimit)
      return Kind::MovedTooFar;
    return Kind::Taken;
  }

  ConstrainedStepSystem system;
  AccurateStep accurate;
};

/// Per sample of \p nb, the largest distance of a vertex between its step from
/// the sample before and the accurate step of that system.
std::vector<double> distancesFromAccurateSteps(const PQMeshNeighborhood& nb, const ChangeRows& changeRows)
{
  std::vector<double> distances;
  for (int k = 0; k < nb.sampleCount(); ++k) {
    const ReferenceStep reference(nb, k, changeRows);
    EXPECT_EQ(reference.accurate.kind, AccurateStep::Unique) << "sample " << k;
    if (reference.accurate.kind != AccurateStep::Unique)
      return distances;
    GeVector before, after;
    nb.getVariables(k - 1, before);
    nb.getVariables(k, after);
    distances.push_back(PQMeshNeighborhood::largestVariableLength(after - before - reference.accurate.step));
  }
  return distances;
}

/// How a run of one method ends: its sample count and why it stopped.
struct Outcome
{
  int samples;
  Kind stop;
};

struct IllConditionedCase
{
  const char* name;
  std::function<NeighborhoodPtr()> make;
  /// Changes the planarity rows before every step; null for the run as it is.
  ChangeRows changeRows;
  Outcome dense, sparse;
};

/// The curved grid of lifted() with its coordinates scaled.
NeighborhoodPtr scaledGrid(double y, double z, int rings = 3)
{
  return draggedGridCentre(
      [y, z](int i, int j) {
        const Ge3D p = lifted(i, j);
        return Ge3D(p.x, y * p.y, z * p.z);
      },
      rings);
}

const IllConditionedCase illConditionedCases[] = {
  // Well conditioned, for comparison.
  {"curved", curvedGrid, nullptr, {10, Kind::Taken}, {10, Kind::Taken}},
  // The planarity rows only see normal motion, and the rim holds that still:
  // the drag cannot be met.
  {"flat", [] { return scaledGrid(1.0, 0.0); }, nullptr, {0, Kind::NoPlanarStep}, {0, Kind::NoPlanarStep}},
  // Solvable, but only by moving vertices millions of drags (so far that
  // double precision keeps only part of the residual's digits) or thousands.
  {"nearlyFlat1e_8", [] { return scaledGrid(1.0, 1e-8); }, nullptr, {0, Kind::MovedTooFar}, {0, Kind::MovedTooFar}},
  {"nearlyFlat1e_4", [] { return scaledGrid(1.0, 1e-4); }, nullptr, {0, Kind::MovedTooFar}, {0, Kind::MovedTooFar}},
  {"skinnyAndFlat", [] { return scaledGrid(1e-6, 1e-6); }, nullptr, {10, Kind::Taken}, {10, Kind::Taken}},
  // Too ill-conditioned for the factors; the dense method finds a step of
  // tens of thousands of drags.
  {"skinny", [] { return scaledGrid(1e-6, 1.0); }, nullptr, {0, Kind::MovedTooFar}, {0, Kind::MovedTooFar}},
  // A singular K whose steps exist: both methods find them.
  {"duplicatedRows", curvedGrid,
   [](Rows& rows) {
     const Rows once = rows;
     rows.insert(rows.end(), once.begin(), once.end());
   },
   {10, Kind::Taken}, {10, Kind::Taken}},
  {"scaledRow", curvedGrid, [](Rows& rows) { rows.front() *= 1e-10; }, {10, Kind::Taken}, {10, Kind::Taken}},
  // Four planar faces around one free vertex leave it no way along the drag.
  {"oneRingStar", [] { return scaledGrid(1.0, 1.0, 1); }, nullptr, {0, Kind::NoPlanarStep},
   {0, Kind::NoPlanarStep}},
};

/// Each sample of \p nb is the accurate step from the one before, its dragged
/// vertices a tenth of their drag further, no vertex beyond 50 drags.
void expectAccurateAndBounded(const IllConditionedCase& c, const PQMeshNeighborhood& nb)
{
  std::vector<int> moved;
  nb.getMovedVariables(moved);
  GeVector base, reference;
  nb.getVariables(-1, base);
  nb.getReferenceVariables(reference);
  const GeVector pinStep = (reference - base).scaled(0.1);
  const GeVector noStep(base.size);
  double drag = 0.0;
  for (int variable : moved)
    drag = std::max(drag, vertexDistance(reference, base, variable));

  for (int k = 0; k < nb.sampleCount(); ++k) {
    SCOPED_TRACE("sample " + std::to_string(k));
    const ReferenceStep accurate(nb, k, c.changeRows);
    ASSERT_EQ(accurate.accurate.kind, AccurateStep::Unique);
    GeVector before, after;
    nb.getVariables(k - 1, before);
    nb.getVariables(k, after);
    const GeVector step = after - before;
    // What the accepted backward error of 1e-14 guarantees (AccurateStep::errorBound):
    // the first step of the skinny flat grid, the worst conditioned of these
    // systems, to 6e-7 of its length, the others to about 1e-11.
    EXPECT_LT((step - accurate.accurate.step).norm(), 1e-6 * accurate.accurate.step.norm());

    for (int variable : moved)
      EXPECT_LE(vertexDistance(step, pinStep, variable), 1e-6 * vertexDistance(pinStep, noStep, variable));
    for (int vertex = 0; vertex < nb.deformableCount(); ++vertex)
      EXPECT_LE(vertexDistance(after, base, vertex), 50.0 * drag) << "vertex " << vertex;
  }
}

class IllConditionedEvolution : public ::testing::TestWithParam<IllConditionedCase>
{
};

TEST_P(IllConditionedEvolution, ReturnsAccurateSamplesOrStopsSayingWhy)
{
  const IllConditionedCase& c = GetParam();
  std::vector<GeVector> moves[2]; // per method, each sample's move from the base mesh
  for (Method method : {Method::Dense, Method::Sparse}) {
    const bool dense = method == Method::Dense;
    SCOPED_TRACE(dense ? "dense" : "sparse");
    const Outcome expected = dense ? c.dense : c.sparse;
    NeighborhoodPtr nb = c.make();
    const Evolved run = evolve(*nb, method, c.changeRows);
    EXPECT_EQ(run.result.samples, expected.samples);
    EXPECT_EQ(run.result.stop.kind(), expected.stop);
    ASSERT_EQ(nb->sampleCount(), run.result.samples);
    if (run.result.stopped()) {
      // The true reason: the accurate step of that system is not taken either, and for the same reason.
      EXPECT_EQ(ReferenceStep(*nb, run.result.samples, c.changeRows).verdict(), run.result.stop.kind());
      if (!c.changeRows) {
        // The run's own line comes last.
        const std::string line =
            "[libtovira/ConstrainedShapeSpaceEvolution::run error] " + run.result.stopMessage() + "\n";
        ASSERT_GE(run.err.size(), line.size());
        EXPECT_EQ(run.err.substr(run.err.size() - line.size()), line);
      }
    }
    expectAccurateAndBounded(c, *nb);
    GeVector base, x;
    nb->getVariables(-1, base);
    for (int k = 0; k < nb->sampleCount(); ++k) {
      nb->getVariables(k, x);
      moves[dense ? 0 : 1].push_back(x - base);
    }
  }

  // Each method's steps are known as far as above; later steps start from
  // samples that differ by as much and carry it on.
  for (size_t k = 0; k < std::min(moves[0].size(), moves[1].size()); ++k)
    EXPECT_LT((moves[1][k] - moves[0][k]).norm(), 1e-6 * moves[0][k].norm()) << "sample " << k;
}

INSTANTIATE_TEST_SUITE_P(Neighborhoods, IllConditionedEvolution, ::testing::ValuesIn(illConditionedCases),
                         [](const ::testing::TestParamInfo<IllConditionedCase>& info) { return info.param.name; });

struct PlanarQuadCase
{
  const char* name;
  std::function<NeighborhoodPtr()> make;
  int dependentRows; ///< of the first step's constraint rows
};

const PlanarQuadCase planarQuadCases[] = {
  // The middle of a symmetric translational grid: its normal has zero x and y,
  // so two pin rows ask for nothing but rounding noise.
  {"symmetricTranslationalGrid",
   [] {
     GeMeshTemplate* grid = translationalGrid(14, 1.0 / 3.0, [](double x) { return 0.1 * x * x; },
                                              [](double y) { return 0.05 * y * y; });
     NeighborhoodPtr nb = deformation(*grid, 7 * 15 + 7, 3, 0.5);
     delete grid;
     return nb;
   },
   1},
  {"translationalGrid",
   [] {
     GeMeshTemplate* grid = translationalGrid(12, 0.5, [](double x) { return 0.4 * std::sin(0.7 * x); },
                                              [](double y) { return -0.04 * y * y + 0.01 * y; });
     NeighborhoodPtr nb = deformation(*grid, 5 * 13 + 7, 3, 0.4);
     delete grid;
     return nb;
   },
   1},
  {"scaledCurvedGrid", [] { return scaledGrid(1.0, 0.03627); }, 1},
  // Deformation on the test cases: vertex 1188, by the middle of Six's region,
  // lies on the model's symmetry plane; at the other vertices an LU met an
  // exact zero pivot where a planarity row depends on the others.
  {"sixSymmetryPlane", [] { return deformation(TestCaseModel::six().mesh(), 1188, 3, 4.0); }, 1},
  {"six", [] { return deformation(TestCaseModel::six().mesh(), 834, 3, 4.0); }, 1},
  {"yas", [] { return deformation(TestCaseModel::yas().mesh(), 520, 3, 4.0); }, 1},
  {"trainStation", [] { return deformation(TestCaseModel::trainStation().mesh(), 836, 3, 4.0); }, 1},
  // A nearly dependent row leaves K an eigenvalue a few times the factors'
  // shift: refinement converges, by a sixth a step.
  {"trainStationSlowRefinement", [] { return deformation(TestCaseModel::trainStation().mesh(), 609, 3, 0.4); }, 1},
};

class PlanarQuadEvolution : public ::testing::TestWithParam<PlanarQuadCase>
{
};

TEST_P(PlanarQuadEvolution, BothMethodsTakeTheAccurateStepsTheSparseOneWithoutFallback)
{
  const PlanarQuadCase& c = GetParam();
  {
    const NeighborhoodPtr nb = c.make();
    EXPECT_EQ(ReferenceStep(*nb, 0, nullptr).accurate.dependentRows, c.dependentRows);
  }
  std::vector<std::vector<Ge3D>> samples[2];
  for (Method method : {Method::Sparse, Method::Dense}) {
    const bool sparse = method == Method::Sparse;
    SCOPED_TRACE(sparse ? "sparse" : "dense");
    const NeighborhoodPtr nb = c.make();
    const Evolved run = evolve(*nb, method);
    EXPECT_EQ(run.result.samples, 10) << run.result.stopMessage();
    EXPECT_EQ(run.err, "");
    if (sparse) {
      EXPECT_EQ(run.result.solves.symmetric, 10);
      EXPECT_EQ(run.result.solves.dense, 0);
    }
    const std::vector<double> distances = distancesFromAccurateSteps(*nb, nullptr);
    for (size_t k = 0; k < distances.size(); ++k)
      EXPECT_LT(distances[k], 1e-8) << "sample " << k;
    samples[sparse ? 0 : 1] = nb->samples;
  }
  ASSERT_EQ(samples[0].size(), samples[1].size());
  for (size_t k = 0; k < samples[0].size(); ++k)
    for (size_t v = 0; v < samples[0][k].size(); ++v)
      EXPECT_LT((samples[0][k][v] - samples[1][k][v]).norm(), 1e-8) << "sample " << k << ", variable " << v;
}

INSTANTIATE_TEST_SUITE_P(Meshes, PlanarQuadEvolution, ::testing::ValuesIn(planarQuadCases),
                         [](const ::testing::TestParamInfo<PlanarQuadCase>& info) { return info.param.name; });

} // namespace
