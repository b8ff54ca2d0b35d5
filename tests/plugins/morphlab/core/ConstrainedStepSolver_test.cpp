#include "ConstrainedShapeSpaceEvolution.h"
#include "AccurateSparseStep.h"
#include "AccurateStep.h"
#include "ConstrainedStepFactors.h"
#include "ConstrainedStepNullSpace.h"
#include "ConstrainedStepSolver.h"
#include "ConstrainedStepSystem.h"
#include "PQMeshNeighborhood.h"
#include "PQMeshTools.h"
#include "TestCaseModel.h"
#include "VertexStar.h"

#include "EvolutionNeighborhoods.h"
#include "FdCapture.h"
#include "MeshFixtures.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <limits>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

namespace {

using NeighborhoodPtr = std::unique_ptr<PQMeshNeighborhood>;
using Method = ConstrainedStepSolver::Method;
using SparseRow = ConstrainedStepSystem::SparseRow;

// Every polygon split into quads at its centre and edge midpoints: the centre
// of a triangle gets three neighbours, a vertex where five polygons meet five.
GeMeshTemplate* splitIntoQuads(const std::vector<Ge3D>& points, const std::vector<std::vector<int>>& polygons)
{
  std::vector<Ge3D> out = points;
  std::map<std::pair<int, int>, int> midpoints;
  const auto midpoint = [&](int a, int b) {
    const std::pair<int, int> key = std::minmax(a, b);
    const auto found = midpoints.find(key);
    if (found != midpoints.end())
      return found->second;
    out.push_back((points[a] + points[b]) / 2.0);
    return midpoints[key] = static_cast<int>(out.size()) - 1;
  };
  std::vector<std::vector<int>> quads;
  for (const std::vector<int>& polygon : polygons) {
    Ge3D centre;
    for (int v : polygon)
      centre += points[v] / static_cast<double>(polygon.size());
    out.push_back(centre);
    const int c = static_cast<int>(out.size()) - 1;
    const int n = static_cast<int>(polygon.size());
    for (int i = 0; i < n; ++i)
      quads.push_back({polygon[i], midpoint(polygon[i], polygon[(i + 1) % n]), c,
                       midpoint(polygon[(i + n - 1) % n], polygon[i])});
  }
  for (Ge3D& p : out)
    p = lifted(p.x, p.y);
  return makeMesh(out, quads);
}

// An irregular quad patch with boundary: a 5 by 5 grid of squares whose square
// (1, 1) is cut into two triangles, split into quads. Two inner vertices have
// three neighbours and two have five.
NeighborhoodPtr irregularPatch()
{
  const int n = 5;
  std::vector<Ge3D> points;
  for (int j = 0; j <= n; ++j)
    for (int i = 0; i <= n; ++i)
      points.push_back(Ge3D(2.0 * i, 2.0 * j, 0));
  const auto at = [n](int i, int j) { return j * (n + 1) + i; };
  std::vector<std::vector<int>> polygons;
  for (int j = 0; j < n; ++j)
    for (int i = 0; i < n; ++i) {
      if (i == 1 && j == 1) {
        polygons.push_back({at(1, 1), at(2, 1), at(2, 2)});
        polygons.push_back({at(1, 1), at(2, 2), at(1, 2)});
      } else {
        polygons.push_back({at(i, j), at(i + 1, j), at(i + 1, j + 1), at(i, j + 1)});
      }
    }
  GeMeshTemplate* mesh = splitIntoQuads(points, polygons);
  // The faces within three rings of the corner where the triangles meet the
  // grid (five polygons, so five quads), whose rim stays fixed.
  std::vector<int> faces;
  PQMeshTools(mesh).facesWithinRings(at(2, 2), 3, faces);
  return withDisplacedVertex(mesh, faces, at(2, 2), 0.3);
}

int countValence(const PQMeshNeighborhood& nb, size_t valence)
{
  int count = 0;
  for (int v : nb.vertices)
    if (nb.variableOfVertex(v) >= 0 && outgoingHalfedges(*nb.mesh(), OpenMesh::VertexHandle(v)).size() == valence)
      ++count;
  return count;
}

// |a - b| / |b| over all variables of two samples.
double relativeDifference(const std::vector<Ge3D>& a, const std::vector<Ge3D>& b)
{
  double difference = 0.0, size = 0.0;
  for (size_t k = 0; k < a.size() && k < b.size(); ++k) {
    difference += (a[k] - b[k]).sqrnorm();
    size += b[k].sqrnorm();
  }
  return std::sqrt(difference / size);
}

/// The step of \p z, the first \p system.variableCount() entries.
GeVector stepOf(const ConstrainedStepSystem& system, const GeVector& z)
{
  GeVector step(system.variableCount());
  std::copy(z.data, z.data + step.size, step.data);
  return step;
}

/// The backward error a solution that ConstrainedStepFactors accepts can
/// have: what it accepts, and what its measurement in double may miss. The
/// residual of a row of k entries is then off by at most γ(k + 1) = (k + 1) u
/// / (1 - (k + 1) u) of the row's terms (Higham 2002, section 3.1), u the unit roundoff.
double acceptedBackwardError(const ConstrainedStepSystem& system)
{
  std::vector<std::set<int>> columns(system.size());
  for (const ConstrainedStepSystem::Entry& e : system.entries())
    columns[e.row()].insert(e.col());
  std::size_t longest = 0;
  for (const std::set<int>& row : columns)
    longest = std::max(longest, row.size());
  const double roundings = (static_cast<double>(longest) + 1.0) * std::numeric_limits<double>::epsilon() / 2.0;
  return ConstrainedStepFactors::acceptedBackwardError + roundings / (1.0 - roundings);
}

/// Expects the solution \p z of \p system to be as accurate as a solve the
/// evolution takes, on any processor: its backward error, measured here in
/// extended precision, at most what ConstrainedStepFactors accepts; and so
/// its step within what that backward error allows for this system
/// (AccurateStep::errorBound) of \p reference, or within the 1e-8 of the
/// step's scale that the evolution promises where the system is conditioned
/// so badly that the bound is wider (a row a millionth from depending on the
/// others) and only the rounding's want of a worst case keeps the step there.
void expectAccurate(const ConstrainedStepSystem& system, const GeVector& z, const AccurateStep& reference)
{
  ASSERT_EQ(z.size, system.size());
  const double accepted = acceptedBackwardError(system);
  EXPECT_LE(AccurateStep::backwardError(system, z), accepted);
  const double scale = std::max({PQMeshNeighborhood::largestVariableLength(reference.step), 0.1 * system.drag(),
                                 system.modelStepScale()});
  const double tolerance = std::min(AccurateStep::errorBound(system, z, accepted), 1e-8 * scale);
  EXPECT_LE(PQMeshNeighborhood::largestVariableLength(stepOf(system, z) - reference.step), tolerance);
}

struct Fixture
{
  const char* name;
  std::function<NeighborhoodPtr()> make;
};

class SparseAgainstDense : public ::testing::TestWithParam<Fixture>
{
};

TEST_P(SparseAgainstDense, SameTenSamples)
{
  NeighborhoodPtr nb = GetParam().make();
  ASSERT_GT(nb->deformableCount(), 20);
  FdCapture err(2);
  ASSERT_EQ(ConstrainedShapeSpaceEvolution::run(*nb, Method::Dense).samples, 10);
  const std::vector<std::vector<Ge3D>> dense = nb->samples;
  ASSERT_EQ(ConstrainedShapeSpaceEvolution::run(*nb, Method::Sparse).samples, 10);
  EXPECT_EQ(err.text(), "");

  ASSERT_EQ(nb->sampleCount(), 10);
  for (int s = 0; s < 10; ++s) {
    ASSERT_EQ(nb->sample(s).size(), dense[s].size());
    EXPECT_LT(relativeDifference(nb->sample(s), dense[s]), 1e-9) << "sample " << s;
  }
  // The samples differ from each other far more than the two solvers do.
  EXPECT_GT(relativeDifference(nb->sample(0), nb->sample(9)), 1e-3);
}

TEST_P(SparseAgainstDense, EveryStepTakesTheSymmetricFactorisation)
{
  NeighborhoodPtr nb = GetParam().make();
  ConstrainedStepSolver solver(Method::Sparse);
  std::vector<SparseRow> rows;
  std::vector<int> flags;
  GeVector x;
  nb->getVariables(-1, x);
  nb->clearSamples();
  for (int k = 0; k < 10; ++k) {
    ConstrainedShapeSpaceEvolution::buildPlanarityRows(*nb, k - 1, rows, flags);
    GeVector step;
    ASSERT_TRUE(solver.step(*nb, rows, k, step).taken());
    x += step;
    nb->addSample(x);
  }
  EXPECT_EQ(solver.solveCounts().symmetric, 10);
  EXPECT_EQ(solver.solveCounts().dense, 0);
}

INSTANTIATE_TEST_SUITE_P(Fixtures, SparseAgainstDense,
                         ::testing::Values(Fixture{"curvedGrid", curvedGrid}, Fixture{"irregularPatch", irregularPatch}),
                         [](const ::testing::TestParamInfo<Fixture>& info) { return info.param.name; });

TEST(IrregularPatch, HasTheVerticesItIsMeantToHave)
{
  const NeighborhoodPtr nb = irregularPatch();
  EXPECT_EQ(countValence(*nb, 3), 2);
  EXPECT_EQ(countValence(*nb, 5), 2);
  EXPECT_GT(nb->fixedCount(), 0);
  std::vector<int> moved;
  nb->getMovedVariables(moved);
  EXPECT_EQ(moved.size(), 1u);
}

// The step of the dense method for the same rows.
GeVector denseStep(const PQMeshNeighborhood& nb, const std::vector<SparseRow>& rows, int k)
{
  GeVector step;
  ConstrainedStepSolver(Method::Dense).step(nb, rows, k, step);
  return step;
}

TEST(ConstrainedStepSolver, NewPatternWithinARunIsOrderedAfresh)
{
  // A face that stops giving a row (its quad degenerates) changes the pattern
  // of K between two steps of one run.
  NeighborhoodPtr nb = curvedGrid();
  std::vector<SparseRow> rows;
  std::vector<int> flags;
  ConstrainedShapeSpaceEvolution::buildPlanarityRows(*nb, -1, rows, flags);
  std::vector<SparseRow> fewer(rows.begin() + 3, rows.end());

  ConstrainedStepSolver solver(Method::Sparse);
  for (const std::vector<SparseRow>* set : {&rows, &fewer, &rows}) {
    GeVector step;
    ASSERT_TRUE(solver.step(*nb, *set, 0, step).taken());
    const GeVector expected = denseStep(*nb, *set, 0);
    ASSERT_EQ(step.size, expected.size);
    EXPECT_LT((step - expected).norm(), 1e-9 * expected.norm()) << set->size() << " rows";
  }
  EXPECT_EQ(solver.solveCounts().symmetric, 3);
}

struct PathCase
{
  const char* label;
  std::function<NeighborhoodPtr()> make;
  ConstrainedStepSolver::SolveCounts counts; // symmetric, dense
  ConstrainedStepVerdict::Kind verdict;
};

// One quad with every corner a variable and one displaced: only the planarity
// row ties the normal motion of the three free corners, so K is singular and
// many steps minimise the model equally. Flat, an LU meets an exact zero
// pivot; tilted, rounding leaves every pivot nonzero.
NeighborhoodPtr singleQuad(double tilt)
{
  GeMeshTemplate* mesh = makeGrid(1, 1, [tilt](int i, int j) { return Ge3D(i, j, tilt * (i + 2 * j)); });
  return withDisplacedVertex(mesh, {0}, 2, 0.3);
}

// A flat block with its whole rim fixed and its centre displaced: more planar
// faces than free normal motions, so the planarity rows depend on each other
// and leave the centre no way up.
NeighborhoodPtr pinnedFlatBlock()
{
  GeMeshTemplate* mesh = makeUnitGrid(6, 6);
  std::vector<int> faces;
  PQMeshTools(mesh).facesWithinRings(3 * 7 + 3, 2, faces);
  return withDisplacedVertex(mesh, faces, 3 * 7 + 3, 0.3);
}

TEST(ConstrainedStepSolver, SingularSystemsTheFactorsCannotSolveGoToTheDenseMethod)
{
  const PathCase cases[] = {
    // Variables' pivots as small as the shift: the shift would pick one of the
    // steps, and the dense method takes the shortest.
    {"flat quad", [] { return singleQuad(0.0); }, {0, 1}, ConstrainedStepVerdict::Taken},
    {"tilted quad", [] { return singleQuad(1e-3); }, {0, 1}, ConstrainedStepVerdict::Taken},
    // Dependent rows that contradict the pin: refinement cannot converge, and
    // the dense method's step shows the contradiction.
    {"pinned flat block", pinnedFlatBlock, {0, 1}, ConstrainedStepVerdict::NoPlanarStep},
  };
  for (const PathCase& c : cases) {
    SCOPED_TRACE(c.label);
    NeighborhoodPtr nb = c.make();
    std::vector<SparseRow> rows;
    std::vector<int> flags;
    ConstrainedShapeSpaceEvolution::buildPlanarityRows(*nb, -1, rows, flags);
    FdCapture err(2);
    ConstrainedStepSolver solver(Method::Sparse);
    GeVector step;
    const ConstrainedStepVerdict verdict = solver.step(*nb, rows, 0, step);
    EXPECT_EQ(verdict.kind(), c.verdict);
    EXPECT_EQ(solver.solveCounts().symmetric, c.counts.symmetric);
    EXPECT_EQ(solver.solveCounts().dense, c.counts.dense);

    GeVector expected;
    const ConstrainedStepVerdict denseVerdict = ConstrainedStepSolver(Method::Dense).step(*nb, rows, 0, expected);
    EXPECT_EQ(err.text(), "");
    EXPECT_EQ(denseVerdict.kind(), verdict.kind());
    EXPECT_NEAR(denseVerdict.figure(), verdict.figure(), 1e-9);
    ASSERT_EQ(step.size, expected.size);
    if (verdict.taken()) {
      EXPECT_LT((step - expected).norm(), 1e-9 * expected.norm());
    }
  }
}

TEST(ConstrainedStepSolver, RunsOfOnePatternShareOneAnalysis)
{
  NeighborhoodPtr other = irregularPatch();
  ConstrainedShapeSpaceEvolution::run(*other); // the analysis kept is of another pattern
  NeighborhoodPtr nb = curvedGrid();
  const int before = ConstrainedStepFactors::analysesMade();
  ASSERT_EQ(ConstrainedShapeSpaceEvolution::run(*nb).samples, 10);
  const std::vector<std::vector<Ge3D>> first = nb->samples;
  ASSERT_EQ(ConstrainedShapeSpaceEvolution::run(*nb).samples, 10);
  EXPECT_EQ(ConstrainedStepFactors::analysesMade(), before + 1);
  EXPECT_EQ(nb->samples, first);
  ConstrainedShapeSpaceEvolution::run(*other);
  EXPECT_EQ(ConstrainedStepFactors::analysesMade(), before + 2);
}

TEST(ConstrainedStepFactors, AConstraintRowFarSmallerThanTheOthersIsSolvedByTheFactors)
{
  // The first planarity row scaled down: after its corners its pivot is a few
  // hundred or thousand times the shift, or below it; the Krylov corrections
  // take the shift away all the same.
  for (const double rowScale : {2.7e-3, 8.7e-3, 1e-10}) {
    SCOPED_TRACE(rowScale);
    NeighborhoodPtr nb = curvedGrid();
    const auto scaleRow = [rowScale](std::vector<SparseRow>& rows) { rows.front() *= rowScale; };
    std::vector<SparseRow> rows;
    std::vector<int> flags;
    ConstrainedShapeSpaceEvolution::buildPlanarityRows(*nb, -1, rows, flags);
    scaleRow(rows);
    ConstrainedStepSolver solver(Method::Sparse);
    GeVector step;
    EXPECT_TRUE(solver.step(*nb, rows, 0, step).taken());
    EXPECT_EQ(solver.solveCounts().symmetric, 1);
    EXPECT_EQ(solver.solveCounts().dense, 0);
    const AccurateStep accurate = AccurateStep::of(stepSystem(*nb, 0, scaleRow));
    ASSERT_EQ(accurate.kind, AccurateStep::Unique);
    EXPECT_LT(PQMeshNeighborhood::largestVariableLength(step - accurate.step), 1e-10);
  }
}

/// The index of the largest entry of a moved variable's three in \p z.
int largestPinnedEntry(const PQMeshNeighborhood& nb, const GeVector& z)
{
  std::vector<int> moved;
  nb.getMovedVariables(moved);
  int largest = 3 * moved.front();
  for (int t = 1; t < 3; ++t)
    if (std::fabs(z.data[3 * moved.front() + t]) > std::fabs(z.data[largest]))
      largest = 3 * moved.front() + t;
  return largest;
}

double largestVariable(const ConstrainedStepSystem& system, const GeVector& z)
{
  double largest = 0.0;
  for (int i = 0; i < system.variableCount(); ++i)
    largest = std::max(largest, std::fabs(z.data[i]));
  return largest;
}

TEST(ConstrainedStepFactors, AcceptsWhatHoldsToRoundingOnly)
{
  // The middle of a symmetric translational grid dragged along its normal:
  // two pin rows ask for the rounding noise of a zero normal component.
  GeMeshTemplate* grid = makeGrid(8, 8, [](int i, int j) {
    const double x = (i - 4) / 3.0, y = (j - 4) / 3.0;
    return Ge3D(x, y, 0.1 * x * x + 0.05 * y * y);
  });
  NeighborhoodPtr nb = deformation(*grid, 4 * 9 + 4, 3, 0.5);
  delete grid;
  const ConstrainedStepSystem system = stepSystem(*nb, 0);
  ConstrainedStepFactors factors;
  GeVector z;
  ASSERT_EQ(factors.solve(system, z), ConstrainedStepFactors::Outcome::Symmetric);
  ASSERT_TRUE(factors.accepts(system, z));
  const double scale = largestVariable(system, z);

  // A pin row of a zero component holds to rounding noise, far from its own scale.
  std::vector<int> moved;
  nb->getMovedVariables(moved);
  const int zeroComponent = 3 * moved.front();
  ASSERT_LT(std::fabs(system.rhs().data[system.variableCount()]), 1e-15);
  GeVector noisy = z;
  noisy.data[zeroComponent] += 1e-16 * scale;
  EXPECT_TRUE(factors.accepts(system, noisy));

  // Moved by a share of the largest variable, the dragged vertex's largest
  // entry adds a backward error between a third of that share and all of it
  // to z's own, which rounding leaves (measured here): a share within what z
  // leaves of the accepted error is accepted, a few 1e-14 are not.
  const double own = AccurateStep::backwardError(system, z);
  const double accepted = ConstrainedStepFactors::acceptedBackwardError;
  ASSERT_LE(own, accepted);
  const int pinned = largestPinnedEntry(*nb, z);
  struct Move
  {
    double share;
    bool accepted;
  };
  for (const Move& move : {Move{0.9 * (accepted - own), true}, Move{9e-14, false}}) {
    GeVector moved = z;
    moved.data[pinned] += move.share * scale;
    EXPECT_EQ(factors.accepts(system, moved), move.accepted) << move.share;
  }

  GeVector broken = z;
  broken.data[system.size() - 1] = NAN;
  EXPECT_FALSE(factors.accepts(system, broken));
  EXPECT_FALSE(factors.accepts(system, GeVector(3)));
}

TEST(ConstrainedStepFactors, LargeMultipliersHideNoConstraintRow)
{
  // Every planarity row twice: a multiplier and its twin may grow together
  // without changing K z, and the variables' rows then hold to a far larger scale.
  NeighborhoodPtr nb = curvedGrid();
  const ConstrainedStepSystem system = stepSystem(*nb, 0, [](std::vector<SparseRow>& rows) {
    const std::vector<SparseRow> once = rows;
    rows.insert(rows.end(), once.begin(), once.end());
  });
  ConstrainedStepFactors factors;
  GeVector z;
  ASSERT_EQ(factors.solve(system, z), ConstrainedStepFactors::Outcome::Symmetric);
  const int rows = (system.size() - system.variableCount() - system.pinRowCount()) / 2;
  const int first = system.variableCount() + system.pinRowCount();
  for (int r = 0; r < rows; ++r) {
    z.data[first + r] += 1e8;
    z.data[first + rows + r] -= 1e8;
  }
  ASSERT_TRUE(factors.accepts(system, z));

  // A move of a free vertex by 1e-10 of the largest variable breaks the
  // planarity rows of its faces by as much, far beyond rounding.
  const int pinned = largestPinnedEntry(*nb, z);
  const int free = pinned < 3 ? pinned + 3 : pinned - 3;
  z.data[free] += 1e-10 * largestVariable(system, z);
  EXPECT_FALSE(factors.accepts(system, z));
}

TEST(ConstrainedStepFactors, RefinementTakesNoCorrectionThatGrowsTheResidualNorASolutionShortOfTheAcceptedError)
{
  // Every planarity row again, times a power of two: each copy depends on its
  // row exactly, and K is singular along their multipliers, where the shifted
  // factors' inverse is large. A Krylov correction with a share along that
  // space grows the multipliers, and with them the terms the backward error
  // measures the residual against: the error falls far below the accepted
  // one while the residual grows a millionfold and the step moves up to 1e-5
  // of its length away. Refinement takes no such correction. Where the
  // solution it had is short of the accepted error (a few 1e-14 to 1e-12 for
  // the larger copies), the factors give none, and the system goes to the
  // dense method. Which copies meet such a correction, and where refinement
  // stops, depends on the rounding and so on the processor: the scales cover
  // both on every OpenBLAS kernel.
  int refused = 0;
  for (int exponent = 16; exponent <= 26; ++exponent) {
    SCOPED_TRACE("copies times 2^" + std::to_string(exponent));
    const NeighborhoodPtr nb = curvedGrid();
    const double scale = std::ldexp(1.0, exponent);
    const ConstrainedStepSystem system = stepSystem(*nb, 0, [scale](std::vector<SparseRow>& rows) {
      const std::vector<SparseRow> once = rows;
      for (const SparseRow& row : once)
        rows.push_back(row * scale);
    });
    ConstrainedStepFactors factors;
    GeVector z;
    if (factors.solve(system, z) == ConstrainedStepFactors::Outcome::Rejected) {
      ++refused;
      continue;
    }
    expectAccurate(system, z, AccurateStep::of(system));
  }
  EXPECT_GT(refused, 0);
}

TEST(ConstrainedStepNullSpace, SetsAsideTheRowsThatDependOnOthers)
{
  // Every planarity row twice: each copy depends on its row, besides the
  // dependency the grid's rows have of their own.
  NeighborhoodPtr nb = curvedGrid();
  int rows = 0;
  const ConstrainedStepSystem twice = stepSystem(*nb, 0, [&rows](std::vector<SparseRow>& r) {
    rows = static_cast<int>(r.size());
    const std::vector<SparseRow> once = r;
    r.insert(r.end(), once.begin(), once.end());
  });
  GeVector z;
  const ConstrainedStepNullSpace::Result result = ConstrainedStepNullSpace().solve(twice, z);
  const AccurateStep accurate = AccurateStep::of(twice);
  EXPECT_EQ(result.dependentRows, accurate.dependentRows);
  EXPECT_EQ(result.dependentRows, rows + AccurateStep::of(stepSystem(*nb, 0)).dependentRows);
  EXPECT_TRUE(result.unique);
  expectAccurate(twice, z, accurate);

  // The flat quad: many steps minimise the model.
  NeighborhoodPtr quad = singleQuad(0.0);
  EXPECT_FALSE(ConstrainedStepNullSpace().solve(stepSystem(*quad, 0), z).unique);
  EXPECT_EQ(AccurateStep::of(stepSystem(*quad, 0)).kind, AccurateStep::NotUnique);
}

/// The grid of lifted() turned about two axes, so that no normal or tangent
/// has a zero component.
Ge3D turned(const Ge3D& p)
{
  const double a = 0.4, b = 0.7;
  const Ge3D q(std::cos(a) * p.x - std::sin(a) * p.y, std::sin(a) * p.x + std::cos(a) * p.y, p.z);
  return Ge3D(q.x, std::cos(b) * q.y - std::sin(b) * q.z, std::sin(b) * q.y + std::cos(b) * q.z);
}

struct DenseCase
{
  const char* name;
  std::function<NeighborhoodPtr()> make;
  std::function<void(std::vector<SparseRow>&)> changeRows;
  AccurateStep::Kind kind;
};

const DenseCase denseCases[] = {
  // Many steps minimise the model of a single quad, and the shortest is taken.
  {"flatQuad", [] { return singleQuad(0.0); }, nullptr, AccurateStep::NotUnique},
  {"tiltedQuad", [] { return singleQuad(1e-3); }, nullptr, AccurateStep::NotUnique},
  // A turned quad whose free corners may only move 3e-8 off their normals:
  // every direction the rows leave has a model a rounding away from flat, so
  // the reduced Hessian is singular to G's rounding though not to its own.
  {"quadMovingAlongItsNormals",
   [] {
     GeMeshTemplate* mesh = makeGrid(1, 1, [](int i, int j) { return turned(Ge3D(i, j, 0)); });
     return withDisplacedVertex(mesh, {0}, 2, 0.3);
   },
   [](std::vector<SparseRow>& rows) {
     const int variables = static_cast<int>(rows.front().size());
     for (int vertex = 0; vertex < variables / 3; ++vertex) {
       if (vertex == 2) // the dragged corner
         continue;
       for (const Ge3D& along : {turned(Ge3D(1, 0, 3e-8)), turned(Ge3D(0, 1, 0))}) {
         SparseRow row(variables);
         for (int c = 0; c < 3; ++c)
           row.insert(3 * vertex + c) = along[c];
         rows.push_back(row);
       }
     }
   },
   AccurateStep::NotUnique},
  // Rows of any length ask the same: the step is the same.
  {"rowsScaledUp", curvedGrid, [](std::vector<SparseRow>& rows) { for (SparseRow& row : rows) row *= 1e14; },
   AccurateStep::Unique},
  {"duplicatedRows", curvedGrid,
   [](std::vector<SparseRow>& rows) {
     const std::vector<SparseRow> once = rows;
     rows.insert(rows.end(), once.begin(), once.end());
   },
   AccurateStep::Unique},
  // Steps of thousands of drags, which refinement makes accurate.
  {"nearlyFlat",
   [] { return draggedGridCentre([](int i, int j) { const Ge3D p = lifted(i, j); return Ge3D(p.x, p.y, 1e-4 * p.z); }); },
   nullptr, AccurateStep::Unique},
  {"skinny",
   [] { return draggedGridCentre([](int i, int j) { const Ge3D p = lifted(i, j); return Ge3D(p.x, 1e-6 * p.y, p.z); }); },
   nullptr, AccurateStep::Unique},
  {"yas", [] { return deformation(TestCaseModel::yas().mesh(), 520, 3, 4.0); }, nullptr, AccurateStep::Unique},
};

class DenseMethodAgainstReference : public ::testing::TestWithParam<DenseCase>
{
};

TEST_P(DenseMethodAgainstReference, TakesTheReferenceStep)
{
  const DenseCase& c = GetParam();
  const NeighborhoodPtr nb = c.make();
  const ConstrainedStepSystem system = stepSystem(*nb, 0, c.changeRows);
  const AccurateStep reference = AccurateStep::of(system);
  ASSERT_EQ(reference.kind, c.kind);
  GeVector z;
  const ConstrainedStepNullSpace::Result result = ConstrainedStepNullSpace().solve(system, z);
  EXPECT_EQ(result.unique, c.kind == AccurateStep::Unique);
  EXPECT_EQ(result.dependentRows, reference.dependentRows);
  expectAccurate(system, z, reference);
}

INSTANTIATE_TEST_SUITE_P(Systems, DenseMethodAgainstReference, ::testing::ValuesIn(denseCases),
                         [](const ::testing::TestParamInfo<DenseCase>& info) { return info.param.name; });

TEST(ConstrainedStepNullSpace, WhereNoStepExistsTheDragIsMetAndTheFacesAreNot)
{
  // A block whose rim holds its faces flat, and a corner of Six's and Yas's
  // regions, whose quad has its three other corners fixed: the drag's rows and
  // the planarity rows contradict each other. The drag goes first, and the
  // faces say why.
  std::vector<NeighborhoodPtr> neighborhoods;
  neighborhoods.push_back(pinnedFlatBlock());
  for (const auto& [model, corner] : {std::make_pair(TestCaseModel::six(), 822), std::make_pair(TestCaseModel::yas(), 399)})
    neighborhoods.push_back(
        regionDrag(model.mesh(), model.regionFaces(), corner, 0.01 * normalAt(model.mesh(), corner)));
  for (const NeighborhoodPtr& nb : neighborhoods) {
    const ConstrainedStepSystem system = stepSystem(*nb, 0);
    ASSERT_EQ(AccurateSparseStep::of(system).kind, AccurateStep::Inconsistent);
    GeVector z;
    ConstrainedStepNullSpace().solve(system, z);
    EXPECT_LT(system.pinMiss(stepOf(system, z)), 1e-12);
    const ConstrainedStepVerdict verdict = ConstrainedStepVerdict::of(system, z);
    EXPECT_EQ(verdict.kind(), ConstrainedStepVerdict::NoPlanarStep);
    EXPECT_GT(verdict.figure(), 1e-3);
  }
}

TEST(ConstrainedStepFactors, ASystemOfTheSameSizeAndEntryCountButAnotherPatternIsAnalysedAfresh)
{
  // The curved grid dragged at its centre and at the vertex beside it: the pin
  // rows' entries move to other columns, nothing else changes.
  const NeighborhoodPtr centre = curvedGrid();
  GeMeshTemplate* mesh = makeGrid(10, 10, [](int i, int j) { return lifted(i, j); });
  std::vector<int> faces;
  PQMeshTools(mesh).facesWithinRings(5 * 11 + 5, 3, faces);
  const NeighborhoodPtr beside = withDisplacedVertex(mesh, faces, 5 * 11 + 4, 0.4);
  const ConstrainedStepSystem first = stepSystem(*centre, 0), second = stepSystem(*beside, 0);
  ASSERT_EQ(first.size(), second.size());
  ASSERT_EQ(first.entries().size(), second.entries().size());

  ConstrainedStepFactors factors;
  GeVector z;
  ASSERT_EQ(factors.solve(first, z), ConstrainedStepFactors::Outcome::Symmetric);
  const int analyses = ConstrainedStepFactors::analysesMade();
  ASSERT_EQ(factors.solve(second, z), ConstrainedStepFactors::Outcome::Symmetric);
  EXPECT_EQ(ConstrainedStepFactors::analysesMade(), analyses + 1);
  expectAccurate(second, z, AccurateStep::of(second));
}

TEST(ConstrainedStepFactors, HeldFactorsGiveTheAccurateStepOrTheSystemIsFactoredAfresh)
{
  // The curved grid bent by more and more: the pattern stays, K moves away
  // from the system factored first. GMRES with its factors solves the near
  // systems (at 1e-5 only with refinement after it);
  // at 1e-3 its first iteration leaves too much, and the system is factored
  // afresh. Either way the step is the accurate one.
  using Outcome = ConstrainedStepFactors::Outcome;
  const auto bent = [](double amount) {
    return draggedGridCentre(
        [amount](int i, int j) { return lifted(i, j) + Ge3D(0, 0, amount * std::cos(0.9 * i + 0.4 * j)); });
  };
  struct Case
  {
    double amount;
    Outcome outcome;
  };
  const Case cases[] = {
      {0.0, Outcome::Held}, {1e-6, Outcome::Held}, {1e-5, Outcome::Held}, {1e-3, Outcome::Symmetric}};
  const NeighborhoodPtr first = bent(0.0);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.amount);
    ConstrainedStepFactors factors;
    GeVector z;
    ASSERT_EQ(factors.solve(stepSystem(*first, 0), z), Outcome::Symmetric);
    const NeighborhoodPtr nb = bent(c.amount);
    const ConstrainedStepSystem system = stepSystem(*nb, 0);
    const Outcome outcome = factors.solve(system, z);
    EXPECT_EQ(outcome, c.outcome);
    const AccurateStep reference = AccurateStep::of(system);
    ASSERT_EQ(reference.kind, AccurateStep::Unique);
    expectAccurate(system, z, reference);
  }
}

