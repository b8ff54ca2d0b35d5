/*
 * Checks the helpers behind an exploration view on small inputs worked by hand. They cover
 * farthest-point seeding, nearest-neighbour search, and the spacing steps that spread samples by
 * their shape-space distances. They also cover azimuth ordering for navigation, camera framing and
 * movement, and picking by colour-coded ids. Each test stands alone and shares only the cube
 * centroids and helpers in the unnamed namespace.
 */
#include "ExplorationCamera.h"
#include "ExplorationSampling.h"
#include "PickColorId.h"
#include "SampleKdSearch.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

// Face centroids of the unit cube centred at the origin: -x, +x, -y, +y, -z, +z.
const std::vector<Ge3D> cubeCentroids = {{-0.5, 0, 0}, {0.5, 0, 0}, {0, -0.5, 0},
                                         {0, 0.5, 0},  {0, 0, -0.5}, {0, 0, 0.5}};

void expectNear(const Ge3D& expected, const Ge3D& actual)
{
  EXPECT_NEAR(expected.x, actual.x, 1e-12);
  EXPECT_NEAR(expected.y, actual.y, 1e-12);
  EXPECT_NEAR(expected.z, actual.z, 1e-12);
}

GeVector vec1(double v)
{
  GeVector r(1);
  r.data[0] = v;
  return r;
}

} // namespace

// The first sample is points[first] whatever the count, and there are max(1, count) samples; an
// empty input or an out-of-range first gives none. From +z the farthest point is -z; the four side
// centroids then tie at sqrt(0.5), so the lowest index wins.
TEST(FarthestPointSamples, FirstSampleForAnyCountThenFarthestFirstOnTies)
{
  struct Case { int first, count; std::vector<int> expected; };
  const Case cases[] = {
    {2, 1, {2}},
    {2, 0, {2}},
    {2, -3, {2}},
    {0, 2, {1}},          // opposite face is the farthest from -x
    {0, 4, {1, 2, 3}},    // then all at equal distance: first index wins
    {5, 6, {4, 0, 1, 2, 3}},
  };
  for (const Case& c : cases)
  {
    const std::vector<Ge3D> samples =
      ExplorationSampling::farthestPointSamples(cubeCentroids, c.first, c.count);
    ASSERT_EQ(static_cast<int>(samples.size()), std::max(1, c.count)) << c.first << " " << c.count;
    EXPECT_EQ(cubeCentroids[c.first], samples[0]);
    for (size_t i = 0; i < c.expected.size() && i + 1 < samples.size(); ++i)
      EXPECT_EQ(cubeCentroids[c.expected[i]], samples[i + 1]) << c.first << " " << c.count;
  }
  EXPECT_TRUE(ExplorationSampling::farthestPointSamples({}, 0, 3).empty());
  EXPECT_TRUE(ExplorationSampling::farthestPointSamples(cubeCentroids, 6, 3).empty());
}

TEST(SampleKdSearch, NearestFirstAndClampsTheCountToThePoints)
{
  const std::vector<Ge3D> points = {{0, 0, 0}, {3, 0, 0}, {1, 0, 0}};
  SampleKdSearch search(points);
  // Distances from x = 1.2 are 1.2, 1.8 and 0.2, giving the order 2, 0, 1; asking for 20 returns
  // just the three points.
  EXPECT_EQ((std::vector<int>{2, 0, 1}), search.nearest({1.2, 0, 0}, 20));
  EXPECT_EQ((std::vector<int>{1}), search.nearest({5, 0, 0}, 1));
  EXPECT_TRUE(search.nearest({0, 0, 0}, 0).empty());
  EXPECT_TRUE(SampleKdSearch({}).nearest({0, 0, 0}, 5).empty());
}

