/*
 * Tests GePC, a vector of points that also carries normals and curvature records in parallel, plus
 * an ANN kd-tree built on demand. initANN builds the tree over the current points.
 * nearestNeighborsFor uses that tree, or builds it first with a single warning. The tree keeps the
 * coordinates it saw at build time until it is rebuilt, yet an index past the current size is
 * never answered. The tests also cover _clear, masked copying with _copy, copies and assignment
 * that get a tree of their own, default curvature records for missing indices, and OBJ export.
 * Warnings are caught by capturing file descriptor 2.
 */
#include "ge/GePC.h"

#include "FdCapture.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <limits>
#include <random>
#include <sstream>
#include <string>
#include <unistd.h>

using Orvanta::mtk::Curvature;

namespace {

// Printed only when nearestNeighborsFor has to build the tree itself; captured stderr is compared
// with it exactly.
const char* const autoInitWarning =
  "[libtovira/GePC<C>::nearestNeighborsFor warning] Automatically initializing ANN first\n";

template <class C>
C randomPoint(std::mt19937& random)
{
  // Each of the C::size_ coordinates is drawn from [-10, 10), so one helper serves both Ge2D and
  // Ge3D.
  std::uniform_real_distribution<double> coordinate(-10.0, 10.0);
  C p;
  for (std::size_t k = 0; k < C::size_; ++k)
    p[k] = coordinate(random);
  return p;
}

// Index of the point nearest to p by looking at every point.
template <class C>
int bruteForceNearest(const std::vector<C>& points, const C& p, double& squaredDistance)
{
  // Because the comparison is strict, the lowest index wins among equal distances; an empty vector
  // gives -1 with an infinite distance.
  int best = -1;
  squaredDistance = std::numeric_limits<double>::infinity();
  for (std::size_t i = 0; i < points.size(); ++i)
  {
    const double d = (points[i] - p).sqrnorm();
    if (d < squaredDistance)
    {
      squaredDistance = d;
      best = static_cast<int>(i);
    }
  }
  return best;
}

Curvature record(double value)
{
  // Every field scales with value, so a record tells which point it came from: record(2) has
  // vectors (2,0,0), (0,2,0), (0,0,2) and values {2, -2}.
  return Curvature(Ge3D(value, 0, 0), Ge3D(0, value, 0), Ge3D(0, 0, value), {value, -value});
}

void expectSameRecord(const Curvature& expected, const Curvature& actual)
{
  EXPECT_EQ(expected.vector0, actual.vector0);
  EXPECT_EQ(expected.vector1, actual.vector1);
  EXPECT_EQ(expected.vector2, actual.vector2);
  EXPECT_EQ(expected.values, actual.values);
}

// Three points on the x axis with normals along z and curvature records 0, 1, 2.
GePC<Ge3D> threeWithAttributes()
{
  GePC<Ge3D> cloud;
  for (int i = 0; i < 3; ++i)
  {
    cloud.push_back(Ge3D(i, 0, 0));
    cloud.normals.push_back(Ge3D(0, 0, i + 1));
    cloud.curvatures.push_back(record(i));
  }
  return cloud;
}

std::string readFile(const std::string& path)
{
  // The file is read in binary so text is compared byte for byte; a file that cannot be opened
  // gives an empty string.
  std::ifstream in(path, std::ios::binary);
  std::ostringstream all;
  all << in.rdbuf();
  return all.str();
}

// A fresh folder per test, removed with its files afterwards.
class TempDir
{
public:
  TempDir()
  {
    // mkdtemp replaces the trailing XXXXXX in pattern and creates the folder, and the result
    // points into pattern, so it is copied into path_ at once.
    char pattern[] = "/tmp/zov-gepc-XXXXXX";
    path_ = mkdtemp(pattern);
  }
  // The path is quoted for the shell, and the folder with all its files goes when the TempDir
  // leaves scope.
  ~TempDir() { std::system(("rm -rf '" + path_ + "'").c_str()); }
  std::string file(const std::string& name) const { return path_ + "/" + name; }

private:
  std::string path_;
};

// --- construction ---------------------------------------------------------------------

TEST(GePC, ConstructionSetsTheDimensionOfThePointType)
{
  // Four zero points, with dim taken from the point type as 3, and no tree, ANN copy or records
  // yet.
  GePC<Ge3D> zeros(4);
  EXPECT_EQ(zeros.size(), 4u);
  EXPECT_EQ(zeros[3], Ge3D(0, 0, 0));
  EXPECT_EQ(zeros.dim, 3);
  EXPECT_EQ(zeros.kdTree, nullptr);
  EXPECT_EQ(zeros.annPoints, nullptr);
  EXPECT_TRUE(zeros.curvatures.empty());

  // Built from a vector of Ge2D, the cloud gets dim 2.
  GePC<Ge2D> plane(std::vector<Ge2D>{Ge2D(1, 2), Ge2D(3, 4)});
  EXPECT_EQ(plane.dim, 2);
  EXPECT_EQ(plane[1], Ge2D(3, 4));
}

TEST(GePC, ClearDropsEverythingButThePoints)
{
  GePC<Ge3D> cloud = threeWithAttributes();
  cloud.initANN();
  // _clear keeps the points but drops normals, records, tree and dim, so the next initANN sets dim
  // back to 3 and the query at 2.2 finds (2, 0, 0).
  cloud._clear();
  EXPECT_EQ(cloud.size(), 3u);
  EXPECT_EQ(cloud.dim, 0);
  EXPECT_TRUE(cloud.normals.empty());
  EXPECT_TRUE(cloud.curvatures.empty());
  EXPECT_EQ(cloud.kdTree, nullptr);
  EXPECT_EQ(cloud.annPoints, nullptr);

  // A tree can still be built on the remaining points.
  cloud.initANN();
  EXPECT_EQ(cloud.dim, 3);
  EXPECT_EQ(cloud.nearestNeighborsFor(Ge3D(2.2, 0, 0)), 2);
}

// --- nearest neighbours ---------------------------------------------------------------

template <class C>
class GePCNearest : public ::testing::Test
{
};
using PointTypes = ::testing::Types<Ge3D, Ge2D>;
// Each nearest-neighbour test below runs once in 3 and once in 2 dimensions.
TYPED_TEST_SUITE(GePCNearest, PointTypes);

TYPED_TEST(GePCNearest, AgreesWithBruteForce)
{
  // A fixed seed makes the points repeatable, and the counts run from a single point up to 500.
  std::mt19937 random(7);
  for (unsigned count : {1u, 2u, 17u, 500u})
  {
    GePC<TypeParam> cloud;
    for (unsigned i = 0; i < count; ++i)
      cloud.push_back(randomPoint<TypeParam>(random));
    cloud.initANN();
    for (int q = 0; q < 50; ++q)
    {
      const TypeParam p = randomPoint<TypeParam>(random);
      double expectedDistance = 0;
      const int expected = bruteForceNearest<TypeParam>(cloud, p, expectedDistance);
      double distance = -1;
      // The distance out-parameter is squared, matching sqrnorm in the brute-force search.
      EXPECT_EQ(cloud.nearestNeighborsFor(p, distance), expected) << count << " points";
      EXPECT_DOUBLE_EQ(distance, expectedDistance);
    }
  }
}

TYPED_TEST(GePCNearest, BuildsTheTreeOnceWithAWarning)
{
  // The points sit at x = 0, 1, 2. The first query builds the tree and warns; the second reuses
  // the tree silently, so the warning is captured once.
  GePC<TypeParam> cloud(3);
  cloud[1][0] = 1.0;
  cloud[2][0] = 2.0;
  FdCapture stderrCapture(2);
  EXPECT_EQ(cloud.nearestNeighborsFor(TypeParam()), 0);
  EXPECT_NE(cloud.kdTree, nullptr);
  EXPECT_NE(cloud.annPoints, nullptr);
  EXPECT_EQ(cloud.nearestNeighborsFor(cloud[1]), 1);
  EXPECT_EQ(stderrCapture.text(), autoInitWarning);
}

TEST(GePCNearestTree, MovedPointsStayWhereTheTreeSawThemUntilRebuilt)
{
  GePC<Ge3D> cloud(std::vector<Ge3D>{Ge3D(0, 0, 0), Ge3D(1, 0, 0)});
  cloud.initANN();
  // The tree still sees point 1 at x = 1, so the query at 0.9 finds index 1 at squared distance
  // 0.1^2 = 0.01; after initANN rebuilds, the answer is index 0.
  cloud[1] = Ge3D(5, 0, 0);
  double distance = 0;
  EXPECT_EQ(cloud.nearestNeighborsFor(Ge3D(0.9, 0, 0), distance), 1);
  EXPECT_NEAR(distance, 0.01, 1e-12);
  cloud.initANN();
  EXPECT_EQ(cloud.nearestNeighborsFor(Ge3D(0.9, 0, 0)), 0);
}

TEST(GePCNearestTree, ARemovedPointIsNeverAnswered)
{
  GePC<Ge3D> cloud(std::vector<Ge3D>{Ge3D(0, 0, 0), Ge3D(1, 0, 0)});
  cloud.initANN();
  // The stale tree still holds index 1, yet even a query lying exactly on the removed point gets
  // index 0.
  cloud.pop_back();
  EXPECT_EQ(cloud.nearestNeighborsFor(Ge3D(1, 0, 0)), 0);
}

TEST(GePCNearestTree, AnEmptyCloudAnswersNoPoint)
{
  GePC<Ge3D> cloud;
  FdCapture stderrCapture(2);
  double distance = 0;
  // An empty cloud answers -1 with infinite distance; only the first call prints the warning.
  EXPECT_EQ(cloud.nearestNeighborsFor(Ge3D(1, 2, 3), distance), -1);
  EXPECT_EQ(distance, std::numeric_limits<double>::infinity());
  EXPECT_EQ(cloud.nearestNeighborsFor(Ge3D(1, 2, 3)), -1);
  EXPECT_EQ(stderrCapture.text(), autoInitWarning);
}

// ANN finds nothing once squared distances overflow; such queries still get the nearest
// point, and a query with a NaN coordinate gets none.
TEST(GePCNearestTree, FarInfiniteAndNaNQueries)
{
  const double inf = std::numeric_limits<double>::infinity();
  const double nan = std::numeric_limits<double>::quiet_NaN();
  struct Case
  {
    std::vector<Ge3D> cloud;
    Ge3D query;
    int nearest;
    double squaredDistance; // NaN: expected NaN
  };
  const std::vector<Ge3D> near = {Ge3D(0, 0, 0), Ge3D(1, 0, 0), Ge3D(-2, 3, 0)};
  const std::vector<Ge3D> far = {Ge3D(2e200, 0, 0), Ge3D(1e200, 0, 0)};
  // The far cases all overflow the squared distance to infinity. A query at 1e200 on x is nearest
  // to (1,0,0), at -1e200 nearest to (-2,3,0), and at 1e200 on y nearest to y = 3. With the far
  // cloud, (1.6e200, 1, 0) is 0.4e200 from index 0 and 0.6e200 from index 1, so index 0 wins.
  const Case cases[] = {
    {near, Ge3D(1e200, 0, 0), 1, inf},
    {near, Ge3D(-1e200, 0, 0), 2, inf},
    {near, Ge3D(0, 1e200, 1e3), 2, inf},
    {near, Ge3D(inf, 0, 0), 1, inf},
    {near, Ge3D(-inf, 5, 0), 2, inf},
    {near, Ge3D(0, -inf, 0), 0, inf},
    {far, Ge3D(0, 0, 0), 1, inf},
    {far, Ge3D(1.6e200, 1, 0), 0, inf},
    {near, Ge3D(nan, 0, 0), -1, nan},
    {near, Ge3D(1e200, 0, nan), -1, nan},
  };
  for (const Case& c : cases)
  {
    GePC<Ge3D> cloud(c.cloud);
    cloud.initANN();
    double distance = 0;
    const int nearest = cloud.nearestNeighborsFor(c.query, distance);
    const std::string what = std::to_string(c.query.x) + " " + std::to_string(c.query.y) + " " + std::to_string(c.query.z);
    EXPECT_EQ(nearest, c.nearest) << what;
    // NaN never compares equal, so NaN expectations use isnan instead of EXPECT_DOUBLE_EQ.
    if (std::isnan(c.squaredDistance))
      EXPECT_TRUE(std::isnan(distance)) << what << ": " << distance;
    else
      EXPECT_DOUBLE_EQ(distance, c.squaredDistance) << what;
  }
}

TEST(GePCNearestTree, FarQueriesInThePlane)
{
  GePC<Ge2D> cloud(std::vector<Ge2D>{Ge2D(0, 0), Ge2D(0, 1)});
  cloud.initANN();
  // (3e200, 1e200) is nearer to (0, 1) only by the 1 in y, and the answer 1 requires that
  // difference to survive; minus infinity on y must give (0, 0).
  EXPECT_EQ(cloud.nearestNeighborsFor(Ge2D(3e200, 1e200)), 1);
  EXPECT_EQ(cloud.nearestNeighborsFor(Ge2D(0, -std::numeric_limits<double>::infinity())), 0);
}

// --- curvature records ----------------------------------------------------------------

TEST(GePCCurvature, RecordsAreReadByIndex)
{
  GePC<Ge3D> cloud = threeWithAttributes();
  expectSameRecord(record(2), cloud.getCurvature(2));
}

TEST(GePCCurvature, MissingRecordsGiveTheDefaultWithAWarning)
{
  struct Case {
    const char* name;
    void (*fill)(GePC<Ge3D>& cloud); // in place: a copy would pad the records
    unsigned index;
    const char* warning;
  };
  // Covers no records at all, an index equal to the record count, and a point added after the
  // records. Each gives the default record and a warning that ends in a blank line.
  const Case cases[] = {
    {"no records", [](GePC<Ge3D>& cloud) { cloud.resize(3); }, 0,
     "[libtovira/GePC<C>::getCurvature warning] computeCurvature first.\n\n"},
    {"index = point count", [](GePC<Ge3D>& cloud) { cloud = threeWithAttributes(); }, 3,
     "[libtovira/GePC<C>::getCurvature warning] Index 3 out of bounds.\n\n"},
    {"point added after the records",
     [](GePC<Ge3D>& cloud) {
       cloud = threeWithAttributes();
       cloud.push_back(Ge3D(9, 9, 9));
     },
     3, "[libtovira/GePC<C>::getCurvature warning] Index 3 out of bounds.\n\n"},
  };
  for (const Case& c : cases)
  {
    GePC<Ge3D> cloud;
    c.fill(cloud);
    FdCapture stderrCapture(2);
    const Curvature result = cloud.getCurvature(c.index);
    EXPECT_EQ(stderrCapture.text(), c.warning) << c.name;
    expectSameRecord(Curvature(), result);
    EXPECT_EQ(result.vector0, Ge3D(0, 0, 0)) << c.name;
    EXPECT_EQ(result.vector1, Ge3D(1, 0, 0)) << c.name;
    EXPECT_EQ(result.vector2, Ge3D(0, 1, 0)) << c.name;
    EXPECT_EQ(result.values, (std::vector<double>{0, 0})) << c.name;
  }
}

// --- copying --------------------------------------------------------------------------

TEST(GePCCopy, MaskPicksPointsWithTheirNormalsAndRecords)
{
  const GePC<Ge3D> source = threeWithAttributes();
  GePC<Ge3D> copy;
  // The mask has one flag per source point; only index 2 survives, together with its normal (0, 0,
  // 3) and record(2).
  copy._copy(source, {false, false, true});
  ASSERT_EQ(copy.size(), 1u);
  EXPECT_EQ(copy[0], Ge3D(2, 0, 0));
  EXPECT_EQ(copy.normals, (std::vector<Ge3D>{Ge3D(0, 0, 3)}));
  ASSERT_EQ(copy.curvatures.size(), 1u);
  expectSameRecord(record(2), copy.getCurvature(0));
}

TEST(GePCCopy, MaskOfTheWrongSizeLeavesThePoints)
{
  GePC<Ge3D> copy(std::vector<Ge3D>{Ge3D(7, 7, 7)});
  FdCapture stderrCapture(2);
  // A two-flag mask for three points is refused with a warning, and the target keeps its own
  // single point.
  copy._copy(threeWithAttributes(), {true, true});
  EXPECT_EQ(stderrCapture.text(), "[libtovira/GePC<C>::_copy warning] mask size != pc size.\n");
  EXPECT_EQ(copy, (std::vector<Ge3D>{Ge3D(7, 7, 7)}));
}

TEST(GePCCopy, NormalsAreCopiedOnlyWhenEveryPointHasOne)
{
  GePC<Ge3D> source = threeWithAttributes();
  // With two normals for three points, the copy drops every normal but keeps all three curvature
  // records.
  source.normals.pop_back();
  GePC<Ge3D> copy(source);
  EXPECT_EQ(copy.size(), 3u);
  EXPECT_TRUE(copy.normals.empty());
  EXPECT_EQ(copy.curvatures.size(), 3u);
}

TEST(GePCCopy, TheCopyHasATreeOfItsOwnWhenTheSourceHasOne)
{
  GePC<Ge3D> source = threeWithAttributes();
  // Without a tree in the source, the copy has none. Once the source has one, the copy gets
  // separate tree and point storage, so clearing the source leaves the copy answering with no
  // auto-build warning.
  EXPECT_EQ(GePC<Ge3D>(source).kdTree, nullptr);
  source.initANN();
  GePC<Ge3D> copy(source);
  ASSERT_NE(copy.kdTree, nullptr);
  EXPECT_NE(copy.kdTree, source.kdTree);
  EXPECT_NE(copy.annPoints, source.annPoints);
  source._clear();
  FdCapture stderrCapture(2);
  EXPECT_EQ(copy.nearestNeighborsFor(Ge3D(1.1, 0, 0)), 1);
  EXPECT_EQ(stderrCapture.text(), "");
}

TEST(GePCCopy, AssignmentReplacesEverything)
{
  GePC<Ge3D> target(std::vector<Ge3D>{Ge3D(7, 7, 7), Ge3D(8, 8, 8), Ge3D(9, 9, 9), Ge3D()});
  target.initANN();
  const GePC<Ge3D> source = threeWithAttributes();
  // The target's four points and its tree are replaced by the source's three points, normals and
  // records. The source has no tree, so neither does the target, while dim still follows the point
  // type.
  target = source;
  EXPECT_EQ(target, source);
  EXPECT_EQ(target.normals, source.normals);
  EXPECT_EQ(target.curvatures.size(), 3u);
  EXPECT_EQ(target.kdTree, nullptr);
  EXPECT_EQ(target.dim, 3);

  // Assigns the cloud to itself, which must keep all three points and normals.
  target = *&target;
  EXPECT_EQ(target.size(), 3u);
  EXPECT_EQ(target.normals.size(), 3u);
}

// --- OBJ file -------------------------------------------------------------------------

TEST(GePCObj, PointsThenNormalsInScientificNotation)
{
  TempDir dir;
  GePC<Ge3D> cloud = threeWithAttributes();
  cloud[1] = Ge3D(-0.5, 1234.5678, 1e-9);
  // Every point is written as a v line and then every normal as a vn line, in scientific notation
  // with eight digits after the point.
  ASSERT_TRUE(cloud.saveAsOBJ(dir.file("cloud.obj").c_str()));
  EXPECT_EQ(readFile(dir.file("cloud.obj")),
            "v 0.00000000e+00 0.00000000e+00 0.00000000e+00\n"
            "v -5.00000000e-01 1.23456780e+03 1.00000000e-09\n"
            "v 2.00000000e+00 0.00000000e+00 0.00000000e+00\n"
            "vn 0.00000000e+00 0.00000000e+00 1.00000000e+00\n"
            "vn 0.00000000e+00 0.00000000e+00 2.00000000e+00\n"
            "vn 0.00000000e+00 0.00000000e+00 3.00000000e+00\n");

  // With one normal missing, no vn line is written at all.
  cloud.normals.pop_back();
  ASSERT_TRUE(cloud.saveAsOBJ(dir.file("cloud.obj").c_str()));
  EXPECT_EQ(readFile(dir.file("cloud.obj")),
            "v 0.00000000e+00 0.00000000e+00 0.00000000e+00\n"
            "v -5.00000000e-01 1.23456780e+03 1.00000000e-09\n"
            "v 2.00000000e+00 0.00000000e+00 0.00000000e+00\n");
}

TEST(GePCObj, AnEmptyCloudSavesAnEmptyFile)
{
  TempDir dir;
  // Old content in the file shows that saving truncates: an empty cloud leaves an empty file and
  // still reports success.
  std::ofstream(dir.file("empty.obj")) << "old content";
  EXPECT_TRUE(GePC<Ge3D>().saveAsOBJ(dir.file("empty.obj").c_str()));
  EXPECT_EQ(readFile(dir.file("empty.obj")), "");
}

TEST(GePCObj, AFileThatCannotBeOpenedFails)
{
  TempDir dir;
  // Saving returns false both when the folder does not exist and when the path is null.
  EXPECT_FALSE(GePC<Ge3D>(2).saveAsOBJ(dir.file("missing/cloud.obj").c_str()));
  EXPECT_FALSE(GePC<Ge3D>(2).saveAsOBJ(nullptr));
}

} // namespace
