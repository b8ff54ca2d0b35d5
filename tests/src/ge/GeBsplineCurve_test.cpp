/*
 * Tests GeBsplineCurve2D, built from points, a degree, a curve type (0 open, 1 closed, 2 on a
 * default curve), a point type (0 control points, 1 interpolation) and a uniform-parameter flag.
 * Each curve is evaluated two ways and compared: its own basis matrix times its control points,
 * and SISL's evaluation of sislCurve; interpolation is checked with SISL's closest-point search.
 * Every failing request must print one exact stderr line, captured by FdCapture, and leave all
 * arrays null. Copy construction, assignment and _copy must leave each curve owning separate
 * arrays that its SISL curve refers to.
 */
#include "ge/GeBsplineCurve.h"

#include "FdCapture.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <sisl.h>

#include <algorithm>
#include <cstdlib>
#include <limits>
#include <string>
#include <vector>

namespace {

using Points = std::vector<Ge2D>;

// Prefix of every message the constructor prints; cases append warning] or error] and the text.
const std::string tag = "[libtovira/GeBsplineCurve<C>::GeBsplineCurve ";

// The curve at x through its own basis functions.
Ge2D evalByBasis(const GeBsplineCurve2D& curve, double x, int order = 0)
{
  // Rows are control points and column order holds that derivative, so the sum is the curve's
  // order-th derivative at x.
  const GeMatrix b = curve.basis(x, order);
  const Points ctrl = curve.controlPoints();
  Ge2D sum;
  for (int j = 0; j < b.rows; ++j)
    sum += b.get(j, order) * ctrl[j];
  return sum;
}

// The curve at x as SISL evaluates the curve built by updateSISLCurve.
Ge2D evalBySisl(const GeBsplineCurve2D& curve, double x)
{
  double value[2] = {0, 0};
  int left = 0, status = 0;
  // Derivative count 0 writes only the point into value; left is SISL's span hint, and a negative
  // status is an error.
  s1221(curve.sislCurve, 0, x, &left, value, &status);
  EXPECT_GE(status, 0) << "x " << x;
  return Ge2D(value[0], value[1]);
}

// Distance from p to the curve, by SISL's global closest-point search.
double distanceTo(const GeBsplineCurve2D& curve, const Ge2D& p)
{
  double point[2] = {p.x, p.y};
  int count = 0, curveCount = 0, status = 0;
  double* params = nullptr;
  SISLIntcurve** curves = nullptr;
  // SISL allocates params and curves; both are freed below whatever was found.
  s1953(curve.sislCurve, point, 2, 1e-12, 1e-12, &count, &params, &curveCount, &curves, &status);
  EXPECT_GE(status, 0);
  // If SISL finds nothing, 1e300 is returned and the caller's tolerance check fails.
  double best = 1e300;
  for (int i = 0; i < count; ++i)
    best = std::min(best, norm(evalBySisl(curve, params[i]) - p));
  std::free(params);
  freeIntcrvlist(curves, curveCount);
  return best;
}

void expectNear(const Ge2D& a, const Ge2D& b, double tolerance, const std::string& what)
{
  EXPECT_NEAR(a.x, b.x, tolerance) << what;
  EXPECT_NEAR(a.y, b.y, tolerance) << what;
}

// Checks both the raw fields and the vector accessors, since either could keep stale data.
void expectEmpty(const GeBsplineCurve2D& curve, const std::string& what)
{
  EXPECT_EQ(curve.numCtrlPoints, 0) << what;
  EXPECT_EQ(curve.ctrlPoints, nullptr) << what;
  EXPECT_EQ(curve.knotVector, nullptr) << what;
  EXPECT_EQ(curve.sislCurve, nullptr) << what;
  EXPECT_EQ(curve.numKnots(), 0) << what;
  EXPECT_TRUE(curve.knots().empty()) << what;
  EXPECT_TRUE(curve.controlPoints().empty()) << what;
}

// square is used for closed control-point curves; wave has six points, an even count for the
// singular case.
const Points square = {{0, 0}, {1, 0}, {1, 1}, {0, 1}};
const Points wave = {{0, 0}, {1, 2}, {2, -1}, {3, 0.5}, {4, 0}, {5, 1}};

TEST(GeBsplineCurve, DefaultIsEmpty)
{
  const GeBsplineCurve2D curve;
  EXPECT_EQ(curve.dim, 2);
  EXPECT_EQ(curve.degree, 0);
  EXPECT_EQ(curve.curveType, 2);
  expectEmpty(curve, "default");
  // An empty curve's basis has no rows.
  EXPECT_EQ(curve.basis(0.5, 1).rows, 0);
}

struct KnownCurve
{
  const char* label;
  Points ctrl;
  unsigned degree;
  Ge2D (*exact)(double);
};

TEST(GeBsplineCurve, OpenControlPointCurvesEvaluateAsKnownCurves)
{
  // Each open curve has degree + 1 points, so its clamped knots make it a Bezier curve. For the
  // parabola, x = 2t(1 - t) * 0.5 + t * t = t and y = t * t.
  const KnownCurve cases[] = {
      {"line as a cubic", {{0, 0}, {1.0 / 3, 2.0 / 3}, {2.0 / 3, 4.0 / 3}, {1, 2}}, 3,
       [](double t) { return Ge2D(t, 2 * t); }},
      {"parabola as a quadratic", {{0, 0}, {0.5, 0}, {1, 1}}, 2,
       [](double t) { return Ge2D(t, t * t); }},
      {"polyline as a linear spline", {{0, 0}, {1, 1}, {2, 0}}, 1,
       [](double t) { return t < 0.5 ? Ge2D(2 * t, 2 * t) : Ge2D(2 * t, 2 - 2 * t); }},
  };
  for (const KnownCurve& c : cases) {
    const GeBsplineCurve2D curve(c.ctrl, c.degree, 0, 0, false);
    const int n = static_cast<int>(c.ctrl.size());
    EXPECT_EQ(curve.numCtrlPoints, n) << c.label;
    EXPECT_EQ(curve.numKnots(), n + int(c.degree) + 1) << c.label;
    EXPECT_EQ(curve.controlPoints(), c.ctrl) << c.label;
    ASSERT_NE(curve.sislCurve, nullptr) << c.label;
    EXPECT_EQ(curve.sislCurve->cuopen, SISL_CRV_OPEN) << c.label;
    // 0.125 is exact in binary, so t reaches 1.0 exactly and the end knot is evaluated.
    for (double t = 0; t <= 1.0; t += 0.125) {
      const std::string at = std::string(c.label) + " at " + std::to_string(t);
      expectNear(evalByBasis(curve, t), c.exact(t), 1e-14, at);
      expectNear(evalBySisl(curve, t), c.exact(t), 1e-14, at);
    }
  }
}

TEST(GeBsplineCurve, ClosedControlPointCurveWrapsAround)
{
  FdCapture err(2);
  // The first degree = 2 points are appended (4 + 2 = 6), and the 9 knots are spaced 0.25 starting
  // degree spacings below zero, giving four spans over [0, 1].
  const GeBsplineCurve2D curve(square, 2, 1, 0, false);
  // Nothing is printed because no closing points repeat.
  EXPECT_EQ(err.text(), "");

  EXPECT_EQ(curve.numCtrlPoints, 6);
  EXPECT_EQ(curve.controlPoints(), (Points{{0, 0}, {1, 0}, {1, 1}, {0, 1}, {0, 0}, {1, 0}}));
  EXPECT_EQ(curve.knots(), (std::vector<double>{-0.5, -0.25, 0, 0.25, 0.5, 0.75, 1, 1.25, 1.5}));
  ASSERT_NE(curve.sislCurve, nullptr);
  EXPECT_EQ(curve.sislCurve->cuopen, SISL_CRV_CLOSED);
  // A quadratic is C1, so its value and first derivative must match across the seam.
  for (int order = 0; order <= 1; ++order)
    expectNear(evalByBasis(curve, 0.0, order), evalByBasis(curve, 1.0, order), 1e-12,
               "seam, derivative " + std::to_string(order));
  // A closed quadratic passes the midpoints of its control polygon.
  expectNear(evalByBasis(curve, 0.25), Ge2D(1, 0.5), 1e-14, "edge midpoint");
}

TEST(GeBsplineCurve, RepeatedClosingPointsAreWarnedAbout)
{
  const Points repeated = {{0, 0}, {1, 0}, {1, 1}, {0, 1}, {0, 0}, {1, 0}};
  FdCapture err(2);
  // The constructor warns but still appends degree points: 6 + 2 = 8.
  const GeBsplineCurve2D curve(repeated, 2, 1, 0, false);
  EXPECT_EQ(err.text(),
            tag + "warning] control points seem to be repeated though they should not be.\n");
  EXPECT_EQ(curve.numCtrlPoints, 8);
}

TEST(GeBsplineCurve, OpenInterpolationPassesThroughItsPoints)
{
  for (bool uniform : {true, false}) {
    const std::string label = uniform ? "uniform" : "own parameters";
    // Open interpolation (type 0, point type 1), with and without uniform parameters.
    const GeBsplineCurve2D curve(wave, 3, 0, 1, uniform);
    ASSERT_NE(curve.sislCurve, nullptr) << label;
    EXPECT_EQ(curve.curveType, 0);
    const std::vector<double> knots = curve.knots();
    // The parameter range runs from knots[degree] to knots[numCtrlPoints], here 0 to 1.
    EXPECT_DOUBLE_EQ(knots[curve.degree], 0.0) << label;
    EXPECT_DOUBLE_EQ(knots[curve.numCtrlPoints], 1.0) << label;
    expectNear(evalByBasis(curve, 0.0), wave.front(), 1e-10, label + " start");
    expectNear(evalByBasis(curve, 1.0), wave.back(), 1e-10, label + " end");
    for (size_t i = 0; i < wave.size(); ++i) {
      // Own parameters are not known here, so membership is tested by distance; uniform ones are i
      // / 5 for six points.
      EXPECT_LT(distanceTo(curve, wave[i]), 1e-9) << label << " point " << i;
      if (uniform)
        expectNear(evalByBasis(curve, double(i) / (wave.size() - 1)), wave[i], 1e-10,
                   label + " at its parameter, point " + std::to_string(i));
    }
  }
  // Natural ends: no curvature at either end without uniform parameters.
  const GeBsplineCurve2D natural(wave, 3, 0, 1, false);
  expectNear(evalByBasis(natural, 0.0, 2), Ge2D(0, 0), 1e-8, "second derivative at 0");
  expectNear(evalByBasis(natural, 1.0, 2), Ge2D(0, 0), 1e-8, "second derivative at 1");
}

TEST(GeBsplineCurve, UniformClosedInterpolationIsPeriodic)
{
  // An odd count: an even one makes the quadratic's system singular (it
  // interpolates at the knots, where neighbouring control points pair up).
  const Points pentagon = {{0, 0}, {2, 0}, {3, 1.5}, {1, 3}, {-1, 1.5}};
  // For five points, point i sits at i / 5; i = k wraps to point 0 at t = 1, which checks closure.
  for (unsigned degree : {1u, 2u, 3u}) {
    const std::string label = "degree " + std::to_string(degree);
    FdCapture err(2);
    const GeBsplineCurve2D curve(pentagon, degree, 1, 1, true);
    EXPECT_EQ(err.text(), "") << label;
    const int k = static_cast<int>(pentagon.size());
    // A closed interpolant adds degree control points to the k given.
    EXPECT_EQ(curve.numCtrlPoints, k + int(degree)) << label;
    ASSERT_NE(curve.sislCurve, nullptr) << label;
    for (int i = 0; i <= k; ++i)
      expectNear(evalByBasis(curve, double(i) / k), pentagon[i % k], 1e-10,
                 label + " point " + std::to_string(i));
    // A degree-d spline is C^(d-1), so only derivatives below the degree must agree at the seam.
    for (unsigned order = 1; order < degree; ++order)
      expectNear(evalByBasis(curve, 0.0, order), evalByBasis(curve, 1.0, order), 1e-9,
                 label + " seam derivative " + std::to_string(order));
  }
}

TEST(GeBsplineCurve, ClosedInterpolationWithOwnParametersRunsOverOnePeriod)
{
  const GeBsplineCurve2D curve(wave, 3, 1, 1, false);
  ASSERT_NE(curve.sislCurve, nullptr);
  EXPECT_EQ(curve.curveType, 1);
  for (size_t i = 0; i < wave.size(); ++i)
    EXPECT_LT(distanceTo(curve, wave[i]), 1e-9) << "point " << i;
  EXPECT_DOUBLE_EQ(curve.knots()[curve.degree], 0.0);
  EXPECT_DOUBLE_EQ(curve.knots()[curve.numCtrlPoints], 1.0);
  // For a cubic, value, first and second derivative all agree at the seam.
  for (int order = 0; order < 3; ++order)
    expectNear(evalByBasis(curve, 0.0, order), evalByBasis(curve, 1.0, order), 1e-8,
               "seam derivative " + std::to_string(order));
}

struct FailureCase
{
  const char* label;
  Points points;
  unsigned degree;
  int curveType, pointType;
  std::string stderrText;
};

TEST(GeBsplineCurve, BadRequestsLeaveTheCurveEmpty)
{
  // Each case must print its exact text, including the doubled newline after Unknown point type. A
  // degree of 4294967295u is reported like a degree too large for the points.
  const FailureCase cases[] = {
      {"interpolation degree >= point count", {{0, 0}, {1, 0}, {2, 1}}, 3, 0, 1,
       tag + "error] Too few points for interpolation.\n"},
      {"unknown point type", square, 2, 0, 2, tag + "error] Unknown point type.\n\n"},
      {"unknown curve type, control points", square, 2, 5, 0,
       tag + "error] unknown curve type\n"},
      {"unknown curve type, interpolation", square, 2, 2, 1,
       tag + "error] unknown curve type\n"},
      {"open, control points <= degree", {{0, 0}, {1, 0}, {2, 1}}, 3, 0, 0,
       tag + "error] Too few control points.\n"},
      {"closed, fewer control points than degree", {{0, 0}, {1, 0}}, 3, 1, 0,
       tag + "error] Too few control points.\n"},
      {"closed, no control points", {}, 0, 1, 0, tag + "error] Too few control points.\n"},
      {"degree beyond int", square, 4294967295u, 0, 0, tag + "error] Too few control points.\n"},
      {"degree beyond int, interpolation", square, 4294967295u, 0, 1,
       tag + "error] Too few points for interpolation.\n"},
      {"uniform closed quadratic through an even count", wave, 2, 1, 1,
       tag + "error] Interpolation system is singular.\n"},
  };
  for (const FailureCase& c : cases) {
    FdCapture err(2);
    // All cases ask for uniform parameters; degree and curveType are stored even when construction
    // fails.
    const GeBsplineCurve2D curve(c.points, c.degree, c.curveType, c.pointType, true);
    EXPECT_EQ(err.text(), c.stderrText) << c.label;
    expectEmpty(curve, c.label);
    EXPECT_EQ(curve.degree, static_cast<int>(c.degree)) << c.label;
    EXPECT_EQ(curve.curveType, c.curveType) << c.label;
  }
}

struct SislRefusalCase
{
  const char* label;
  Points points;
  unsigned degree;
  int curveType;
  bool uniform;
};

// With a NaN or an infinite coordinate at point 2 of the wave.
Points waveWith(double value)
{
  Points points = wave;
  points[2].y = value;
  return points;
}

TEST(GeBsplineCurve, InterpolationSislCannotTakeIsRefusedBeforeSisl)
{
  // SISL is never called: its own messages would come first. All points in one, or a
  // single point, made SISL write past its buffers; a NaN made s1357 report a NaN curve.
  const double nan = std::numeric_limits<double>::quiet_NaN();
  const double inf = std::numeric_limits<double>::infinity();
  // 1e-170 squared, 1e-340, underflows to zero below the smallest subnormal of about 4.9e-324.
  // 1e-160 squared, 1e-320, stays subnormal.
  const SislRefusalCase cases[] = {
      {"all points coincide, open", Points(4, Ge2D(1, 1)), 2, 0, false},
      {"all points coincide, closed", Points(4, Ge2D(1, 1)), 2, 1, false},
      {"two points in one, linear", {{3, 4}, {3, 4}}, 1, 0, false},
      {"one point, piecewise constant", {{3, 4}}, 0, 0, false},
      {"one point, piecewise constant, uniform", {{3, 4}}, 0, 0, true},
      {"two consecutive points coincide", {{0, 0}, {1, 0}, {1, 0}, {2, 1}, {3, 0}}, 2, 0, false},
      {"apart by less than squaring tells", {{0, 0}, {1e-170, 0}, {2e-170, 0}, {2e-170, 1e-170}}, 2, 0,
       false},
      // The squares are subnormal, not zero: SISL would take them.
      {"apart by a subnormal square", {{0, 0}, {1e-160, 0}, {2e-160, 0}, {2e-160, 1e-160}}, 2, 0, false},
      {"NaN coordinate", waveWith(nan), 3, 0, false},
      {"NaN coordinate, uniform", waveWith(nan), 3, 0, true},
      {"infinite coordinate, uniform", waveWith(inf), 3, 0, true},
      {"infinite coordinate, closed", waveWith(-inf), 3, 1, false},
  };
  for (const SislRefusalCase& c : cases) {
    FdCapture err(2);
    const GeBsplineCurve2D curve(c.points, c.degree, c.curveType, 1, c.uniform);
    // Every refusal, whatever its cause, prints this one line.
    EXPECT_EQ(err.text(), tag + "error] Problem with s1356 or s1357.\n") << c.label;
    expectEmpty(curve, c.label);
  }
}

TEST(GeBsplineCurve, RepeatedPointsSislCanTakeAreStillInterpolated)
{
  // Uniform parameters need no distance between points; a closed curve's points
  // may end where they began.
  const Points pause = {{0, 0}, {1, 2}, {1, 2}, {3, 0.5}, {4, 0}};
  // Points 1 and 2 coincide; uniform parameters put them at 0.25 and 0.5 all the same.
  const GeBsplineCurve2D uniform(pause, 3, 0, 1, true);
  ASSERT_NE(uniform.sislCurve, nullptr);
  for (size_t i = 0; i < pause.size(); ++i)
    expectNear(evalByBasis(uniform, double(i) / (pause.size() - 1)), pause[i], 1e-10,
               "uniform, point " + std::to_string(i));

  Points loop = wave;
  loop.back() = loop.front();
  FdCapture err(2);
  // The last point equals the first; no repeat warning is printed and the curve is built.
  const GeBsplineCurve2D closed(loop, 3, 1, 1, false);
  EXPECT_EQ(err.text(), "");
  ASSERT_NE(closed.sislCurve, nullptr);
  for (size_t i = 0; i < loop.size(); ++i)
    EXPECT_LT(distanceTo(closed, loop[i]), 1e-9) << "closed, point " << i;
}

TEST(GeBsplineCurve, CopiesAreDeepAndIndependent)
{
  GeBsplineCurve2D original(wave, 3, 0, 1, false);
  const Points originalPoints = original.controlPoints();
  const GeBsplineCurve2D copy(original);
  EXPECT_EQ(copy.controlPoints(), original.controlPoints());
  EXPECT_EQ(copy.knots(), original.knots());
  EXPECT_EQ(copy.curveType, 0);
  EXPECT_NE(copy.ctrlPoints, original.ctrlPoints);
  ASSERT_NE(copy.sislCurve, nullptr);
  EXPECT_NE(copy.sislCurve, original.sislCurve);
  // So resetting original below cannot break copy's evaluation.
  EXPECT_EQ(copy.sislCurve->ecoef, copy.ctrlPoints); // refers to its own arrays

  GeBsplineCurve2D assigned(square, 2, 1, 0, false);
  assigned = original;
  EXPECT_EQ(assigned.controlPoints(), original.controlPoints());
  EXPECT_EQ(assigned.curveType, 0);

  assigned = assigned; // self-assignment keeps the curve
  EXPECT_EQ(assigned.controlPoints(), original.controlPoints());
  // Tolerance 0: self-assignment must not change a single bit of SISL's result.
  expectNear(evalBySisl(assigned, 0.3), evalBySisl(original, 0.3), 0, "self-assigned");

  GeBsplineCurve2D replaced(square, 2, 1, 0, false);
  // _copy must replace arrays the target already holds.
  replaced._copy(original); // over a curve that has arrays of its own
  EXPECT_EQ(replaced.controlPoints(), originalPoints);
  replaced._copy(GeBsplineCurve2D()); // an empty source changes nothing
  EXPECT_EQ(replaced.controlPoints(), originalPoints);

  // Assigning a default curve empties it and resets curveType to 2.
  original = GeBsplineCurve2D();
  expectEmpty(original, "assigned an empty curve");
  EXPECT_EQ(original.curveType, 2);
  EXPECT_EQ(copy.controlPoints(), originalPoints);
  expectNear(evalBySisl(copy, 0.5), evalByBasis(copy, 0.5), 1e-12, "copy after source reset");
}

TEST(GeBsplineCurve, BasisOfParameterListMatchesSingleCalls)
{
  const GeBsplineCurve2D curve(wave, 3, 0, 0, false);
  const std::vector<double> params = {0.0, 0.2, 0.7, 1.0};
  // One matrix per parameter, in the same order as params.
  const std::vector<GeMatrix> all = curve.basis(params, 2);
  ASSERT_EQ(all.size(), params.size());
  for (size_t i = 0; i < params.size(); ++i) {
    const GeMatrix single = curve.basis(params[i], 2);
    ASSERT_EQ(all[i].rows, single.rows);
    ASSERT_EQ(all[i].cols, 3);
    // Exact equality: the list form must give bit-identical values to single calls.
    for (int k = 0; k < single.rows * single.cols; ++k)
      EXPECT_EQ(all[i].data[k], single.data[k]) << "param " << params[i];
  }
}

} // namespace
