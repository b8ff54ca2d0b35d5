// The evolution on the kinds of neighbourhood a user drags, every vertex of
// each: the test cases' models with Deformation's rings at distances 0.004 to
// 4 along the normal and a tangent (rings 8 and 12; 0.004 along the normal at
// 15), with nothing dragged, and rounded to six
// digits and to float as other tools write OBJ; nearly flat planar-quad nets;
// Explore's regions, whose corners no step can follow; and whole nearly flat
// nets, translational and cylindrical, whose rings reach the border, at three
// vertices each. Every sample is compared with the extended-precision step of
// its system (the tests' RunJudgement), and every stop with the reason that
// step gives.
//
// One line per kind: the runs and their samples, the sparse method's dense
// fallbacks, the steps it solved with the factors of an earlier one, its
// stops by kind (no planar step, moved too far, known too weakly) and the
// untrue ones among them, the largest distance of a sample's step from the
// reference (relative to the step's scale), the samples beyond their
// allowance (1e-8, or what the data hold the step to where that is larger)
// and the largest such allowance, the largest planarity miss, the slowest
// evolve in processor time, and the same for the dense method when asked for.
//
// Usage: morphlab_evolution_table [--dense] [line-name-prefix ...]
//        (without a prefix, every line; run the lines as processes of their
//        own to use more cores: the rings-12 and rings-15 lines take several
//        minutes to an hour each)

#include "BenchClock.h"
#include "ConstrainedShapeSpaceEvolution.h"
#include "ConstrainedStepSolver.h"
#include "EvolutionNeighborhoods.h"
#include "MeshFixtures.h"
#include "PQMeshNeighborhood.h"
#include "RunJudgement.h"
#include "TestCaseModel.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <deque>
#include <functional>
#include <memory>
#include <string>
#include <time.h>
#include <vector>

namespace {

using Method = ConstrainedStepSolver::Method;
using Kind = ConstrainedStepVerdict::Kind;
using NeighborhoodPtr = std::unique_ptr<PQMeshNeighborhood>;

double threadSeconds()
{
  timespec now{};
  clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
  return now.tv_sec + 1e-9 * now.tv_nsec;
}

/// A kind of neighbourhood: one run per vertex.
struct Line
{
  std::string name;
  std::vector<int> vertices;
  std::function<NeighborhoodPtr(int vertex)> make;
};

/// What the runs of one method on one line did.
struct Figures
{
  int runs = 0, samples = 0;
  int fallbacks = 0, runsFallingBack = 0;
  int held = 0; ///< steps solved with the factors of an earlier one
  int noPlanarStep = 0, movedTooFar = 0, illDetermined = 0, otherStops = 0;
  int untrueStops = 0;
  int unjudged = 0, beyond = 0;
  double difference = 0.0, allowance = 0.0, planarityMiss = 0.0;
  double slowest = 0.0;

