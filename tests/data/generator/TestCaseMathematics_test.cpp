// The exploration bases are what the views assume: tangent directions of the
// planar-quad shape space ordered by fairness, second-order terms that make the
// osculant mesh planar to a higher order than the tangent mesh, and regions
// (outline, polyhedron) around the origin. Meshes are built as the views build
// them.

#include "TestCaseFolder.h"

#include "Exploration2DMeshBuilder.h"
#include "ExplorationOutline.h"
#include "ExplorationSampling.h"
#include "Singularity_ImplicitFuncAbsFairness.h"
#include "Singularity_ImplicitFuncPlanarity.h"

#include <gtest/gtest.h>

#include <cmath>
#include <map>

namespace {

ExplorationBases read2D(const Exploration2DCase& c, int length)
{
  ExplorationBases read;
  EXPECT_TRUE(read.readExploration2DFile(testCasePath(c.file).c_str(), length));
  return read;
}

ExplorationBases read3D(const Exploration3DCase& c, int length)
{
  ExplorationBases read;
  EXPECT_TRUE(read.readExploration3DFile(testCasePath(c.file).c_str(), length));
  return read;
}

ExplorationBases readReduced(const std::string& model, int length)
{
  ExplorationBases read;
  EXPECT_TRUE(read.readReducedIntrinsicFile(testCasePath(model + "/ReducedIntrinsic.exf").c_str(), length));
  return read;
}

/// Largest |r . u| / (|r| |u|) over the planarity constraint rows at the base mesh.
double largestRowProduct(const PQMeshNeighborhood& nb, const GeVector& u)
{
  double largest = 0.0;
  for (int f = 0; f < nb.faceCount(); ++f) {
    GeVector row;
    if (Singularity_ImplicitFuncPlanarity::constraintRow(nb, -1, row, f))
      largest = std::max(largest, std::fabs(row * u) / (row.norm() * u.norm()));
  }
  return largest;
}

/// The mesh of a variable vector, as the 3-D view and the reduced-intrinsic slider build it.
double samplePlanarity(PQMeshNeighborhood& nb, const GeVector& variables)
{
  nb.addSample(variables);
  std::unique_ptr<GeMeshTemplate> mesh(nb.sampleMesh(nb.sampleCount() - 1));
  nb.removeSample(nb.sampleCount() - 1);
  return mesh ? regionPlanarity(nb, *mesh) : HUGE_VAL;
}

double planarity2D(PQMeshNeighborhood& nb, const ExplorationBases& read, Exploration2DMeshBuilder::Mode mode,
                   double x, double y)
{
  std::unique_ptr<GeMeshTemplate> mesh(Exploration2DMeshBuilder::build(&nb, read.explorationBases, mode, x, y));
  return mesh ? regionPlanarity(nb, *mesh) : HUGE_VAL;
}

/// Every tangent direction of a model's files by its eigen index.
std::map<int, GeVector> directionsOf(const std::string& model, int length)
{
  std::map<int, GeVector> directions;
  for (const Exploration2DCase& c : exploration2DCases())
    if (c.model == model) {
      const ExplorationBases read = read2D(c, length);
      directions[c.first] = read.explorationBases[3];
      directions[c.second] = read.explorationBases[4];
    }
  for (const Exploration3DCase& c : exploration3DCases())
    if (c.model == model) {
      const ExplorationBases read = read3D(c, length);
      for (int i = 0; i < 3; ++i)
        directions[c.directions[i]] = read.explorationBases[6 + i];
    }
  return directions;
}

bool segmentsCross(const std::pair<double, double>& a, const std::pair<double, double>& b,
                   const std::pair<double, double>& c, const std::pair<double, double>& d)
{
  auto side = [](const std::pair<double, double>& p, const std::pair<double, double>& q,
                 const std::pair<double, double>& r) {
    return (q.first - p.first) * (r.second - p.second) - (q.second - p.second) * (r.first - p.first);
  };
  return side(a, b, c) * side(a, b, d) < 0.0 && side(c, d, a) * side(c, d, b) < 0.0;
}

TEST(TestCaseMathematics, TangentDirectionsSatisfyTheConstraintRows)
{
  for (const std::string& model : testCaseModels()) {
    SCOPED_TRACE(model);
    const std::unique_ptr<PQMeshNeighborhood> nb = loadScene(model);
    ASSERT_TRUE(nb);
    std::map<int, GeVector> directions = directionsOf(model, 3 * nb->deformableCount());
    for (const auto& entry : directions)
      EXPECT_LE(largestRowProduct(*nb, entry.second), 1e-10) << "eigen" << entry.first;
    if (model != "Yas") {
      const ExplorationBases reduced = readReduced(model, 3 * nb->deformableCount());
      EXPECT_LE(largestRowProduct(*nb, reduced.explorationBases[1]), 1e-10);
      EXPECT_LE(largestRowProduct(*nb, reduced.explorationBases[3]), 1e-10);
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
    for (const Exploration2DCase& c : exploration2DCases())
      if (c.model == model)
        constants.push_back(read2D(c, base.size).explorationBases[5]);
    for (const Exploration3DCase& c : exploration3DCases())
      if (c.model == model)
        constants.push_back(read3D(c, base.size).explorationBases[9]);
    if (model != "Yas")
      constants.push_back(readReduced(model, base.size).explorationBases[0]);
    for (const GeVector& constant : constants)
      EXPECT_EQ((constant - base).norm(), 0.0);
  }
}

TEST(TestCaseMathematics, DirectionsAreOrthogonalAndOrderedByFairness)
{
  for (const std::string model : {"Six", "Yas"}) {
    SCOPED_TRACE(model);
    const std::unique_ptr<PQMeshNeighborhood> nb = loadScene(model);
    ASSERT_TRUE(nb);
    GeMatrix hessian;
    Singularity_ImplicitFuncAbsFairness().hessian(*nb, -1, hessian);
    const std::map<int, GeVector> directions = directionsOf(model, 3 * nb->deformableCount());
    double previous = 0.0;
    for (const auto& entry : directions) {
      const GeVector& u = entry.second;
      const double eigenvalue = (u * (hessian * u)) / (u * u);
      EXPECT_GE(eigenvalue, previous) << "eigen" << entry.first;
      previous = eigenvalue;
      for (const auto& other : directions)
        if (other.first != entry.first) {
          EXPECT_LE(std::fabs(u * other.second) / (u.norm() * other.second.norm()), 1e-9);
        }
    }
  }
}

TEST(TestCaseMathematics, FairnessValuesAreTheEnergyOverTheTangentPlane)
{
  for (const Exploration2DCase& c : exploration2DCases()) {
    SCOPED_TRACE(c.file);
    const std::unique_ptr<PQMeshNeighborhood> nb = loadScene(c.model);
    ASSERT_TRUE(nb);
    const ExplorationBases read = read2D(c, 3 * nb->deformableCount());
    const std::vector<double>& e = read.fairnessValues;
    for (const auto& point : std::vector<std::pair<double, double>>{{0, 0}, {1.5, -0.5}, {-2, 3}}) {
      const double x = point.first, y = point.second;
      nb->addSample(read.explorationBases[5] + read.explorationBases[3].scaled(x) + read.explorationBases[4].scaled(y));
      double energy = 0.0;
      Singularity_ImplicitFuncAbsFairness().value(*nb, nb->sampleCount() - 1, &energy);
      nb->removeSample(nb->sampleCount() - 1);
      const double polynomial = e[0] * x * x + e[1] * x * y + e[2] * y * y + e[3] * x + e[4] * y + e[5];
      EXPECT_NEAR(polynomial, energy, 1e-9 * (1.0 + std::fabs(energy)));
    }
  }
}

TEST(TestCaseMathematics, OutlinesAreSimplePolygonsAroundTheOrigin)
{
  for (const Exploration2DCase& c : exploration2DCases()) {
    SCOPED_TRACE(c.file);
    const std::unique_ptr<PQMeshNeighborhood> nb = loadScene(c.model);
    ASSERT_TRUE(nb);
    const std::vector<std::pair<double, double>> outline =
        read2D(c, 3 * nb->deformableCount()).explorationPoints;
    ASSERT_GE(outline.size(), 3u);
    EXPECT_TRUE(ExplorationOutline(outline).contains(0.0, 0.0));
    const std::size_t n = outline.size();
    for (std::size_t i = 0; i < n; ++i)
      for (std::size_t j = i + 2; j < n; ++j)
        if (!(i == 0 && j == n - 1)) {
          EXPECT_FALSE(segmentsCross(outline[i], outline[(i + 1) % n], outline[j], outline[(j + 1) % n]))
              << "edges " << i << " and " << j;
        }
  }
}

TEST(TestCaseMathematics, OsculantIsPlanarToAHigherOrderThanTheTangentPlane)
{
  for (const Exploration2DCase& c : exploration2DCases()) {
    SCOPED_TRACE(c.file);
    const std::unique_ptr<PQMeshNeighborhood> nb = loadScene(c.model);
    ASSERT_TRUE(nb);
    const ExplorationBases read = read2D(c, 3 * nb->deformableCount());
    for (std::size_t k = 0; k < read.explorationPoints.size(); k += 8) {
      SCOPED_TRACE(k);
      const double x = read.explorationPoints[k].first / 4, y = read.explorationPoints[k].second / 4;
      const double tangent = planarity2D(*nb, read, Exploration2DMeshBuilder::Tangent, x, y);
      const double osculant = planarity2D(*nb, read, Exploration2DMeshBuilder::Osculant, x, y);
      const double halfway = planarity2D(*nb, read, Exploration2DMeshBuilder::Tangent, x / 2, y / 2);
      EXPECT_GT(tangent, 3.0 * osculant);
      EXPECT_NEAR(tangent / halfway, 4.0, 0.6);
    }
  }
}

TEST(TestCaseMathematics, SpaceOsculantIsMorePlanarThanItsTangentSpace)
{
  for (const Exploration3DCase& c : exploration3DCases()) {
    SCOPED_TRACE(c.file);
    const std::unique_ptr<PQMeshNeighborhood> nb = loadScene(c.model);
    ASSERT_TRUE(nb);
    const int length = 3 * nb->deformableCount();
    const ExplorationBases read = read3D(c, length);
    const auto polyhedron = readObjExactly(testCasePath(c.polyhedron));
    ASSERT_TRUE(polyhedron);
    for (int v = 0; v < static_cast<int>(polyhedron->n_vertices()); v += 16) {
      const Ge3D p = polyhedron->point(OpenMesh::VertexHandle(v)) / 4.0;
      const GeVector tangent = ExplorationSampling::explorationVector(read.explorationBases, p.x, p.y, p.z, false, length);
      const GeVector osculant = ExplorationSampling::explorationVector(read.explorationBases, p.x, p.y, p.z, true, length);
      EXPECT_GT(samplePlanarity(*nb, tangent), 3.0 * samplePlanarity(*nb, osculant)) << "vertex " << v;
    }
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
    EXPECT_EQ(static_cast<int>(mesh->n_vertices()) - static_cast<int>(mesh->n_edges()) +
                  static_cast<int>(mesh->n_faces()),
              2);
    // Each face turns outwards and sees the origin behind it, so every ray from
    // the origin leaves through exactly one face.
    for (const auto face : mesh->faces()) {
      std::vector<Ge3D> p;
      for (const auto vertex : mesh->fv_range(face))
        p.push_back(mesh->point(vertex));
      ASSERT_EQ(p.size(), 3u);
      EXPECT_GT(dot(p[0], cross(p[1] - p[0], p[2] - p[0])), 0.0);
    }
  }
}

TEST(TestCaseMathematics, ReducedIntrinsicParabolaBeatsTheTangentLineAtTheSlidersEnds)
{
  for (const std::string& model : reducedIntrinsicModels()) {
    SCOPED_TRACE(model);
    const std::unique_ptr<PQMeshNeighborhood> nb = loadScene(model);
    ASSERT_TRUE(nb);
    const std::vector<GeVector> b = readReduced(model, 3 * nb->deformableCount()).explorationBases;
    ASSERT_EQ(b.size(), 4u);
    // The base point, the first-order direction, half the second-order term and the reduced tangent.
    EXPECT_EQ((b[1] - b[3]).norm(), 0.0);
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
