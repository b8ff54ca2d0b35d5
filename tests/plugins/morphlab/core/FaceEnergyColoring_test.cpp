/*
 * Tests how per-face energies become colour-map rows in a mesh's face colour property, and how
 * quad planarity is measured and coloured. Each fixture test colours a new three-face strip, reads
 * the colours back with faceColors and compares them with rows of the named map. hasFaceColors
 * shows whether a rejected call created the colour property at all. The planarity tests build
 * their own four-face mesh.
 */
#include "FaceEnergyColoring.h"

#include "MeshFixtures.h"

#include "mtk/PropertyNames.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <memory>
#include <vector>

namespace {

using Orvanta::mtk::ColorValue;

// True when the mesh carries a face property under the colour name; a rejected call must not
// create it.
bool hasFaceColors(const GeMeshTemplate& mesh)
{
  OpenMesh::FPropHandleT<ColorValue> color;
  return mesh.get_property_handle(color, Orvanta::mtk::PropertyName::Color);
}

std::vector<ColorValue> rows(const std::vector<int>& indices, COLOR_MAP_TYPE type)
{
  std::vector<ColorValue> colors;
  for (int index : indices)
    colors.push_back(colorMapIndex(index, type));
  return colors;
}

class FaceEnergyColoring : public ::testing::Test
{
protected:
  // gtest builds a new fixture for each test, so every test starts from an uncoloured 3 by 1 unit
  // grid of three faces.
  std::unique_ptr<GeMeshTemplate> strip{makeUnitGrid(3, 1)};
};

TEST_F(FaceEnergyColoring, TheEnergyRangeSpansTheMap)
{
  // The middle energy sits at half the range: 0.5 × 255 = 127.5 lands on row 127, so the row is
  // truncated, not rounded.
  ASSERT_TRUE(colorFacesByEnergy(*strip, {0.0, 0.5, 1.0}, COLOR_MAP_RAINBOW));
  EXPECT_EQ(faceColors(*strip), rows({0, 127, 255}, COLOR_MAP_RAINBOW));

  // With the final argument true the rows run backwards: 10 takes 255, 20 takes 0, and 15 takes
  // 255 − 127 = 128.
  ASSERT_TRUE(colorFacesByEnergy(*strip, {10.0, 15.0, 20.0}, COLOR_MAP_HOT, false, 0, 0, false, nullptr, 0, true));
  EXPECT_EQ(faceColors(*strip), rows({255, 128, 0}, COLOR_MAP_HOT));
}

TEST_F(FaceEnergyColoring, CutOffsSpanTheMapAndEnergiesBeyondTakeTheEndRows)
{
  // The cut-offs 0 and 0.5 replace the energies' own range: 0.25 is halfway, row 127, while -1 and
  // 3 fall outside and clamp to rows 0 and 255.
  ASSERT_TRUE(colorFacesByEnergy(*strip, {-1.0, 0.25, 3.0}, COLOR_MAP_JET, true, 0.0, 0.5));
  EXPECT_EQ(faceColors(*strip), rows({0, 127, 255}, COLOR_MAP_JET));
}

TEST_F(FaceEnergyColoring, SpecifiedFacesKeepTheirColourAndStayOutOfTheRange)
{
  const std::vector<int> specified = {1, 7, -2};
  // Only face 1 of the list exists; 7 and -2 are ignored. Face 1's energy of 100 is left out of
  // the range, so faces 0 and 2 still span 0 to 1.
  ASSERT_TRUE(colorFacesByEnergy(*strip, {0.0, 100.0, 1.0}, COLOR_MAP_COOL, false, 0, 0, true, &specified, 0x123456));
  EXPECT_EQ(faceColors(*strip), (std::vector<ColorValue>{colorMapIndex(0, COLOR_MAP_COOL), 0x123456,
                                                         colorMapIndex(255, COLOR_MAP_COOL)}));

  // Listed faces do not narrow the range either; a missing list specifies nothing.
  ASSERT_TRUE(colorFacesByEnergy(*strip, {0.0, 0.5, 1.0}, COLOR_MAP_COOL, false, 0, 0, true, nullptr, 0x123456));
  EXPECT_EQ(faceColors(*strip), rows({0, 127, 255}, COLOR_MAP_COOL));
}

TEST_F(FaceEnergyColoring, AnEmptyRangeGivesTheFirstRow)
{
  const std::vector<int> all = {0, 1, 2};
  const double NaN = std::numeric_limits<double>::quiet_NaN();
  struct Case
  {
    std::vector<double> energy;
    bool cutOff;
    const std::vector<int>* specified;
    std::vector<int> rows;
  };
  // Each case gives a zero-width range: three equal energies; equal cut-offs of 2, where 1 and 3
  // clamp to the end rows; and a NaN energy, which takes row 0 and does not widen the range of 0
  // and 1.
  const std::vector<Case> cases = {
      {{2.0, 2.0, 2.0}, false, nullptr, {0, 0, 0}},
      {{1.0, 2.0, 3.0}, true, nullptr, {0, 0, 255}}, // cut-offs both 2
      {{NaN, 0.0, 1.0}, false, nullptr, {0, 0, 255}},
  };
  for (const Case& c : cases)
  {
    ASSERT_TRUE(colorFacesByEnergy(*strip, c.energy, COLOR_MAP_RAINBOW, c.cutOff, 2.0, 2.0));
    EXPECT_EQ(faceColors(*strip), rows(c.rows, COLOR_MAP_RAINBOW));
  }
  // With every face listed, no energy is left to form a range, and each face takes the given
  // colour.
  ASSERT_TRUE(colorFacesByEnergy(*strip, {1.0, 2.0, 3.0}, COLOR_MAP_RAINBOW, false, 0, 0, true, &all, 77));
  EXPECT_EQ(faceColors(*strip), (std::vector<ColorValue>{77, 77, 77}));
}

TEST_F(FaceEnergyColoring, AnEnergyListOfTheWrongLengthChangesNothing)
{
  // Two energies for three faces are refused before any property is created.
  EXPECT_FALSE(colorFacesByEnergy(*strip, {0.0, 1.0}));
  EXPECT_FALSE(hasFaceColors(*strip));
  ASSERT_TRUE(colorFacesByEnergy(*strip, {0.0, 0.5, 1.0}));
  const std::vector<ColorValue> before = faceColors(*strip);
  // Too many energies are refused as well, and the colours from the previous call survive.
  EXPECT_FALSE(colorFacesByEnergy(*strip, {5.0, 1.0, 2.0, 3.0}, COLOR_MAP_HOT));
  EXPECT_EQ(faceColors(*strip), before);
}

// A planar quad, a quad with its corner D lifted by h (diagonal lines
// h / sqrt(4 + 2 h^2) apart), a triangle and a quad whose diagonal BD collapses.
GeMeshTemplate* makePlanarityMesh(double h)
{
  // Face 1 lifts D to (3, 1, 0.04); face 3 repeats the point (9, 0, 1) as B and D, so its second
  // diagonal has zero length.
  return makeMesh({{0, 0, 0}, {1, 0, 0}, {1, 1, 0}, {0, 1, 0},
                   {3, 0, 0}, {4, 0, 0}, {4, 1, 0}, {3, 1, h},
                   {6, 0, 0}, {7, 0, 0}, {6, 1, 0},
                   {8, 0, 0}, {9, 0, 1}, {10, 0, 0}, {9, 0, 1}},
                  {{0, 1, 2, 3}, {4, 5, 6, 7}, {8, 9, 10}, {11, 12, 13, 14}});
}

TEST(QuadPlanarityColoring, ValuesAreTheDistancesOfTheDiagonalLines)
{
  std::unique_ptr<GeMeshTemplate> mesh(makePlanarityMesh(0.04));
  std::vector<int> nonQuads = {99};
  // nonQuads starts with a stale 99 to show that the call replaces the list with the non-quad face
  // indices instead of appending to it.
  const std::vector<double> values = quadPlanarityValues(*mesh, nonQuads);
  ASSERT_EQ(values.size(), 4u);
  EXPECT_NEAR(values[0], 0.0, 1e-15);
  EXPECT_NEAR(values[1], 0.04 / std::sqrt(4.0 + 2 * 0.04 * 0.04), 1e-15);
  EXPECT_EQ(values[2], NonQuadPlanarityValue);
  // Parallel (here collapsed) diagonals: the distance of B from line AC.
  EXPECT_DOUBLE_EQ(values[3], 1.0);
  EXPECT_EQ(nonQuads, std::vector<int>{2});
}

TEST(QuadPlanarityColoring, PlanarQuadsTakeTheFirstRowTheCurvedTheLastTrianglesTheirOwnColour)
{
  std::unique_ptr<GeMeshTemplate> mesh(makePlanarityMesh(0.04));
  colorFacesByQuadPlanarity(*mesh, COLOR_MAP_RAINBOW);
  // Face 1, with a value of about 0.02, lands on the same last row as face 3 with 1.0, so the rows
  // are not spread linearly between the smallest and largest value.
  EXPECT_EQ(faceColors(*mesh),
            (std::vector<ColorValue>{colorMapIndex(0, COLOR_MAP_RAINBOW), colorMapIndex(255, COLOR_MAP_RAINBOW),
                                     67 + 256 * 90 + 65536 * 130, colorMapIndex(255, COLOR_MAP_RAINBOW)}));
  // The triangle's colour is NonQuadFaceColor, pinned here to the value packed from 67, 90 and 130
  // at weights 1, 256 and 65536.
  EXPECT_EQ(NonQuadFaceColor, 8542787u);
}

} // namespace
