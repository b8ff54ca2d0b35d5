// The evolution on the three test cases' models as Deformation runs it: around
// every deformable vertex of each model's region, with 3, 5 and 8 rings and
// distances 0.4 and 4, both methods evolve, and every sample is compared with
// the step that the tests' extended-precision solve gives for the same system.
// One line per model, rings and distance: the sparse method's dense fallbacks,
// the stops of each method (and those where that step exists and moves under
// 50 drags, which are wrong), and the largest distance of a vertex between a
// sample's step and the accurate one.
//
// Usage: morphlab_evolution_table [model [rings [distance]]]
//        (model Six, Yas or TrainStation; without arguments, all of them)
// The accurate steps are computed in long double: a rings-5 line takes two to
// three minutes, a rings-8 line most of an hour; run the lines as processes of
// their own to use more cores.

#include "AccurateStep.h"
#include "BenchClock.h"
#include "ConstrainedShapeSpaceEvolution.h"
#include "ConstrainedStepSystem.h"
#include "ConstrainedStepVerdict.h"
#include "EvolutionNeighborhoods.h"
#include "PQMeshNeighborhood.h"
#include "TestCaseModel.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

namespace {

using Method = ConstrainedStepSolver::Method;

/// The accurate step of the system from sample \p k - 1 of \p nb, which \p system becomes.
AccurateStep accurateStep(const PQMeshNeighborhood& nb, int k, ConstrainedStepSystem& system)
{
  system = stepSystem(nb, k);
  return AccurateStep::of(system);
}

/// What the runs of one method on one line did.
struct MethodFigures
{
  int fallbacks = 0;        ///< dense solves in sparse runs
  int runsFallingBack = 0;  ///< runs with one
  int stops = 0;
  int wrongStops = 0;       ///< where the accurate step exists and moves under 50 drags
  int unjudged = 0;         ///< samples whose accurate step is not unique
  double largest = 0.0;     ///< vertex distance of a sample's step from the accurate one
};

/// Judges the run of one method on \p nb: its samples' steps against the
/// accurate ones, which \p accurate caches by sample for the other method.
void judge(const PQMeshNeighborhood& nb, const ConstrainedShapeSpaceEvolution::RunResult& run,
           std::vector<AccurateStep>& accurate, const std::vector<std::vector<Ge3D>>& cachedPath,
           MethodFigures& figures)
{
  figures.fallbacks += run.solves.dense;
  figures.runsFallingBack += run.solves.dense > 0;
  ConstrainedStepSystem system;
  // A system of a path that agrees with the cached one to rounding has its accurate step.
  const auto sameStart = [&](int k) {
    if (k == 0)
      return true;
    if (static_cast<int>(cachedPath.size()) < k)
      return false;
    for (size_t v = 0; v < nb.samples[k - 1].size(); ++v)
      if ((nb.samples[k - 1][v] - cachedPath[k - 1][v]).norm() > 1e-12)
        return false;
    return true;
  };
  const auto stepOf = [&](int k) {
    if (k < static_cast<int>(accurate.size()) && sameStart(k))
      return accurate[k];
    return accurateStep(nb, k, system);
  };
  for (int k = 0; k < run.samples; ++k) {
    const AccurateStep step = stepOf(k);
    if (k >= static_cast<int>(accurate.size()) && sameStart(k))
      accurate.push_back(step);
    if (step.kind != AccurateStep::Unique) {
      ++figures.unjudged;
      continue;
    }
    GeVector before, after;
    nb.getVariables(k - 1, before);
    nb.getVariables(k, after);
    figures.largest = std::max(figures.largest, PQMeshNeighborhood::largestVariableLength(after - before - step.step));
  }
  if (!run.stopped())
    return;
  ++figures.stops;
  const AccurateStep step = accurateStep(nb, run.samples, system);
  const bool exists = step.kind == AccurateStep::Unique;
  if (exists && (system.drag() == 0.0 ||
                 system.largestMoveFromBase(step.step) / system.drag() <= ConstrainedStepVerdict::moveLimit))
    ++figures.wrongStops;
}

struct Line
{
  std::string model;
  int rings;
  double distance;
};

void printLine(const Line& line, const TestCaseModel& model)
{
  const std::unique_ptr<PQMeshNeighborhood> region = model.makeNeighborhood();
  std::vector<int> vertices;
  region->getDeformableVertices(vertices);
  MethodFigures sparse, dense;
  const double seconds = secondsOf([&] {
    for (int vertex : vertices) {
      std::vector<AccurateStep> accurate;
      const std::unique_ptr<PQMeshNeighborhood> nb = deformation(model.mesh(), vertex, line.rings, line.distance);
      const ConstrainedShapeSpaceEvolution::RunResult sparseRun =
          ConstrainedShapeSpaceEvolution::run(*nb, Method::Sparse);
      const std::vector<std::vector<Ge3D>> sparsePath = nb->samples;
      judge(*nb, sparseRun, accurate, sparsePath, sparse);
      const ConstrainedShapeSpaceEvolution::RunResult denseRun =
          ConstrainedShapeSpaceEvolution::run(*nb, Method::Dense);
      judge(*nb, denseRun, accurate, sparsePath, dense);
    }
  });
  std::printf("%-12s %5d %8g %5zu | %9d %7d %5d %5d %10.2g | %5d %5d %10.2g | %8d %7.0f\n", line.model.c_str(),
              line.rings, line.distance, vertices.size(), sparse.fallbacks, sparse.runsFallingBack, sparse.stops,
              sparse.wrongStops, sparse.largest, dense.stops, dense.wrongStops, dense.largest,
              sparse.unjudged + dense.unjudged, seconds);
  std::fflush(stdout);
}

} // namespace

int main(int argc, char** argv)
{
  std::vector<std::string> models = {"Six", "Yas", "TrainStation"};
  std::vector<int> rings = {3, 5, 8};
  std::vector<double> distances = {0.4, 4.0};
  if (argc > 1)
    models = {argv[1]};
  if (argc > 2)
    rings = {std::atoi(argv[2])};
  if (argc > 3)
    distances = {std::atof(argv[3])};

  std::printf("%-12s %5s %8s %5s | %9s %7s %5s %5s %10s | %5s %5s %10s | %8s %7s\n", "", "", "", "", "sparse", "",
              "", "", "", "dense", "", "", "", "");
  std::printf("%-12s %5s %8s %5s | %9s %7s %5s %5s %10s | %5s %5s %10s | %8s %7s\n", "model", "rings", "distance",
              "runs", "fallbacks", "(runs)", "stops", "wrong", "largest", "stops", "wrong", "largest", "unjudged",
              "seconds");
  for (const std::string& name : models) {
    const TestCaseModel model = name == "Six" ? TestCaseModel::six()
                                : name == "Yas" ? TestCaseModel::yas()
                                                : TestCaseModel::trainStation();
    for (int r : rings)
      for (double d : distances)
        printLine({name, r, d}, model);
  }
  return 0;
}
