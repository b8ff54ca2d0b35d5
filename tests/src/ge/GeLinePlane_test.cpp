/*
 * Tests GeLine3D and GePlane3D. A line has a unit direction from its first point to its second and
 * can be sampled evenly between them. A plane normalises its normal but keeps its offset, and
 * intersecting a line gives the point, all NaN for a line lying in the plane, or all +infinity for
 * a parallel one.
 */
#include "ge/GeLine3D.h"
#include "ge/GePlane3D.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

namespace {

void expectNear(const Ge3D& a, const Ge3D& b, const std::string& what)
{
  EXPECT_NEAR(a.x, b.x, 1e-12) << what;
  EXPECT_NEAR(a.y, b.y, 1e-12) << what;
  EXPECT_NEAR(a.z, b.z, 1e-12) << what;
}

TEST(GeLine3D, DirectionIsTheUnitVectorFromFirstToSecond)
{
  // The difference (0, 3, 4) has length 5, giving (0, 0.6, 0.8).
  const GeLine3D line(Ge3D(1, 2, 3), Ge3D(1, 5, 7));
  expectNear(line.direction(), Ge3D(0, 0.6, 0.8), "direction");
  expectNear(GeLine3D(Ge3D(1, 5, 7), Ge3D(1, 2, 3)).direction(), Ge3D(0, -0.6, -0.8),
             "reversed");
}

TEST(GeLine3D, SamplesEvenlyFromFirstToSecond)
{
  const GeLine3D line(Ge3D(1, 0, -2), Ge3D(3, 4, 2));
  // n = 0 gives nothing, n = 1 only the first point; n = 5 steps a quarter of (2, 4, 4), i.e.
  // (0.5, 1, 1).
  const struct
  {
    unsigned n;
    std::vector<Ge3D> expected;
  } cases[] = {
      {0, {}},
      {1, {Ge3D(1, 0, -2)}},
      {2, {Ge3D(1, 0, -2), Ge3D(3, 4, 2)}},
      {5, {Ge3D(1, 0, -2), Ge3D(1.5, 1, -1), Ge3D(2, 2, 0), Ge3D(2.5, 3, 1), Ge3D(3, 4, 2)}},
  };
  for (const auto& c : cases) {
    const GePC<Ge3D> samples = line.sample(c.n);
    ASSERT_EQ(samples.size(), c.expected.size()) << "n " << c.n;
    for (size_t i = 0; i < samples.size(); ++i)
      expectNear(samples[i], c.expected[i],
                 "n " + std::to_string(c.n) + " point " + std::to_string(i));
  }
}

TEST(GePlane3D, NormalIsNormalisedButOffsetKept)
{
  // The normal (0, 0, 2) becomes (0, 0, 1) while d stays -4.
  const GePlane3D plane(0, 0, 2, -4);
  expectNear(plane.n, Ge3D(0, 0, 1), "normal");
  EXPECT_EQ(plane.d, -4.0);
  // So this is the plane z = 4, not z = 2.
  expectNear(plane.intersect(GeLine3D(Ge3D(0, 0, 0), Ge3D(0, 0, 1))), Ge3D(0, 0, 4), "z = 4");
}

enum class Hit { Point, AllNaN, AllInfinite };

struct IntersectCase
{
  const char* label;
  GePlane3D plane;
  GeLine3D line;
  Hit hit;
  Ge3D point;
};

TEST(GePlane3D, IntersectsLines)
{
  const GePlane3D ground(0, 0, 1, 0);
  // The tilted plane's normal is (1, 1, 0) / sqrt 2, so offset -sqrt(0.5) gives x + y = 1. The
  // third case shows the hit may lie before the first point: lines extend both ways. A z slope of
  // 1e-9 is still treated as parallel.
  const IntersectCase cases[] = {
      {"pick ray down onto z = 0", ground, {Ge3D(1, 2, 5), Ge3D(1, 2, 4)}, Hit::Point,
       Ge3D(1, 2, 0)},
      {"slanted ray", ground, {Ge3D(0, 0, 2), Ge3D(1, 1, 1)}, Hit::Point, Ge3D(2, 2, 0)},
      {"plane behind the first point", ground, {Ge3D(0, 0, 1), Ge3D(0, 0, 2)}, Hit::Point,
       Ge3D(0, 0, 0)},
      {"tilted plane x + y = 1", GePlane3D(1, 1, 0, -std::sqrt(0.5)),
       {Ge3D(0, 0, 3), Ge3D(1, 0, 3)}, Hit::Point, Ge3D(1, 0, 3)},
      {"line in the plane", ground, {Ge3D(0, 0, 0), Ge3D(3, 4, 0)}, Hit::AllNaN, Ge3D()},
      {"parallel line off the plane", ground, {Ge3D(0, 0, 1), Ge3D(3, 4, 1)},
       Hit::AllInfinite, Ge3D()},
      {"nearly parallel counts as parallel", ground, {Ge3D(0, 0, 1), Ge3D(1, 0, 1 + 1e-9)},
       Hit::AllInfinite, Ge3D()},
  };
  for (const IntersectCase& c : cases) {
    const Ge3D result = c.plane.intersect(c.line);
    // NaN never compares equal, so it is checked with isnan; the parallel case must be +infinity
    // in all three coordinates.
    switch (c.hit) {
    case Hit::Point:
      expectNear(result, c.point, c.label);
      break;
    case Hit::AllNaN:
      EXPECT_TRUE(std::isnan(result.x) && std::isnan(result.y) && std::isnan(result.z))
          << c.label;
      break;
    case Hit::AllInfinite:
      EXPECT_TRUE(result.x == INFINITY && result.y == INFINITY && result.z == INFINITY)
          << c.label;
      break;
    }
  }
}

} // namespace
