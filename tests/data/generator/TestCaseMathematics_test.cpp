// The exploration bases are what the views assume: tangent directions of the
// planar-quad shape space ordered by fairness, second-order terms that make the
// osculant mesh planar to a higher order than the tangent mesh, and regions
// (outline, polyhedron) around the origin. Meshes are built as the views build
// them.

#include "TestCaseFolder.h"

#include "Exploration2DMeshBuilder.h"
#include "ExplorationOutline.h"
#include "Singularity_ImplicitFuncAbsFairness.h"
#include "Singularity_ImplicitFuncPlanarity.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <map>
#include <string>

namespace {

/// Largest |r . u| / (|r| |u|) over the planarity constraint rows at the base mesh.
double largestRowProduct(const PQMeshNeighborhood& nb, const GeVector& u)
{
  // Faces for which constraintRow returns false are skipped. The product is a cosine, so the scale
  // of u does not matter. A value near 0 means u is nearly orthogonal to every row, that is, it
  // keeps the quads planar to first order.
  double largest = 0.0;
  for (int f = 0; f < nb.faceCount(); ++f) {
    GeVector row;
    if (Singularity_ImplicitFuncPlanarity::constraintRow(nb, -1, row, f))
      largest = std::max(largest, std::fabs(row * u) / (row.norm() * u.norm()));
  }
  return largest;
}

/// Every tangent direction of a model's 2-D and 3-D files by its eigen index,
/// and the constant term of each of those files.
std::map<int, GeVector> directionsOf(const std::string& model, std::vector<GeVector>* constants = nullptr)
{
  // 2-D files hold their tangent directions in bases 3 and 4 and their constant term in 5. 3-D
  // files hold theirs in 6 to 8 and the constant in 9. A later file with the same eigen index
  // overwrites the earlier direction. The map iterates in ascending eigen index, which the
  // fairness ordering test relies on.
  std::map<int, GeVector> directions;
  for (const Exploration2DCase& c : exploration2DCases())
    if (c.model == model) {
      const LoadedExploration e = loadExploration(c.model, c.file, ExplorationKind::Plane);
      // EXPECT rather than ASSERT, so a file that fails to load is reported and the other files
      // are still gathered.
      EXPECT_TRUE(e.nb) << c.file;
      if (!e.nb)
        continue;
      directions[c.first] = e.read.explorationBases[3];
      directions[c.second] = e.read.explorationBases[4];
      if (constants)
        constants->push_back(e.read.explorationBases[5]);
    }
  for (const Exploration3DCase& c : exploration3DCases())
    if (c.model == model) {
      const LoadedExploration e = loadExploration(c.model, c.file, ExplorationKind::Space);
      EXPECT_TRUE(e.nb) << c.file;
      if (!e.nb)
        continue;
      for (int i = 0; i < 3; ++i)
        directions[c.directions[i]] = e.read.explorationBases[6 + i];
      if (constants)
        constants->push_back(e.read.explorationBases[9]);
    }
  return directions;
}

LoadedExploration loadReduced(const std::string& model)
{
  return loadExploration(model, model + "/ReducedIntrinsic.exf", ExplorationKind::ReducedIntrinsic);
}

/// The ratios of a planarity to the next as the distance halves from 1 down to
/// 1/64 of a unit: 8 each for a third-order error, 4 for a second-order one.
std::vector<double> halvingFactors(const std::function<double(double t)>& planarityAt)
{
  std::vector<double> factors;
  // t takes 0.5, 0.25, ... down to exactly 1/64, six values, giving six ratios from p(1)/p(0.5) to
  // p(1/32)/p(1/64). Planarity proportional to t^3 gives 8 each time.
  double previous = planarityAt(1.0);
  for (double t = 0.5; t >= 1.0 / 64; t /= 2) {
    const double next = planarityAt(t);
    factors.push_back(previous / next);
    previous = next;
  }
  return factors;
}

void expectEightfoldPerHalving(const std::function<double(double t)>& planarityAt, const std::string& along)
{
  const std::vector<double> factors = halvingFactors(planarityAt);
  // Each ratio must lie between 7 and 9.
  for (std::size_t h = 0; h < factors.size(); ++h)
    EXPECT_NEAR(factors[h], 8.0, 1.0) << along << ", halving " << h + 1;
}

/// The slider positions of the reduced-intrinsic panel: -20 to 18 in steps of 0.1, without 0.
std::vector<double> sliderPositions()
{
  std::vector<double> positions;
  // The integers -200 to 180 are 381 values, and dropping 0 leaves 380. Scaling an integer by 0.1
  // avoids the drift of adding 0.1 repeatedly. At 0 both reduced models equal b[0], so their
  // planarities would tie and a strict comparison would fail.
  for (int value = -200; value <= 180; ++value)
    if (value != 0)
      positions.push_back(value * 0.1);
  return positions;
}

bool segmentsCross(const std::pair<double, double>& a, const std::pair<double, double>& b,
                   const std::pair<double, double>& c, const std::pair<double, double>& d)
{
  auto side = [](const std::pair<double, double>& p, const std::pair<double, double>& q,
                 const std::pair<double, double>& r) {
    // The z component of (q - p) x (r - p): positive when r lies to the left of the line p to q.
    return (q.first - p.first) * (r.second - p.second) - (q.second - p.second) * (r.first - p.first);
  };
  // Both products must be strictly negative, so touching or collinear segments do not count as
  // crossing.
  return side(a, b, c) * side(a, b, d) < 0.0 && side(c, d, a) * side(c, d, b) < 0.0;
}

TEST(TestCaseMathematics, TangentDirectionsSatisfyTheConstraintRows)
{
  for (const std::string& model : testCaseModels()) {
    SCOPED_TRACE(model);
    const std::unique_ptr<PQMeshNeighborhood> nb = loadScene(model);
    ASSERT_TRUE(nb);
    for (const auto& entry : directionsOf(model))
      EXPECT_LE(largestRowProduct(*nb, entry.second), 1e-10) << "eigen" << entry.first;
    // Yas is not among the reduced-intrinsic models, so it has no ReducedIntrinsic.exf. For the
    // others, the first-order direction b[1] and the reduced tangent b[3] must satisfy the rows
    // too.
    if (model != "Yas") {
      const LoadedExploration reduced = loadReduced(model);
      ASSERT_TRUE(reduced.nb);
      EXPECT_LE(largestRowProduct(*nb, reduced.read.explorationBases[1]), 1e-10);
      EXPECT_LE(largestRowProduct(*nb, reduced.read.explorationBases[3]), 1e-10);
    }
  }
}

TEST(TestCaseMathematics, ConstantTermsAreTheBaseMesh)
{
  for (const std::string& model : testCaseModels()) {
    SCOPED_TRACE(model);
    const std::unique_ptr<PQMeshNeighborhood> nb = loadScene(model);
    ASSERT_TRUE(nb);
    GeVector base;
    nb->getVariables(-1, base);
    std::vector<GeVector> constants;
    directionsOf(model, &constants);
    if (model != "Yas")
      constants.push_back(loadReduced(model).read.explorationBases[0]);
    for (const GeVector& constant : constants)
      EXPECT_EQ((constant - base).norm(), 0.0);
  }
}

TEST(TestCaseMathematics, DirectionsAreOrthogonalAndOrderedByFairness)
{
  // TrainStation has no 2-D or 3-D cases, so it would give no directions.
  for (const std::string model : {"Six", "Yas"}) {
    SCOPED_TRACE(model);
    const std::unique_ptr<PQMeshNeighborhood> nb = loadScene(model);
    ASSERT_TRUE(nb);
    GeMatrix hessian;
    Singularity_ImplicitFuncAbsFairness().hessian(*nb, -1, hessian);
    const std::map<int, GeVector> directions = directionsOf(model);
    double previous = 0.0;
    for (const auto& entry : directions) {
      const GeVector& u = entry.second;
      // This is the Rayleigh quotient of the fairness Hessian at the base mesh. In ascending eigen
      // index it must never fall, and since previous starts at 0, the first must be non-negative.
      const double eigenvalue = (u * (hessian * u)) / (u * u);
      EXPECT_GE(eigenvalue, previous) << "eigen" << entry.first;
      previous = eigenvalue;
      // Every other direction is compared, so each pair is checked from both sides, with a cosine
      // bound of 1e-9.
      for (const auto& other : directions)
        if (other.first != entry.first) {
          EXPECT_LE(std::fabs(u * other.second) / (u.norm() * other.second.norm()), 1e-9);
        }
    }
  }
}

/// One 2-D exploration file with its scene.
class PlaneExploration : public ::testing::TestWithParam<Exploration2DCase>
{
protected:
  void SetUp() override
  {
    loaded = loadExploration(GetParam().model, GetParam().file, ExplorationKind::Plane);
    // A fatal failure in SetUp makes gtest skip the test body.
    ASSERT_TRUE(loaded.nb);
  }