  void add(const ConstrainedShapeSpaceEvolution::RunResult& run, const RunJudgement& judgement, double seconds)
  {
    ++runs;
    samples += run.samples;
    fallbacks += run.solves.dense;
    runsFallingBack += run.solves.dense > 0;
    held += run.solves.held;
    if (run.stop.kind() == Kind::NoPlanarStep)
      ++noPlanarStep;
    else if (run.stop.kind() == Kind::MovedTooFar)
      ++movedTooFar;
    else if (run.stop.kind() == Kind::IllDetermined)
      ++illDetermined;
    else if (run.stopped())
      ++otherStops;
    untrueStops += !judgement.stopIsTrue(run);
    unjudged += judgement.unjudged;
    beyond += judgement.beyond;
    difference = std::max(difference, judgement.difference);
    allowance = std::max(allowance, judgement.allowance);
    planarityMiss = std::max(planarityMiss, judgement.planarityMiss);
    slowest = std::max(slowest, seconds);
  }
};

void printHeader(bool dense)
{
  std::printf("%-40s %5s %6s | %9s %5s %6s %5s %5s %5s %6s %9s %6s %9s %9s %8s", "line", "runs", "samples",
              "fallbacks", "(runs)", "held", "noStep", "far", "weak", "untrue", "largest", "beyond", "allowance",
              "planarity", "slowest");
  if (dense)
    std::printf(" | %5s %5s %5s %6s %9s %6s", "noStep", "far", "weak", "untrue", "largest", "beyond");
  std::printf(" | %8s %7s\n", "unjudged", "seconds");
  std::fflush(stdout);
}

void printLine(const Line& line, bool withDense)
{
  Figures sparse, dense;
  const double seconds = secondsOf([&] {
    for (int vertex : line.vertices) {
      // The dense run meets the sparse run's systems to rounding: the references serve both.
      std::vector<AccurateStep> references;
      NeighborhoodPtr nb = line.make(vertex);
      const double start = threadSeconds();
      const ConstrainedShapeSpaceEvolution::RunResult sparseRun = ConstrainedShapeSpaceEvolution::run(*nb, Method::Sparse);
      const double evolve = threadSeconds() - start;
      const std::vector<std::vector<Ge3D>> path = nb->samples;
      sparse.add(sparseRun, RunJudgement::of(*nb, sparseRun, references, path), evolve);
      if (!withDense)
        continue;
      const ConstrainedShapeSpaceEvolution::RunResult denseRun = ConstrainedShapeSpaceEvolution::run(*nb, Method::Dense);
      dense.add(denseRun, RunJudgement::of(*nb, denseRun, references, path), 0.0);
    }
  });
  std::printf("%-40s %5d %6d | %9d %5d %6d %5d %5d %5d %6d %9.2g %6d %9.2g %9.2g %8.3f", line.name.c_str(),
              sparse.runs, sparse.samples, sparse.fallbacks, sparse.runsFallingBack, sparse.held, sparse.noPlanarStep,
              sparse.movedTooFar, sparse.illDetermined, sparse.untrueStops, sparse.difference, sparse.beyond,
              sparse.allowance, sparse.planarityMiss, sparse.slowest);
  if (withDense)
    std::printf(" | %5d %5d %5d %6d %9.2g %6d", dense.noPlanarStep, dense.movedTooFar, dense.illDetermined,
                dense.untrueStops, dense.difference, dense.beyond);
  std::printf(" | %8d %7.0f\n", sparse.unjudged + dense.unjudged, seconds);
  if (sparse.otherStops + dense.otherStops > 0)
    std::printf("    (stops for other reasons: sparse %d, dense %d)\n", sparse.otherStops, dense.otherStops);
  std::fflush(stdout);
}

std::string number(double value)
{
  char text[32];
  std::snprintf(text, sizeof text, "%g", value);
  return text;
}

/// A nearly flat translational net, its heights scaled by \p height.
GeMeshTemplate* nearlyFlatNet(double height)
{
  return translationalGrid(20, 0.5, [height](double x) { return height * 0.4 * std::sin(0.7 * x); },
                           [height](double y) { return height * (-0.04 * y * y + 0.01 * y); });
}

/// A cylinder of radius \p radius whose 20 by 20 quads are half a unit square.
GeMeshTemplate* cylinder(double radius)
{
  return cylinderGrid(20, radius, 0.5 / radius, 0.5);
}

/// Every vertex of a 20 by 20 net whose Deformation of \p rings stays off the net's border.
std::vector<int> innerVertices(int rings)
{
  std::vector<int> vertices;
  for (int j = rings; j <= 20 - rings; ++j)
    for (int i = rings; i <= 20 - rings; ++i)
      vertices.push_back(j * 21 + i);
  return vertices;
}

std::vector<Line> allLines(std::deque<TestCaseModel>& models, std::deque<GeMeshTemplate>& meshes)
{
  std::vector<Line> lines;
  const char* names[] = {"Six", "Yas", "TrainStation"};
  for (int m = 0; m < 3; ++m) {
    models.push_back(m == 0 ? TestCaseModel::six() : m == 1 ? TestCaseModel::yas() : TestCaseModel::trainStation());
    const TestCaseModel& model = models.back();
    std::vector<int> vertices;
    model.makeNeighborhood()->getDeformableVertices(vertices);
    const GeMeshTemplate* mesh = &model.mesh();
    for (int rings : {8, 12}) {
      for (double distance : {0.004, 0.05, 0.4, 4.0})
        for (bool tangent : {false, true})
          lines.push_back({std::string(names[m]) + " rings " + std::to_string(rings) + " " +
                               (tangent ? "tangent " : "normal ") + number(distance),
                           vertices, [mesh, rings, distance, tangent](int vertex) {
                             const Ge3D direction = tangent ? tangentAt(*mesh, vertex) : normalAt(*mesh, vertex);
                             return deformation(*mesh, vertex, rings, distance * direction);
                           }});
      lines.push_back({std::string(names[m]) + " rings " + std::to_string(rings) + " nothing dragged", vertices,
                       [mesh, rings](int vertex) { return deformation(*mesh, vertex, rings, 0.0); }});
    }
    // The shortest drag against nothing dragged where the rings reach furthest.
    lines.push_back({std::string(names[m]) + " rings 15 normal 0.004", vertices,
                     [mesh](int vertex) { return deformation(*mesh, vertex, 15, 0.004); }});
    lines.push_back({std::string(names[m]) + " rings 15 nothing dragged", vertices,
                     [mesh](int vertex) { return deformation(*mesh, vertex, 15, 0.0); }});
    for (int digits : {6, 0}) {
      meshes.push_back(roundedCopy(model.mesh(), digits));
      const GeMeshTemplate* rounded = &meshes.back();
      for (int rings : {5, 8, 12, 15})
        lines.push_back({std::string(names[m]) + (digits ? " 6 digits" : " float") + " rings " + std::to_string(rings),
                         vertices, [rounded, rings](int vertex) { return deformation(*rounded, vertex, rings, 0.4); }});
    }
    for (double distance : {0.01, 0.05})
      lines.push_back({std::string(names[m]) + " region " + number(distance), vertices,
                       [&model, mesh, distance](int vertex) {
                         return regionDrag(*mesh, model.regionFaces(), vertex, distance * normalAt(*mesh, vertex));
                       }});
  }
  // Whole nets, their border free where the rings reach it: the centre, a
  // vertex beside it and one by the border.
  const std::vector<int> netVertices = {10 * 21 + 10, 9 * 21 + 12, 5 * 21 + 5};
  for (int shape = 0; shape < 10; ++shape) {
    const bool cylindrical = shape >= 5;
    const double height = std::pow(10.0, -1 - shape % 5);     // 1e-1 ... 1e-5
    const double radius = 30.0 * std::pow(10.0, shape % 5);   // 30 ... 3e5
    const std::unique_ptr<GeMeshTemplate> made(cylindrical ? cylinder(radius) : nearlyFlatNet(height));
    meshes.push_back(*made);
    const GeMeshTemplate* net = &meshes.back();
    const std::string shapeName =
        cylindrical ? "whole cylinder r " + number(radius) : "whole net heights " + number(height);
    for (int rings : {5, 8, 10, 15}) {
      const std::string prefix = shapeName + " rings " + std::to_string(rings);
      lines.push_back({prefix + " nothing dragged", netVertices,
                       [net, rings](int vertex) { return deformation(*net, vertex, rings, 0.0); }});
      for (double distance : {0.05, 0.4})
        for (bool tangent : {false, true})
          lines.push_back({prefix + (tangent ? " tangent " : " normal ") + number(distance), netVertices,
                           [net, rings, distance, tangent](int vertex) {
                             const Ge3D direction = tangent ? tangentAt(*net, vertex) : normalAt(*net, vertex);
                             return deformation(*net, vertex, rings, distance * direction);
                           }});
    }
  }
  for (double height : {1e-2, 1e-3}) {
    const std::unique_ptr<GeMeshTemplate> made(nearlyFlatNet(height));
    meshes.push_back(*made);
    const GeMeshTemplate* net = &meshes.back();
    for (double distance : {0.05, 0.4})
      for (bool tangent : {false, true})
        lines.push_back({"net heights " + number(height) + " rings 8 " + (tangent ? "tangent " : "normal ") +
                             number(distance),
                         innerVertices(4), [net, distance, tangent](int vertex) {
                           const Ge3D direction = tangent ? tangentAt(*net, vertex) : normalAt(*net, vertex);
                           return deformation(*net, vertex, 8, distance * direction);
                         }});
  }
  return lines;
}

} // namespace

int main(int argc, char** argv)
{
  bool withDense = false;
  std::vector<std::string> prefixes;
  for (int a = 1; a < argc; ++a) {
    if (std::strcmp(argv[a], "--dense") == 0)
      withDense = true;
    else
      prefixes.push_back(argv[a]);
  }
  std::deque<TestCaseModel> models;
  std::deque<GeMeshTemplate> meshes;
  const std::vector<Line> lines = allLines(models, meshes);
  printHeader(withDense);
  for (const Line& line : lines) {
    const bool chosen = prefixes.empty() || std::any_of(prefixes.begin(), prefixes.end(), [&](const std::string& p) {
                          return line.name.compare(0, p.size(), p) == 0;
                        });
    if (chosen)
      printLine(line, withDense);
  }
  return 0;
}
