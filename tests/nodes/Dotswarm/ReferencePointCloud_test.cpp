/*
 * Tests ReferencePointCloud's closest-point queries against a brute-force scan over random clouds,
 * then its edge cases: copies that outlive their source, normals offered only when there is one
 * per point, empty clouds, far, infinite and NaN queries, and the unimplemented update. Both query
 * methods return the squared distance and write the closest point, and closestPointNormal also
 * writes that point's normal. capabilities() reports 1 when normals can be given and 0 when they
 * cannot. Fixed seeds make the random clouds repeatable.
 */
#include "ReferencePointCloud.h"

#include "StreamCapture.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <memory>
#include <random>

using Orvanta::ref::ReferenceGeometry;
using Orvanta::ref::ReferencePointCloud;

namespace {

Ge3D randomPoint(std::mt19937& random) {
  std::uniform_real_distribution<double> coordinate(-5.0, 5.0);
  return Ge3D(coordinate(random), coordinate(random), coordinate(random));
}

// Index of the point nearest to p by looking at every point.
std::size_t bruteForceNearest(const std::vector<Ge3D>& points, const Ge3D& p) {
  // The strict < keeps the first of two equally near points. An empty list would return index 0,
  // so callers pass non-empty clouds.
  std::size_t best = 0;
  for (std::size_t i = 1; i < points.size(); ++i)
    if ((points[i] - p).sqrnorm() < (points[best] - p).sqrnorm())
      best = i;
  return best;
}

// A random cloud with a normal per point (the normal of point i is (i, 0, 0)).
GePC<Ge3D> randomCloud(unsigned count, std::mt19937& random) {
  GePC<Ge3D> cloud;
  for (unsigned i = 0; i < count; ++i) {
    cloud.push_back(randomPoint(random));
    // Each point gets a different normal, so returning the normal of the wrong point is caught.
    cloud.normals.push_back(Ge3D(i, 0, 0));
  }
  return cloud;
}

// Every closest-point answer of `geometry` against a scan over `cloud`.
void expectBruteForceAnswers(ReferenceGeometry<Ge3D>& geometry, const GePC<Ge3D>& cloud,
                             std::mt19937& random) {
  // Each of the 100 random queries checks both methods against the scan: squared distance, closest
  // point and, for the second method, its normal.
  for (int q = 0; q < 100; ++q) {
    const Ge3D p = randomPoint(random);
    const std::size_t expected = bruteForceNearest(cloud, p);
    Ge3D closest, normal;
    EXPECT_DOUBLE_EQ(geometry.closestPoint(p, closest), (cloud[expected] - p).sqrnorm());
    EXPECT_EQ(closest, cloud[expected]);
    EXPECT_DOUBLE_EQ(geometry.closestPointNormal(p, closest, normal), (cloud[expected] - p).sqrnorm());
    EXPECT_EQ(closest, cloud[expected]);
    EXPECT_EQ(normal, cloud.normals[expected]);
  }
}

TEST(ReferencePointCloud, ClosestPointsAgreeWithBruteForce) {
  std::mt19937 random(11);
  // The same generator carries on across sizes, so each cloud is new. Sizes 1 and 2 cover the
  // smallest clouds.
  for (unsigned count : {1u, 2u, 40u, 1000u}) {
    const GePC<Ge3D> cloud = randomCloud(count, random);
    ReferencePointCloud<Ge3D> geometry(cloud);
    EXPECT_EQ(geometry.capabilities(), 1);
    expectBruteForceAnswers(geometry, cloud, random);
  }
}

TEST(ReferencePointCloud, TheNearerOfTwoPoints) {
  const GePC<Ge3D> cloud(std::vector<Ge3D>{Ge3D(0, 0, 0), Ge3D(1, 0, 0)});
  ReferencePointCloud<Ge3D> geometry(cloud);
  Ge3D closest;
  // From (0.9, 0.1, 0), the point (1, 0, 0) is nearer: its squared distance is 0.01 + 0.01 = 0.02,
  // against 0.81 + 0.01 = 0.82 to the origin.
  EXPECT_NEAR(geometry.closestPoint(Ge3D(0.9, 0.1, 0), closest), 0.02, 1e-12);
  EXPECT_EQ(closest, Ge3D(1, 0, 0));
}

TEST(ReferencePointCloud, ACopyAnswersAloneAfterItsSourceIsGone) {
  std::mt19937 random(5);
  const GePC<Ge3D> cloud = randomCloud(200, random);
  auto source = std::make_unique<ReferencePointCloud<Ge3D>>(cloud);
  // The copy is made and then held through the base type, and the source is destroyed before any
  // query, so the copy cannot depend on it.
  std::unique_ptr<ReferenceGeometry<Ge3D>> copy = std::make_unique<ReferencePointCloud<Ge3D>>(*source);
  source.reset();
  EXPECT_EQ(copy->capabilities(), 1);
  expectBruteForceAnswers(*copy, cloud, random);
}

TEST(ReferencePointCloud, WithoutOneNormalPerPointNoNormalsAreOffered) {
  GePC<Ge3D> cloud(std::vector<Ge3D>{Ge3D(0, 0, 0), Ge3D(1, 0, 0)});
  // One normal for two points means normals cannot be given. The capability is 0, and the (7, 7,
  // 7) sentinel is overwritten with zero.
  cloud.normals = {Ge3D(0, 0, 1)};
  ReferencePointCloud<Ge3D> geometry(cloud);
  EXPECT_EQ(geometry.capabilities(), 0);
  Ge3D closest, normal(7, 7, 7);
  geometry.closestPointNormal(Ge3D(1, 0, 0), closest, normal);
  EXPECT_EQ(normal, Ge3D(0, 0, 0));
}

TEST(ReferencePointCloud, AnEmptyCloudLeavesThePointWhereItIs) {
  // With no points, the query point itself is returned at infinite distance. Zero normals for zero
  // points count as one per point, so the capability is 1.
  ReferencePointCloud<Ge3D> geometry{GePC<Ge3D>()};
  ReferencePointCloud<Ge3D> copy(geometry);
  Ge3D closest;
  EXPECT_EQ(copy.closestPoint(Ge3D(1, 2, 3), closest), std::numeric_limits<double>::infinity());
  EXPECT_EQ(closest, Ge3D(1, 2, 3));
  EXPECT_EQ(geometry.capabilities(), 1) << "no points, no normals: every point has one";
}

TEST(ReferencePointCloud, FarAndInfinitePointsStillHaveAClosestPoint) {
  const double inf = std::numeric_limits<double>::infinity();
  GePC<Ge3D> cloud(std::vector<Ge3D>{Ge3D(0, 0, 0), Ge3D(1, 0, 0), Ge3D(-2, 3, 0)});
  cloud.normals = {Ge3D(1, 0, 0), Ge3D(0, 1, 0), Ge3D(0, 0, 1)};
  ReferencePointCloud<Ge3D> geometry(cloud);
  const struct {
    Ge3D query;
    int nearest;
  } cases[] = {{Ge3D(1e200, 0, 0), 1}, {Ge3D(0, 1e300, 0), 2}, {Ge3D(inf, 0, 0), 1}, {Ge3D(-inf, 0, 0), 2}};
  for (const auto& c : cases) {
    Ge3D closest, normal;
    EXPECT_EQ(geometry.closestPointNormal(c.query, closest, normal), inf) << c.query.x << " " << c.query.y;
    EXPECT_EQ(closest, cloud[c.nearest]) << c.query.x << " " << c.query.y;
    EXPECT_EQ(normal, cloud.normals[c.nearest]) << c.query.x << " " << c.query.y;
  }
}

TEST(ReferencePointCloud, APointWithANaNCoordinateHasNoClosestPoint) {
  ReferencePointCloud<Ge3D> geometry{GePC<Ge3D>(std::vector<Ge3D>{Ge3D(0, 0, 0), Ge3D(1, 0, 0)})};
  // A NaN query gives a NaN distance and a NaN closest point, and the normal sentinel is zeroed.
  const Ge3D query(std::numeric_limits<double>::quiet_NaN(), 0, 0);
  Ge3D closest, normal(7, 7, 7);
  EXPECT_TRUE(std::isnan(geometry.closestPoint(query, closest)));
  EXPECT_TRUE(std::isnan(closest.x));
  EXPECT_TRUE(std::isnan(geometry.closestPointNormal(query, closest, normal)));
  EXPECT_EQ(normal, Ge3D(0, 0, 0));
}

TEST(ReferencePointCloud, UpdateIsTheBaseMessage) {
  ReferencePointCloud<Ge3D> geometry{GePC<Ge3D>(std::vector<Ge3D>{Ge3D(0, 0, 0)})};
  StreamCapture errors(std::cerr);
  // ReferencePointCloud does not override update, so the base class's not-implemented message is
  // printed.
  geometry.update();
  EXPECT_EQ(errors.text(),
            "You called ReferenceGeometry::update() which is not implemented for this given instance.\n");
}

} // namespace