TEST(SpacingStep, MovesAwayFromShapeSpaceNearNeighboursAndCollectsDistances)
{
  // Three samples on a line; sample 1 is nearer to 0 than to 2 in shape space.
  const std::vector<Ge3D> samples = {{0, 0, 0}, {1, 0, 0}, {2, 0, 0}};
  const std::vector<GeVector> vectors = {vec1(0), vec1(1), vec1(4)};
  // Only points closer than the radius 1.5 are neighbours: 0 with 1 and 1 with 2, but not 0 with
  // 2, which are 2 apart.
  std::vector<double> distances;
  const std::vector<Ge3D> moved =
    ExplorationSampling::spacingStep(samples, vectors, 1.5, 5, distances);
  ASSERT_EQ(3u, moved.size());
  // Sample 0 has one neighbour: weight 1 - 1/1 = 0, it stays.
  expectNear({0, 0, 0}, moved[0]);
  // Sample 1: D = 1 (to 0) and 3 (to 2), M = 3; moves 2/3 of e/5 away from 0.
  expectNear({1 + 2.0 / 3, 0, 0}, moved[1]);
  expectNear({2, 0, 0}, moved[2]);
  // Each neighbour pair is collected from both ends, giving shape-space distances 1, 1, 3 and 3.
  ASSERT_EQ(4u, distances.size());
  EXPECT_NEAR(ExplorationSampling::deviation(distances),
              ExplorationSampling::deviation({1, 1, 3, 3}), 1e-12);
  // The deviation here is the population standard deviation: the mean is 2 and every squared
  // deviation is 1, so the result is 1.
  EXPECT_DOUBLE_EQ(1.0, ExplorationSampling::deviation({1, 1, 3, 3}));
}

TEST(SpacingStep, SamplesWithoutNeighboursOrEqualShapesStay)
{
  const std::vector<Ge3D> samples = {{0, 0, 0}, {1, 0, 0}};
  std::vector<double> distances;
  // With radius 0.5 no sample has a neighbour, so nothing moves, no distance is collected, and the
  // deviation of no distances is 0.
  const std::vector<Ge3D> lonely =
    ExplorationSampling::spacingStep(samples, {vec1(0), vec1(1)}, 0.5, 5, distances);
  EXPECT_EQ(samples, lonely);
  EXPECT_TRUE(distances.empty());
  EXPECT_EQ(0.0, ExplorationSampling::deviation(distances));
  // Equal shape vectors make every distance 0, and the samples still stay where they are.
  const std::vector<Ge3D> same =
    ExplorationSampling::spacingStep(samples, {vec1(2), vec1(2)}, 1.5, 5, distances);
  EXPECT_EQ(samples, same);
}

TEST(SingleSampleStep, MarksNeighboursWithinTheRadiusAndWeighsByEuclideanDistance)
{
  const std::vector<Ge3D> samples = {{0, 0, 0}, {1, 0, 0}, {0, 2, 0}, {9, 0, 0}};
  std::set<int> marks;
  // Sample 2, at distance 2, lies within 2.5 but sample 3, at 9, does not, so marks receives 0, 1
  // and 2.
  const Ge3D p = ExplorationSampling::singleSampleStep(samples, 0, 2.5, 5, marks);
  EXPECT_EQ((std::set<int>{0, 1, 2}), marks);
  // G = 2: neighbour 1 weighs 1/2 along -x, neighbour 2 weighs 0.
  expectNear({-0.5, 0, 0}, p);
  // marks is not cleared between calls: the lone sample 3 adds itself to the earlier marks.
  const Ge3D alone = ExplorationSampling::singleSampleStep(samples, 3, 2.5, 5, marks);
  expectNear(samples[3], alone);
  EXPECT_EQ((std::set<int>{0, 1, 2, 3}), marks);
}

TEST(NavigationOrder, SortsByAzimuthAroundTheVerticalAxis)
{
  struct Case { Ge3D p; double angle; };
  // Angles run from 0 to 2 pi about the z axis; (1, 0, 0) is taken as 2 pi and points on the axis
  // as 0.
  const Case cases[] = {
    {{1, 0, 0}, 2 * M_PI},  // y not positive: 2 pi - 0
    {{0, 1, 0}, M_PI / 2},
    {{-1, 0, 1}, M_PI},
    {{0, -2, 0}, 3 * M_PI / 2},
    {{1, 1, 5}, M_PI / 4},
    {{0, 0, 1}, 0},         // on the axis
    {{0, 0, 0}, 0},
  };
  std::vector<Ge3D> points;
  for (const Case& c : cases)
  {
    EXPECT_NEAR(c.angle, ExplorationSampling::azimuth(c.p), 1e-7) << c.p;
    points.push_back(c.p);
  }
  // Sorted by azimuth: 5 and 6, both at 0, keep their index order, then come 4, 1, 2 and 3, with 0
  // last at 2 pi.
  EXPECT_EQ((std::vector<int>{5, 6, 4, 1, 2, 3, 0}), ExplorationSampling::navigationOrder(points));
  EXPECT_DOUBLE_EQ(1.5, ExplorationSampling::spacingRadius(4, 4));
  EXPECT_EQ(0.0, ExplorationSampling::spacingRadius(4, 0));
}