TEST(AccurateSparseStep, AgreesWithTheDenseReference)
{
  struct Case
  {
    const char* name;
    std::function<NeighborhoodPtr()> make;
    std::function<void(std::vector<SparseRow>&)> changeRows;
  };
  const Case cases[] = {
    {"curvedGrid", curvedGrid, nullptr},
    {"duplicatedRows", curvedGrid,
     [](std::vector<SparseRow>& rows) {
       const std::vector<SparseRow> once = rows;
       rows.insert(rows.end(), once.begin(), once.end());
     }},
    {"irregularPatch", irregularPatch, nullptr},
    {"pinnedFlatBlock", pinnedFlatBlock, nullptr},
    {"six", [] { return deformation(TestCaseModel::six().mesh(), 834, 5, 0.05); }, nullptr},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const NeighborhoodPtr nb = c.make();
    const ConstrainedStepSystem system = stepSystem(*nb, 0, c.changeRows);
    const AccurateStep dense = AccurateStep::of(system), sparse = AccurateSparseStep::of(system);
    EXPECT_EQ(sparse.kind, dense.kind);
    EXPECT_EQ(sparse.dependentRows, dense.dependentRows);
    if (dense.kind == AccurateStep::Unique) {
      ASSERT_EQ(sparse.step.size, dense.step.size);
      EXPECT_LT(PQMeshNeighborhood::largestVariableLength(sparse.step - dense.step),
                1e-13 * PQMeshNeighborhood::largestVariableLength(dense.step));
    }
  }
}

} // namespace