  double planarity(Exploration2DMeshBuilder::Mode mode, double x, double y)
  {
    std::unique_ptr<GeMeshTemplate> mesh(
        Exploration2DMeshBuilder::build(loaded.nb.get(), loaded.read.explorationBases, mode, x, y));
    // A mesh the builder does not return counts as infinitely non-planar.
    return mesh ? regionPlanarity(*loaded.nb, *mesh) : HUGE_VAL;
  }

  LoadedExploration loaded;
};

TEST_P(PlaneExploration, FairnessValuesAreTheEnergyOverTheTangentPlane)
{
  PQMeshNeighborhood& nb = *loaded.nb;
  const std::vector<GeVector>& b = loaded.read.explorationBases;
  const std::vector<double>& f = loaded.read.fairnessValues;
  for (const auto& point : std::vector<std::pair<double, double>>{{0, 0}, {1.5, -0.5}, {-2, 3}}) {
    const double x = point.first, y = point.second;
    // The sample is the tangent-plane point b5 + x b3 + y b4. It is removed once its energy is
    // read, so later samples keep their indices.
    nb.addSample(b[5] + b[3].scaled(x) + b[4].scaled(y));
    double energy = 0.0;
    Singularity_ImplicitFuncAbsFairness().value(nb, nb.sampleCount() - 1, &energy);
    nb.removeSample(nb.sampleCount() - 1);
    // The fairness values are the coefficients of a quadratic in (x, y). At (0, 0) it reduces to
    // f[5], the energy of the constant term. The tolerance is relative: 1e-9 times (1 + |energy|).
    const double polynomial = f[0] * x * x + f[1] * x * y + f[2] * y * y + f[3] * x + f[4] * y + f[5];
    EXPECT_NEAR(polynomial, energy, 1e-9 * (1.0 + std::fabs(energy)));
  }
}

TEST_P(PlaneExploration, OutlineIsASimplePolygonAroundTheOrigin)
{
  const std::vector<std::pair<double, double>>& outline = loaded.read.explorationPoints;
  ASSERT_GE(outline.size(), 3u);
  EXPECT_TRUE(ExplorationOutline(outline).contains(0.0, 0.0));
  const std::size_t n = outline.size();
  // Starting j at i + 2 skips edges that share a vertex, and the pair (0, n - 1) shares one
  // through the wrap. Example: n = 4 checks only the pairs (0, 2) and (1, 3).
  for (std::size_t i = 0; i < n; ++i)
    for (std::size_t j = i + 2; j < n; ++j)
      if (!(i == 0 && j == n - 1)) {
        EXPECT_FALSE(segmentsCross(outline[i], outline[(i + 1) % n], outline[j], outline[(j + 1) % n]))
            << "edges " << i << " and " << j;
      }
}

TEST_P(PlaneExploration, OsculantIsPlanarToAHigherOrderThanTheTangentPlane)
{
  // At a quarter of the outline's radius, on every eighth ray.
  const std::vector<std::pair<double, double>>& outline = loaded.read.explorationPoints;
  for (std::size_t k = 0; k < outline.size(); k += 8) {
    SCOPED_TRACE(k);
    // Every eighth outline vertex, scaled to a quarter, gives a point on its ray.
    const double x = outline[k].first / 4, y = outline[k].second / 4;
    const double tangent = planarity(Exploration2DMeshBuilder::Tangent, x, y);
    EXPECT_GT(tangent, 3.0 * planarity(Exploration2DMeshBuilder::Osculant, x, y));
    // The tangent error is second order, so halving the distance should divide it by about 4,
    // within 3.4 to 4.6.
    EXPECT_NEAR(tangent / planarity(Exploration2DMeshBuilder::Tangent, x / 2, y / 2), 4.0, 0.6);
  }
}

TEST_P(PlaneExploration, OsculantIsThreeTimesMorePlanarAtASixteenthOfTheRadius)
{
  const std::vector<std::pair<double, double>>& outline = loaded.read.explorationPoints;
  for (std::size_t k = 0; k < outline.size(); ++k) {
    // Every outline vertex, scaled to a sixteenth of its distance.
    const double x = outline[k].first / 16, y = outline[k].second / 16;
    EXPECT_GT(planarity(Exploration2DMeshBuilder::Tangent, x, y), 3.0 * planarity(Exploration2DMeshBuilder::Osculant, x, y))
        << "ray " << k;
  }
}

TEST_P(PlaneExploration, OsculantFallsEightfoldPerHalvingAlongEachAxis)
{
  // Exact second-order terms leave a third-order error down to the smallest steps.
  const std::pair<double, double> axes[] = {{1, 0}, {-1, 0}, {0, 1}, {0, -1}};
  // Each unit axis scaled by t takes the distance from 1 down to 1/64.
  for (const auto& axis : axes)
    expectEightfoldPerHalving(
        [&](double t) { return planarity(Exploration2DMeshBuilder::Osculant, t * axis.first, t * axis.second); },
        "(" + std::to_string(axis.first) + ", " + std::to_string(axis.second) + ")");
}

// Each instance is named by testNameOf, e.g. "Six56".
INSTANTIATE_TEST_SUITE_P(TestCases, PlaneExploration, ::testing::ValuesIn(exploration2DCases()),
                         [](const ::testing::TestParamInfo<Exploration2DCase>& info) { return testNameOf(info.param); });

TEST(TestCaseMathematics, SpaceOsculantIsMorePlanarThanItsTangentSpace)
{
  for (const Exploration3DCase& c : exploration3DCases()) {
    SCOPED_TRACE(c.file);
    LoadedExploration e = loadExploration(c.model, c.file, ExplorationKind::Space);
    ASSERT_TRUE(e.nb);
    PQMeshNeighborhood* nb = e.nb.get();
    const auto polyhedron = readObjExactly(testCasePath(c.polyhedron));
    ASSERT_TRUE(polyhedron);
    // Every sixteenth polyhedron vertex, scaled to a quarter, is a point of the 3-D exploration
    // space.
    for (int v = 0; v < static_cast<int>(polyhedron->n_vertices()); v += 16) {
      const Ge3D p = polyhedron->point(OpenMesh::VertexHandle(v)) / 4.0;
      const GeVector tangent = spaceVector(e, p, false);
      const GeVector osculant = spaceVector(e, p, true);
      EXPECT_GT(samplePlanarity(*nb, tangent), 3.0 * samplePlanarity(*nb, osculant)) << "vertex " << v;
    }
  }
}

TEST(TestCaseMathematics, SpaceOsculantIsThreeTimesMorePlanarAtASixteenthAndThirdOrderAlongTheAxes)
{
  for (const Exploration3DCase& c : exploration3DCases()) {
    SCOPED_TRACE(c.file);
    LoadedExploration e = loadExploration(c.model, c.file, ExplorationKind::Space);
    ASSERT_TRUE(e.nb);
    auto planarityAt = [&](const Ge3D& p, bool osculant) {
      return samplePlanarity(*e.nb, spaceVector(e, p, osculant));
    };
    const auto polyhedron = readObjExactly(testCasePath(c.polyhedron));
    ASSERT_TRUE(polyhedron);
    for (const auto vertex : polyhedron->vertices()) {
      // Unlike the previous test, every vertex is used, at a sixteenth of its distance.
      const Ge3D p = polyhedron->point(vertex) / 16.0;
      EXPECT_GT(planarityAt(p, false), 3.0 * planarityAt(p, true)) << "vertex " << vertex.idx();
    }
    for (int axis = 0; axis < 3; ++axis)
      for (const double sign : {1.0, -1.0})
        expectEightfoldPerHalving(
            [&](double t) {
              Ge3D p;
              // Only the chosen axis coordinate is set, to sign * t, for t from 1 to 1/64.
              p[axis] = sign * t;
              return planarityAt(p, true);
            },
            "axis " + std::to_string(axis) + (sign > 0 ? " +" : " -"));
  }
}

TEST(TestCaseMathematics, PolyhedraAreClosedAndStarShapedAroundTheOrigin)
{
  for (const Exploration3DCase& c : exploration3DCases()) {
    SCOPED_TRACE(c.polyhedron);
    const auto mesh = readObjExactly(testCasePath(c.polyhedron));
    ASSERT_TRUE(mesh);
    for (const auto halfedge : mesh->halfedges())
      ASSERT_FALSE(mesh->is_boundary(halfedge));
    // V - E + F = 2 is the Euler characteristic of a sphere, e.g. a tetrahedron gives 4 - 6 + 4.
    EXPECT_EQ(static_cast<int>(mesh->n_vertices()) - static_cast<int>(mesh->n_edges()) +
                  static_cast<int>(mesh->n_faces()),
              2);
    // Each face turns outwards and sees the origin behind it, so every ray from
    // the origin leaves through exactly one face.
    for (const auto face : mesh->faces()) {
      std::vector<Ge3D> p;
      for (const auto vertex : mesh->fv_range(face))
        p.push_back(mesh->point(vertex));
      // Each face must be a triangle for the triple product below.
      ASSERT_EQ(p.size(), 3u);
      // The triple product is six times the signed volume of the tetrahedron spanned by the origin
      // and the face. It is positive when the face's normal, taken from its winding, points away
      // from the origin.
      EXPECT_GT(dot(p[0], cross(p[1] - p[0], p[2] - p[0])), 0.0);
    }
  }
}

TEST(TestCaseMathematics, ReducedIntrinsicParabolaBeatsTheTangentLineAtTheSlidersEnds)
{
  for (const std::string& model : reducedIntrinsicModels()) {
    SCOPED_TRACE(model);
    LoadedExploration e = loadReduced(model);
    ASSERT_TRUE(e.nb);
    PQMeshNeighborhood* nb = e.nb.get();
    const std::vector<GeVector>& b = e.read.explorationBases;
    // Exactly four bases: b[0] to b[3].
    ASSERT_EQ(b.size(), 4u);
    // The base point, the first-order direction, half the second-order term and the reduced tangent.
    EXPECT_EQ((b[1] - b[3]).norm(), 0.0);
    // The extreme starting values make the first vertex set both corners, giving the base mesh's
    // bounding box.
    Ge3D low(HUGE_VAL, HUGE_VAL, HUGE_VAL), high(-HUGE_VAL, -HUGE_VAL, -HUGE_VAL);
    for (const auto vertex : nb->mesh()->vertices()) {
      minimize(low, nb->mesh()->point(vertex));
      maximize(high, nb->mesh()->point(vertex));
    }
    for (const double x : {-20.0, 18.0}) {
      SCOPED_TRACE(x);
      const GeVector tangent = b[0] + b[3].scaled(x);
      const GeVector intrinsic = b[0] + b[1].scaled(x) + b[2].scaled(x * x);
      double move = 0.0;
      // The largest vertex displacement of the tangent model from the base. At the slider's ends
      // it must be at least 2% of the bounding box diagonal, so the motion is visible.
      for (int k = 0; k < nb->deformableCount(); ++k)
        move = std::max(move, std::hypot(tangent.data[3 * k] - b[0].data[3 * k],
                                          tangent.data[3 * k + 1] - b[0].data[3 * k + 1],
                                          tangent.data[3 * k + 2] - b[0].data[3 * k + 2]));
      EXPECT_GE(move, 0.02 * norm(high - low));
      EXPECT_LT(samplePlanarity(*nb, intrinsic), samplePlanarity(*nb, tangent));
    }
  }
}

} // namespace

