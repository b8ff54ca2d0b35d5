/*
 * Tests GeSplineSurfaceT<Ge3D> on SISL surfaces built directly with newSurf: a biquadratic
 * paraboloid patch, a tube closed in u, and a flat bilinear patch. Evaluation is checked against
 * the exact paraboloid, foot points against dense sampling, and line intersections against known
 * crossings. Messages from SISL and from the wrapper are captured from standard error. Failing
 * calls must give zeros or empty results.
 */
#include "ge/GeSplineSurfaceT.h"

#include "ge/GeBsplineBasis.h"
#include "FdCapture.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <sisl.h>

#include <cmath>
#include <limits>
#include <memory>
#include <string>
#include <vector>

namespace {

using Surface = GeSplineSurfaceT<Ge3D>;

// A SISL surface of the given degrees over control points listed with u running
// fastest; SISL copies the arrays.
SISLSurf* makeSurface(int pu, int nu, const double* knotsU, int pv, int nv, const double* knotsV,
                      const std::vector<Ge3D>& ctrl)
{
  // Each control point adds x, y, z in turn, and SISL receives order = degree + 1, so degree 2
  // becomes order 3 with six knots per direction.
  std::vector<double> coefficients;
  for (const Ge3D& p : ctrl)
    coefficients.insert(coefficients.end(), {p.x, p.y, p.z});
  return newSurf(nu, nv, pu + 1, pv + 1, const_cast<double*>(knotsU),
                 const_cast<double*>(knotsV), coefficients.data(), 1, 3, 1);
}

// (u, v, u^2 + v^2) as a biquadratic Bezier patch.
SISLSurf* makeParaboloid()
{
  // These knots give one Bezier span on [0, 1] in each direction. Control values 0, 0.5, 1
  // reproduce t exactly, so the patch is exactly (u, v, u^2 + v^2).
  const double knots[] = {0, 0, 0, 1, 1, 1};
  const double x[] = {0, 0.5, 1};
  const double square[] = {0, 0, 1}; // Bezier coefficients of t^2
  std::vector<Ge3D> ctrl;
  // v is the outer loop, so u varies fastest, as makeSurface expects.
  for (int j = 0; j < 3; ++j)
    for (int i = 0; i < 3; ++i)
      ctrl.push_back(Ge3D(x[i], x[j], square[i] + square[j]));
  return makeSurface(2, 3, knots, 2, 3, knots, ctrl);
}

Ge3D paraboloid(const Ge2D& uv)
{
  return Ge3D(uv.x, uv.y, uv.x * uv.x + uv.y * uv.y);
}

// A tube of height 2 around the z axis, closed in u: a periodic quadratic over
// the corners of a regular octagon, swept linearly in v.
constexpr int tubeCorners = 8;
SISLSurf* makeTube()
{
  // Two extra control points repeat the first octagon corners through i % tubeCorners, which lets
  // the quadratic close on itself in u.
  const int nu = tubeCorners + 2;
  std::unique_ptr<double[]> knotsU(GeUniformKnots(2, nu));
  // Linear in v, from z = 0 to z = 2.
  const double knotsV[] = {0, 0, 1, 1};
  std::vector<Ge3D> ctrl;
  for (int j = 0; j < 2; ++j)
    for (int i = 0; i < nu; ++i) {
      const double angle = 2 * M_PI * (i % tubeCorners) / tubeCorners;
      ctrl.push_back(Ge3D(std::cos(angle), std::sin(angle), 2.0 * j));
    }
  return makeSurface(2, nu, knotsU.get(), 1, 2, knotsV, ctrl);
}

void expectNear(const Ge2D& a, const Ge2D& b, double tolerance, const std::string& what)
{
  EXPECT_NEAR(a.x, b.x, tolerance) << what;
  EXPECT_NEAR(a.y, b.y, tolerance) << what;
}

void expectNear(const Ge3D& a, const Ge3D& b, double tolerance, const std::string& what)
{
  EXPECT_NEAR(a.x, b.x, tolerance) << what;
  EXPECT_NEAR(a.y, b.y, tolerance) << what;
  EXPECT_NEAR(a.z, b.z, tolerance) << what;
}

// Squared distance from p to the nearest of (steps + 1)^2 surface samples.
double sampledSqrDistance(const Surface& surface, const Ge3D& p, int steps)
{
  // u is j / steps and v is i / steps, so 400 steps give 401^2 samples spaced 0.0025 apart.
  GePC<Ge2D> grid;
  for (int i = 0; i <= steps; ++i)
    for (int j = 0; j <= steps; ++j)
      grid.push_back(Ge2D(double(j) / steps, double(i) / steps));
  const GePC<Ge3D> samples = surface.eval(grid);
  double best = INFINITY;
  for (const Ge3D& s : samples)
    best = std::min(best, sqrnorm(s - p));
  return best;
}

const std::string footpointsTag = "[libtovira/_GESPLINESURFACE_T::computeFootpoints ";
const std::string intersectTag = "[libtovira/_GESPLINESURFACE_T::intersect (line) ";

TEST(GeSplineSurface, EvaluatesTheParaboloid)
{
  const Surface surface(makeParaboloid(), 2, 2, 0);
  GePC<Ge2D> params;
  for (double u : {0.0, 0.3, 1.0})
    for (double v : {0.0, 0.55, 1.0})
      params.push_back(Ge2D(u, v));
  const GePC<Ge3D> points = surface.eval(params);
  ASSERT_EQ(points.size(), params.size());
  for (size_t i = 0; i < params.size(); ++i) {
    const std::string at = "at " + std::to_string(params[i].x) + ", " + std::to_string(params[i].y);
    expectNear(points[i], paraboloid(params[i]), 1e-14, at);
    // Batch and single-point evaluation must agree exactly, and both match the exact paraboloid
    // within 1e-14.
    expectNear(surface.eval(params[i]), points[i], 0, at);
  }
  EXPECT_TRUE(surface.eval(GePC<Ge2D>()).empty());
}

TEST(GeSplineSurface, FailedEvaluationIsLoggedAndGivesZeros)
{
  const Surface broken(makeParaboloid(), 1, 1, 0);
  // With all six u knots at zero, no knot interval is left. Both SISL routines print their status,
  // the wrapper adds its own error, and the result is the origin.
  for (int i = 0; i < 6; ++i)
    broken.sislSurface->et1[i] = 0; // no knot interval left in u
  FdCapture err(2);
  EXPECT_EQ(broken.eval(Ge2D(0.5, 0.5)), Ge3D(0, 0, 0));
  EXPECT_EQ(err.text(), "\nError status : -117   Call from routine : s1425   Position : 0\n"
                        "\nError status : -117   Call from routine : s1422   Position : 0\n"
                        "[libtovira/_GESPLINESURFACE_T::eval error] "
                        "sisl 1422 stat != 0 (no derivatives)\n");
}

TEST(GeSplineSurface, FootpointsMatchDenseSampling)
{
  const Surface surface(makeParaboloid(), 2, 2, 0);
  GePC<Ge3D> queries;
  for (const Ge3D& q : {Ge3D(0.3, 0.4, 0.25), Ge3D(0.3, 0.4, 1.0), Ge3D(0.8, 0.1, 0.2),
                        Ge3D(0.5, 0.5, 0.0), Ge3D(0.9, 0.95, 2.5),
                        Ge3D(-0.5, 0.5, 0.3),   // closest on the border u = 0
                        Ge3D(3, 3, 3)})         // closest at the corner (1, 1)
    queries.push_back(q);
  const GePC<Ge2D> found = surface.computeFootpoints(queries);
  ASSERT_EQ(found.size(), queries.size());
  for (size_t i = 0; i < queries.size(); ++i) {
    const std::string what = "query " + std::to_string(i);
    EXPECT_GE(found[i].x, 0.0) << what;
    EXPECT_LE(found[i].x, 1.0) << what;
    EXPECT_GE(found[i].y, 0.0) << what;
    EXPECT_LE(found[i].y, 1.0) << what;
    const double distance = std::sqrt(sqrnorm(surface.eval(found[i]) - queries[i]));
    const double sampled = std::sqrt(sampledSqrDistance(surface, queries[i], 400));
    // The foot point may be no farther than the best sample beyond 1e-9 of rounding, and no more
    // than 1e-4 nearer than it.
    EXPECT_LE(distance, sampled + 1e-9) << what;
    EXPECT_GE(distance, sampled - 1e-4) << what;
  }
  // A point on the surface is its own foot point.
  expectNear(found[0], Ge2D(0.3, 0.4), 1e-7, "point on the surface");
  // (3, 3, 3) lies beyond the corner point (1, 1, 2), so its foot point is the parameter corner
  // (1, 1).
  expectNear(found[6], Ge2D(1, 1), 1e-7, "corner");
}

TEST(GeSplineSurface, FootpointsOfListedPointsOnly)
{
  const Surface surface(makeParaboloid(), 2, 2, 0);
  GePC<Ge3D> points;
  for (const Ge2D& uv : {Ge2D(0.1, 0.2), Ge2D(0.7, 0.3), Ge2D(0.4, 0.9)})
    points.push_back(paraboloid(uv));

  FdCapture err(2);
  // Result i belongs to points[list[i]], so order follows the list; the out-of-range index 7 gets
  // (0, 0) and an error.
  const GePC<Ge2D> found = surface.computeFootpoints(points, {2, 0, 7});
  EXPECT_EQ(err.text(), footpointsTag + "error] Index 7 out of bounds.\n");
  ASSERT_EQ(found.size(), 3u);
  expectNear(found[0], Ge2D(0.4, 0.9), 1e-7, "third point");
  expectNear(found[1], Ge2D(0.1, 0.2), 1e-7, "first point");
  expectNear(found[2], Ge2D(0, 0), 0, "index out of range");
}

TEST(GeSplineSurface, FootpointsOfFarInfiniteAndNaNPoints)
{
  // Far points start at the border sample nearest to them; NaN ones have none.
  const Surface surface(makeParaboloid(), 2, 2, 0);
  const double inf = std::numeric_limits<double>::infinity();
  const double nan = std::numeric_limits<double>::quiet_NaN();
  GePC<Ge3D> points;
  for (const Ge3D& p : {Ge3D(1e200, 0.5, 0), Ge3D(inf, 0.5, 0), Ge3D(nan, 0.5, 0), Ge3D(0.3, 0.4, 0.25)})
    points.push_back(p);
  FdCapture err(2);
  const GePC<Ge2D> found = surface.computeFootpoints(points);
  ASSERT_EQ(found.size(), 4u);
  // Far and infinite x values must still give parameters inside the unit square.
  for (int i : {0, 1}) {
    EXPECT_GE(found[i].x, 0.0) << i;
    EXPECT_LE(found[i].x, 1.0) << i;
    EXPECT_GE(found[i].y, 0.0) << i;
    EXPECT_LE(found[i].y, 1.0) << i;
  }
  expectNear(found[2], Ge2D(0, 0), 0, "NaN point");
  expectNear(found[3], Ge2D(0.3, 0.4), 1e-7, "point on the surface");
  // HasSubstr lets other lines share the captured text; only the no-minimum error for the NaN
  // point is required.
  EXPECT_THAT(err.text(), ::testing::HasSubstr(footpointsTag + "error] s1775.1 no minimum found.\n"));
}

TEST(GeSplineSurface, FootpointsAcrossTheSeamOfAClosedSurface)
{
  // Both sides of the seam: a search starting on the wrong side stops at the
  // border and must look again from the other one.
  const Surface tube(makeTube(), tubeCorners, 1, 1);
  // Parameters just either side of the seam at u = 0 and u = 1, and one far from it.
  for (double u : {0.999, 0.001, 0.5}) {
    const std::string what = "u " + std::to_string(u);
    const Ge2D onSurface(u, 0.5);
    const Ge3D p = tube.eval(onSurface);
    const double h = 1e-5;
    // A central difference in u gives the tangent. Turned a quarter in the xy plane and flipped
    // away from the axis, it becomes the outward normal, so the query lies 0.2 outside the tube
    // and p is its true foot point.
    const Ge3D tangent = tube.eval(Ge2D(u + h, 0.5)) - tube.eval(Ge2D(u - h, 0.5));
    Ge3D outward = Ge3D(tangent.y, -tangent.x, 0).normalized();
    if (dot(outward, Ge3D(p.x, p.y, 0)) < 0)
      outward = -outward;
    GePC<Ge3D> query;
    query.push_back(p + 0.2 * outward);

    FdCapture err(2);
    const GePC<Ge2D> found = tube.computeFootpoints(query);
    // No message may appear, even when the search has to look again across the seam.
    EXPECT_EQ(err.text(), "") << what;
    ASSERT_EQ(found.size(), 1u);
    expectNear(found[0], onSurface, 1e-6, what);
  }
}

TEST(GeSplineSurface, WithoutSurfaceNothingIsComputed)
{
  // With no SISL surface, each operation prints one error naming it. Foot points come back as (0,
  // 0), one per query, evaluation gives the origin, and intersection is empty.
  const Surface empty;
  EXPECT_EQ(empty.sislSurface, nullptr);
  GePC<Ge3D> points(2);
  {
    FdCapture err(2);
    const GePC<Ge2D> found = empty.computeFootpoints(points);
    EXPECT_EQ(err.text(), footpointsTag + "error] sislSurface == NULL.\n");
    ASSERT_EQ(found.size(), 2u);
    expectNear(found[1], Ge2D(0, 0), 0, "footpoint");
  }
  {
    FdCapture err(2);
    EXPECT_EQ(empty.eval(Ge2D(0.5, 0.5)), Ge3D(0, 0, 0));
    EXPECT_EQ(err.text(), "[libtovira/_GESPLINESURFACE_T::eval error] sislSurface == NULL.\n");
  }
  {
    FdCapture err(2);
    EXPECT_TRUE(empty.intersect(GeLine3D(Ge3D(0, 0, 1), Ge3D(0, 0, 0))).empty());
    EXPECT_EQ(err.text(), intersectTag + "error] sislSurface == NULL.\n");
  }
  // Nothing to look for: no message.
  FdCapture err(2);
  // An empty query set gives an empty result without the missing-surface error.
  EXPECT_TRUE(empty.computeFootpoints(GePC<Ge3D>()).empty());
  EXPECT_EQ(err.text(), "");
}

TEST(GeSplineSurface, CoarseSamplingCountsStillSearch)
{
  // Sampling counts of 0 and -3 still lead to a search that finds (0.6, 0.2) with no message; the
  // check's label calls this two samples per direction.
  const Surface surface(makeParaboloid(), 0, -3, 0);
  GePC<Ge3D> points;
  points.push_back(paraboloid(Ge2D(0.6, 0.2)));
  FdCapture err(2);
  const GePC<Ge2D> found = surface.computeFootpoints(points);
  EXPECT_EQ(err.text(), "");
  expectNear(found[0], Ge2D(0.6, 0.2), 1e-7, "two samples per direction");
}

struct LineCase
{
  const char* label;
  GeLine3D line;
  std::vector<Ge2D> expected;
};

TEST(GeSplineSurface, IntersectsLines)
{
  const Surface surface(makeParaboloid(), 2, 2, 0);
  const double root = std::sqrt(0.5);
  // Vertical rays from above and below each hit once at (0.3, 0.4). The line y = 0 at height 0.5
  // meets u^2 = 0.5 once in [0, 1], at u = sqrt(0.5), about 0.7071. The ray at (3, 3) misses the
  // unit patch.
  const LineCase cases[] = {
      {"pick ray straight down", {Ge3D(0.3, 0.4, 5), Ge3D(0.3, 0.4, 4)}, {Ge2D(0.3, 0.4)}},
      {"pick ray straight up", {Ge3D(0.3, 0.4, -5), Ge3D(0.3, 0.4, -4)}, {Ge2D(0.3, 0.4)}},
      {"horizontal at height 0.5", {Ge3D(-1, 0, 0.5), Ge3D(2, 0, 0.5)}, {Ge2D(root, 0)}},
      {"missing the patch", {Ge3D(3, 3, 5), Ge3D(3, 3, 4)}, {}},
  };
  for (const LineCase& c : cases) {
    FdCapture err(2);
    const std::vector<Ge2D> found = surface.intersect(c.line);
    EXPECT_EQ(err.text(), "") << c.label;
    ASSERT_EQ(found.size(), c.expected.size()) << c.label;
    for (size_t i = 0; i < found.size(); ++i)
      expectNear(found[i], c.expected[i], 1e-7, c.label);
  }

  const Surface tube(makeTube(), tubeCorners, 1, 1);
  // The line y = 0, z = 1 crosses the tube twice, and height 1 on the linear 0 to 2 sweep is v =
  // 0.5.
  const std::vector<Ge2D> through = tube.intersect(GeLine3D(Ge3D(-3, 0, 1), Ge3D(3, 0, 1)));
  ASSERT_EQ(through.size(), 2u);
  for (const Ge2D& uv : through) {
    const Ge3D p = tube.eval(uv);
    EXPECT_NEAR(p.y, 0, 1e-7);
    EXPECT_NEAR(p.z, 1, 1e-7);
    EXPECT_NEAR(uv.y, 0.5, 1e-7);
  }
}

TEST(GeSplineSurface, LineWithoutDirectionIsRefused)
{
  const Surface surface(makeParaboloid(), 2, 2, 0);
  FdCapture err(2);
  // Both points of the line coincide, so it has no direction; SISL refuses it and the wrapper's
  // message ends with the status.
  EXPECT_TRUE(surface.intersect(GeLine3D(Ge3D(0.3, 0.3, 1), Ge3D(0.3, 0.3, 1))).empty());
  EXPECT_THAT(err.text(), ::testing::EndsWith(intersectTag +
                                              "error] Problem in s1856 (status code: -174).\n\n"));
}

TEST(GeSplineSurface, IntersectionCurvesAreLeftOut)
{
  // A flat patch in z = 0 and a line lying in it.
  const double knots[] = {0, 0, 1, 1};
  // The line y = 0.5 lies in the patch, so the intersection is a curve rather than points; the
  // wrapper warns about it and returns no points.
  const Surface flat(makeSurface(1, 2, knots, 1, 2, knots,
                                 {Ge3D(0, 0, 0), Ge3D(1, 0, 0), Ge3D(0, 1, 0), Ge3D(1, 1, 0)}),
                     1, 1, 0);
  FdCapture err(2);
  const std::vector<Ge2D> found = flat.intersect(GeLine3D(Ge3D(-1, 0.5, 0), Ge3D(2, 0.5, 0)));
  EXPECT_EQ(err.text(), intersectTag + "warning] 1 intersection curves are ignored.\n");
  EXPECT_TRUE(found.empty());
}

} // namespace
