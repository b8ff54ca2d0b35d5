#include "PQMeshNeighborhood.h"
#include "QuadPlanarity.h"
#include "Singularity_ImplicitFuncAbsFairness.h"
#include "Singularity_ImplicitFuncAbsThirdFairness.h"
#include "Singularity_ImplicitFuncOrthogonality.h"
#include "Singularity_ImplicitFuncPlanarity.h"
#include "VertexStar.h"

#include "MeshFixtures.h"

#include <gtest/gtest.h>

#include <Eigen/SparseCore>

#include <algorithm>
#include <cmath>
#include <functional>
#include <memory>
#include <vector>

namespace {

using TermPtr = std::unique_ptr<Singularity_ImplicitFunc>;
using NeighborhoodPtr = std::unique_ptr<PQMeshNeighborhood>;

double valueOf(const Singularity_ImplicitFunc& term, const PQMeshNeighborhood& nb, int sample)
{
  double value = 0.0;
  term.value(nb, sample, &value);
  return value;
}

// Every face of the mesh in the neighbourhood, every vertex a variable.
NeighborhoodPtr wholeMesh(GeMeshTemplate* mesh)
{
  auto nb = std::make_unique<PQMeshNeighborhood>();
  std::vector<int> faces(mesh->n_faces());
  for (size_t f = 0; f < faces.size(); ++f)
    faces[f] = static_cast<int>(f);
  nb->buildFromFaces(mesh, faces);
  nb->setAllDeformable();
  nb->rebuildVariables();
  return nb;
}

void addShiftedSample(PQMeshNeighborhood& nb, const std::function<Ge3D(int k)>& shift)
{
  GeVector x;
  nb.getVariables(-1, x);
  for (int k = 0; 3 * k < x.size; ++k) {
    const Ge3D d = shift(k);
    x.data[3 * k] += d.x;
    x.data[3 * k + 1] += d.y;
    x.data[3 * k + 2] += d.z;
  }
  nb.addSample(x);
}

// Coordinate c of variable k as the given sample holds it (-1: the base mesh).
double& coordinate(PQMeshNeighborhood& nb, int sample, int k, int c)
{
  if (sample >= 0)
    return nb.samples[sample][k][c];
  return nb.mesh()->point(OpenMesh::VertexHandle(nb.variableVertex(k)))[c];
}

// A curved grid with uneven spacing: no second or third difference vanishes.
NeighborhoodPtr wavyGrid()
{
  NeighborhoodPtr nb = wholeMesh(makeGrid(4, 4, [](int i, int j) {
    return Ge3D(i + 0.1 * std::sin(j), j + 0.07 * std::cos(1.7 * i), 0.3 * std::sin(0.8 * i + 0.3) * std::cos(0.6 * j));
  }));
  addShiftedSample(*nb, [](int k) { return Ge3D(0.05 * std::sin(3 * k + 1), 0.04 * std::cos(2 * k), 0.06 * std::sin(k)); });
  return nb;
}

// A translational surface a(i) + b(j): curved, but every quad is a parallelogram.
NeighborhoodPtr planarQuads()
{
  return wholeMesh(makeGrid(3, 3, [](int i, int j) {
    return Ge3D(i, 0, 0.2 * i * i) + Ge3D(0.3 * j, j, -0.1 * j * j + 0.05 * j * j * j);
  }));
}

enum class Check { GradientAgainstValue, HessianAgainstGradient, HessianAgainstValue, RowsAgainstPlanarity };

struct DerivativeCase
{
  const char* label;
  std::function<TermPtr()> term;
  std::function<NeighborhoodPtr()> neighborhood;
  int sample;
  Check check;
};

const double step = 1e-5;

// The central difference of \p f as the coordinate \p x moves by +-step; x is restored.
double centralDifference(double& x, const std::function<double()>& f)
{
  const double x0 = x;
  x = x0 + step;
  const double up = f();
  x = x0 - step;
  const double down = f();
  x = x0;
  return (up - down) / (2 * step);
}

void checkGradientAgainstValue(const Singularity_ImplicitFunc& term, PQMeshNeighborhood& nb, int s)
{
  GeVector g;
  term.gradient(nb, s, g);
  ASSERT_EQ(g.size, 3 * nb.deformableCount());
  for (int k = 0; 3 * k < g.size; ++k)
    for (int c = 0; c < 3; ++c)
      EXPECT_NEAR(g.data[3 * k + c], centralDifference(coordinate(nb, s, k, c), [&] { return valueOf(term, nb, s); }),
                  1e-6)
          << "variable " << k << " coordinate " << c;
}

void checkHessianAgainstGradient(const Singularity_ImplicitFunc& term, PQMeshNeighborhood& nb, int s)
{
  GeMatrix h;
  term.hessian(nb, s, h);
  ASSERT_EQ(h.rows, 3 * nb.deformableCount());
  ASSERT_EQ(h.cols, h.rows);
  for (int j = 0; j < h.cols; ++j) {
    double& x = coordinate(nb, s, j / 3, j % 3);
    const double x0 = x;
    GeVector up, down;
    x = x0 + step;
    term.gradient(nb, s, up);
    x = x0 - step;
    term.gradient(nb, s, down);
    x = x0;
    for (int i = 0; i < h.rows; ++i)
      EXPECT_NEAR(h.get(i, j), (up.data[i] - down.data[i]) / (2 * step), 1e-6) << "entry " << i << ", " << j;
  }
}

void checkHessianAgainstValue(const Singularity_ImplicitFunc& term, PQMeshNeighborhood& nb, int s)
{
  GeMatrix h;
  term.hessian(nb, s, h);
  ASSERT_EQ(h.rows, 3 * nb.deformableCount());
  const double d = 1e-3; // the value is quadratic: second differences are exact but for rounding
  for (int i = 0; i < h.rows; ++i)
    for (int j = 0; j < h.cols; ++j) {
      double& xi = coordinate(nb, s, i / 3, i % 3);
      double& xj = coordinate(nb, s, j / 3, j % 3);
      const auto at = [&](double di, double dj) {
        xi += di;
        xj += dj;
        const double value = valueOf(term, nb, s);
        xi -= di;
        xj -= dj;
        return value;
      };
      const double second = (at(d, d) - at(d, -d) - at(-d, d) + at(-d, -d)) / (4 * d * d);
      EXPECT_NEAR(h.get(i, j), second, 1e-6) << "entry " << i << ", " << j;
    }
}

void checkRowsAgainstPlanarity(PQMeshNeighborhood& nb, int s)
{
  int rows = 0;
  for (int face = 0; face < nb.faceCount(); ++face) {
    const std::vector<int> corners = faceCorners(*nb.mesh(), OpenMesh::FaceHandle(nb.faces[face]));
    const auto phi = [&] {
      QuadPlanarity quad(nb.vertexPosition(corners[0], s), nb.vertexPosition(corners[1], s),
                         nb.vertexPosition(corners[2], s), nb.vertexPosition(corners[3], s));
      return quad.phi();
    };
    EXPECT_NEAR(phi(), 0.0, 1e-12) << "face " << face << " is not planar";
    GeVector row;
    ASSERT_EQ(Singularity_ImplicitFuncPlanarity::constraintRow(nb, s, row, face), 1);
    ++rows;
    for (int k = 0; 3 * k < row.size; ++k)
      for (int c = 0; c < 3; ++c)
        EXPECT_NEAR(row.data[3 * k + c], centralDifference(coordinate(nb, s, k, c), phi), 1e-7)
            << "face " << face << " variable " << k << " coordinate " << c;
  }
  EXPECT_EQ(rows, nb.faceCount());
}

} // namespace

