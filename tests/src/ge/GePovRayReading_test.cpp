/*
 * Checks whether a cylinder or triangle will be accepted once POV-Ray reads back the numbers
 * written for it. GePovRayRead returns a point as it reads back after printing, either with a
 * stream's precision or with a printf format. GePovRayCylinderIsSound then judges the two
 * read-back ends. Triangles are judged on their corners by how clear the cross product is of
 * rounding. The last test has GeWritePovRayCylinder skip a cylinder that the check refuses.
 */
#include "ge/GePovRayReading.h"
#include "ge/GeWritePovRayCylinder.h"

#include <gtest/gtest.h>

#include <iomanip>
#include <limits>
#include <sstream>
#include <string>

namespace {

const double nan = std::numeric_limits<double>::quiet_NaN();
const double inf = std::numeric_limits<double>::infinity();

// The number formats of the writers: streams at six or eight digits, printf's "%lf"
// and "%g".
enum class Format { Stream6, Stream8, Fixed, General };

// Both ends are read through the same stream, so in the Stream8 case the precision set once
// applies to both.
bool cylinderIsSound(Format format, const Ge3D& a, const Ge3D& b)
{
  std::ostringstream out;
  switch (format) {
  case Format::Stream6:
    return GePovRayCylinderIsSound(GePovRayRead(out, a), GePovRayRead(out, b));
  case Format::Stream8:
    out << std::setprecision(8);
    return GePovRayCylinderIsSound(GePovRayRead(out, a), GePovRayRead(out, b));
  case Format::Fixed:
    return GePovRayCylinderIsSound(GePovRayRead("%lf", a), GePovRayRead("%lf", b));
  case Format::General:
    return GePovRayCylinderIsSound(GePovRayRead("%g", a), GePovRayRead("%g", b));
  }
  return false;
}

struct CylinderCase
{
  const char* label;
  Format format;
  Ge3D a, b;
  bool sound;
};

TEST(GePovRayReading, CylindersAreJudgedAsPovRayReadsTheirEnds)
{
  // A tiny negative printed with %lf becomes -0.000000, which reads as zero like the other end. At
  // six digits 1.0000001 reads back as 1, while at eight it stays apart. Ends 1.5e-10 apart are
  // refused and 3e-10 accepted, so the limit lies between them.
  const CylinderCase cases[] = {
      {"unit length", Format::Stream6, {0, 0, 0}, {1, 0, 0}, true},
      {"zero and minus zero", Format::Stream6, {0, 0, 0}, {-0.0, 0, 0}, false},
      {"minus zero as %lf of a tiny negative", Format::Fixed, {0, 1, -1e-9}, {0, 1, 1e-9}, false},
      {"printed apart, 1e-11 apart", Format::Stream6, {0, 0, 0}, {0, 1e-11, 0}, false},
      {"1.5e-10 apart: POV-Ray's limit is 1e-10, ours twice that", Format::Stream6, {0, 0, 0},
       {0, 0, 1.5e-10}, false},
      {"3e-10 apart", Format::Stream6, {0, 0, 0}, {0, 0, 3e-10}, true},
      {"apart beyond six digits", Format::Stream6, {1, 0, 0}, {1.0000001, 0, 0}, false},
      {"apart within eight digits", Format::Stream8, {1, 0, 0}, {1.0000001, 0, 0}, true},
      {"apart beyond %g's digits", Format::General, {2, 0, 0}, {2.0000001, 0, 0}, false},
      {"a difference whose square underflows", Format::Stream6, {0, 0, 0}, {1e-170, 0, 0}, false},
      {"NaN end", Format::Stream6, {0, 0, 0}, {nan, 0, 0}, false},
      {"infinite end", Format::Fixed, {inf, 0, 0}, {0, 0, 0}, false},
      {"far ends", Format::General, {-1e200, 0, 0}, {1e200, 0, 0}, true},
  };
  for (const CylinderCase& c : cases)
    EXPECT_EQ(cylinderIsSound(c.format, c.a, c.b), c.sound) << c.label;
}

TEST(GePovRayReading, ReadsWhatTheNumberFormatPrints)
{
  std::ostringstream six;
  // Six significant digits read 1/3 back as 0.333333 and 12345678 as 1.23457e7; %lf keeps six
  // decimals, so 1e-7 reads back as 0.
  EXPECT_EQ(GePovRayRead(six, Ge3D(1.0 / 3, -0.0, 12345678)), Ge3D(0.333333, 0, 1.23457e7));
  EXPECT_EQ(GePovRayRead("%lf", Ge3D(1.0 / 3, 1e-7, -2.5)), Ge3D(0.333333, 0, -2.5));
  // With an infinite y, the z that follows reads back as NaN.
  EXPECT_TRUE(std::isnan(GePovRayRead(six, Ge3D(1, inf, 0)).z)); // "inf" is no number
}

struct TriangleCase
{
  const char* label;
  Ge3D a, b, c;
  bool sound;
};

TEST(GePovRayReading, TrianglesNeedACrossProductClearOfRounding)
{
  // 1e-20 sides pass because their squared cross product, 1e-80, is still a normal number; at
  // 1e-100 the square, 1e-400, underflows and the triangle is refused.
  const TriangleCase cases[] = {
      {"unit right triangle", {0, 0, 0}, {1, 0, 0}, {0, 1, 0}, true},
      {"thin but clear", {0, 0, 0}, {1, 0, 0}, {0.5, 1e-9, 0}, true},
      {"small but clear", {0, 0, 0}, {1e-20, 0, 0}, {0, 1e-20, 0}, true},
      {"collinear", {0, 0, 0}, {1, 0, 0}, {2, 0, 0}, false},
      {"collinear far out", {0, 0, 0}, {1, 1, 0}, {1e15, 1e15, 0}, false},
      {"two corners in one", {0, 0, 0}, {1, 2, 3}, {1, 2, 3}, false},
      {"all corners in one", {4, 5, 6}, {4, 5, 6}, {4, 5, 6}, false},
      {"too thin for its longest side", {0, 0, 0}, {1, 0, 0}, {1e8, 1e-9, 0}, false},
      {"cross product underflows when squared", {0, 0, 0}, {1e-100, 0, 0}, {0, 1e-100, 0}, false},
      {"NaN corner", {0, 0, 0}, {1, 0, 0}, {0, nan, 0}, false},
  };
  for (const TriangleCase& c : cases) {
    EXPECT_EQ(GePovRayTriangleIsSound(c.a, c.b, c.c), c.sound) << c.label;
    // The corners are rotated so that the verdict cannot depend on which corner comes first.
    EXPECT_EQ(GePovRayTriangleIsSound(c.b, c.c, c.a), c.sound) << c.label << ", turned";
  }
}

TEST(GePovRayReading, CylinderWriterLeavesOutWhatPovRayRefuses)
{
  std::ostringstream out;
  // Only the second cylinder is written: the first one's ends are just 1e-11 apart, while the
  // second one's are 0.5 apart; -0 appears in the output as printed.
  GeWritePovRayCylinder(out, Ge3D(0, 0, 0), Ge3D(-0.0, 1e-11, 0));
  GeWritePovRayCylinder(out, Ge3D(0, 0, 0), Ge3D(0.5, -0.0, 1e-11));
  EXPECT_EQ(out.str(), "cylinder{<0,0,0>,<0.5,-0,1e-11>,r}\n");
}

} // namespace
