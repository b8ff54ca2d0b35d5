#include "ShapeSpaceApproximations.h"

#include "PQMeshNeighborhood.h"
#include "Singularity_ImplicitFuncPlanarity.h"

#include "MeshFixtures.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <vector>

namespace {

using Curve = ShapeSpaceApproximations::Curve;

const double nan = std::numeric_limits<double>::quiet_NaN();

GeVector vectorOf(const std::vector<double>& values)
{
  GeVector v(static_cast<int>(values.size()));
  for (int i = 0; i < v.size; ++i)
    v.data[i] = values[i];
  return v;
}

// Six bases of 3 entries, all zero.
std::vector<GeVector> zeroBases()
{
  return std::vector<GeVector>(6, GeVector(3));
}

// Three bicubics, all zero.
std::vector<GeVector> zeroFitting()
{
  return std::vector<GeVector>(3, GeVector(16));
}

// Three spoilt copies of \p good: the last vector dropped, the last vector
// replaced by one of \p otherSize zeros, and a NaN in the last vector.
std::vector<std::vector<GeVector>> spoiltVariants(const std::vector<GeVector>& good, int otherSize)
{
  std::vector<std::vector<GeVector>> variants(3, good);
  variants[0].pop_back();
  variants[1].back() = GeVector(otherSize);
  variants[2].back().data[0] = nan;
  return variants;
}

void expectVector(const GeVector& v, const std::vector<double>& expected)
{
  ASSERT_EQ(v.size, static_cast<int>(expected.size()));
  for (int i = 0; i < v.size; ++i)
    EXPECT_DOUBLE_EQ(v.data[i], expected[i]) << "entry " << i;
}

TEST(ShapeSpaceApproximations, BicubicTakesCoefficient4pPlusqForJToThePTimesKToTheQ)
{
  struct Case
  {
    int index;
    double expected; // at (J, K) = (2, 3)
  };
  const Case cases[] = {{0, 1.0}, {1, 3.0}, {3, 27.0}, {4, 2.0}, {5, 6.0},
                        {9, 12.0}, {12, 8.0}, {14, 72.0}, {15, 216.0}};
  for (const Case& c : cases) {
    GeVector coefficients(16);
    coefficients.data[c.index] = 1.0;
    EXPECT_DOUBLE_EQ(ShapeSpaceApproximations::bicubic(coefficients, 2.0, 3.0), c.expected)
      << "coefficient " << c.index;
  }
  GeVector all(16);
  all.fill(1.0);
  // (1 + J + J^2 + J^3) (1 + K + K^2 + K^3) at (2, 3): 15 * 40.
  EXPECT_DOUBLE_EQ(ShapeSpaceApproximations::bicubic(all, 2.0, 3.0), 600.0);
}

TEST(ShapeSpaceApproximations, CurvePointsFollowTheBasesOfTheTwoDimensionalFile)
{
  std::vector<GeVector> bases;
  for (int i = 0; i < 6; ++i)
    bases.push_back(vectorOf({std::pow(10.0, i), 0.0, -1.0 * i}));
  std::vector<GeVector> fitting = zeroFitting();
  fitting[0].data[0] = 2.0;  // f0 = 2
  fitting[1].data[4] = 1.0;  // f1 = J
  fitting[2].data[1] = 1.0;  // f2 = K
  const ShapeSpaceApproximations approximations(bases, fitting);
  const double j = 2.0;
  const double k = 3.0;
  // T = B5 + J B3 + K B4
  expectVector(approximations.point(Curve::Tangent, j, k), {1e5 + 2e3 + 3e4, 0.0, -5.0 - 6.0 - 12.0});
  // O = T + J^2 B0 + J K B1 + K^2 B2
  expectVector(approximations.point(Curve::Osculant, j, k),
               {1e5 + 2e3 + 3e4 + 4.0 + 60.0 + 900.0, 0.0, -23.0 - 6.0 - 18.0});
  // F = T + 2 B0 + J B1 + K B2
  expectVector(approximations.point(Curve::Fitting, j, k),
               {1e5 + 2e3 + 3e4 + 2.0 + 20.0 + 300.0, 0.0, -23.0 - 2.0 - 6.0});
}

TEST(ShapeSpaceApproximations, ArcParameterOfAStraightLineIsTheLengthOverTheSpeed)
{
  std::vector<GeVector> line = zeroBases();
  line[3] = vectorOf({2.0, 0.0, 0.0});
  line[4] = vectorOf({0.0, 0.0, 2.0});
  line[5] = vectorOf({7.0, 7.0, 7.0});
  std::vector<GeVector> bent = line;
  bent[0] = vectorOf({0.0, 2.0, 0.0});
  std::vector<GeVector> fitting = zeroFitting();
  fitting[0].data[4] = 1.0; // f0 = J: the fitting curve moves along a B3 + b B4 + a B0
  const ShapeSpaceApproximations lineOnly(line, fitting);
  const ShapeSpaceApproximations approximations(bent, fitting);
  const double a = 0.6;
  const double b = 0.8;
  for (double t : {0.5, 1.0, 3.7, 12.0}) {
    // The osculant is the line B5 + D (a B3 + b B4), of speed 2.
    EXPECT_NEAR(lineOnly.arcParameter(Curve::Osculant, a, b, t), t / 2.0, 1e-9) << t;
    // The fitting curve adds D a B0: speed |(1.2, 1.2, 1.6)|.
    EXPECT_NEAR(approximations.arcParameter(Curve::Fitting, a, b, t),
                t / std::sqrt(1.44 + 1.44 + 2.56), 1e-9) << t;
  }
}

// Length of the parabola (D, D^2) from 0 to D.
double parabolaLength(double d)
{
  return 0.5 * d * std::sqrt(1.0 + 4.0 * d * d) + 0.25 * std::asinh(2.0 * d);
}

TEST(ShapeSpaceApproximations, ArcParameterOfAParabolaMatchesItsLengthWithinTheStep)
{
  std::vector<GeVector> bases = zeroBases();
  bases[3] = vectorOf({1.0, 0.0, 0.0});
  bases[0] = vectorOf({0.0, 1.0, 0.0});
  const std::vector<GeVector> fitting;
  const ShapeSpaceApproximations approximations(bases, fitting);
  for (double t : {0.25, 1.0, 2.0, 5.0}) {
    const double d = approximations.arcParameter(Curve::Osculant, 1.0, 0.0, t);
    EXPECT_NEAR(parabolaLength(d), t, 1e-4) << t;
  }
}

TEST(ShapeSpaceApproximations, ArcParameterWalksAsFarAsASlowCurveNeeds)
{
  std::vector<GeVector> bases = zeroBases();
  bases[3] = vectorOf({4e-4, 0.0, 0.0});
  bases[5] = vectorOf({1.0, 2.0, 3.0});
  const std::vector<GeVector> fitting = zeroFitting();
  const ShapeSpaceApproximations approximations(bases, fitting);
  for (Curve curve : {Curve::Osculant, Curve::Fitting}) {
    EXPECT_FALSE(approximations.staysPut(curve, 1.0, 0.0)) << curve;
    // 250,000 steps of 0.01 to length 1.
    EXPECT_NEAR(approximations.arcParameter(curve, 1.0, 0.0, 1.0), 2500.0, 1e-6) << curve;
  }
}

TEST(ShapeSpaceApproximations, ACurveStaysPutWhenItsTermsCancelOut)
{
  double a = 0.0;
  double b = 0.0;
  ASSERT_TRUE(ShapeSpaceApproximations::direction(3.0, 4.0, a, b));
  std::vector<GeVector> bases = zeroBases();
  bases[5] = vectorOf({1.0, 1.0, 1.0});
  // a B3 + b B4 is 0 up to the last bit of its rounding.
  bases[3] = vectorOf({0.1 * b, 0.0, 0.0});
  bases[4] = vectorOf({-0.1 * a, 0.0, 0.0});
  std::vector<GeVector> fitting = zeroFitting();
  fitting[1].data[0] = 5.0; // a constant moves nothing
  const ShapeSpaceApproximations approximations(bases, fitting);
  for (Curve curve : {Curve::Tangent, Curve::Osculant, Curve::Fitting}) {
    EXPECT_TRUE(approximations.staysPut(curve, a, b)) << curve;
    EXPECT_TRUE(std::isnan(approximations.arcParameter(curve, a, b, 1.0))) << curve;
  }

  // Fitted terms that cancel along the direction move nothing either:
  // 0.1 a K - 0.1 b J is 0 on (J, K) = D (a, b), up to rounding.
  std::vector<GeVector> cancelling = zeroFitting();
  cancelling[0].data[1] = 0.1 * a;
  cancelling[0].data[4] = -0.1 * b;
  std::vector<GeVector> withB0 = bases;
  withB0[0] = vectorOf({0.0, 0.0, 1.0});
  EXPECT_TRUE(ShapeSpaceApproximations(withB0, cancelling).staysPut(Curve::Fitting, a, b));

  // Each term that moves the fitting curve, J^p K^q with p + q from 1 to 6, is seen.
  std::vector<GeVector> withB2 = bases;
  withB2[2] = vectorOf({0.0, 1.0, 0.0});
  for (int index : {1, 4, 5, 15}) {
    std::vector<GeVector> moving = zeroFitting();
    moving[2].data[index] = 1e-3;
    EXPECT_TRUE(ShapeSpaceApproximations(bases, moving).staysPut(Curve::Fitting, a, b)) << index; // B2 = 0
    EXPECT_FALSE(ShapeSpaceApproximations(withB2, moving).staysPut(Curve::Fitting, a, b)) << index;
  }
}

TEST(ShapeSpaceApproximations, ArcParameterNearZeroIsZero)
{
  const std::vector<GeVector> bases = zeroBases();
  const std::vector<GeVector> fitting;
  const ShapeSpaceApproximations approximations(bases, fitting);
  EXPECT_EQ(approximations.arcParameter(Curve::Osculant, 1.0, 0.0, 0.0), 0.0);
  EXPECT_EQ(approximations.arcParameter(Curve::Osculant, 1.0, 0.0, -9e-6), 0.0);
}

TEST(ShapeSpaceApproximations, ArcParameterGivesUpWhereTheLengthCannotBeReached)
{
  std::vector<GeVector> bases = zeroBases();
  const std::vector<GeVector> fitting;
  const ShapeSpaceApproximations stationary(bases, fitting);
  // Every chord is 0: the searched length is never reached and nothing divides by 0.
  EXPECT_TRUE(std::isnan(stationary.arcParameter(Curve::Osculant, 1.0, 0.0, 1.0)));
  EXPECT_TRUE(std::isnan(stationary.arcParameter(Curve::Osculant, 1.0, 0.0, -1.0)));

  bases[3] = vectorOf({1.0, 0.0, 0.0});
  const ShapeSpaceApproximations line(bases, fitting);
  // 100 steps of 0.01 cover length 1 only.
  EXPECT_TRUE(std::isnan(line.arcParameter(Curve::Osculant, 1.0, 0.0, 2.0, 100)));
  EXPECT_TRUE(std::isnan(line.arcParameter(Curve::Osculant, 1.0, 0.0, nan)));

  bases[0] = vectorOf({1e200, 0.0, 0.0}); // chords overflow to infinity
  const ShapeSpaceApproximations overflowing(bases, fitting);
  EXPECT_TRUE(std::isnan(overflowing.arcParameter(Curve::Osculant, 1.0, 1.0, 1e300)));
}

TEST(ShapeSpaceApproximations, CurvesWithoutTheirBasesOrCoefficientsGiveNothing)
{
  std::vector<GeVector> bases = zeroBases();
  bases[3] = vectorOf({1.0, 0.0, 0.0});
  const std::vector<GeVector> noFitting; // as the plug-in object holds it
  const ShapeSpaceApproximations withoutFitting(bases, noFitting);
  EXPECT_TRUE(withoutFitting.canBuild(Curve::Osculant));
  EXPECT_FALSE(withoutFitting.canBuild(Curve::Fitting));
  EXPECT_EQ(withoutFitting.point(Curve::Fitting, 1.0, 1.0).size, 0);
  EXPECT_TRUE(std::isnan(withoutFitting.arcParameter(Curve::Fitting, 1.0, 0.0, 1.0)));

  const std::vector<GeVector> fitting = zeroFitting();
  for (const std::vector<GeVector>& spoilt : spoiltVariants(bases, 2)) {
    const ShapeSpaceApproximations approximations(spoilt, fitting);
    for (Curve curve : {Curve::Tangent, Curve::Osculant, Curve::Fitting}) {
      EXPECT_FALSE(approximations.canBuild(curve)) << curve;
      EXPECT_EQ(approximations.point(curve, 1.0, 1.0).size, 0) << curve;
      EXPECT_TRUE(std::isnan(approximations.arcParameter(curve, 1.0, 0.0, 1.0))) << curve;
    }
  }
}

TEST(ShapeSpaceApproximations, DirectionIsTheUnitVectorOfAFinitePointOtherThanTheOrigin)
{
  double a = 5.0;
  double b = 5.0;
  ASSERT_TRUE(ShapeSpaceApproximations::direction(3.0, 4.0, a, b));
  EXPECT_DOUBLE_EQ(a, 0.6);
  EXPECT_DOUBLE_EQ(b, 0.8);
  EXPECT_FALSE(ShapeSpaceApproximations::direction(0.0, 0.0, a, b));
  EXPECT_FALSE(ShapeSpaceApproximations::direction(nan, 1.0, a, b));
  EXPECT_FALSE(ShapeSpaceApproximations::direction(1.0, INFINITY, a, b));
}

// A 4 by 4 unit grid; the neighbourhood is the four faces around the centre
// vertex 12 at (2, 2, 0), its only variable. Bases lift the centre along z by
// t at the tangent's parameter t; each of the four quads then has one corner
// raised by t, so its planarity error is t / sqrt(2 t^2 + 4).
struct LiftedCentre : ::testing::Test
{
  void SetUp() override
  {
    std::vector<int> deformable;
    nb.buildFromFaces(makeUnitGrid(4, 4), {5, 6, 9, 10});
    nb.classifyVertices(deformable);
    ASSERT_EQ(deformable, std::vector<int>{12});
    nb.addSample(vectorOf({2.0, 2.0, 0.5})); // an older sample the command must keep
    bases = zeroBases();
    bases[3] = vectorOf({0.0, 0.0, 0.6});
    bases[4] = vectorOf({0.0, 0.0, 0.8});
    bases[5] = vectorOf({2.0, 2.0, 0.0});
    fitting = zeroFitting();
  }

