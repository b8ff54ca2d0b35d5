// The evolution on ill-conditioned neighbourhoods: every sample a run returns
// must be the step from the sample before it that an accurate solve of the
// same system gives, with its dragged vertex on its way and no vertex far
// off; otherwise the run stops and says why. Where both methods return a
// sample they agree.

#include "AccurateStep.h"
#include "ConstrainedShapeSpaceEvolution.h"
#include "ConstrainedStepSolver.h"
#include "ConstrainedStepSystem.h"
#include "PQMeshNeighborhood.h"

#include "EvolutionNeighborhoods.h"
#include "FdCapture.h"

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
using Kind = ConstrainedStepVerdict::Kind;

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
  std::function<void(Rows&)> changeRows;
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

const IllConditionedCase cases[] = {
  // Well conditioned, for comparison.
  {"curved", curvedGrid, nullptr, {10, Kind::Taken}, {10, Kind::Taken}},
  // The planarity rows only see normal motion, and the rim holds that still:
  // the drag cannot be met.
  {"flat", [] { return scaledGrid(1.0, 0.0); }, nullptr, {0, Kind::ResidualTooLarge}, {0, Kind::ResidualTooLarge}},
  {"nearlyFlat1e_8", [] { return scaledGrid(1.0, 1e-8); }, nullptr, {0, Kind::ResidualTooLarge},
   {0, Kind::ResidualTooLarge}},
  // Solvable, but only by moving vertices thousands of drags.
  {"nearlyFlat1e_4", [] { return scaledGrid(1.0, 1e-4); }, nullptr, {0, Kind::MovedTooFar}, {0, Kind::MovedTooFar}},
  {"skinnyAndFlat", [] { return scaledGrid(1e-6, 1e-6); }, nullptr, {10, Kind::Taken}, {10, Kind::Taken}},
  // Too ill-conditioned for double precision: the LU's residual passes, its pin does not.
  {"skinny", [] { return scaledGrid(1e-6, 1.0); }, nullptr, {0, Kind::PinMissed}, {0, Kind::PinMissed}},
  // A singular K whose steps still exist: the dense retry misses the pin, the
  // sparse refined factorisation finds them.
  {"duplicatedRows", curvedGrid,
   [](Rows& rows) {
     const Rows once = rows;
     rows.insert(rows.end(), once.begin(), once.end());
   },
   {0, Kind::PinMissed}, {10, Kind::Taken}},
  {"scaledRow", curvedGrid, [](Rows& rows) { rows.front() *= 1e-10; }, {10, Kind::Taken}, {10, Kind::Taken}},
  // Four planar faces around one free vertex leave it no way along the drag.
  {"oneRingStar", [] { return scaledGrid(1.0, 1.0, 1); }, nullptr, {0, Kind::ResidualTooLarge},
   {0, Kind::ResidualTooLarge}},
};

/// A run of \p method on \p nb as ConstrainedShapeSpaceEvolution::run makes it,
/// with the case's change of the rows before every step.
struct Evolved
{
  ConstrainedShapeSpaceEvolution::RunResult result;
  std::string err;
};

Evolved evolve(const IllConditionedCase& c, PQMeshNeighborhood& nb, Method method)
{
  FdCapture err(2);
  Evolved run;
  if (!c.changeRows) {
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
    c.changeRows(rows);
    GeVector step;
    run.result.stop = solver.step(nb, rows, k, step);
    if (run.result.stop.taken()) {
      x += step;
      nb.addSample(x);
      run.result.samples = k + 1;
    }
  }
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

  ConstrainedStepSystem system;
  Rows rows;
  std::vector<int> flags;
  for (int k = 0; k < nb.sampleCount(); ++k) {
    SCOPED_TRACE("sample " + std::to_string(k));
    ConstrainedShapeSpaceEvolution::buildPlanarityRows(nb, k - 1, rows, flags);
    if (c.changeRows)
      c.changeRows(rows);
    system.assemble(nb, rows, k);
    const AccurateStep accurate = AccurateStep::of(system);
    ASSERT_EQ(accurate.kind, AccurateStep::Unique);
    GeVector before, after;
    nb.getVariables(k - 1, before);
    nb.getVariables(k, after);
    const GeVector step = after - before;
    EXPECT_LT((step - accurate.step).norm(), 1e-6 * accurate.step.norm());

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
    const Evolved run = evolve(c, *nb, method);
    EXPECT_EQ(run.result.samples, expected.samples);
    EXPECT_EQ(run.result.stop.kind(), expected.stop);
    ASSERT_EQ(nb->sampleCount(), run.result.samples);
    if (run.result.stopped() && !c.changeRows) {
      // The run's own line comes last, after any LAPACK report.
      const std::string line =
          "[libtovira/ConstrainedShapeSpaceEvolution::run error] " + run.result.stopMessage() + "\n";
      ASSERT_GE(run.err.size(), line.size());
      EXPECT_EQ(run.err.substr(run.err.size() - line.size()), line);
    }
    expectAccurateAndBounded(c, *nb);
    GeVector base, x;
    nb->getVariables(-1, base);
    for (int k = 0; k < nb->sampleCount(); ++k) {
      nb->getVariables(k, x);
      moves[dense ? 0 : 1].push_back(x - base);
    }
  }

  for (size_t k = 0; k < std::min(moves[0].size(), moves[1].size()); ++k)
    EXPECT_LT((moves[1][k] - moves[0][k]).norm(), 1e-6 * moves[0][k].norm()) << "sample " << k;
}

INSTANTIATE_TEST_SUITE_P(Neighborhoods, IllConditionedEvolution, ::testing::ValuesIn(cases),
                         [](const ::testing::TestParamInfo<IllConditionedCase>& info) { return info.param.name; });

} // namespace
