#include "ConstrainedShapeSpaceEvolution.h"
#include "PQMeshNeighborhood.h"
#include "Singularity_ImplicitFuncAbsThirdFairness.h"
#include "Singularity_ImplicitFuncOrthogonality.h"
#include "Singularity_ImplicitFuncPlanarity.h"
#include "Singularity_PQMesh_ShapeSpace_PlanarityAlterConstrainedFairness_LShape_Evolution.h"

#include "EvolutionNeighborhoods.h"
#include "FdCapture.h"
#include "MeshFixtures.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace {

using NeighborhoodPtr = std::unique_ptr<PQMeshNeighborhood>;
using Surface = std::function<Ge3D(int i, int j)>;

const int gridSize = 10;

int gridVertex(int i, int j) { return j * (gridSize + 1) + i; }

// Faces i, j in [first, last] of the grid in a neighbourhood, vertices typed by their stars.
NeighborhoodPtr blockNeighborhood(const Surface& surface, int first, int last)
{
  std::vector<int> faces;
  for (int j = first; j <= last; ++j)
    for (int i = first; i <= last; ++i)
      faces.push_back(j * gridSize + i);
  return neighborhoodWithReference(makeGrid(gridSize, gridSize, surface), faces);
}

double thirdFairness(const PQMeshNeighborhood& nb, int sample)
{
  double value = 0.0;
  Singularity_ImplicitFuncAbsThirdFairness().value(nb, sample, &value);
  return value;
}

bool allSamplesFinite(const PQMeshNeighborhood& nb)
{
  for (int s = 0; s < nb.sampleCount(); ++s)
    for (const Ge3D& p : nb.sample(s))
      if (!std::isfinite(p.x) || !std::isfinite(p.y) || !std::isfinite(p.z))
        return false;
  return true;
}

const Surface flat = [](int i, int j) { return Ge3D(i, j, 0); };
// A translational surface: curved, every quad a parallelogram.
const Surface translational = [](int i, int j) {
  return Ge3D(i, 0, 0.05 * i * i) + Ge3D(0.2 * j, j, -0.04 * j * j);
};

// The block of faces 2..7 with every vertex a variable except the row j = 2,
// and the centre vertex displaced along its normal in the reference mesh: the
// planarity constraints leave room to bend the block, so every step has an
// exact solution.
NeighborhoodPtr bentBlock(const Surface& surface, double height)
{
  NeighborhoodPtr nb = blockNeighborhood(surface, 2, 7);
  nb->setAllDeformable();
  std::vector<int> fixedSide;
  for (int i = 2; i <= 8; ++i)
    fixedSide.push_back(gridVertex(i, 2));
  nb->setFixedVertices(fixedSide);
  const int centre = gridVertex(5, 5);
  displaceReference(*nb, centre, nb->mesh()->normal(OpenMesh::VertexHandle(centre)) * height);
  return nb;
}

// Adds the reference mesh as a sample, so the terms can measure it.
int addReferenceSample(PQMeshNeighborhood& nb)
{
  GeVector xr;
  nb.getReferenceVariables(xr);
  nb.addSample(xr);
  return nb.sampleCount() - 1;
}

struct SurfaceCase
{
  const char* name;
  const Surface* surface;
};

class EvolutionOnSurfaces : public ::testing::TestWithParam<SurfaceCase>
{
};

TEST_P(EvolutionOnSurfaces, DisplacedVertexArrivesAndFacesStayPlanar)
{
  NeighborhoodPtr nb = bentBlock(*GetParam().surface, 0.5);
  const OpenMesh::VertexHandle centre(gridVertex(5, 5));
  const Ge3D base = nb->mesh()->point(centre);
  const Ge3D target = nb->referenceMesh->point(centre);

  FdCapture err(2);
  StreamCapture out(std::cout);
  EXPECT_EQ(ConstrainedShapeSpaceEvolution::run(*nb).samples, 10);
  EXPECT_EQ(err.text(), "");
  EXPECT_EQ(out.text(), "");
  ASSERT_EQ(nb->sampleCount(), 10);

  // Each step moves the displaced vertex a tenth of the way.
  for (int k = 0; k < 10; ++k) {
    const Ge3D expected = base + (target - base) * ((k + 1) / 10.0);
    const Ge3D actual = nb->vertexPosition(centre.idx(), k);
    EXPECT_NEAR(actual.x, expected.x, 1e-9) << "sample " << k;
    EXPECT_NEAR(actual.y, expected.y, 1e-9) << "sample " << k;
    EXPECT_NEAR(actual.z, expected.z, 1e-9) << "sample " << k;
  }

  const int reference = addReferenceSample(*nb);
  // Moving the vertex alone bends its faces; the evolution keeps them planar
  // up to the drift of ten linearised steps.
  EXPECT_GT(Singularity_ImplicitFuncPlanarity::maxPlanarityError(*nb, reference), 0.2);
  EXPECT_LT(Singularity_ImplicitFuncPlanarity::maxPlanarityError(*nb, 9), 2e-3);
  // Spreading the bump over the block is fairer than the lone moved vertex.
  EXPECT_LT(thirdFairness(*nb, 9), 0.5 * thirdFairness(*nb, reference));
  EXPECT_TRUE(allSamplesFinite(*nb));
}

