// Times evolves on the planar-quad meshes the program exists for, whose
// constraint rows depend on each other or nearly (an exact planar-quad
// paraboloid dragged at its apex, Six's vertex by the middle of its region,
// Yas's slowest vertex and a copy of Six rounded to six digits), each in
// fresh processes, against one dense LU on one thread of the same order; then a
// step of the dense method forced on Six against that LU; then one evolve of a
// local deformation of 8, 12 and 15 rings on a curved quad grid with the
// sparse and the dense step solver (time, peak memory of each run in a process
// of its own, the largest difference of their samples); then GeMatrix::solve
// against a bare dgesv_ on the same matrices of order 500, 1000 and 2000.
#include "BenchChild.h"
#include "BenchClock.h"
#include "BenchDenseSystem.h"
#include "BenchMemory.h"
#include "ConstrainedShapeSpaceEvolution.h"
#include "ConstrainedStepNullSpace.h"
#include "ConstrainedStepSystem.h"
#include "EvolutionNeighborhoods.h"
#include "MeshFixtures.h"
#include "PQMeshNeighborhood.h"
#include "TestCaseModel.h"

#include "ge/GeBlasThreads.h"
#include "ge/GeMatrix.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <functional>
#include <memory>
#include <random>
#include <sstream>
#include <string>
#include <time.h>
#include <vector>

extern "C" {
void openblas_set_num_threads(int count);
int openblas_get_num_threads();
}

namespace {

using SolverMethod = ConstrainedShapeSpaceEvolution::SolverMethod;

// Processor time of this thread: on a busy machine the clock also counts the
// time the run waited for a core.
double threadSeconds()
{
  timespec now{};
  clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
  return now.tv_sec + 1e-9 * now.tv_nsec;
}

// Processor time of the whole process, its BLAS threads included.
double processSeconds()
{
  timespec now{};
  clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &now);
  return now.tv_sec + 1e-9 * now.tv_nsec;
}

// A field of /proc/self/status in MB ("VmRSS", "VmHWM").
double statusMegabytes(const char* field)
{
  return statusKilobytes(field) / 1024.0;
}

// Peak resident memory that \p run adds to what the process holds before it.
// Only a fresh process measures this: in one that has run before, the run
// reuses pages freed by earlier ones, which the figure would then miss.
double peakMegabytesOf(const std::function<void()>& run)
{
  std::ofstream("/proc/self/clear_refs") << "5"; // restarts the high-water mark
  const double before = statusMegabytes("VmRSS");
  run();
  return statusMegabytes("VmHWM") - before;
}

// What the local deformation command hands the evolution: the faces within
// \p rings rings around the centre of a curved quad grid, typed by their stars,
// and a reference mesh whose centre vertex was dragged along its normal.
std::unique_ptr<PQMeshNeighborhood> localDeformation(int rings)
{
  const int cells = 2 * rings + 8;
  const std::unique_ptr<GeMeshTemplate> mesh(makeGrid(cells, cells, [](int i, int j) {
    return Ge3D(i, j, 0.3 * std::sin(0.25 * i) * std::cos(0.2 * j) + 0.01 * i * j);
  }));
  return deformation(*mesh, (cells / 2) * (cells + 1) + cells / 2, rings, 0.5);
}

// Largest |a - b| / |b| over the samples of two runs.
double largestRelativeDifference(const std::vector<std::vector<Ge3D>>& a, const std::vector<std::vector<Ge3D>>& b)
{
  if (a.size() != b.size())
    return HUGE_VAL;
  double largest = 0.0;
  for (size_t s = 0; s < a.size(); ++s) {
    double difference = 0.0, size = 0.0;
    for (size_t k = 0; k < a[s].size(); ++k) {
      difference += (a[s][k] - b[s][k]).sqrnorm();
      size += b[s][k].sqrnorm();
    }
    largest = std::max(largest, std::sqrt(difference / size));
  }
  return largest;
}

const char* const runArgument = "--evolve";

const char* methodName(SolverMethod method)
{
  return method == SolverMethod::Dense ? "dense" : "sparse";
}

