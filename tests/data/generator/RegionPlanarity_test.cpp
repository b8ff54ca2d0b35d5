// The planarity measures of the generator: phi's exact second derivatives and
// the acceptance of a variable vector.

#include "GeneratorFixtures.h"
#include "QuadPlanarity.h"
#include "RegionPlanarity.h"
#include "VertexStar.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

/// A smooth displacement of every variable, different for each \p seed.
GeVector displacement(int size, double seed)
{
  GeVector v(size);
  for (int i = 0; i < size; ++i)
    v.data[i] = std::sin(seed + 1.3 * i) + 0.5 * std::cos(2.0 * seed - 0.7 * i);
  return v;
}

class RegionPlanarityTest : public ::testing::Test
{
protected:
  /// phi of measured quad \p f with every deformable corner moved by s u + t v, from the quad's own corners.
  double phi(int f, const GeVector& u, const GeVector& v, double s, double t) const
  {
    const std::vector<int> c = faceCorners(*nb->mesh(), OpenMesh::FaceHandle(nb->faces[planarity.neighborhoodFace(f)]));
    Ge3D p[4];
    for (int k = 0; k < 4; ++k) {
      p[k] = nb->mesh()->point(OpenMesh::VertexHandle(c[k]));
      const int variable = nb->variableOfVertex(c[k]);
      if (variable >= 0)
        for (int a = 0; a < 3; ++a)
          p[k][a] += s * u.data[3 * variable + a] + t * v.data[3 * variable + a];
    }
    return QuadPlanarity(p[0], p[1], p[2], p[3]).phi();
  }

  std::unique_ptr<PQMeshNeighborhood> nb = translationalBlock(4);
  RegionPlanarity planarity{*nb};
  int n = 3 * nb->deformableCount();
};

TEST_F(RegionPlanarityTest, SecondDerivativesAreThoseOfPhi)
{
  // Central differences of two step sizes, extrapolated (error of order h^4),
  // against the exact mixed second derivative.
  const GeVector u = displacement(n, 0.3), v = displacement(n, 1.9);
  for (int f = 0; f < planarity.faceCount(); ++f) {
    auto mixed = [&](double h) {
      return (phi(f, u, v, h, h) - phi(f, u, v, h, -h) - phi(f, u, v, -h, h) + phi(f, u, v, -h, -h)) / (4 * h * h);
    };
    const double extrapolated = (4.0 * mixed(0.005) - mixed(0.01)) / 3.0;
    const double exact = planarity.secondDerivative(f, u, v);
    EXPECT_NEAR(exact, extrapolated, 1e-6 * (1.0 + std::fabs(exact))) << "quad " << f;
    EXPECT_NEAR(exact, planarity.secondDerivative(f, v, u), 1e-12 * (1.0 + std::fabs(exact)));
  }
}

TEST_F(RegionPlanarityTest, TheWeightedHessianSumsTheQuadsSecondDerivatives)
{
  const GeVector u = displacement(n, 0.7), v = displacement(n, 2.3);
  GeVector weights(planarity.faceCount());
  double expected = 0.0;
  for (int f = 0; f < planarity.faceCount(); ++f) {
    weights.data[f] = std::cos(0.4 * f);
    expected += weights.data[f] * planarity.secondDerivative(f, u, v);
  }
  std::vector<RegionPlanarity::Entry> entries;
  planarity.weightedHessian(weights, entries);
  double sum = 0.0;
  for (const RegionPlanarity::Entry& e : entries)
    sum += u.data[e.row()] * e.value() * v.data[e.col()];
  EXPECT_NEAR(sum, expected, 1e-10 * (1.0 + std::fabs(expected)));
}

TEST_F(RegionPlanarityTest, AcceptsUpToTheToleranceAndNeverAFold)
{
  GeVector base;
  nb->getVariables(-1, base);
  EXPECT_TRUE(planarity.acceptable(base, 1e-9));
  const GeVector bent = base + displacement(n, 0.3).scaled(0.05);
  const double worst = planarity.maxPlanarity(bent);
  ASSERT_GT(worst, 0.0);
  EXPECT_FALSE(planarity.acceptable(bent, 0.99 * worst));
  EXPECT_TRUE(planarity.acceptable(bent, 1.01 * worst));
  // The inner vertices mirrored across the block's middle column (x = 3)
  // reverse the inner quads: they turned over, however planar.
  GeVector folded = base;
  for (int k = 0; k < nb->deformableCount(); ++k)
    folded.data[3 * k] = 6.0 - folded.data[3 * k];
  EXPECT_FALSE(planarity.acceptable(folded, HUGE_VAL));
}

} // namespace
