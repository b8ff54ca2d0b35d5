// Distances to the primitives of the search trees where a triangle is thin or flat:
// corners in a row (as on faces of a mesh whose edges were split), corners that
// coincide, and long thin triangles, against closest points worked out here.

#include "ref/Primitives.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <ostream>

using Orvanta::ref::TrianglePrimitive;

namespace {

// The point of segment ab nearest to p, clamped to its ends.
Ge3D onSegment(const Ge3D& p, const Ge3D& a, const Ge3D& b)
{
  const Ge3D d = b - a;
  const double t = d.sqrnorm() > 0 ? std::clamp(dot(p - a, d) / d.sqrnorm(), 0.0, 1.0) : 0.0;
  return a + d * t;
}

struct FlatCase
{
  const char* name;
  Ge3D a, b, c;
  Ge3D p;
  Ge3D expected; // the closest point
};

std::ostream& operator<<(std::ostream& out, const FlatCase& c)
{
  return out << c.name;
}

class ThinTriangle : public ::testing::TestWithParam<FlatCase>
{
};

TEST_P(ThinTriangle, ClosestPointIsFiniteAndRight)
{
  const FlatCase& c = GetParam();
  TrianglePrimitive t;
  t.corner[0] = c.a;
  t.corner[1] = c.b;
  t.corner[2] = c.c;
  Ge3D closest(9, 9, 9);
  const double d = t.squaredDistance(c.p, closest);
  ASSERT_TRUE(std::isfinite(d) && std::isfinite(closest.x) && std::isfinite(closest.y) && std::isfinite(closest.z))
    << d << " " << closest;
  const double size = std::max({(c.b - c.a).norm(), (c.c - c.b).norm(), (c.a - c.c).norm(), 1.0});
  EXPECT_NEAR((closest - c.expected).norm(), 0, 1e-12 * size) << closest;
  EXPECT_NEAR(d, (c.p - c.expected).sqrnorm(), 1e-12 * size * size);
}

const Ge3D origin(0, 0, 0);

INSTANTIATE_TEST_SUITE_P(
  Cases, ThinTriangle,
  ::testing::Values(
    FlatCase{"CornersInARow", origin, Ge3D(0.5, 0, 0), Ge3D(1, 0, 0), Ge3D(0.3, 0.2, 0), Ge3D(0.3, 0, 0)},
    FlatCase{"CornersInARowMiddleLast", origin, Ge3D(1, 0, 0), Ge3D(0.5, 0, 0), Ge3D(1.5, 0, 1), Ge3D(1, 0, 0)},
    FlatCase{"CornersInARowOfAnyDirection", Ge3D(0.1, 0.7, 0.3), Ge3D(0.2, 0.9, 0.35), Ge3D(0.3, 1.1, 0.4),
             Ge3D(0.2, 0.8, 0.5),
             onSegment(Ge3D(0.2, 0.8, 0.5), Ge3D(0.1, 0.7, 0.3), Ge3D(0.3, 1.1, 0.4))},
    FlatCase{"TwoCornersAtOnePoint", origin, origin, Ge3D(0, 2, 0), Ge3D(1, 1, 0), Ge3D(0, 1, 0)},
    FlatCase{"AllCornersAtOnePoint", Ge3D(0.1, 0.2, 0.3), Ge3D(0.1, 0.2, 0.3), Ge3D(0.1, 0.2, 0.3), Ge3D(1, 1, 1),
             Ge3D(0.1, 0.2, 0.3)},
    // Two million long and a millionth high: beside it, and above its inside.
    FlatCase{"LongAndThinBeside", origin, Ge3D(2e6, 0, 0), Ge3D(1e6, 1e-6, 0), Ge3D(0.7e6, 0.2, 0.1),
             onSegment(Ge3D(0.7e6, 0.2, 0.1), origin, Ge3D(1e6, 1e-6, 0))},
    FlatCase{"LongAndThinAbove", origin, Ge3D(2e6, 0, 0), Ge3D(1e6, 1e-6, 0), Ge3D(1e6, 0.5e-6, 3),
             Ge3D(1e6, 0.5e-6, 0)},
    // A height of 1e-5 of the length, where the weights of the general formula have
    // lost most of their digits.
    FlatCase{"ThinAbove", Ge3D(1, 2, 3), Ge3D(3, 2, 3), Ge3D(2, 2 + 2e-5, 3), Ge3D(2.5, 2 + 0.5e-5, 7),
             Ge3D(2.5, 2 + 0.5e-5, 3)}),
  [](const ::testing::TestParamInfo<FlatCase>& info) { return std::string(info.param.name); });

} // namespace