  static double liftError(double z) { return std::fabs(z) / std::sqrt(2.0 * z * z + 4.0); }

  void expectSampleKept()
  {
    ASSERT_EQ(nb.sampleCount(), 1);
    EXPECT_EQ(nb.sample(0)[0].z, 0.5);
  }

  PQMeshNeighborhood nb;
  std::vector<GeVector> bases;
  std::vector<GeVector> fitting;
};

TEST_F(LiftedCentre, ZeroSecondOrderBasesMakeTheThreeSeriesAgree)
{
  const ShapeSpaceApproximations approximations(bases, fitting);
  const std::vector<GraphSeries> series = approximations.planarityErrorSeries(nb, 3.0, 4.0);
  ASSERT_EQ(series.size(), 3u);
  EXPECT_EQ(series[0].name, "tangent");
  EXPECT_EQ(series[1].name, "osculant");
  EXPECT_EQ(series[2].name, "fitting");
  for (const GraphSeries& s : series) {
    ASSERT_EQ(s.points.size(), 10u) << s.name; // t = 0 .. 9, below 2 |(3, 4)|
    for (int t = 0; t < 10; ++t) {
      EXPECT_EQ(s.points[t].first, t) << s.name;
      EXPECT_NEAR(s.points[t].second, liftError(t), 1e-9) << s.name << " at " << t;
    }
  }
  expectSampleKept();
}

TEST_F(LiftedCentre, SecondOrderTermsBendOnlyTheOsculantAndTheFittingCurves)
{
  bases[1] = vectorOf({0.0, 0.0, 1.0}); // J K B1 lifts the centre further
  fitting[0].data[0] = 0.25;            // f0 = 0.25, with B0 = 0: no effect
  fitting[1].data[0] = 0.5;             // f1 = 0.5
  const ShapeSpaceApproximations approximations(bases, fitting);
  const std::vector<GraphSeries> series = approximations.planarityErrorSeries(nb, 3.0, 4.0);
  ASSERT_EQ(series.size(), 3u);
  ASSERT_EQ(series[0].points.size(), 10u);
  ASSERT_EQ(series[1].points.size(), 10u);
  ASSERT_EQ(series[2].points.size(), 10u);
  // At t = 0 tangent and osculant are both B5; the fitting mesh adds 0.5 B1.
  EXPECT_EQ(series[0].points[0], series[1].points[0]);
  EXPECT_NEAR(series[2].points[0].second, liftError(0.5), 1e-12);
  for (int t = 1; t < 10; ++t) {
    EXPECT_NEAR(series[0].points[t].second, liftError(t), 1e-9);
    // The osculant lifts by D + 0.48 D^2, along z only, so its arc length t is
    // the lift (up to the linear interpolation inside a step).
    EXPECT_NEAR(series[1].points[t].second, liftError(t), 1e-5) << t;
    // The fitting curve is the tangent line shifted by 0.5 along z.
    EXPECT_NEAR(series[2].points[t].second, liftError(t + 0.5), 1e-9) << t;
  }
  expectSampleKept();
}

TEST_F(LiftedCentre, TheOriginGivesThreeEmptySeries)
{
  const ShapeSpaceApproximations approximations(bases, fitting);
  const std::vector<GraphSeries> series = approximations.planarityErrorSeries(nb, 0.0, 0.0);
  ASSERT_EQ(series.size(), 3u);
  for (const GraphSeries& s : series)
    EXPECT_TRUE(s.points.empty()) << s.name;
  expectSampleKept();
}

TEST_F(LiftedCentre, RefusedBasesOrPointGiveNoSeries)
{
  struct Case
  {
    const char* what;
    std::vector<GeVector> bases;
    double x;
    double y;
  };
  const std::vector<std::vector<GeVector>> spoilt = spoiltVariants(bases, 6);
  const Case cases[] = {{"five bases", spoilt[0], 3.0, 4.0},
                        {"basis of another size", spoilt[1], 3.0, 4.0},
                        {"basis with NaN", spoilt[2], 3.0, 4.0},
                        {"NaN point", bases, nan, 4.0},
                        {"infinite point", bases, 3.0, INFINITY}};
  for (const Case& c : cases) {
    const ShapeSpaceApproximations approximations(c.bases, fitting);
    EXPECT_TRUE(approximations.planarityErrorSeries(nb, c.x, c.y).empty()) << c.what;
    expectSampleKept();
  }
}

TEST_F(LiftedCentre, WithoutUsableFittingCoefficientsTheFittingSeriesStaysEmpty)
{
  // Two vectors, a vector of 15 entries, a NaN coefficient.
  for (const std::vector<GeVector>& coefficients : spoiltVariants(fitting, 15)) {
    const ShapeSpaceApproximations approximations(bases, coefficients);
    EXPECT_FALSE(approximations.hasFitting());
    const std::vector<GraphSeries> series = approximations.planarityErrorSeries(nb, 3.0, 4.0);
    ASSERT_EQ(series.size(), 3u);
    EXPECT_EQ(series[0].points.size(), 10u);
    EXPECT_EQ(series[1].points.size(), 10u);
    EXPECT_TRUE(series[2].points.empty());
    EXPECT_EQ(series[2].name, "fitting");
    expectSampleKept();
  }
}

TEST_F(LiftedCentre, ASlowCurveStillGivesTheWholeSeries)
{
  // The osculant and fitting curves lift the centre by 4e-4 D: parameter 2500 t.
  bases[3] = vectorOf({0.0, 0.0, 0.6 * 4e-4});
  bases[4] = vectorOf({0.0, 0.0, 0.8 * 4e-4});
  const ShapeSpaceApproximations approximations(bases, fitting);
  const std::vector<GraphSeries> series = approximations.planarityErrorSeries(nb, 1.5, 2.0);
  ASSERT_EQ(series.size(), 3u);
  for (int curve : {1, 2}) {
    ASSERT_EQ(series[curve].points.size(), 5u) << series[curve].name; // t = 0 .. 4
    for (int t = 0; t < 5; ++t)
      EXPECT_NEAR(series[curve].points[t].second, liftError(t), 1e-6) << series[curve].name << " at " << t;
  }
  expectSampleKept();
}

TEST_F(LiftedCentre, ACurveThatStaysPutEndsItsSeriesAfterTheStart)
{
  bases[3] = GeVector(3);
  bases[4] = GeVector(3);
  const ShapeSpaceApproximations approximations(bases, fitting);
  const std::vector<GraphSeries> series = approximations.planarityErrorSeries(nb, 1.0, 0.0);
  ASSERT_EQ(series.size(), 3u);
  EXPECT_EQ(series[0].points.size(), 2u); // t = 0, 1 on the (standing) tangent
  EXPECT_EQ(series[1].points.size(), 1u); // the length 1 is never reached
  EXPECT_EQ(series[2].points.size(), 1u);
  expectSampleKept();
}

} // namespace
