// The evolution on the kinds of neighbourhood a user drags, judged by the
// extended-precision step of every system: where a step exists both methods
// take it, the sparse one without the dense fallback, and no sample's step
// misses its linearised constraints beyond rounding; where none exists the
// run stops at that step and says so. The table program runs the same on
// every vertex of the test cases' models.

#include "ConstrainedShapeSpaceEvolution.h"
#include "ConstrainedStepFactors.h"
#include "ConstrainedStepSolver.h"
#include "PQMeshNeighborhood.h"
#include "TestCaseModel.h"

#include "EvolutionNeighborhoods.h"
#include "FdCapture.h"
#include "RunJudgement.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace {

using NeighborhoodPtr = std::unique_ptr<PQMeshNeighborhood>;
using Method = ConstrainedStepSolver::Method;
using Kind = ConstrainedStepVerdict::Kind;

const TestCaseModel& six()
{
  static const TestCaseModel model = TestCaseModel::six();
  return model;
}

const TestCaseModel& yas()
{
  static const TestCaseModel model = TestCaseModel::yas();
  return model;
}

const TestCaseModel& trainStation()
{
  static const TestCaseModel model = TestCaseModel::trainStation();
  return model;
}

/// A translational net \p cells quads wide, its heights scaled by \p height.
GeMeshTemplate* translationalNet(double height, int cells = 20)
{
  return translationalGrid(cells, 0.5, [height](double x) { return height * 0.4 * std::sin(0.7 * x); },
                           [height](double y) { return height * (-0.04 * y * y + 0.01 * y); });
}

/// Deformation of the whole of a \p cells by \p cells \p net (which it deletes)
/// around its centre, its border free, the centre moved by \p normal along its normal.
NeighborhoodPtr wholeNet(GeMeshTemplate* net, int cells, double normal)
{
  const int centre = cells / 2 * (cells + 1) + cells / 2;
  NeighborhoodPtr nb = deformation(*net, centre, cells / 2, normal * normalAt(*net, centre));
  delete net;
  return nb;
}

/// Deformation around vertex \p vertex of \p net (which it deletes) with \p rings
/// rings, the vertex moved by \p normal along its normal and \p tangent along a tangent.
NeighborhoodPtr netDeformation(GeMeshTemplate* net, int rings, double normal, double tangent,
                               int vertex = 10 * 21 + 10)
{
  NeighborhoodPtr nb =
      deformation(*net, vertex, rings, normal * normalAt(*net, vertex) + tangent * tangentAt(*net, vertex));
  delete net;
  return nb;
}

/// The region of the faces 4..15 of \p net (which it deletes), its rim fixed,
/// the vertex in its corner moved along the normal by \p distance: the quad
/// in the corner has its three other corners fixed.
NeighborhoodPtr netRegionCorner(GeMeshTemplate* net, double distance)
{
  std::vector<int> region;
  for (int j = 4; j < 16; ++j)
    for (int i = 4; i < 16; ++i)
      region.push_back(j * 20 + i);
  const int corner = 5 * 21 + 5;
  NeighborhoodPtr nb = regionDrag(*net, region, corner, distance * normalAt(*net, corner));
  delete net;
  return nb;
}

struct ClassCase
{
  const char* name;
  std::function<NeighborhoodPtr()> make;
  int samples;    ///< of both methods
  Kind stop;      ///< of both methods
};

