/*
 * Checks the knot-vector builders and GeBsplineBasis, which returns an n-row matrix whose column d
 * holds the d-th derivative of each basis function at one parameter. The knot test compares whole
 * tables. The fixture builds one clamped cubic knot vector that each basis test reuses to check
 * partition of unity, local support, and derivatives against central differences. The rest use
 * hand-worked linear cases, extrapolation past the knots, an input SISL rejects with exact stderr
 * text captured by FdCapture, and a negative derivative order. Every builder result is a new[]
 * array held in a unique_ptr so each test frees it.
 */
#include "ge/GeBsplineBasis.h"

#include "FdCapture.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

namespace {

// Takes ownership of a builder's array and copies the first count entries; the caller must pass
// the builder's length, n + p + 1.
std::vector<double> knotList(double* knots, int count)
{
  // The vector is built before the return leaves scope, so delete[] runs only after the copy.
  std::unique_ptr<double[]> owned(knots);
  return std::vector<double>(knots, knots + count);
}

// clamped picks GeClampedUniformKnots, otherwise GeUniformKnots; expected holds all n + p + 1
// knots.
struct KnotCase
{
  const char* label;
  bool clamped;
  int p, n;
  std::vector<double> expected;
};

TEST(GeKnots, ClampedAndUniformTables)
{
  // Clamped quadratic over 6: p + 1 zeros and ones with n - p - 1 = 3 interior knots spaced 1/(n -
  // p) = 0.25. Uniform quadratic over 4: spacing 1/(n - p) = 0.5, starting p spacings below zero
  // at -1.
  const KnotCase cases[] = {
      {"clamped cubic over 5", true, 3, 5, {0, 0, 0, 0, 0.5, 1, 1, 1, 1}},
      {"clamped linear over 2", true, 1, 2, {0, 0, 1, 1}},
      {"clamped quadratic over 6", true, 2, 6, {0, 0, 0, 0.25, 0.5, 0.75, 1, 1, 1}},
      {"clamped degree 0 over 3", true, 0, 3, {0, 1.0 / 3, 2.0 / 3, 1}},
      // Too few points for the degree: zeros first, never written past the end.
      {"clamped cubic over 2", true, 3, 2, {0, 0, 0, 0, 1, 1}},
      {"uniform quadratic over 4", false, 2, 4, {-1, -0.5, 0, 0.5, 1, 1.5, 2}},
      {"uniform linear over 2", false, 1, 2, {-1, 0, 1, 2}},
  };
  for (const KnotCase& c : cases) {
    // Both builders give n + p + 1 knots; the size is asserted first so the loop never indexes
    // past expected.
    const int count = c.n + c.p + 1;
    const std::vector<double> knots = knotList(
        c.clamped ? GeClampedUniformKnots(c.p, c.n) : GeUniformKnots(c.p, c.n), count);
    ASSERT_EQ(knots.size(), c.expected.size()) << c.label;
    for (size_t i = 0; i < knots.size(); ++i)
      EXPECT_DOUBLE_EQ(knots[i], c.expected[i]) << c.label << " knot " << i;
  }
}

// Eleven knots: four zeros, the interior knots, four ones. Each test gets a fresh array.
class GeBsplineBasisTest : public ::testing::Test
{
protected:
  // Cubic over 7 control points with interior knots 0.25, 0.5, 0.75.
  static constexpr int p = 3;
  static constexpr int n = 7;
  std::unique_ptr<double[]> knots{GeClampedUniformKnots(p, n)};
};

TEST_F(GeBsplineBasisTest, PartitionOfUnityAndLocalSupport)
{
  // Includes the interior knots and both ends, where the choice of span matters.
  for (double x : {0.0, 0.1, 0.25, 0.4, 0.5, 0.77, 0.99, 1.0}) {
    const GeMatrix b = GeBsplineBasis(knots.get(), p, n, x, 0);
    ASSERT_EQ(b.rows, n);
    ASSERT_EQ(b.cols, 1);
    double sum = 0;
    int nonZero = 0;
    for (int j = 0; j < n; ++j) {
      EXPECT_GE(b.get(j, 0), 0.0) << "x " << x << " row " << j;
      sum += b.get(j, 0);
      // On any span of a cubic at most p + 1 = 4 functions are non-zero.
      nonZero += b.get(j, 0) != 0.0;
    }
    EXPECT_NEAR(sum, 1.0, 1e-14) << "x " << x;
    EXPECT_LE(nonZero, p + 1) << "x " << x;
  }
  // The clamped ends belong to the first and the last function alone.
  EXPECT_DOUBLE_EQ(GeBsplineBasis(knots.get(), p, n, 0.0, 0).get(0, 0), 1.0);
  EXPECT_DOUBLE_EQ(GeBsplineBasis(knots.get(), p, n, 1.0, 0).get(n - 1, 0), 1.0);
}

TEST_F(GeBsplineBasisTest, DerivativesMatchDifferenceQuotients)
{
  const double h = 1e-6;
  for (double x : {0.1, 0.3, 0.6, 0.9}) {
    // Order 2 gives columns 0 to 2; column d is compared with the central difference of column d -
    // 1, so both derivatives are checked.
    const GeMatrix b = GeBsplineBasis(knots.get(), p, n, x, 2);
    const GeMatrix before = GeBsplineBasis(knots.get(), p, n, x - h, 2);
    const GeMatrix after = GeBsplineBasis(knots.get(), p, n, x + h, 2);
    ASSERT_EQ(b.cols, 3);
    for (int j = 0; j < n; ++j) {
      for (int d = 1; d <= 2; ++d) {
        const double quotient = (after.get(j, d - 1) - before.get(j, d - 1)) / (2 * h);
        EXPECT_NEAR(b.get(j, d), quotient, 1e-4) << "x " << x << " row " << j << " order " << d;
      }
    }
  }
}

TEST(GeBsplineBasis, LinearHatFunctions)
{
  std::unique_ptr<double[]> knots(GeClampedUniformKnots(1, 3)); // 0 0 0.5 1 1
  // At 0.25, in span [0, 0.5]: N0 = (0.5 - 0.25) / 0.5 = 0.5 with slope -2, N1 = 0.25 / 0.5 = 0.5
  // with slope 2, and N2 is zero.
  const GeMatrix b = GeBsplineBasis(knots.get(), 1, 3, 0.25, 1);
  const double expected[3][2] = {{0.5, -2}, {0.5, 2}, {0, 0}};
  for (int j = 0; j < 3; ++j)
    for (int d = 0; d < 2; ++d)
      EXPECT_DOUBLE_EQ(b.get(j, d), expected[j][d]) << "row " << j << " order " << d;
}

TEST(GeBsplineBasis, OutsideTheKnotsExtendsTheEndPolynomials)
{
  // Linear: the last hat functions continue as straight lines past x = 1.
  std::unique_ptr<double[]> knots(GeClampedUniformKnots(1, 3)); // 0 0 0.5 1 1
  // In the last span [0.5, 1]: N1 = (1 - 1.5) / 0.5 = -1 and N2 = (1.5 - 0.5) / 0.5 = 2.
  const GeMatrix b = GeBsplineBasis(knots.get(), 1, 3, 1.5, 0);
  const double expected[3] = {0, -1, 2};
  for (int j = 0; j < 3; ++j)
    EXPECT_DOUBLE_EQ(b.get(j, 0), expected[j]) << "row " << j;
}

TEST(GeBsplineBasis, KnotsSislRefusesGiveZeros)
{
  // Knots 0 0 0 0 1 1, as in the clamped cubic over 2 table entry.
  std::unique_ptr<double[]> knots(GeClampedUniformKnots(3, 2)); // fewer points than the order
  FdCapture err(2);
  const GeMatrix b = GeBsplineBasis(knots.get(), 3, 2, 0.5, 1);
  // text() restores stderr before reading, so the two lines are exactly what the one call printed.
  EXPECT_EQ(err.text(), "\nError status : -111   Call from routine : s1219   Position : 0\n"
                        "\nError status : -111   Call from routine : s1220   Position : 0\n");
  // The result is still n by order + 1, filled with zeros.
  ASSERT_EQ(b.rows, 2);
  ASSERT_EQ(b.cols, 2);
  for (int k = 0; k < 4; ++k)
    EXPECT_EQ(b.data[k], 0.0);
}

TEST(GeBsplineBasis, NoDerivativeColumnsForNegativeOrders)
{
  std::unique_ptr<double[]> knots(GeClampedUniformKnots(2, 4));
  // Order -1 gives order + 1 = 0 columns.
  EXPECT_EQ(GeBsplineBasis(knots.get(), 2, 4, 0.5, -1).cols, 0);
}

} // namespace