/// One evolve of \p rings rings by \p method in this fresh process: prints its
/// seconds and the peak memory it adds, and for the dense method then the
/// largest relative difference to the sparse method's samples.
int evolveInThisProcess(int rings, const std::string& method)
{
  const std::unique_ptr<PQMeshNeighborhood> nb = localDeformation(rings);
  const SolverMethod solver = method == methodName(SolverMethod::Dense) ? SolverMethod::Dense : SolverMethod::Sparse;
  double seconds = 0.0;
  const double megabytes =
      peakMegabytesOf([&] { seconds = secondsOf([&] { ConstrainedShapeSpaceEvolution::run(*nb, solver); }); });
  std::printf("%.6f %.3f", seconds, megabytes);
  if (solver == SolverMethod::Dense) {
    const std::vector<std::vector<Ge3D>> dense = nb->samples;
    ConstrainedShapeSpaceEvolution::run(*nb, SolverMethod::Sparse);
    std::printf(" %.3g", largestRelativeDifference(nb->samples, dense));
  }
  std::printf("\n");
  return 0;
}

/// What evolveInThisProcess() prints, from a fresh child process.
struct ChildFigures
{
  double seconds = 0.0;
  double megabytes = 0.0;
  double difference = HUGE_VAL;
};

ChildFigures evolveInChild(int rings, SolverMethod method)
{
  BenchChild child({runArgument, std::to_string(rings), methodName(method)});
  std::istringstream out(child.readAll());
  ChildFigures figures;
  out >> figures.seconds >> figures.megabytes >> figures.difference;
  return figures;
}

void benchEvolution()
{
  std::printf("One evolve (ten steps) of a local deformation on a curved quad grid; the memory each adds at its\n"
              "peak, and the dense time, from a fresh process per run\n");
  std::printf("%5s %10s %9s %9s %10s %9s %9s %12s %10s\n", "rings", "variables", "sparse s", "(cpu s)", "sparse MB",
              "dense s", "dense MB", "dense/sparse", "rel. diff");
  for (int rings : {8, 12, 15}) {
    const std::unique_ptr<PQMeshNeighborhood> nb = localDeformation(rings);
    const auto evolve = [&nb] { ConstrainedShapeSpaceEvolution::run(*nb, SolverMethod::Sparse); };
    evolve(); // the first run also pays for the solver's set-up
    const double cpuBefore = threadSeconds();
    const double sparseSeconds = medianSecondsOf(3, evolve);
    const double sparseCpuSeconds = (threadSeconds() - cpuBefore) / 3.0;
    const ChildFigures sparse = evolveInChild(rings, SolverMethod::Sparse);
    // The dense run is long: one run gives its time, its memory and the difference.
    const ChildFigures dense = evolveInChild(rings, SolverMethod::Dense);
    std::printf("%5d %10d %9.3f %9.3f %10.1f %9.3f %9.1f %12.1f %10.2g\n", rings, nb->deformableCount(), sparseSeconds,
                sparseCpuSeconds, sparse.megabytes, dense.seconds, dense.megabytes, dense.seconds / sparseSeconds,
                dense.difference);
  }
}

// An exact planar-quad grid: the paraboloid z = 0.1 x² + 0.05 y², a
// translational surface, over 36 by 36 quads of side 1/3 centred on its apex.
std::unique_ptr<GeMeshTemplate> planarQuadGrid()
{
  return std::unique_ptr<GeMeshTemplate>(makeGrid(36, 36, [](int i, int j) {
    const double x = (i - 18) / 3.0, y = (j - 18) / 3.0;
    return Ge3D(x, y, 0.1 * x * x + 0.05 * y * y);
  }));
}

/// An evolve on a planar-quad mesh: what Deformation hands the evolution.
struct PlanarQuadCase
{
  const char* label;
  int rings;
  std::function<std::unique_ptr<PQMeshNeighborhood>(int rings)> make;
};

/// The cases, by the mesh the table program found slowest where it says so.
std::vector<PlanarQuadCase> planarQuadCases()
{
  // The grid's apex and Six's vertex 1188, by the middle of its region, lie on
  // symmetry planes: their normals have zero components.
  return {
    {"planar-quad paraboloid, apex, 0.5", 15,
     [](int rings) { return deformation(*planarQuadGrid(), 18 * 37 + 18, rings, 0.5); }},
    {"Six vertex 1188, distance 4", 15,
     [](int rings) { return deformation(TestCaseModel::six().mesh(), 1188, rings, 4.0); }},
    {"Yas vertex 399 (slowest at 12 rings), 0.004", 15,
     [](int rings) { return deformation(TestCaseModel::yas().mesh(), 399, rings, 0.004); }},
    {"Six to 6 digits, vertex 1188, distance 4", 15,
     [](int rings) { return deformation(roundedCopy(TestCaseModel::six().mesh(), 6), 1188, rings, 4.0); }},
  };
}