const ClassCase classCases[] = {
  // Steps that exist, some constraint rows nearly dependent on the others.
  {"yasSmallDrag", [] { return deformation(yas().mesh(), 520, 5, 0.004); }, 10, Kind::Taken},
  {"yasTangentDrag", [] { return deformation(yas().mesh(), 520, 5, 0.05 * tangentAt(yas().mesh(), 520)); }, 10,
   Kind::Taken},
  {"sixNothingDragged", [] { return deformation(six().mesh(), 834, 5, 0.0); }, 10, Kind::Taken},
  {"turnedCurvedGridNothingDragged",
   [] {
     return draggedGridCentre(
         [](int i, int j) {
           const Ge3D p = lifted(i, j);
           return Ge3D(0.8 * p.x - 0.6 * p.z, p.y, 0.6 * p.x + 0.8 * p.z);
         },
         4, 0.0);
   },
   10, Kind::Taken},
  {"sixRoundedToSixDigits", [] { return deformation(roundedCopy(six().mesh(), 6), 834, 5, 0.4); }, 10, Kind::Taken},
  {"yasRoundedToFloat", [] { return deformation(roundedCopy(yas().mesh(), 0), 520, 5, 0.4); }, 10, Kind::Taken},
  // One row depends on the others exactly: a Krylov correction that grows
  // its multiplier a hundred million times still lowers the backward error,
  // while the step moves 1.5e-7 of its length away.
  {"trainStationRoundedToFloat",
   [] { return deformation(roundedCopy(trainStation().mesh(), 0), 610, 5, 0.4); }, 10, Kind::Taken},
  {"nearlyFlatNetTangentDrag", [] { return netDeformation(translationalNet(1e-2), 5, 0.0, 0.4); }, 10, Kind::Taken},
  {"flatterNetTangentDrag", [] { return netDeformation(translationalNet(1e-3), 5, 0.0, 0.4); }, 10, Kind::Taken},
  {"nearlyFlatNetNormalDrag", [] { return netDeformation(translationalNet(1e-2), 5, 0.05, 0.0); }, 10, Kind::Taken},
  // By the net's border, where the first step moves a vertex 27 drags and K's
  // largest entry grows two thousandfold: equilibrated, the factors need no help.
  {"nearlyFlatNetNormalDragByTheBorder", [] { return netDeformation(translationalNet(1e-2), 8, 0.05, 0.0, 9 * 21 + 14); },
   10, Kind::Taken},
  // Whole nearly flat nets, their border free: the model charges next to
  // nothing for moving the net along its normal as a quadratic, and the
  // fairest step goes far along such motions, which rounding hides from
  // factors or a residual in working precision.
  {"wholeNetHeights1e_4NothingDragged", [] { return wholeNet(translationalNet(1e-4, 12), 12, 0.0); }, 10,
   Kind::Taken},
  {"wholeNetHeights1e_4NormalDrag", [] { return wholeNet(translationalNet(1e-4, 12), 12, 0.05); }, 10,
   Kind::Taken},
  // From a sample the stretch weights are no longer 1: kept exact, they keep
  // the steps from samples as well determined as the first.
  {"wholeNetHeights1e_5NothingDragged", [] { return wholeNet(translationalNet(1e-5, 12), 12, 0.0); }, 10,
   Kind::Taken},
  {"wholeCylinderNormalDrag", [] { return wholeNet(cylinderGrid(12, 300.0, 0.5 / 300.0, 0.5), 12, 0.05); }, 10,
   Kind::Taken},
  // So flat that a rounding unit in the positions moves the fairest step by
  // half its length: the run says so instead of taking rounding's step.
  {"wholeNetHeights1e_8NothingDragged", [] { return wholeNet(translationalNet(1e-8, 8), 8, 0.0); }, 0,
   Kind::IllDetermined},
  // A cylinder's rows depend on each other, but where its radius is thousands
  // of quads the rounding of the positions decides which: the dense method's
  // step hangs on the decision, and a rounding unit moves it by most of its length.
  {"cylinderRegionRankByRounding", [] { return netDeformation(cylinderGrid(20, 3000.0, 0.5 / 3000.0, 0.5), 5, 0.0, 0.0); },
   0, Kind::IllDetermined},
  // Drags that no step follows: the run stops at once and says why.
  {"flatPatchNormalDrag", [] { return netDeformation(translationalNet(0.0), 5, 0.02, 0.0); }, 0, Kind::NoPlanarStep},
  {"sixRegionCorner",
   [] { return regionDrag(six().mesh(), six().regionFaces(), 822, 0.01 * normalAt(six().mesh(), 822)); }, 0,
   Kind::NoPlanarStep},
  // Rows a rounding away from depending on each other: the factors' step
  // would move the corner 7e13 drags, and the dense method finds none.
  {"sixRegionCornerLongDrag",
   [] { return regionDrag(six().mesh(), six().regionFaces(), 1686, 0.4 * normalAt(six().mesh(), 1686)); }, 0,
   Kind::NoPlanarStep},
  {"translationalNetRegionCorner", [] { return netRegionCorner(translationalNet(1.0), 0.02); }, 0,
   Kind::NoPlanarStep},
  {"cylinderRegionCorner", [] { return netRegionCorner(cylinderGrid(20, 4.0, 0.08, 0.5), 0.05); }, 0,
   Kind::NoPlanarStep},
};

class EvolutionClasses : public ::testing::TestWithParam<ClassCase>
{
};

