/*
 * Builds 256-row RGB tables for six of the maps and turns a value or a row index into 8-bit
 * channels. The first call to tableOf builds all six tables into function-local statics, each
 * entry rounded to six significant digits, and later calls reuse them. rowColor converts a table
 * row to channels. It computes the rainbow map per call and gives grey equal to the row for any
 * other type. colorMapValue scales a value to a row, and colorMapIndex packs a row's channels.
 */
#include "ColorMap.h"

#include "mtk/PackedColor.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdio>
#include <cstdlib>

namespace {

constexpr int RowCount = 256;
constexpr int LastRow = RowCount - 1;

typedef std::array<double, 3> Row;
typedef std::array<Row, RowCount> Table;

// The tables hold their values to six significant digits; the rounding decides
// rows that fall right between two channel values (summer's green, for one).
double roundToSixDigits(double value)
{
  char text[32];
  std::snprintf(text, sizeof text, "%.6g", value);
  return std::strtod(text, nullptr);
}

// Jet's ramp over 1..191: up in steps of 1/64, flat at 1, down again.
double jetRamp(int j)
{
  // Zero outside 1..191. For example, j=32 gives 0.5 on the rise, and j=160 gives (192-160)/64 =
  // 0.5 on the fall.
  if (j < 1 || j > 191)
    return 0.0;
  if (j <= 64)
    return j / 64.0;
  if (j < 128)
    return 1.0;
  return (192 - j) / 64.0;
}

Row tabulatedRow(COLOR_MAP_TYPE type, int i)
{
  const double f = i / 255.0;
  switch (type)
  {
  case COLOR_MAP_JET:
  {
    // The channels are the same ramp shifted by 64 rows, with green cut to rows 33..223. For
    // example, i=0 gives k=1, so red and green are 0 and blue is jetRamp(33) = 33/64.
    const int k = i + 1; // the ramp's one-based row
    return {jetRamp(k - 96), k >= 33 && k <= 223 ? jetRamp(k - 32) : 0.0, jetRamp(k + 32)};
  }
  case COLOR_MAP_COOL:
    return {f, 1.0 - f, 1.0};
  case COLOR_MAP_SUMMER:
    return {f, 0.5 + i / 510.0, 0.4};
  case COLOR_MAP_AUTUMN:
    return {1.0, f, 0.0};
  case COLOR_MAP_HOT:
  {
    // Red reaches 1 at i=95, where green starts, and green reaches 1 at i=191, where blue starts.
    const double red = std::min(1.0, (i + 1) / 96.0);
    const double green = i < 96 ? 0.0 : (i < 192 ? (i - 95) / 96.0 : 1.0);
    const double blue = i < 192 ? 0.0 : (i - 191) / 64.0;
    return {red, green, blue};
  }
  case COLOR_MAP_COPPER:
    // Red saturates from f=0.8 on; green and blue never exceed 0.7812 and 0.4975.
    return {std::min(1.0, 1.25 * f), std::min(1.0, 0.7812 * f), std::min(1.0, 0.4975 * f)};
  default:
    return {0.0, 0.0, 0.0};
  }
}

Table buildTable(COLOR_MAP_TYPE type)
{
  Table table;
  for (int i = 0; i < RowCount; ++i)
  {
    const Row row = tabulatedRow(type, i);
    for (int c = 0; c < 3; ++c)
      table[i][c] = roundToSixDigits(row[c]);
  }
  return table;
}

const Table* tableOf(COLOR_MAP_TYPE type)
{
  static const Table jet = buildTable(COLOR_MAP_JET);
  static const Table cool = buildTable(COLOR_MAP_COOL);
  static const Table summer = buildTable(COLOR_MAP_SUMMER);
  static const Table autumn = buildTable(COLOR_MAP_AUTUMN);
  static const Table hot = buildTable(COLOR_MAP_HOT);
  static const Table copper = buildTable(COLOR_MAP_COPPER);
  switch (type)
  {
  case COLOR_MAP_JET: return &jet;
  case COLOR_MAP_COOL: return &cool;
  case COLOR_MAP_SUMMER: return &summer;
  case COLOR_MAP_AUTUMN: return &autumn;
  case COLOR_MAP_HOT: return &hot;
  case COLOR_MAP_COPPER: return &copper;
  default: return nullptr;
  }
}

unsigned char clampChannel(int value)
{
  return static_cast<unsigned char>(std::clamp(value, 0, 255));
}

unsigned char channelOf(double c)
{
  // Adding 0.5 rounds to the nearest level, so 0.5 gives 128.
  return clampChannel(static_cast<int>(c * 255.0 + 0.5));
}

void rowColor(int i, COLOR_MAP_TYPE type, unsigned char& r, unsigned char& g, unsigned char& b)
{
  // Out-of-range rows take the end rows instead of reading past the table.
  i = std::clamp(i, 0, LastRow);
  if (const Table* table = tableOf(type))
  {
    const Row& row = (*table)[i];
    r = channelOf(row[0]);
    g = channelOf(row[1]);
    b = channelOf(row[2]);
    return;
  }
  if (type == COLOR_MAP_RAINBOW)
  {
    // For example, i=0 gives blue 510 clamped to 255, and i=255 gives red 510 clamped to 255.
    // Green peaks at 255 from i=64 to i=191.
    r = clampChannel(4 * i - 510);
    g = clampChannel(i < 127 ? 4 * i : 4 * (255 - i));
    b = clampChannel(510 - 4 * i);
    return;
  }
  r = g = b = static_cast<unsigned char>(i);
}

} // namespace

void colorMapValue(double v, COLOR_MAP_TYPE type, unsigned char& r, unsigned char& g, unsigned char& b)
{
  // Clamp before truncating: an int conversion of a huge value or NaN is undefined.
  const double scaled = v * 255.0 + 0.5;
  // For example, v=0.5 gives 128.0, so row 128. Negative values give row 0, and values of 1 or
  // more give row 255.
  const double row = std::isnan(scaled) ? 0.0 : std::clamp(scaled, 0.0, double(LastRow));
  rowColor(static_cast<int>(row), type, r, g, b);
}

ZOV_COLOR_TYPE colorMapIndex(int index, COLOR_MAP_TYPE type)
{
  unsigned char r, g, b;
  rowColor(index, type, r, g, b);
  // Packs the channels into the layout that ZOV_COLOR_TYPE describes.
  return Orvanta::mtk::packColor(r, g, b);
}