TEST(ImplicitFunc, DerivativesAgreeWithFiniteDifferences)
{
  const auto fairness = [] { return TermPtr(new Singularity_ImplicitFuncAbsFairness); };
  const auto thirdFairness = [] { return TermPtr(new Singularity_ImplicitFuncAbsThirdFairness); };
  const auto orthogonality = [] { return TermPtr(new Singularity_ImplicitFuncOrthogonality); };
  const auto planarity = [] { return TermPtr(new Singularity_ImplicitFuncPlanarity); };
  // The third-order terms carry the stretch weight, which is 1 at the base mesh only;
  // the orthogonality gradient is not a derivative, its Hessian is that of the value.
  const DerivativeCase cases[] = {
    {"fairness gradient", fairness, wavyGrid, 0, Check::GradientAgainstValue},
    {"fairness Hessian", fairness, wavyGrid, 0, Check::HessianAgainstGradient},
    {"third-order fairness gradient", thirdFairness, wavyGrid, -1, Check::GradientAgainstValue},
    {"third-order fairness Hessian", thirdFairness, wavyGrid, -1, Check::HessianAgainstGradient},
    {"orthogonality Hessian", orthogonality, wavyGrid, 0, Check::HessianAgainstValue},
    {"planarity rows on planar quads", planarity, planarQuads, -1, Check::RowsAgainstPlanarity},
  };
  for (const DerivativeCase& c : cases) {
    SCOPED_TRACE(c.label);
    const TermPtr term = c.term();
    const NeighborhoodPtr nb = c.neighborhood();
    switch (c.check) {
    case Check::GradientAgainstValue: checkGradientAgainstValue(*term, *nb, c.sample); break;
    case Check::HessianAgainstGradient: checkHessianAgainstGradient(*term, *nb, c.sample); break;
    case Check::HessianAgainstValue: checkHessianAgainstValue(*term, *nb, c.sample); break;
    case Check::RowsAgainstPlanarity: checkRowsAgainstPlanarity(*nb, c.sample); break;
    }
  }
}