TEST(ExplorationCamera, FramesTheBoxAndZoomsPansAndTurns)
{
  ExplorationCamera camera;
  camera.frame({-0.5, -0.5, -0.5}, {0.5, 0.5, 0.5});
  // g is the box diagonal; framing places the eye 2.5 g along +z and the far plane at 4.5 g.
  const double g = std::sqrt(3.0);
  EXPECT_NEAR(2.5 * g, norm(camera.eye), 1e-12);
  EXPECT_NEAR(4.5 * g, camera.farDistance, 1e-12);
  EXPECT_EQ(0.01, camera.nearDistance);
  expectNear({0, 0, 2.5 * g}, camera.eye);

  const double before = camera.distance;
  camera.zoom(120, 600);
  EXPECT_NEAR(1.02 * before, camera.distance, 1e-12);
  expectNear({0, 0, 1.02 * before}, camera.eye);

  // The whole height of the view at the centre's depth, along up x view direction = +x.
  camera.pan(-600, 0, 600);
  expectNear({2 * camera.distance * std::tan(10 * M_PI / 180), 0, 0}, camera.centre);

  ExplorationCamera turning;
  turning.rotate(0, 0);
  expectNear({0, 0, 3}, turning.eye);
  // round(300 pi / 2) = 471 pixels of horizontal drag make a quarter turn, and rounding the pixel
  // count loosens the check on x to 1e-3.
  turning.rotate(-static_cast<int>(std::round(300 * M_PI / 2)), 0);
  // Sines and cosines are taken in single precision.
  EXPECT_NEAR(3, norm(turning.eye - turning.centre), 1e-6);
  EXPECT_NEAR(3, turning.eye.x, 1e-3); // a quarter turn towards +x
  EXPECT_NEAR(0, dot(turning.up, turning.viewDirection), 1e-6);

  // A drag of (1, 2) gives offsets of matching size but with y negated.
  expectNear({0.002, -0.004, 0}, ExplorationCamera().dragOffset(1, 2, 1));
}

TEST(PickColorId, EncodesIdsAsColoursAndCollectsDistinctHits)
{
  struct Case { int id; std::array<unsigned char, 3> rgb; };
  // An id's bytes go to red, green and blue from high to low, so 65536 + 2 × 256 + 3 becomes (1,
  // 2, 3).
  const Case cases[] = {{1, {0, 0, 1}}, {255, {0, 0, 255}}, {256, {0, 1, 0}},
                        {65536 + 2 * 256 + 3, {1, 2, 3}}};
  for (const Case& c : cases)
  {
    EXPECT_EQ(c.rgb, PickColorId::colour(c.id)) << c.id;
    EXPECT_EQ(std::vector<int>{c.id}, PickColorId::ids(c.rgb.data(), 1));
  }
  // Of five pixels, the black ones yield no id and the repeated 7 is listed once.
  const unsigned char pixels[] = {0, 0, 0, 0, 0, 7, 0, 1, 0, 0, 0, 7, 0, 0, 0};
  EXPECT_EQ((std::vector<int>{7, 256}), PickColorId::ids(pixels, 5));

  struct Window { int x, y; bool ok; };
  // For a 100 × 50 view, x of 2 and 98 and y of 2 and 48 are accepted, while x of 1 and 99 and y
  // of 1 and 49 are refused.
  const Window windows[] = {{2, 2, true}, {1, 5, false}, {5, 1, false}, {98, 48, true},
                            {99, 10, false}, {10, 49, false}};
  for (const Window& w : windows)
    EXPECT_EQ(w.ok, PickColorId::canPick(w.x, w.y, 100, 50)) << w.x << "," << w.y;
}