const char* const planarQuadArgument = "--planar-quad";

/// Case \p index in this fresh process, so that its first run pays for its
/// memory as a session's first evolve does: the processor time of the first
/// sparse evolve (with its analysis), the median of three more, the dense
/// fallbacks of all four, the order, and one dense LU of that order on one
/// thread (median of three, its memory touched before), all on this thread.
int planarQuadInThisProcess(int index)
{
  const PlanarQuadCase c = planarQuadCases()[index];
  const std::unique_ptr<PQMeshNeighborhood> nb = c.make(c.rings);
  int fallbacks = 0;
  const auto evolve = [&] {
    const double start = threadSeconds();
    fallbacks += ConstrainedShapeSpaceEvolution::run(*nb, SolverMethod::Sparse).solves.dense;
    return threadSeconds() - start;
  };
  const double first = evolve();
  std::vector<double> later = {evolve(), evolve(), evolve()};
  std::sort(later.begin(), later.end());
  const int order = stepSystem(*nb, 0).size(); // of the first step's system
  std::mt19937 random(20240611);
  BenchDenseSystem system(order, random);
  openblas_set_num_threads(1);
  std::vector<double> lu;
  for (int r = 0; r < 3; ++r) {
    system.prepareBare();
    const double start = threadSeconds();
    system.solveBare();
    lu.push_back(threadSeconds() - start);
  }
  std::sort(lu.begin(), lu.end());
  std::printf("%d %d %d %.6f %.6f %.6f\n", nb->deformableCount(), order, fallbacks, first, later[1], lu[1]);
  return 0;
}

void benchPlanarQuadMeshes()
{
  // A first run pays for the first touch of its memory, which a virtual
  // machine's host makes slow now and then: each case runs in several fresh
  // processes, and the table gives the median and the range of their ratios.
  const int processes = 5;
  std::printf("\nEvolve (ten steps) on planar-quad meshes with dependent constraint rows, each case in %d fresh\n"
              "processes: the processor time of the sparse method's first run (with its analysis and its first\n"
              "touch of memory) and the median of three more (the analysis kept), their dense fallbacks, and\n"
              "one dense LU on one thread of the system's order; the medians over the processes, and the range\n"
              "of the first run's ratio to the LU\n",
              processes);
  std::printf("%-46s %5s %8s %6s %9s %9s %9s %8s %8s %13s %8s\n", "case", "rings", "vertices", "order", "fallbacks",
              "first s", "later s", "LU s", "first/LU", "(range)", "later/LU");
  const auto median = [](std::vector<double> values) {
    std::sort(values.begin(), values.end());
    return values[values.size() / 2];
  };
  const std::vector<PlanarQuadCase> cases = planarQuadCases();
  for (size_t index = 0; index < cases.size(); ++index) {
    int vertices = 0, order = 0, fallbacks = 0;
    std::vector<double> firsts, laters, lus, firstRatios, laterRatios;
    for (int p = 0; p < processes; ++p) {
      BenchChild child({planarQuadArgument, std::to_string(index)});
      std::istringstream out(child.readAll());
      int runFallbacks = 0;
      double first = 0.0, later = 0.0, lu = 0.0;
      out >> vertices >> order >> runFallbacks >> first >> later >> lu;
      fallbacks += runFallbacks;
      firsts.push_back(first);
      laters.push_back(later);
      lus.push_back(lu);
      firstRatios.push_back(first / lu);
      laterRatios.push_back(later / lu);
    }
    const auto [lowest, highest] = std::minmax_element(firstRatios.begin(), firstRatios.end());
    std::printf("%-46s %5d %8d %6d %9d %9.3f %9.3f %8.3f %8.3f  %5.3f-%5.3f %8.3f\n", cases[index].label,
                cases[index].rings, vertices, order, fallbacks, median(firsts), median(laters), median(lus),
                median(firstRatios), *lowest, *highest, median(laterRatios));
  }
}

const char* const denseStepArgument = "--dense-step";