TEST(ImplicitFunc, FlatGridHasZeroEnergies)
{
  PQMeshNeighborhood nb;
  std::vector<int> faces(36), deformable;
  for (int f = 0; f < 36; ++f)
    faces[f] = f;
  nb.buildFromFaces(makeUnitGrid(6, 6), faces);
  nb.classifyVertices(deformable);
  ASSERT_EQ(nb.deformableCount(), 49);
  const TermPtr terms[] = {TermPtr(new Singularity_ImplicitFuncAbsFairness),
                           TermPtr(new Singularity_ImplicitFuncAbsThirdFairness),
                           TermPtr(new Singularity_ImplicitFuncOrthogonality)};
  for (const TermPtr& term : terms)
    EXPECT_EQ(valueOf(*term, nb, -1), 0.0);
  EXPECT_EQ(Singularity_ImplicitFuncPlanarity::maxPlanarityError(nb, -1), 0.0);
  GeVector g;
  Singularity_ImplicitFuncPlanarity().gradient(nb, -1, g);
  EXPECT_EQ(g.norm(), 0.0);
}

// A 4 by 4 unit grid; the neighbourhood is the four faces around the centre
// vertex 12, the only deformable vertex.
struct CentreMove : ::testing::Test
{
  void SetUp() override
  {
    std::vector<int> deformable;
    nb.buildFromFaces(makeUnitGrid(4, 4), {5, 6, 9, 10});
    nb.classifyVertices(deformable);
    ASSERT_EQ(deformable, std::vector<int>{12});
  }

  void move(const Ge3D& by)
  {
    GeVector x(3);
    const Ge3D p = nb.vertexPosition(12, -1) + by;
    x.data[0] = p.x;
    x.data[1] = p.y;
    x.data[2] = p.z;
    nb.addSample(x);
  }

  PQMeshNeighborhood nb;
};

TEST_F(CentreMove, AlongTheNormal)
{
  const Ge3D normal = nb.mesh()->normal(OpenMesh::VertexHandle(12));
  ASSERT_NEAR(normal.z, 1.0, 1e-12);
  move(0.1 * normal);
  EXPECT_NEAR(valueOf(Singularity_ImplicitFuncAbsFairness(), nb, 0), 0.12, 1e-12);
  EXPECT_NEAR(valueOf(Singularity_ImplicitFuncOrthogonality(), nb, 0), 0.0, 1e-15);

  GeVector g;
  Singularity_ImplicitFuncOrthogonality().gradient(nb, 0, g);
  ASSERT_EQ(g.size, 3);
  EXPECT_EQ(g.norm(), 0.0); // by definition, even for a displaced sample
}

TEST_F(CentreMove, Sideways)
{
  move(Ge3D(0.1, 0, 0));
  EXPECT_NEAR(valueOf(Singularity_ImplicitFuncOrthogonality(), nb, 0), 0.01, 1e-12);
  EXPECT_NEAR(valueOf(Singularity_ImplicitFuncOrthogonality(), nb, -1), 0.0, 1e-15);
  GeMatrix h;
  Singularity_ImplicitFuncOrthogonality().hessian(nb, 0, h);
  const double expected[9] = {2, 0, 0, 0, 2, 0, 0, 0, 0};
  for (int k = 0; k < 9; ++k)
    EXPECT_NEAR(h.data[k], expected[k], 1e-12);
}