INSTANTIATE_TEST_SUITE_P(Grids, EvolutionOnSurfaces,
                         ::testing::Values(SurfaceCase{"flat", &flat}, SurfaceCase{"translational", &translational}),
                         [](const ::testing::TestParamInfo<SurfaceCase>& info) { return info.param.name; });

// Orthonormal basis of the span of \p rows (Gram-Schmidt, dependent rows dropped).
std::vector<GeVector> orthonormalBasis(const std::vector<GeVector>& rows)
{
  std::vector<GeVector> basis;
  for (GeVector v : rows) {
    for (const GeVector& q : basis)
      v = v - q.scaled(q * v);
    const double length = v.norm();
    if (length > 1e-9)
      basis.push_back(v.divided(length));
  }
  return basis;
}

TEST(ConstrainedStep, MinimisesTheModelAmongFeasibleSteps)
{
  NeighborhoodPtr nb = bentBlock(translational, 0.5);
  std::vector<GeVector> normalised, copy, rows;
  std::vector<int> flags;
  ConstrainedShapeSpaceEvolution::buildPlanarityRows(*nb, -1, normalised, copy, rows, flags);
  GeVector step;
  ASSERT_TRUE(ConstrainedShapeSpaceEvolution::constrainedStep(*nb, rows, step, 0));
  const int n = step.size;

  // Constraints: the planarity rows and the three coordinates of each moved variable.
  std::vector<GeVector> constraints = rows;
  std::vector<int> moved;
  nb->getMovedVariables(moved);
  ASSERT_EQ(moved.size(), 1u);
  for (int t = 0; t < 3; ++t) {
    GeVector pin(n);
    pin.data[3 * moved[0] + t] = 1.0;
    constraints.push_back(pin);
  }
  for (const GeVector& row : rows)
    EXPECT_NEAR(row * step, 0.0, 1e-10);

  // Gradient of the model at the step: gF + (HF + HO) step, HO the orthogonality Hessian.
  GeMatrix fairnessHessian, orthogonalityHessian;
  GeVector gradient;
  Singularity_ImplicitFuncAbsThirdFairness().hessian(*nb, -1, fairnessHessian);
  Singularity_ImplicitFuncAbsThirdFairness().gradient(*nb, -1, gradient);
  Singularity_ImplicitFuncOrthogonality().hessian(*nb, -1, orthogonalityHessian);
  const GeVector modelGradient = gradient + (fairnessHessian + orthogonalityHessian) * step;

  // Along every feasible direction the model is stationary.
  const std::vector<GeVector> basis = orthonormalBasis(constraints);
  for (int trial = 0; trial < 5; ++trial) {
    GeVector direction(n);
    for (int i = 0; i < n; ++i)
      direction.data[i] = std::sin(1.3 * i + 7.1 * trial);
    for (const GeVector& q : basis)
      direction = direction - q.scaled(q * direction);
    ASSERT_GT(direction.norm(), 0.1);
    EXPECT_NEAR(modelGradient * direction, 0.0, 1e-9 * direction.norm()) << "trial " << trial;
  }
}

TEST(ConstrainedStep, PlanarityRowsPerFace)
{
  // Faces of the block whose corners are all fixed (none here) give no row.
  NeighborhoodPtr nb = blockNeighborhood(flat, 2, 7);
  std::vector<GeVector> normalised, copy, rows;
  std::vector<int> flags = {5, 5};
  ConstrainedShapeSpaceEvolution::buildPlanarityRows(*nb, -1, normalised, copy, rows, flags);
  ASSERT_EQ(flags.size(), 36u);
  EXPECT_EQ(rows.size(), 36u);
  ASSERT_EQ(normalised.size(), rows.size());
  ASSERT_EQ(copy.size(), rows.size());
  for (size_t r = 0; r < rows.size(); ++r) {
    EXPECT_NEAR(normalised[r].norm(), 1.0, 1e-12);
    EXPECT_NEAR(normalised[r] * rows[r], rows[r].norm(), 1e-12);
    EXPECT_EQ(copy[r] * copy[r], rows[r] * rows[r]);
  }

  // Fixing every vertex leaves no face with a deformable corner.
  nb->setFixedVertices(nb->vertices);
  ConstrainedShapeSpaceEvolution::buildPlanarityRows(*nb, -1, normalised, copy, rows, flags);
  EXPECT_TRUE(rows.empty());
  EXPECT_TRUE(normalised.empty());
  EXPECT_EQ(flags, std::vector<int>(36, 0));
}

