// The tangent space and second-order solve of the generator on small regions
// where the answer is known.

#include "GeneratorFixtures.h"
#include "OsculantBases.h"
#include "PQMeshNeighborhood.h"
#include "RegionPlanarity.h"
#include "TangentSpace.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

TEST(TangentSpace, DependentRowsOfATranslationalNetLoseOneRank)
{
  const auto nb = translationalBlock(6);
  const RegionPlanarity planarity(*nb);
  const TangentSpace space(*nb, planarity);
  ASSERT_TRUE(space.valid());
  EXPECT_EQ(space.constraintRows().rows, 36);
  EXPECT_EQ(space.rank(), 35);
  EXPECT_EQ(space.dimension(), 3 * 25 - 35);
  for (int i = 0; i < space.dimension(); ++i) {
    EXPECT_NEAR(space.direction(i).norm(), 1.0, 1e-12);
    EXPECT_LE((space.constraintRows() * space.direction(i)).norm(), 1e-12);
    if (i > 0) {
      EXPECT_GE(space.eigenvalue(i), space.eigenvalue(i - 1));
    }
  }
}

TEST(TangentSpace, MinimumNormSolutionIsTheLeastSquaresOneOffTheNullSpace)
{
  const auto nb = translationalBlock(6);
  const RegionPlanarity planarity(*nb);
  const TangentSpace space(*nb, planarity);
  ASSERT_TRUE(space.valid());
  GeVector x(space.variableCount());
  for (int i = 0; i < x.size; ++i)
    x.data[i] = std::sin(1.0 + i);
  GeVector b(36);
  for (int i = 0; i < b.size; ++i)
    b.data[i] = std::cos(2.0 + i);

  // In the rows' range: met exactly. Outside it (the rows are dependent): the
  // residual is what no solution can remove, orthogonal to everything the rows reach.
  const GeVector reachable = space.constraintRows() * x;
  for (const GeVector& rhs : {reachable, b}) {
    const GeVector w = space.minimumNormSolution(rhs);
    const GeVector residual = space.constraintRows() * w - rhs;
    for (int i = 0; i < space.dimension(); ++i)
      EXPECT_LE(std::fabs(w * space.direction(i)), 1e-10 * w.norm());
    EXPECT_LE(std::fabs(residual * reachable), 1e-12 * rhs.norm() * reachable.norm());
  }
  EXPECT_LE(space.relativeResidual(space.minimumNormSolution(reachable), reachable), 1e-10);
  EXPECT_GT(space.relativeResidual(space.minimumNormSolution(b), b), 1e-6);
}

TEST(OsculantBases, SecondOrderTermKeepsAFlatRegionPlanar)
{
  // Along the smoothest tangent direction the tangent mesh leaves planarity to
  // second order (halving the step quarters its error); the second-order term
  // removes all of that error that lies in the rows' range. On this net part
  // of it does not (the rows are dependent), so the gain is several times,
  // not orders of magnitude.
  const auto nb = translationalBlock(5);
  const RegionPlanarity planarity(*nb);
  const TangentSpace space(*nb, planarity);
  ASSERT_TRUE(space.valid());
  OsculantBases bases(*nb, planarity, space);
  const GeVector& u = space.direction(0);
  const GeVector halfW = bases.secondOrder(u, u).scaled(0.5);
  auto errors = [&](double t) {
    return std::make_pair(planarity.maxPlanarity(bases.basePoint() + u.scaled(t)),
                          planarity.maxPlanarity(bases.basePoint() + u.scaled(t) + halfW.scaled(t * t)));
  };
  const auto step = errors(0.1);
  const auto half = errors(0.05);
  EXPECT_NEAR(step.first / half.first, 4.0, 0.2);
  EXPECT_GT(step.first, 3.0 * step.second);
  EXPECT_GT(half.first, 3.0 * half.second);
  EXPECT_GT(bases.takeWorstResidual(), 0.1);
}

} // namespace