// The centre moved by t = 0.1 along its normal (+z) lies in two triples as the
// middle (coefficient -2) and in four as an end (1): fairness 0.12, gradient 2 * 12 t,
// Hessian 2 * 12. It lies in eight line quadruples, always with coefficient +-3
// (weight 1, as the pairs away from it keep their length): third-order fairness
// 72 t^2 / 2, gradient 72 t, Hessian 72. The orthogonality Hessian is
// 2 (I - N N^T) with N = (0, 0, 1).
TEST_F(CentreMove, ValuesGradientsAndHessiansFollowTheDefinitions)
{
  move(Ge3D(0, 0, 0.1));
  const struct
  {
    const char* label;
    TermPtr term;
    double value;
    Ge3D gradient;
    Ge3D hessianDiagonal;
  } cases[] = {
    {"fairness", TermPtr(new Singularity_ImplicitFuncAbsFairness), 0.12, Ge3D(0, 0, 2.4), Ge3D(24, 24, 24)},
    {"third-order fairness", TermPtr(new Singularity_ImplicitFuncAbsThirdFairness), 0.36, Ge3D(0, 0, 7.2),
     Ge3D(72, 72, 72)},
    {"orthogonality", TermPtr(new Singularity_ImplicitFuncOrthogonality), 0.0, Ge3D(), Ge3D(2, 2, 0)},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.label);
    EXPECT_NEAR(valueOf(*c.term, nb, 0), c.value, 1e-12);
    GeVector g;
    GeMatrix h;
    c.term->gradient(nb, 0, g);
    c.term->hessian(nb, 0, h);
    ASSERT_EQ(g.size, 3);
    ASSERT_EQ(h.rows, 3);
    ASSERT_EQ(h.cols, 3);
    for (int r = 0; r < 3; ++r) {
      EXPECT_NEAR(g.data[r], c.gradient[r], 1e-12) << "gradient " << r;
      for (int col = 0; col < 3; ++col)
        EXPECT_NEAR(h.get(r, col), r == col ? c.hessianDiagonal[r] : 0.0, 1e-12) << "Hessian " << r << ", " << col;
    }
  }
}

// A unit square with the corners of one diagonal lifted by h: the diagonals are
// h apart, and the gradient of phi^2 (|nf| = 2 held) pulls the quad flat.
TEST(ImplicitFunc, PlanarityOfATwistedQuad)
{
  const double h = 0.25;
  NeighborhoodPtr nb = wholeMesh(makeUnitGrid(1, 1)); // vertices (0, 0), (1, 0), (0, 1), (1, 1)
  addShiftedSample(*nb, [&](int k) { return Ge3D(0, 0, k == 1 || k == 2 ? h : 0.0); });
  EXPECT_DOUBLE_EQ(Singularity_ImplicitFuncPlanarity::maxPlanarityError(*nb, 0), h);

  GeVector g;
  Singularity_ImplicitFuncPlanarity().gradient(*nb, 0, g);
  const Ge3D expected[4] = {Ge3D(-h * h, -h * h, -h), Ge3D(h * h, -h * h, h), Ge3D(-h * h, h * h, h),
                            Ge3D(h * h, h * h, -h)};
  ASSERT_EQ(g.size, 12);
  for (int k = 0; k < 4; ++k)
    for (int c = 0; c < 3; ++c)
      EXPECT_NEAR(g.data[3 * k + c], expected[k][c], 1e-12) << "variable " << k << " coordinate " << c;
}

TEST(ImplicitFunc, VerticesWithoutTwoMeshLinesContributeNothing)
{
  const struct
  {
    const char* label;
    bool closed;
    int quads;
  } cases[] = {
    {"five neighbours", true, 5},
    {"boundary vertex with six neighbours", false, 5},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.label);
    NeighborhoodPtr nb = wholeMesh(makeStar(c.quads, c.closed));
    std::vector<int> others;
    for (int v = 1; v < static_cast<int>(nb->mesh()->n_vertices()); ++v)
      others.push_back(v);
    nb->setFixedVertices(others); // the centre alone is a variable
    ASSERT_EQ(nb->deformableCount(), 1);
    addShiftedSample(*nb, [](int) { return Ge3D(0.2, -0.1, 0.3); });

    const TermPtr terms[] = {TermPtr(new Singularity_ImplicitFuncAbsFairness),
                             TermPtr(new Singularity_ImplicitFuncAbsThirdFairness)};
    for (const TermPtr& term : terms) {
      EXPECT_EQ(valueOf(*term, *nb, 0), valueOf(*term, *nb, -1));
      GeVector g;
      GeMatrix h;
      term->gradient(*nb, 0, g);
      term->hessian(*nb, 0, h);
      ASSERT_EQ(g.size, 3);
      EXPECT_EQ(g.norm(), 0.0);
      for (int k = 0; k < 9; ++k)
        EXPECT_EQ(h.data[k], 0.0);
    }
  }
}