namespace {

/// The reduced tangent (B0 + x B3) and intrinsic osculant (B0 + x B1 + x^2 B2)
/// of a reduced-intrinsic file at slider distance \p x, as the panel builds them.
struct ReducedModels
{
  GeVector tangent;
  GeVector intrinsic;
};

ReducedModels reducedAt(const std::vector<GeVector>& b, double x)
{
  // The braces fill tangent, then intrinsic, in declaration order.
  return {b[0] + b[3].scaled(x), b[0] + b[1].scaled(x) + b[2].scaled(x * x)};
}

TEST(TestCaseMathematics, ReducedIntrinsicParabolaIsMorePlanarAllAlongTheSlider)
{
  for (const std::string& model : reducedIntrinsicModels()) {
    SCOPED_TRACE(model);
    LoadedExploration e = loadReduced(model);
    ASSERT_TRUE(e.nb);
    ASSERT_EQ(e.read.explorationBases.size(), 4u);
    // All 380 slider positions. At each one the parabola must stay strictly more planar than the
    // tangent line.
    for (const double x : sliderPositions()) {
      const ReducedModels m = reducedAt(e.read.explorationBases, x);
      EXPECT_LT(samplePlanarity(*e.nb, m.intrinsic), samplePlanarity(*e.nb, m.tangent)) << "x " << x;
    }
    // Third-order behaviour is checked on both sides, with -t walking the negative half of the
    // slider.
    expectEightfoldPerHalving([&](double t) { return samplePlanarity(*e.nb, reducedAt(e.read.explorationBases, t).intrinsic); },
                              "+x");
    expectEightfoldPerHalving([&](double t) { return samplePlanarity(*e.nb, reducedAt(e.read.explorationBases, -t).intrinsic); },
                              "-x");
  }
}

TEST(TestCaseMathematics, TrainStationShowsItsTwoModelsApartAtTheSlidersEnds)
{
  // The panel offers Train Station: at the slider's ends the patch moves, the
  // reduced tangent's worst quad is near the colour map's end (0.01) and the
  // intrinsic osculant's a clearly different colour.
  LoadedExploration e = loadReduced("TrainStation");
  ASSERT_TRUE(e.nb);
  ASSERT_EQ(e.read.explorationBases.size(), 4u);
  for (const double x : {-20.0, 18.0}) {
    SCOPED_TRACE(x);
    const ReducedModels m = reducedAt(e.read.explorationBases, x);
    // At both ends each model must move some vertex by at least one mean quad diagonal.
    EXPECT_GE(patchMove(*e.nb, m.tangent), 1.0);
    EXPECT_GE(patchMove(*e.nb, m.intrinsic), 1.0);
    const double tangent = samplePlanarity(*e.nb, m.tangent);
    // The tangent's worst |phi| must reach 0.008, and the osculant's must stay at or below 70% of
    // it.
    EXPECT_GE(tangent, 0.008);
    EXPECT_LE(samplePlanarity(*e.nb, m.intrinsic), 0.7 * tangent);
  }
}

} // namespace
