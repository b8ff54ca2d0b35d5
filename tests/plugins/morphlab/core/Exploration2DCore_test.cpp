/*
 * Tests the 2-D exploration pieces. Exploration2DMapping maps between world and pixel coordinates.
 * ExplorationOutline tests containment, placing points along its edges, nearest points and spacing
 * samples evenly. ExplorationSampleFile writes and reads samples as text, and
 * ExplorationEnergyImage colours a quadratic energy over the view. Most tests are tables of inputs
 * with expected values worked out by hand.
 */
#include "ColorMap.h"
#include "Exploration2DMapping.h"
#include "ExplorationEnergyImage.h"
#include "ExplorationOutline.h"
#include "ExplorationSampleFile.h"
#include "ge/GeVector.h"

#include "TempFolder.h"

#include <gtest/gtest.h>

#include <sys/stat.h>

#include <cmath>
#include <filesystem>
#include <fstream>

namespace {

// A world-space (x, y) pair, as samples and outline vertices are stored.
typedef std::pair<double, double> Point;

const std::vector<Point> unitSquare = {{0, 0}, {1, 0}, {1, 1}, {0, 1}};

Exploration2DMapping mapping600x400()
{
  Exploration2DMapping m;
  // The extent keeps the largest magnitudes seen, here 2 in x and 1 in y.
  m.include({{2, 0}, {0, -1}, {-1, 0.5}});
  m.setViewSize(600, 400);
  return m;
}

TEST(Exploration2DMapping, ExtentOnlyGrows)
{
  Exploration2DMapping m;
  m.include(-3, 0.5);
  m.include(1, -2);
  m.include(0.1, 0.1);
  // Magnitudes count: -3 gives maxX 3 and -2 gives maxY 2, and the later smaller point does not
  // shrink them.
  EXPECT_EQ(m.maxX, 3);
  EXPECT_EQ(m.maxY, 2);
}

TEST(Exploration2DMapping, WorldToPixelTable)
{
  // m = 66, W = 468, H = 268, s = 2.
  struct Case { double x, y; int px, py; };
  // Both axes use half-extent s, with y pointing up. For (2, 1): px = 300 + 2 * 468 / 4 = 534, py
  // = 200 - 1 * 268 / 4 = 133.
  const Case cases[] = {{0, 0, 300, 200}, {2, 1, 534, 133}, {-2, -1, 66, 267}, {-2, -2, 66, 334}, {2, 2, 534, 66}, {-2, 2, 66, 66}};
  const Exploration2DMapping m = mapping600x400();
  for (const Case& c : cases) {
    int px = 0, py = 0;
    m.worldToPixel(c.x, c.y, px, py);
    EXPECT_EQ(px, c.px) << c.x << " " << c.y;
    EXPECT_EQ(py, c.py) << c.x << " " << c.y;
  }
}

TEST(Exploration2DMapping, PixelToWorldIsTheInverseWithoutRounding)
{
  struct Case { int px, py; double x, y; };
  // (417, 200) gives x = (417 - 300) / 117 = 1 exactly, because no rounding happens on this path.
  const Case cases[] = {{300, 200, 0, 0}, {534, 66, 2, 2}, {66, 334, -2, -2}, {417, 200, 1, 0}};
  const Exploration2DMapping m = mapping600x400();
  for (const Case& c : cases) {
    double x = 0, y = 0;
    m.pixelToWorld(c.px, c.py, x, y);
    EXPECT_DOUBLE_EQ(x, c.x) << c.px << " " << c.py;
    EXPECT_DOUBLE_EQ(y, c.y) << c.px << " " << c.py;
  }
}

TEST(Exploration2DMapping, EmptyExtentOrViewMapsToTheCentre)
{
  Exploration2DMapping noExtent;
  noExtent.setViewSize(600, 400);
  Exploration2DMapping noView;
  noView.include(1, 1);
  // With either no extent or no view size, both mappings must return finite centre values rather
  // than dividing by zero.
  for (const Exploration2DMapping* m : {&noExtent, &noView}) {
    int px = -1, py = -1;
    m->worldToPixel(1, 1, px, py);
    double x = -1, y = -1;
    m->pixelToWorld(10, 10, x, y);
    EXPECT_EQ(x, 0);
    EXPECT_EQ(y, 0);
    EXPECT_TRUE(std::isfinite(x) && std::isfinite(y));
  }
}

TEST(ExplorationOutline, ContainsTable)
{
  const ExplorationOutline outline(unitSquare);
  struct Case { double x, y; bool inside; };
  // (0.5, 3) lies above the square, beyond the top edge.
  const Case cases[] = {{0.5, 0.5, true}, {0.1, 0.9, true}, {1.5, 0.5, false}, {-0.2, -0.2, false}, {0.5, 3, false}};
  for (const Case& c : cases)
    EXPECT_EQ(outline.contains(c.x, c.y), c.inside) << c.x << " " << c.y;
  // An outline with no vertices contains no point.
  EXPECT_FALSE(ExplorationOutline().contains(0, 0));
}

TEST(ExplorationOutline, PointsAtFractionsFollowTheEdgesFromVertexZero)
{
  const ExplorationOutline outline(unitSquare);
  EXPECT_EQ(outline.perimeter(), 4);
  // Fractions are measured over the perimeter of 4, closing edge included, and the points come
  // back in increasing fraction order. Sorted, the fractions 0, 0.1, 0.3, 0.5 and 0.9 give
  // distances 0, 0.4, 1.2, 2 and 3.6, which match the expected points in turn.
  const std::vector<Point> points = outline.pointsAtFractions({0.5, 0.1, 0.9, 0.0, 0.3});
  const std::vector<Point> expected = {{0, 0}, {0.4, 0}, {1, 0.2}, {1, 1}, {0, 0.4}};
  ASSERT_EQ(points.size(), expected.size());
  for (size_t i = 0; i < points.size(); ++i) {
    EXPECT_NEAR(points[i].first, expected[i].first, 1e-12) << i;
    EXPECT_NEAR(points[i].second, expected[i].second, 1e-12) << i;
  }
  // No fractions give no points.
  EXPECT_TRUE(outline.pointsAtFractions({}).empty());
}

TEST(ExplorationOutline, PointsAtFractionsOnDegenerateOutlines)
{
  EXPECT_TRUE(ExplorationOutline().pointsAtFractions({0.5}).empty());
  // Two equal points make a zero perimeter, so no fraction can be placed.
  EXPECT_TRUE(ExplorationOutline({{1, 1}, {1, 1}}).pointsAtFractions({0.5}).empty());
  // A zero-length edge is skipped without a division by zero.
  const ExplorationOutline repeated({{0, 0}, {0, 0}, {2, 0}});
  // The perimeter is 0 + 2 + 2 = 4, so 0.25 is at distance 1, which lands at x = 1 after the empty
  // first edge.
  const std::vector<Point> points = repeated.pointsAtFractions({0.25});
  ASSERT_EQ(points.size(), 1u);
  EXPECT_DOUBLE_EQ(points[0].first, 1);
  EXPECT_DOUBLE_EQ(points[0].second, 0);
}

TEST(ExplorationOutline, NearestPointTable)
{
  const ExplorationOutline outline(unitSquare);
  struct Case { double x, y, nx, ny; };
  const Case cases[] = {
    {0.5, -1, 0.5, 0}, {2, 0.25, 1, 0.25}, {0.5, 0.4, 0.5, 0}, {-1, -1, 0, 0}, {2, 2, 1, 1}, {0.5, 0.5, 0.5, 0}};
  for (const Case& c : cases) {
    const Point p = outline.nearestPoint(c.x, c.y);
    EXPECT_DOUBLE_EQ(p.first, c.nx) << c.x << " " << c.y;
    EXPECT_DOUBLE_EQ(p.second, c.ny) << c.x << " " << c.y;
  }
}

// Used as the identity shape-space map, so shape-space distances equal plane distances.
GeVector planeVector(double x, double y)
{
  GeVector v(2);
  v.data[0] = x;
  v.data[1] = y;
  return v;
}

TEST(ExplorationOutline, EvenSpacingMovesTowardsTheNeighbourMidpoint)
{
  // Shape-space vectors at the corners of an equilateral triangle: all spacings
  // equal, deviation 0, and each sample moves by 0.1 (s(i-1) + s(i+1) - 2 s(i)).
  const ExplorationOutline outline({{0, 0}, {10, 0}, {10, 1}, {0, 1}});
  std::vector<Point> samples = {{1, 0}, {2, 0}, {4, 0}};
  const auto triangle = [](double x, double) {
    return x < 1.5 ? planeVector(0, 0) : x < 3 ? planeVector(1, 0) : planeVector(0.5, std::sqrt(0.75));
  };
  EXPECT_NEAR(outline.spaceSamples(samples, triangle), 0, 1e-15);
  // Neighbours wrap around. Sample 2 at 4 has neighbours 2 and 1, so it moves 0.1 (2 + 1 - 8) =
  // -0.5, to 3.5.
  const double expected[] = {1.4, 2.1, 3.5};
  for (size_t i = 0; i < samples.size(); ++i) {
    EXPECT_DOUBLE_EQ(samples[i].first, expected[i]) << i;
    EXPECT_EQ(samples[i].second, 0) << i;
  }

  // Moved off the outline, a sample comes back onto its nearest edge.
  const ExplorationOutline square({{-1, -1}, {1, -1}, {1, 1}, {-1, 1}});
  std::vector<Point> mids = {{0, -1}, {1, 0}, {0, 1}, {-1, 0}};
  // All four spacings are sqrt 2 and each midpoint sits halfway between its neighbours, so the
  // deviation is 0 and nothing moves.
  EXPECT_EQ(square.spaceSamples(mids, planeVector), 0);
  EXPECT_EQ(mids, (std::vector<Point>{{0, -1}, {1, 0}, {0, 1}, {-1, 0}}));
}

TEST(ExplorationOutline, UnevenSpacingMovesTowardsTheFartherNeighbour)
{
  const ExplorationOutline outline({{0, 0}, {10, 0}, {10, 1}, {0, 1}});
  // Three samples on the bottom edge and one far away on the top edge.
  std::vector<Point> samples = {{1, 0}, {2, 0}, {6, 0}, {5, 1}};
  const double deviation = outline.spaceSamples(samples, planeVector);
  // The spacings between cyclic neighbours under the identity map: 1 to 2, 2 to 6, (6, 0) to (5,
  // 1), and (5, 1) back to (1, 0).
  const double d[4] = {1, 4, std::hypot(1, 1), std::hypot(4, 1)};
  const double mean = (d[0] + d[1] + d[2] + d[3]) / 4;
  double variance = 0;
  for (double di : d)
    variance += (di - mean) * (di - mean);
  // The deviation is the population standard deviation, divided by the count of 4.
  EXPECT_DOUBLE_EQ(deviation, std::sqrt(variance / 4));
  // Sample 1: a = 1, b = 4, so it moves 0.2 (0.2 (-1) + 0.8 (4)) = 0.6 to the right.
  EXPECT_DOUBLE_EQ(samples[1].first, 2.6);
  EXPECT_DOUBLE_EQ(samples[1].second, 0);
}

TEST(ExplorationOutline, CoincidingShapeSpaceVectorsLeaveSamplesInPlace)
{
  const ExplorationOutline outline(unitSquare);
  std::vector<Point> samples = {{0.2, 0}, {0.6, 0}};
  // Every sample maps to the same vector, so all spacings are zero and the samples stay where they
  // are.
  EXPECT_EQ(outline.spaceSamples(samples, [](double, double) { return planeVector(1, 1); }), 0);
  EXPECT_EQ(samples, (std::vector<Point>{{0.2, 0}, {0.6, 0}}));

  std::vector<Point> single = {{0.2, 0}};
  // A single sample has no neighbours to move towards.
  EXPECT_EQ(outline.spaceSamples(single, planeVector), 0);
  EXPECT_EQ(single, (std::vector<Point>{{0.2, 0}}));
}

TEST(ExplorationSampleFile, RoundTripIsByteExact)
{
  TempFolder folder("spls");
  const std::string file = folder.path("a.spls");
  const std::vector<Point> samples = {{0.5, -1.25}, {1e-7, 3}, {-2.1234567, 12345.678901}};
  ASSERT_TRUE(ExplorationSampleFile::write(file.c_str(), samples));
  // Values are written with six decimals. 1e-7 becomes 0.000000 and reads back as 0, so rewriting
  // what was read repeats these bytes exactly.
  const std::string text = "3\n0.500000 -1.250000\n0.000000 3.000000\n-2.123457 12345.678901\n";
  EXPECT_EQ(contents(file), text);

  std::vector<Point> read;
  ASSERT_TRUE(ExplorationSampleFile::read(file.c_str(), read));
  ASSERT_EQ(read.size(), 3u);
  const std::string again = folder.path("b.spls");
  ASSERT_TRUE(ExplorationSampleFile::write(again.c_str(), read));
  EXPECT_EQ(contents(again), text);

  // A file saved on Windows reads the same.
  const std::string windows = folder.path("windows.spls");
  // Binary mode keeps the CR LF line ends as written, so the reader must accept them.
  std::ofstream(windows, std::ios::binary)
      << "3\r\n0.500000 -1.250000\r\n0.000000 3.000000\r\n-2.123457 12345.678901\r\n";
  std::vector<Point> readWindows;
  ASSERT_TRUE(ExplorationSampleFile::read(windows.c_str(), readWindows));
  EXPECT_EQ(readWindows, read);

  // An empty sample list is written as a count of 0 and reads back empty.
  ASSERT_TRUE(ExplorationSampleFile::write(again.c_str(), {}));
  EXPECT_EQ(contents(again), "0\n");
  ASSERT_TRUE(ExplorationSampleFile::read(again.c_str(), read));
  EXPECT_TRUE(read.empty());
}

TEST(ExplorationSampleFile, MalformedFilesAreRefusedAndKeepTheSamples)
{
  TempFolder folder("spls");
  const char* const texts[] = {
    "",                          // no count
    "x\n1 2\n",                  // count not a number
    "-1\n",                      // negative count
    "2\n1 2\n",                  // fewer pairs than the count
    "2\n1 2\n3\n",               // a half pair
    "1\n1 nan\n",                // not a finite number
    "1\ninf 2\n",                // not a finite number
    "1\n1 2\n3 4\n",             // more than announced
    "1\n1 2 junk\n",             // trailing text
    "4294967299\n1 2\n3 4\n5 6\n", // a count beyond int, not 3
    "2.5 1 2 3\n",               // a fraction for a count, not 2 then two pairs
    "2\n1 2 3 4\n",             // two pairs on one line
    "1 1 2\n",                  // the pair on the count line
    "1\n1\n2\n",               // a pair over two lines
    "1\n1 2x\n",                // a number with a tail
    "2\n0.1 0.2\n0.5 0.",        // the last line cut inside a number
    "1\n0.5 0.25",                // the last line without its line end
    "1",                         // the count line without its line end
    "1\n1e308 2\n",              // absurdly large
  };
  const std::vector<Point> kept = {{7, 8}};
  for (const char* text : texts) {
    const std::string file = folder.path("bad.spls");
    std::ofstream(file) << text;
    // Each read starts from the kept list, so a failed read can be checked to leave it untouched.
    std::vector<Point> samples = kept;
    EXPECT_FALSE(ExplorationSampleFile::read(file.c_str(), samples)) << text;
    EXPECT_EQ(samples, kept) << text;
  }
  std::vector<Point> samples = kept;
  EXPECT_FALSE(ExplorationSampleFile::read(folder.path("missing.spls").c_str(), samples));
  EXPECT_EQ(samples, kept);
  // A folder or a FIFO is refused at once, with its cause.
  std::filesystem::create_directory(folder.path("folder.spls"));
  // Opening a FIFO for reading with no writer blocks, so this case only returns if the reader
  // refuses it before opening.
  ASSERT_EQ(mkfifo(folder.path("fifo.spls").c_str(), 0600), 0);
  for (const auto& file : {std::make_pair("folder.spls", "a folder, not a file"), std::make_pair("fifo.spls", "a pipe, not a regular file")}) {
    std::string reason;
    EXPECT_FALSE(ExplorationSampleFile::read(folder.path(file.first).c_str(), samples, &reason));
    EXPECT_EQ(reason, file.second);
    EXPECT_EQ(samples, kept);
  }
  std::string reason;
  std::ofstream(folder.path("cut.spls")) << "2\n0.1 0.2\n0.5 0.";
  EXPECT_FALSE(ExplorationSampleFile::read(folder.path("cut.spls").c_str(), samples, &reason));
  EXPECT_EQ(reason, "the last line is cut short");
  EXPECT_FALSE(ExplorationSampleFile::write(folder.path("no/such/folder.spls").c_str(), kept, &reason));
  // The reason names the parent folder and the system's error text.
  EXPECT_EQ(reason, "cannot create a file in " + folder.path("no/such") + ": No such file or directory");
}

// What the reader would refuse is never written: an earlier file stays and the user learns which sample it is.
TEST(ExplorationSampleFile, ASampleTheReaderWouldRefuseIsNeverWritten)
{
  TempFolder folder("samples");
  const std::string file = folder.path("s.spls");
  std::ofstream(file) << "earlier";
  const std::pair<double, std::string> cases[] = {{std::nan(""), "sample 1 is (0.5, nan), not a number of reasonable size"},
                                                  {-INFINITY, "sample 1 is (0.5, -inf), not a number of reasonable size"},
                                                  {1e300, "sample 1 is (0.5, 1e+300), not a number of reasonable size"}};
  for (const auto& c : cases) {
    std::string reason;
    // The refused pair is the second, so the message counts samples from 0.
    EXPECT_FALSE(ExplorationSampleFile::write(file.c_str(), {{0, 0}, {0.5, c.first}}, &reason));
    EXPECT_EQ(reason, c.second);
    // A refused write must not replace or truncate the existing file.
    EXPECT_EQ(contents(file), "earlier");
  }
}

TEST(ExplorationEnergyImage, LowEnergyIsLightAndHighEnergyDark)
{
  Exploration2DMapping m;
  m.include(1, 1);
  m.setViewSize(12, 12);
  // E = x^2 + y^2: smallest at the centre, largest in the corners.
  const std::vector<double> c = {1, 0, 1, 0, 0, 0};
  // The coefficients weight x^2, x y, y^2, x, y and 1. At (2, 3) this gives 1*4 + 2*6 + 3*9 + 4*2
  // + 5*3 + 6.
  EXPECT_EQ(ExplorationEnergyImage::energy({1, 2, 3, 4, 5, 6}, 2, 3), 4 + 12 + 27 + 8 + 15 + 6);
  const std::vector<unsigned int> image = ExplorationEnergyImage::colors(c, m, 12, 12);
  ASSERT_EQ(image.size(), 144u);
  unsigned char r = 0, g = 0, b = 0;
  colorMapValue(0, COLOR_MAP_HOT, r, g, b);
  // Colours are packed as opaque ARGB. Colour-map value 0 marks the highest energy, reached at the
  // corner.
  EXPECT_EQ(image[0], 0xff000000u | (r << 16) | (g << 8) | b); // corner (0, 0): the maximum, dark
  double x = 0, y = 0;
  // Pixel (6, 6) of a 12 by 12 view is the world origin, where x^2 + y^2 is smallest.
  m.pixelToWorld(6, 6, x, y);
  EXPECT_EQ(x, 0);
  EXPECT_EQ(y, 0);
  colorMapValue(1, COLOR_MAP_HOT, r, g, b);
  EXPECT_EQ(image[6 * 12 + 6], 0xff000000u | (r << 16) | (g << 8) | b); // the centre: the minimum, light
  // The hot colour map at 1 is opaque white.
  EXPECT_EQ(image[6 * 12 + 6], 0xffffffffu);

  // Five coefficients instead of six give no image.
  EXPECT_TRUE(ExplorationEnergyImage::colors({1, 0, 1, 0, 0}, m, 12, 12).empty());
  // A constant energy gives one colour and no NaN.
  const std::vector<unsigned int> flat = ExplorationEnergyImage::colors({0, 0, 0, 0, 0, 2}, m, 12, 12);
  ASSERT_EQ(flat.size(), 144u);
  EXPECT_EQ(flat.front(), flat.back());
}

} // namespace