/// A forced dense run of the first case in this process, on one thread: the
/// processor time of its first step and of its ten steps, and one dense LU of
/// the first step's order.
int denseStepInThisProcess()
{
  openblas_set_num_threads(1);
  const PlanarQuadCase c = planarQuadCases()[1];
  const std::unique_ptr<PQMeshNeighborhood> nb = c.make(c.rings);
  const ConstrainedStepSystem system = stepSystem(*nb, 0);
  ConstrainedStepNullSpace dense;
  GeVector z;
  double start = processSeconds();
  dense.solve(system, z);
  const double first = processSeconds() - start;
  start = processSeconds();
  const ConstrainedShapeSpaceEvolution::RunResult run = ConstrainedShapeSpaceEvolution::run(*nb, SolverMethod::Dense);
  const double whole = processSeconds() - start;
  std::mt19937 random(20240611);
  BenchDenseSystem lu(system.size(), random);
  std::vector<double> lus;
  for (int r = 0; r < 3; ++r) {
    lu.prepareBare();
    start = processSeconds();
    lu.solveBare();
    lus.push_back(processSeconds() - start);
  }
  std::sort(lus.begin(), lus.end());
  std::printf("%d %.6f %.6f %d %.6f\n", system.size(), first, whole, run.samples, lus[1]);
  return 0;
}

void benchDenseStep()
{
  std::printf("\nThe dense method forced on Six's vertex 1188 at 15 rings, on one thread in a fresh process:\n"
              "processor time of one step (its first, with its memory's first touch) and of a run's steps on\n"
              "average, against one dense LU of the order on one thread\n");
  // OpenBLAS reads its count as the child starts: one thread, whatever the load.
  setenv("OPENBLAS_NUM_THREADS", "1", 1);
  BenchChild child({denseStepArgument});
  unsetenv("OPENBLAS_NUM_THREADS");
  std::istringstream out(child.readAll());
  int order = 0, samples = 0;
  double first = 0.0, whole = 0.0, lu = 0.0;
  out >> order >> first >> whole >> samples >> lu;
  const double perStep = samples > 0 ? whole / samples : HUGE_VAL;
  std::printf("%6s %12s %8s %14s %8s %12s\n", "order", "first step s", "LUs", "a step of ten s", "LUs", "LU s");
  std::printf("%6d %12.3f %8.2f %14.3f %8.2f %12.3f\n", order, first, first / lu, perStep, perStep / lu, lu);
}

void benchSolver()
{
  std::printf("\nGeMatrix::solve against a bare dgesv_ on the same matrix (median of 5)\n");
  std::printf("%6s %8s %10s %10s %7s %14s %14s\n", "order", "threads", "solve s", "dgesv_ s", "ratio",
              "dgesv_ all s", "dgesv_ 1 th. s");
  std::mt19937 random(20240611);
  const int startupThreads = openblas_get_num_threads();
  for (int n : {500, 1000, 2000}) {
    BenchDenseSystem system(n, random);
    GeVector x;
    x = system.a.solve(system.b); // OpenBLAS starts its threads on the first call
    const double solveSeconds = medianSecondsOf(5, [&] { x = system.a.solve(system.b); });
    int threads = 0;
    double sameThreadsSeconds = 0.0;
    {
      const GeBlasThreads scope(n);
      threads = scope.count();
      sameThreadsSeconds = system.bareMedianSeconds(5);
    }
    const double difference = std::fabs(system.solution(n / 2) - x.data[n / 2]);
    openblas_set_num_threads(startupThreads);
    const double allThreadsSeconds = system.bareMedianSeconds(5);
    openblas_set_num_threads(1);
    const double oneThreadSeconds = system.bareMedianSeconds(5);
    openblas_set_num_threads(startupThreads);
    std::printf("%6d %8d %10.4f %10.4f %7.2f %14.4f %14.4f%s\n", n, threads, solveSeconds, sameThreadsSeconds,
                solveSeconds / sameThreadsSeconds, allThreadsSeconds, oneThreadSeconds,
                difference > 1e-12 ? "  (solutions differ)" : "");
  }
  double load = 0.0;
  getloadavg(&load, 1);
  std::printf("load average %.2f, OpenBLAS threads at start %d\n", load, startupThreads);
}

} // namespace

int main(int argc, char** argv)
{
  if (argc == 4 && std::strcmp(argv[1], runArgument) == 0)
    return evolveInThisProcess(std::atoi(argv[2]), argv[3]);
  if (argc == 3 && std::strcmp(argv[1], planarQuadArgument) == 0)
    return planarQuadInThisProcess(std::atoi(argv[2]));
  if (argc == 2 && std::strcmp(argv[1], denseStepArgument) == 0)
    return denseStepInThisProcess();
  benchPlanarQuadMeshes();
  benchDenseStep();
  benchEvolution();
  benchSolver();
  return 0;
}
