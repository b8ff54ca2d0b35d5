// The exploration directions keep every second-order term solvable where the
// planarity rows are dependent, so the osculant along them is a third-order
// approximation; the smoothest tangent direction alone is not.

#include "ExplorationDirections.h"
#include "GeneratorFixtures.h"
#include "OsculantBases.h"
#include "RegionPlanarity.h"
#include "TangentSpace.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

class ExplorationDirectionsTest : public ::testing::Test
{
protected:
  /// The osculant's worst quad along \p u at t, the second-order term from the bases.
  double osculantPlanarity(const GeVector& u, double t)
  {
    const GeVector halfW = bases.secondOrder(u, u).scaled(0.5);
    return planarity.maxPlanarity(bases.basePoint() + u.scaled(t) + halfW.scaled(t * t));
  }

  std::unique_ptr<PQMeshNeighborhood> nb = translationalBlock(6);
  RegionPlanarity planarity{*nb};
  TangentSpace space{*nb, planarity};
  OsculantBases bases{*nb, planarity, space};
};

TEST_F(ExplorationDirectionsTest, OnADependentNetEverySecondOrderTermIsSolvable)
{
  ASSERT_EQ(space.dependencies().size(), 1u);
  const ExplorationDirections directions(space, planarity, 4);
  ASSERT_TRUE(directions.valid());
  ASSERT_EQ(directions.count(), 4);
  for (int i = 0; i < 4; ++i) {
    const GeVector& u = directions.direction(i);
    EXPECT_NEAR(u.norm(), 1.0, 1e-12);
    EXPECT_LE((space.constraintRows() * u).norm(), 1e-12);
    if (i > 0) {
      EXPECT_GE(directions.fairness(i), directions.fairness(i - 1));
    }
    for (int j = i; j < 4; ++j) {
      bases.takeWorstResidual();
      bases.secondOrder(u, directions.direction(j));
      EXPECT_LE(bases.takeWorstResidual(), 1e-9) << i << ", " << j;
      if (j > i) {
        EXPECT_LE(std::fabs(u * directions.direction(j)), 1e-12);
      }
    }
  }
  // The smoothest tangent direction leaves a part no second-order term meets.
  bases.takeWorstResidual();
  bases.secondOrder(space.direction(0), space.direction(0));
  EXPECT_GT(bases.takeWorstResidual(), 0.1);
}

TEST_F(ExplorationDirectionsTest, TheOsculantAlongThemIsThirdOrder)
{
  const ExplorationDirections directions(space, planarity, 1);
  ASSERT_TRUE(directions.valid());
  // Halving the step: 8 times more planar on the cone, only 4 times off it.
  const GeVector& onCone = directions.direction(0);
  const GeVector& offCone = space.direction(0);
  for (const double t : {0.02, 0.01}) {
    EXPECT_NEAR(osculantPlanarity(onCone, t) / osculantPlanarity(onCone, t / 2), 8.0, 0.5);
    EXPECT_NEAR(osculantPlanarity(offCone, t) / osculantPlanarity(offCone, t / 2), 4.0, 0.5);
  }
}

TEST_F(ExplorationDirectionsTest, ALeftOutDirectionIsNotChosenAndTheNextAreOrthogonalToIt)
{
  const ExplorationDirections all(space, planarity, 2);
  int asked = 0;
  const ExplorationDirections filtered(space, planarity, 2, [&asked](const GeVector&) { return asked++ > 0; });
  ASSERT_TRUE(all.valid() && filtered.valid());
  EXPECT_EQ(asked, 3);
  // The first candidate was left out: the chosen ones are orthogonal to it.
  for (int i = 0; i < 2; ++i)
    EXPECT_LE(std::fabs(filtered.direction(i) * all.direction(0)), 1e-9);
  EXPECT_GE(filtered.fairness(0), all.fairness(0));
}

} // namespace
