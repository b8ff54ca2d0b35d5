/*
 * Checks the DrawingPicks helpers that turn picks into points for drawing. One group covers rays
 * that hit nothing, which should land on the z = 0 plane. Another covers the choice of close,
 * ignore or append for each new point of a planar line, and the rejection of non-finite rays. The
 * last group covers surface parameters on the border, and the border point chosen for a ray that
 * passes beside the flat unit square from FlatSurface.h.
 */
#include "DrawingPicks.h"

#include "FlatSurface.h"
#include "ZovPickRecord.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace {

// A pick record with no node and no pick type, so only the ray from `from` to `to` carries
// information.
ZovPickRecord missAlong(const SbVec3f& from, const SbVec3f& to)
{
  return ZovPickRecord(nullptr, ZovPickRecord::NO_PICK_TYPE, "", 0, -1, -1, -1, from, to, SbVec2f(0, 0));
}

TEST(DrawingPicks, PlanarPointOfRays)
{
  // A ray from z = 3 down to z = -1 at x = 1, y = 2 meets z = 0 at (1, 2). A ray lying in the
  // plane gives NaN, and one parallel above it gives infinity.
  const Ge3D down = DrawingPicks::planarPointOf(missAlong(SbVec3f(1, 2, 3), SbVec3f(1, 2, -1)));
  EXPECT_DOUBLE_EQ(down.x, 1);
  EXPECT_DOUBLE_EQ(down.y, 2);
  const Ge3D inside = DrawingPicks::planarPointOf(missAlong(SbVec3f(0, 0, 0), SbVec3f(1, 0, 0)));
  EXPECT_TRUE(std::isnan(inside.x) && std::isnan(inside.y));
  const Ge3D parallel = DrawingPicks::planarPointOf(missAlong(SbVec3f(0, 0, 1), SbVec3f(1, 0, 1)));
  EXPECT_TRUE(std::isinf(parallel.x) && std::isinf(parallel.y));
}

TEST(DrawingPicks, PlanarLineSteps)
{
  GePolyline3D line;
  line.push_back(Ge3D(0, 0, 0));
  line.push_back(Ge3D(1, 0, 0));
  struct Case { Ge3D p; DrawingPicks::PlanarLineStep step; };
  const double nan = std::nan("");
  // The line runs from (0,0,0) to (1,0,0). A point 1e-5 from its start closes it, one 5e-5 from
  // its end is dropped, and one 2e-4 away is appended. The thresholds lie between these distances.
  for (const Case& c : {Case{Ge3D(0, 0.00001, 0), DrawingPicks::CLOSE_LINE},
                        Case{Ge3D(1, 0.00005, 0), DrawingPicks::IGNORE_POINT},
                        Case{Ge3D(1, 0.0002, 0), DrawingPicks::APPEND_POINT},
                        Case{Ge3D(nan, nan, nan), DrawingPicks::IGNORE_POINT},
                        Case{Ge3D(INFINITY, INFINITY, INFINITY), DrawingPicks::IGNORE_POINT}})
    EXPECT_EQ(DrawingPicks::planarLineStep(line, c.p), c.step) << c.p.x << " " << c.p.y;
  // An empty line takes any first point.
  EXPECT_EQ(DrawingPicks::planarLineStep(GePolyline3D(), Ge3D(0, 0, 0)), DrawingPicks::APPEND_POINT);
}

TEST(DrawingPicks, FiniteRays)
{
  const double inf = std::numeric_limits<double>::infinity();
  const double nan = std::numeric_limits<double>::quiet_NaN();
  // A huge but finite coordinate such as 1e300 still counts; a single infinity or NaN anywhere
  // does not.
  EXPECT_TRUE(DrawingPicks::isFinite(GeLine3D(Ge3D(0, 0, 1), Ge3D(1e300, 0, -1))));
  EXPECT_FALSE(DrawingPicks::isFinite(GeLine3D(Ge3D(0, 0, 1), Ge3D(0, inf, -1))));
  EXPECT_FALSE(DrawingPicks::isFinite(GeLine3D(Ge3D(0, 0, nan), Ge3D(0, 0, -1))));
}

TEST(DrawingPicks, BorderParameters)
{
  // A parameter within 1e-9 of 1 counts as border, as does an exact 0, but 1e-6 from the edge does
  // not.
  EXPECT_TRUE(DrawingPicks::onBorder(Ge2D(0.5, 1 - 1e-9)));
  EXPECT_TRUE(DrawingPicks::onBorder(Ge2D(0, 0.5)));
  EXPECT_FALSE(DrawingPicks::onBorder(Ge2D(0.5, 1e-6)));
}

TEST(DrawingPicks, MissBesideTheSurfaceReachesItsBorder)
{
  GeSplineSurfaceT<Ge3D> square(makeFlatSquare(), 10, 10, 0);
  // A vertical ray at x = 2 misses the square to the right of it.
  const GeLine3D ray(Ge3D(2, 0.5, 1), Ge3D(2, 0.5, -1));
  // With no earlier parameters, the ray at (2, 0.5) maps to the nearest border point, u = 1, v =
  // 0.5.
  const Ge2D first = DrawingPicks::parameterBesideSurface(square, ray, {});
  EXPECT_NEAR(first.x, 1, 1e-6);
  EXPECT_NEAR(first.y, 0.5, 1e-6);

  // With an earlier parameter inside, the result still lies on the border at the ray's v.
  const Ge2D next = DrawingPicks::parameterBesideSurface(square, ray, {Ge2D(0.2, 0.5)});
  EXPECT_TRUE(DrawingPicks::onBorder(next));
  EXPECT_NEAR(next.y, 0.5, 1e-6);
}

} // namespace