TEST(ImplicitFunc, StretchWeight)
{
  NeighborhoodPtr nb = wholeMesh(makeUnitGrid(4, 1));
  const std::array<int, 4> line = {0, 1, 2, 3};
  GeVector x;
  nb->getVariables(-1, x);
  nb->addSample(x);                // lengths as in the base mesh
  nb->addSample(x.scaled(0.5));    // every length halved
  GeVector collapsed(x);
  collapsed.data[3 * 1] = collapsed.data[3 * 2] = 1.5; // vertices 1 and 2 meet; 0-1 and 2-3 stretch to 1.5
  nb->addSample(collapsed);
  GeVector allCollapsed = x.scaled(0.0);
  nb->addSample(allCollapsed);

  EXPECT_EQ(Singularity_ImplicitFuncAbsThirdFairness::stretchWeight(*nb, -1, line), 1.0);
  EXPECT_EQ(Singularity_ImplicitFuncAbsThirdFairness::stretchWeight(*nb, 0, line), 1.0);
  EXPECT_EQ(Singularity_ImplicitFuncAbsThirdFairness::stretchWeight(*nb, 1, line), 2.0);
  // Kept to 40 significant bits.
  EXPECT_NEAR(Singularity_ImplicitFuncAbsThirdFairness::stretchWeight(*nb, 2, line), 1.0 / 1.5, 1e-12);
  EXPECT_EQ(Singularity_ImplicitFuncAbsThirdFairness::stretchWeight(*nb, 3, line), 1.0);

  Singularity_ImplicitFuncAbsThirdFairness third;
  for (int s = 0; s < nb->sampleCount(); ++s) {
    GeVector g;
    GeMatrix h;
    third.gradient(*nb, s, g);
    third.hessian(*nb, s, h);
    for (int k = 0; k < g.size; ++k)
      EXPECT_TRUE(std::isfinite(g.data[k]));
    EXPECT_TRUE(std::all_of(h.data, h.data + h.rows * h.cols, [](double v) { return std::isfinite(v); }));
  }
}

TEST(ImplicitFunc, ThirdFairnessHessianIsExactlyBlindToWhatNoThirdDifferenceSees)
{
  // At an unevenly stretched sample every quadruple has a weight of its own.
  // Summed as the step system sums them, in their order, the Hessian's
  // entries cancel exactly on a translation and on motions quadratic along
  // the mesh lines: rounded products of the weights left a slope there that
  // the model of a nearly flat patch cannot tell from what it penalises.
  NeighborhoodPtr nb = wavyGrid();
  Singularity_ImplicitFunc::Entries entries;
  Singularity_ImplicitFuncAbsThirdFairness().hessianEntries(*nb, 0, entries);
  const int n = 3 * nb->deformableCount();
  Eigen::SparseMatrix<double> hessian(n, n);
  hessian.setFromTriplets(entries.begin(), entries.end());
  ASSERT_GT(hessian.nonZeros(), 0);
  const std::function<double(int i, int j)> motions[] = {
    [](int, int) { return 1.0; },
    [](int i, int) { return double(i * i); },
    [](int i, int j) { return double(i * j - 3 * j * j); },
  };
  for (const auto& motion : motions)
    for (int c = 0; c < 3; ++c) {
      Eigen::VectorXd along = Eigen::VectorXd::Zero(n);
      for (int k = 0; k < n / 3; ++k) {
        const int vertex = nb->variableVertex(k);
        along[3 * k + c] = motion(vertex % 5, vertex / 5);
      }
      const Eigen::VectorXd moved = hessian * along;
      EXPECT_EQ(moved.lpNorm<Eigen::Infinity>(), 0.0) << "coordinate " << c;
    }
}

