/*
 * Checks the small numeric helpers on worked numbers: powers, 3D and vector lengths, and
 * normalisation of a GeVector, a Ge3D and a two-element array, where zero vectors stay zero. It
 * also checks that the random helpers stay in range and draw from the C library generator, so a
 * fixed srand seed replays them.
 */
#include "NumericHelpers.h"

#include "ge/Ge3D.h"
#include "ge/GeVector.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>

namespace {

TEST(NumericHelpers, PowersAndLengths)
{
  EXPECT_EQ(cube(-2.0), -8.0);
  EXPECT_EQ(square(-3.0), 9.0);
  const Ge3D p(2.0, 3.0, 6.0);
  // sqrt(4 + 9 + 36) = sqrt(49) = 7 is exact in double, so EXPECT_EQ is enough.
  EXPECT_EQ(length3(&p), 7.0);
  GeVector v(2);
  v.data[0] = 3.0;
  v.data[1] = 4.0;
  EXPECT_EQ(vectorNorm(v), 5.0);
}

TEST(NumericHelpers, NormalizeScalesToUnitLength)
{
  GeVector v(2);
  v.data[0] = 3.0;
  v.data[1] = -4.0;
  normalizeVector(v);
  EXPECT_DOUBLE_EQ(v.data[0], 0.6);
  EXPECT_DOUBLE_EQ(v.data[1], -0.8);

  Ge3D p(2.0, 3.0, 6.0);
  normalize3(&p);
  EXPECT_DOUBLE_EQ(p.x, 2.0 / 7.0);
  EXPECT_DOUBLE_EQ(p.y, 3.0 / 7.0);
  EXPECT_DOUBLE_EQ(p.z, 6.0 / 7.0);

  double q[2] = {-5.0, 12.0};
  normalize2(q);
  EXPECT_DOUBLE_EQ(q[0], -5.0 / 13.0);
  EXPECT_DOUBLE_EQ(q[1], 12.0 / 13.0);
}

TEST(NumericHelpers, NormalizeLeavesZeroVectorsZeroInsteadOfNaN)
{
  GeVector v(3);
  normalizeVector(v);
  for (int i = 0; i < v.size; ++i)
    EXPECT_EQ(v.data[i], 0.0);
  GeVector empty;
  normalizeVector(empty);
  EXPECT_EQ(empty.size, 0);

  Ge3D p;
  normalize3(&p);
  EXPECT_EQ(p.sqrnorm(), 0.0);
  double q[2] = {0.0, 0.0};
  normalize2(q);
  EXPECT_EQ(q[0], 0.0);
  EXPECT_EQ(q[1], 0.0);
}

TEST(NumericHelpers, RandomNumbersStayInTheirRanges)
{
  std::srand(7);
  for (int i = 0; i < 200; ++i)
  {
    const int k = randomInt(5);
    EXPECT_GE(k, 0);
    EXPECT_LT(k, 5);
    const double u = randomUnit();
    EXPECT_GE(u, 0.0);
    // randomUnit is a multiple of 1/500 below one, so its largest value is 499/500 = 0.998; the
    // next line checks that u * 500 is whole.
    EXPECT_LE(u, 0.998);
    EXPECT_DOUBLE_EQ(u * 500.0, std::round(u * 500.0));
  }
  // A bound of zero or below gives 0 instead of a modulo by it.
  EXPECT_EQ(randomInt(0), 0);
  EXPECT_EQ(randomInt(-3), 0);
  seedRandom();
}

TEST(NumericHelpers, RandomNumbersFollowTheCLibraryGenerator)
{
  std::srand(11);
  const int first = std::rand();
  const int second = std::rand();
  std::srand(11);
  // Reseeding with 11 replays the same two draws: randomInt takes the first modulo its bound,
  // randomUnit the second modulo 500, divided by 500.
  EXPECT_EQ(randomInt(1000), first % 1000);
  EXPECT_EQ(randomUnit(), (second % 500) / 500.0);
}

} // namespace