TEST(ShapeSpaceEvolution, UndisplacedFlatGridStaysWhereItIs)
{
  NeighborhoodPtr nb = bentBlock(flat, 0.0);
  FdCapture err(2);
  EXPECT_EQ(ConstrainedShapeSpaceEvolution::run(*nb).samples, 10);
  ASSERT_EQ(nb->sampleCount(), 10);
  GeVector x0;
  nb->getVariables(-1, x0);
  for (int s = 0; s < 10; ++s) {
    GeVector xs;
    nb->getVariables(s, xs);
    EXPECT_EQ((xs - x0).norm(), 0.0) << "sample " << s;
  }
}

TEST(ShapeSpaceEvolution, SingularSystemsTakeTheShortestOfTheirSteps)
{
  // One quad with every corner a variable: nothing but the planarity row ties
  // the normal motion of the three free corners, so many steps minimise the
  // model equally; the shortest of them moves none of them along its normal.
  NeighborhoodPtr nb = neighborhoodWithReference(makeUnitGrid(1, 1), {0});
  displaceReference(*nb, 2, Ge3D(0, 0, 0.3));

  FdCapture err(2);
  EXPECT_EQ(ConstrainedShapeSpaceEvolution::run(*nb).samples, 10);
  EXPECT_EQ(err.text(), "");

  ASSERT_EQ(nb->sampleCount(), 10);
  EXPECT_TRUE(allSamplesFinite(*nb));
  EXPECT_NEAR(nb->vertexPosition(2, 9).z, 0.3, 1e-9);
  EXPECT_LT(Singularity_ImplicitFuncPlanarity::maxPlanarityError(*nb, 9), 1e-6);
  // A lift of corner 2 by 0.03 keeps the quad planar when z0 - z1 + z3 = 0.03;
  // the shortest such step moves each of the others by a third of it.
  const double third = 0.01;
  EXPECT_NEAR(nb->vertexPosition(0, 0).z, third, 1e-12);
  EXPECT_NEAR(nb->vertexPosition(1, 0).z, -third, 1e-12);
  EXPECT_NEAR(nb->vertexPosition(3, 0).z, third, 1e-12);
}

TEST(ShapeSpaceEvolution, AMoveTooShortToDragAVertexIsReported)
{
  // Squared moves above 1e-5 drag a vertex: 0.004 does, 0.003 does not, and
  // the run only fairs the block, saying so.
  struct Case
  {
    double move;
    const char* warning;
  };
  const Case cases[] = {
    {0.004, ""},
    {0.003, "Nothing is dragged: the largest move is 0.003, below 0.00316; the evolution only fairs the "
            "neighbourhood."},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.move);
    NeighborhoodPtr nb = bentBlock(translational, 0.0);
    displaceReference(*nb, gridVertex(5, 5), Ge3D(0, 0, c.move));
    FdCapture err(2);
    const ConstrainedShapeSpaceEvolution::RunResult result = ConstrainedShapeSpaceEvolution::run(*nb);
    EXPECT_EQ(result.samples, 10);
    EXPECT_EQ(result.warning(), c.warning);
    EXPECT_EQ(err.text(), *c.warning ? "[libtovira/ConstrainedShapeSpaceEvolution::run warning] " +
                                           std::string(c.warning) + "\n"
                                     : "");
  }
}

TEST(ShapeSpaceEvolution, OverconstrainedBlockStopsBeforeItsFirstSample)
{
  // With the whole rim fixed, a planar-quad block cannot bend: the pinned
  // vertex and the planarity rows contradict each other, and no step holds both.
  NeighborhoodPtr nb = blockNeighborhood(flat, 2, 7);
  displaceReference(*nb, gridVertex(5, 5), Ge3D(0, 0, 0.3));
  FdCapture err(2);
  const ConstrainedShapeSpaceEvolution::RunResult result = ConstrainedShapeSpaceEvolution::run(*nb);
  EXPECT_EQ(result.samples, 0);
  EXPECT_EQ(result.stop.kind(), ConstrainedStepVerdict::NoPlanarStep);
  EXPECT_EQ(err.text(), "[libtovira/ConstrainedShapeSpaceEvolution::run error] " + result.stopMessage() + "\n");
  EXPECT_EQ(nb->sampleCount(), 0);
}

