/*
 * Tests the colour maps in two ways: colorMapIndex, which packs one row's red, green and blue as r
 * + 256 g + 65536 b, and colorMapValue, which is checked against colorMapIndex. Map rows are
 * checked at chosen rows, including rows outside 0..255, which clamp, and unknown map types, which
 * give grey. Values from 0 to 1 map onto rows 0..255 by rounding, and clamp outside that range.
 */
#include "ColorMap.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace {

// One expected row of one map, with its three channels from 0 to 255.
struct RowCase
{
  int type; // COLOR_MAP_TYPE, or any other value for grey
  int row;
  int r, g, b;
};

class ColorMapRows : public ::testing::TestWithParam<RowCase>
{
};

TEST_P(ColorMapRows, PackRedGreenBlueOfTheRow)
{
  const RowCase c = GetParam();
  // For jet row 0 the expected value is 0 + 256·0 + 65536·131, so blue occupies the high byte.
  EXPECT_EQ(colorMapIndex(c.row, static_cast<COLOR_MAP_TYPE>(c.type)),
            static_cast<ZOV_COLOR_TYPE>(c.r + 256 * c.g + 65536 * c.b));
}

INSTANTIATE_TEST_SUITE_P(
    Maps, ColorMapRows,
    ::testing::Values(
        RowCase{COLOR_MAP_JET, 0, 0, 0, 131}, RowCase{COLOR_MAP_JET, 32, 0, 4, 255},
        RowCase{COLOR_MAP_JET, 96, 4, 255, 251}, RowCase{COLOR_MAP_JET, 128, 131, 255, 124},
        RowCase{COLOR_MAP_JET, 160, 255, 251, 0}, RowCase{COLOR_MAP_JET, 224, 251, 0, 0},
        RowCase{COLOR_MAP_JET, 255, 128, 0, 0},
        RowCase{COLOR_MAP_RAINBOW, 0, 0, 0, 255}, RowCase{COLOR_MAP_RAINBOW, 64, 0, 255, 254},
        RowCase{COLOR_MAP_RAINBOW, 127, 0, 255, 2}, RowCase{COLOR_MAP_RAINBOW, 128, 2, 255, 0},
        RowCase{COLOR_MAP_RAINBOW, 191, 254, 255, 0}, RowCase{COLOR_MAP_RAINBOW, 255, 255, 0, 0},
        RowCase{COLOR_MAP_COOL, 0, 0, 255, 255}, RowCase{COLOR_MAP_COOL, 128, 128, 127, 255},
        RowCase{COLOR_MAP_COOL, 255, 255, 0, 255},
        // Summer's green of row 2 lies right at a channel boundary: its six-digit
        // table value 0.503922 decides it.
        RowCase{COLOR_MAP_SUMMER, 0, 0, 128, 102}, RowCase{COLOR_MAP_SUMMER, 2, 2, 129, 102},
        RowCase{COLOR_MAP_SUMMER, 255, 255, 255, 102},
        RowCase{COLOR_MAP_AUTUMN, 100, 255, 100, 0},
        RowCase{COLOR_MAP_HOT, 0, 3, 0, 0}, RowCase{COLOR_MAP_HOT, 95, 255, 0, 0},
        RowCase{COLOR_MAP_HOT, 96, 255, 3, 0}, RowCase{COLOR_MAP_HOT, 191, 255, 255, 0},
        RowCase{COLOR_MAP_HOT, 192, 255, 255, 4}, RowCase{COLOR_MAP_HOT, 255, 255, 255, 255},
        RowCase{COLOR_MAP_COPPER, 0, 0, 0, 0}, RowCase{COLOR_MAP_COPPER, 255, 255, 199, 127},
        RowCase{7, 100, 100, 100, 100}, RowCase{-1, 37, 37, 37, 37},
        // Rows outside 0..255 are clamped.
        RowCase{COLOR_MAP_JET, -5, 0, 0, 131}, RowCase{COLOR_MAP_RAINBOW, 300, 255, 0, 0},
        RowCase{9, 1000, 255, 255, 255}));

// Shows the byte order directly: rainbow row 0 is pure blue, 255·65536, and row 255 is pure red,
// 255.
TEST(ColorMapIndex, PacksRedLowGreenMiddleBlueHigh)
{
  EXPECT_EQ(colorMapIndex(0, COLOR_MAP_RAINBOW), 255u * 65536u);
  EXPECT_EQ(colorMapIndex(255, COLOR_MAP_RAINBOW), 255u);
}

struct ValueCase
{
  double value;
  int row;
};

class ColorMapValues : public ::testing::TestWithParam<ValueCase>
{
};

TEST_P(ColorMapValues, GiveTheColourOfTheRoundedClampedRow)
{
  const ValueCase c = GetParam();
  for (int type : {0, 1, 5, 12})
  {
    // The channels start at 1, so a call that leaves them unwritten shows up as a mismatch unless
    // the expected colour is exactly (1, 1, 1).
    unsigned char r = 1, g = 1, b = 1;
    colorMapValue(c.value, static_cast<COLOR_MAP_TYPE>(type), r, g, b);
    EXPECT_EQ(r + 256u * g + 65536u * b, colorMapIndex(c.row, static_cast<COLOR_MAP_TYPE>(type)))
        << "value " << c.value << " map " << type;
  }
}

// The row is 255 times the value, rounded: 0.25 gives 63.75, which rounds to row 64, and 0.5 gives
// 127.5, which rounds to 128. NaN and -1e300 land on row 0, while 1e300 lands on row 255.
INSTANTIATE_TEST_SUITE_P(Values, ColorMapValues,
                         ::testing::Values(ValueCase{0.5, 128}, ValueCase{-0.2, 0}, ValueCase{1.7, 255},
                                           ValueCase{0.0, 0}, ValueCase{1.0, 255}, ValueCase{0.25, 64},
                                           ValueCase{1e300, 255}, ValueCase{-1e300, 0},
                                           ValueCase{std::numeric_limits<double>::quiet_NaN(), 0}));

} // namespace