TEST(ImplicitFunc, PlanarityGradientIsTheSumOfWeightedRows)
{
  NeighborhoodPtr nb = wholeMesh(makeUnitGrid(2, 2));
  addShiftedSample(*nb, [](int k) { return Ge3D(0.01 * k, -0.02 * k, k == 0 ? 0.3 : 0.05 * std::sin(k)); });
  Singularity_ImplicitFuncPlanarity planarity;
  GeVector g;
  planarity.gradient(*nb, 0, g);
  GeVector expected(g.size);
  double largest = -1.0;
  for (int face = 0; face < nb->faceCount(); ++face) {
    ASSERT_EQ(nb->faceType(face), 1);
    GeVector row;
    ASSERT_EQ(Singularity_ImplicitFuncPlanarity::constraintRow(*nb, 0, row, face), 1);
    const std::vector<int> c = faceCorners(*nb->mesh(), OpenMesh::FaceHandle(nb->faces[face]));
    const double phi = QuadPlanarity(nb->vertexPosition(c[0], 0), nb->vertexPosition(c[1], 0),
                                     nb->vertexPosition(c[2], 0), nb->vertexPosition(c[3], 0)).phi();
    expected += row.scaled(2.0 * phi);
    largest = std::max(largest, std::fabs(phi));
  }
  for (int k = 0; k < g.size; ++k)
    EXPECT_NEAR(g.data[k], expected.data[k], 1e-12);
  EXPECT_GT(std::fabs(g.data[2]), 1e-3); // variable 0 takes part like every other
  EXPECT_DOUBLE_EQ(Singularity_ImplicitFuncPlanarity::maxPlanarityError(*nb, 0), largest);

  double untouched = 42.0;
  planarity.value(*nb, 0, &untouched);
  EXPECT_EQ(untouched, 42.0);
  GeMatrix h(1, 1);
  h.data[0] = 7.0;
  planarity.hessian(*nb, 0, h);
  EXPECT_EQ(h.rows, 1);
  EXPECT_EQ(h.data[0], 7.0);
}

TEST(ImplicitFunc, PlanarityFaceSelection)
{
  PQMeshNeighborhood nb;
  std::vector<int> deformable;
  nb.buildFromFaces(makeUnitGrid(3, 3), {3, 4, 5});
  nb.classifyVertices(deformable); // the middle row: every star leaves it, so all are fixed
  GeVector row(1);
  row.data[0] = 5.0;
  EXPECT_FALSE(Singularity_ImplicitFuncPlanarity::hasDeformableCorner(nb, 0));
  EXPECT_EQ(Singularity_ImplicitFuncPlanarity::constraintRow(nb, -1, row, 0), 0);
  EXPECT_EQ(row.size, 1);
  EXPECT_EQ(Singularity_ImplicitFuncPlanarity::maxPlanarityError(nb, -1), -1.0); // no face of type 1
  EXPECT_EQ(Singularity_ImplicitFuncPlanarity::constraintRow(nb, -1, row, 3), 0);

  nb.setAllDeformable();
  nb.rebuildVariables();
  nb.vertexTypes[1] = PQMeshNeighborhood::Irrelevant; // vertex 5: face 0 takes no part in the gradient
  nb.rebuildVariables();
  EXPECT_TRUE(Singularity_ImplicitFuncPlanarity::hasDeformableCorner(nb, 0));
  EXPECT_EQ(nb.faceType(0), 2);
  EXPECT_EQ(Singularity_ImplicitFuncPlanarity::constraintRow(nb, -1, row, 0), 1); // rows do not exclude it
  EXPECT_EQ(row.size, 3 * nb.deformableCount());
}

TEST(ImplicitFunc, DegenerateQuadAddsNothing)
{
  NeighborhoodPtr nb = wholeMesh(makeUnitGrid(1, 1));
  // All four corners on one line: the diagonals are parallel.
  GeVector x(12);
  for (int k = 0; k < 4; ++k)
    x.data[3 * k] = k;
  nb->addSample(x);
  GeVector row(2);
  EXPECT_EQ(Singularity_ImplicitFuncPlanarity::constraintRow(*nb, 0, row, 0), 0);
  EXPECT_EQ(row.size, 2);
  GeVector g;
  Singularity_ImplicitFuncPlanarity().gradient(*nb, 0, g);
  ASSERT_EQ(g.size, 12);
  EXPECT_EQ(g.norm(), 0.0);
  EXPECT_EQ(Singularity_ImplicitFuncPlanarity::maxPlanarityError(*nb, 0), 0.0);
}