TEST(ShapeSpaceEvolution, StepWithoutFiniteSolutionStopsTheRun)
{
  NeighborhoodPtr nb = bentBlock(flat, 0.3);
  nb->mesh()->set_point(OpenMesh::VertexHandle(gridVertex(4, 5)), Ge3D(NAN, 5, 0));
  nb->addSample(GeVector(3 * nb->deformableCount()));

  FdCapture err(2);
  EXPECT_EQ(ConstrainedShapeSpaceEvolution::run(*nb).samples, 0);
  EXPECT_EQ(err.text(), "[libtovira/ConstrainedShapeSpaceEvolution::run error] Sample 0 is not taken: its step "
                        "has no finite solution; the evolution stops with no sample.\n");
  EXPECT_EQ(nb->sampleCount(), 0);

  GeVector step(3);
  std::vector<GeVector> normalised, copy, rows;
  std::vector<int> flags;
  ConstrainedShapeSpaceEvolution::buildPlanarityRows(*nb, -1, normalised, copy, rows, flags);
  EXPECT_FALSE(ConstrainedShapeSpaceEvolution::constrainedStep(*nb, rows, step, 0));
  EXPECT_EQ(step.size, 0);
  EXPECT_EQ(step.data, nullptr);
}

TEST(ShapeSpaceEvolution, NoVariablesGiveEmptySamples)
{
  NeighborhoodPtr nb = blockNeighborhood(flat, 2, 7);
  nb->setFixedVertices(nb->vertices);
  EXPECT_EQ(ConstrainedShapeSpaceEvolution::run(*nb).samples, 10);
  ASSERT_EQ(nb->sampleCount(), 10);
  EXPECT_TRUE(nb->sample(9).empty());

  PQMeshNeighborhood empty;
  EXPECT_EQ(ConstrainedShapeSpaceEvolution::run(empty).samples, 10);
  EXPECT_EQ(empty.sampleCount(), 10);
}

using LShapeEvolution = Singularity_PQMesh_ShapeSpace_PlanarityAlterConstrainedFairness_LShape_Evolution;

TEST(EvolutionObject, WithoutNeighbourhoodNothingHappens)
{
  LShapeEvolution evolution;
  FdCapture err(2);
  evolution.evolve();
  EXPECT_EQ(err.text(), "");
  EXPECT_EQ(evolution.neighborhood, nullptr);
  EXPECT_EQ(evolution.parameters, nullptr);
}

TEST(EvolutionObject, SetupKeepsCopiesOfTheSettings)
{
  NeighborhoodPtr nb = bentBlock(flat, 0.3);
  EvolutionParameters given{0.5, 10, 10, "No Projection", 0.5, 0, ""};
  LShapeEvolution evolution;
  evolution.setup(nb.get(), given, nullptr);
  given.projectionMode = "changed";
  EXPECT_EQ(evolution.neighborhood, nb.get());
  ASSERT_NE(evolution.parameters, nullptr);
  EXPECT_EQ(evolution.parameters->projectionMode, "No Projection");
  EXPECT_EQ(evolution.parameters->firstCount, 10);

  Singularity_PQMesh_ShapeSpace_Evolution::SettingsBlock block{};
  block[0] = 7;
  block[89] = 9;
  LShapeEvolution other;
  other.setup(nb.get(), block, nullptr);
  EXPECT_EQ(other.settingsBlock, block);
  EXPECT_EQ(other.parameters, nullptr);
}

TEST(EvolutionObject, EvolvingAgainReplacesTheSamples)
{
  NeighborhoodPtr nb = bentBlock(flat, 0.3);
  LShapeEvolution evolution;
  evolution.setup(nb.get(), EvolutionParameters{}, nullptr);
  evolution.evolve();
  ASSERT_EQ(nb->sampleCount(), 10);
  const Ge3D first = nb->vertexPosition(gridVertex(5, 5), 9);
  evolution.evolve();
  ASSERT_EQ(nb->sampleCount(), 10);
  const Ge3D again = nb->vertexPosition(gridVertex(5, 5), 9);
  EXPECT_EQ(again.z, first.z);
  EXPECT_NEAR(again.z, 0.3, 1e-9);
}

} // namespace