TEST_P(EvolutionClasses, TakesTheStepsThatExistAndStopsWhereNoneDoes)
{
  const ClassCase& c = GetParam();
  // The dense run meets the sparse run's systems to rounding: one reference serves both.
  std::vector<AccurateStep> references;
  std::vector<std::vector<Ge3D>> sparsePath;
  for (Method method : {Method::Sparse, Method::Dense}) {
    SCOPED_TRACE(method == Method::Sparse ? "sparse" : "dense");
    const NeighborhoodPtr nb = c.make();
    FdCapture err(2);
    const ConstrainedShapeSpaceEvolution::RunResult run = ConstrainedShapeSpaceEvolution::run(*nb, method);
    EXPECT_EQ(run.samples, c.samples) << run.warning();
    EXPECT_EQ(run.stop.kind(), c.stop);
    if (method == Method::Sparse) {
      sparsePath = nb->samples;
      if (!run.stopped()) {
        EXPECT_EQ(run.solves.dense, 0);
      }
    }
    const RunJudgement judgement = RunJudgement::of(*nb, run, references, sparsePath);
    EXPECT_EQ(judgement.unjudged, 0);
    // Within 1e-8 of the step's scale, or what the data hold the step to where that is more.
    EXPECT_EQ(judgement.beyond, 0) << "largest " << judgement.difference << ", allowance " << judgement.allowance;
    // The samples' coordinates are rounded: a step of a drag 0.004 long taken
    // between samples a hundred units from the origin keeps only 11 digits,
    // and the late steps of a fairing that has settled fewer still.
    EXPECT_LT(judgement.planarityMiss, 1e-10 + judgement.rounding);
    EXPECT_LT(judgement.pinMiss, 1e-10);
    EXPECT_TRUE(judgement.stopIsTrue(run)) << run.stopMessage();
  }
}

INSTANTIATE_TEST_SUITE_P(Neighborhoods, EvolutionClasses, ::testing::ValuesIn(classCases),
                         [](const ::testing::TestParamInfo<ClassCase>& info) { return info.param.name; });

TEST(HeldFactors, ServeTheStepsOfShortDragsAndStandAsideForLongerOnes)
{
  // Drags of Yas's slowest vertex, one after another as a user makes them.
  // Dragged 0.004, a step changes K so little that the first step's factors
  // serve all the others, and a repeated drag's first step too. Dragged 0.05,
  // they serve the first step, whose K is the same, but GMRES with them is
  // too slow from the second on: no later step of that run tries them. The
  // next short drag tries them again.
  struct Drag
  {
    double distance;
    int held; ///< steps solved with the factors of an earlier one
  };
  ConstrainedStepFactors::reuse(); // no factors are held from before
  for (const Drag& drag : {Drag{0.004, 9}, Drag{0.004, 10}, Drag{0.05, 1}, Drag{0.004, 9}}) {
    SCOPED_TRACE(drag.distance);
    const NeighborhoodPtr nb = deformation(yas().mesh(), 399, 5, drag.distance);
    const ConstrainedShapeSpaceEvolution::RunResult run = ConstrainedShapeSpaceEvolution::run(*nb);
    EXPECT_EQ(run.samples, 10) << run.warning();
    EXPECT_EQ(run.solves.dense, 0);
    EXPECT_EQ(run.solves.held, drag.held);
    const RunJudgement judgement = RunJudgement::of(*nb, run);
    EXPECT_EQ(judgement.unjudged, 0);
    EXPECT_LT(judgement.difference, RunJudgement::promised);
    EXPECT_LT(judgement.planarityMiss, 1e-10);
  }
}

TEST(HeldFactors, StandAsideInARunWhoseRowsDependOnOthersToARounding)
{
  // A cylinder's fairing, its patch ringed by fixed vertices: rows depend on
  // others to a rounding, and the first step goes to the dense method. The
  // later steps' systems are so ill-conditioned that a solution of the
  // accepted backward error may be 2e-6 of the step's scale off: GMRES with
  // the factors of an earlier step left one 2e-8 off, fresh factors 2e-10.
  const NeighborhoodPtr nb = netDeformation(cylinderGrid(20, 30.0, 0.5 / 30.0, 0.5), 8, 0.0, 0.0, 9 * 21 + 12);
  const ConstrainedShapeSpaceEvolution::RunResult run = ConstrainedShapeSpaceEvolution::run(*nb);
  EXPECT_EQ(run.samples, 10) << run.warning();
  const RunJudgement judgement = RunJudgement::of(*nb, run);
  EXPECT_EQ(judgement.unjudged, 0);
  EXPECT_LT(judgement.difference, RunJudgement::promised);
  EXPECT_EQ(judgement.beyond, 0) << "largest " << judgement.difference << ", allowance " << judgement.allowance;
}

} // namespace
