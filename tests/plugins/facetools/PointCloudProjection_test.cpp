// Point clouds moved onto a target mesh. This program links the point-cloud library to
// make real clouds; the plug-in reaches them by class name and layout alone.

#include "FacetoolsTestSupport.h"

#include "FakeHost.h"
#include "ProjectionCommands.h"
#include "ProjectionTestMeshes.h"
#include "SceneletKinds.h"

#include "Dotswarm.h"

namespace {

const auto* const coinEnvironment = ::testing::AddGlobalTestEnvironment(new FacetryCoinEnvironment);

using facetools::CloudProjection;
using projectiontest::triangleGrid;

// DerivedSwarm adds nothing of its own, so it checks that pointCloudPoints finds the points of a
// subclass of Dotswarm as well as those of Dotswarm itself.
class DerivedSwarm : public Dotswarm
{
};

TEST(PointCloudAccess, CloudsAndTheirSubclassesGiveTheirPoints)
{
  NodePtr<Dotswarm> cloud = held(new Dotswarm());
  NodePtr<DerivedSwarm> derived = held(new DerivedSwarm());
  EXPECT_TRUE(isDotswarm(cloud.get()));
  EXPECT_EQ(pointCloudPoints(cloud.get()), cloud->pointCloud);
  EXPECT_EQ(pointCloudPoints(derived.get()), derived->pointCloud);
  NodePtr<Facetry> mesh = held(new Facetry());
  // A mesh object is no point cloud, so pointCloudPoints gives null for it.
  EXPECT_EQ(pointCloudPoints(mesh.get()), nullptr);
}

class PointCloudProjection : public ::testing::Test
{
protected:
  // Points above a flat 4 x 4 target at heights 1, 2, 3, ...
  Dotswarm* cloud(int count)
  {
    auto* swarm = new Dotswarm();
    // Point i lies at x = 0.5 + i, y = 1.5 and height i + 1, so cloud(3) holds (0.5, 1.5, 1),
    // (1.5, 1.5, 2) and (2.5, 1.5, 3), each straight above the flat target.
    for (int i = 0; i < count; ++i)
      swarm->pointCloud->push_back(Ge3D(0.5 + i, 1.5, i + 1));
    return swarm;
  }
  static std::vector<double> heights(const Dotswarm* swarm)
  {
    std::vector<double> z;
    for (const Ge3D& p : *swarm->pointCloud)
      z.push_back(p.z);
    return z;
  }

  FakeHost host;
};

TEST_F(PointCloudProjection, AllPointsGoOntoTheFirstSelectedMesh)
{
  Dotswarm* first = cloud(3);
  host.select(first, "first");
  // Only the cloud is selected and no target is given, so there is no mesh to project onto and the
  // heights stay 1, 2, 3.
  facetools::projectPointClouds(host, nullptr, CloudProjection::AllPoints); // no mesh: nothing
  EXPECT_EQ(heights(first), (std::vector<double>{1, 2, 3}));

  // The target is selected after the first cloud and before the second, and both clouds still go
  // onto it.
  host.select(new Facetry(triangleGrid(4, 4)), "target");
  Dotswarm* second = cloud(2);
  host.select(second, "second");
  facetools::projectPointClouds(host, nullptr, CloudProjection::AllPoints);
  EXPECT_EQ(heights(first), (std::vector<double>{0, 0, 0}));
  EXPECT_EQ(heights(second), (std::vector<double>{0, 0}));
  // Each point drops straight down onto the flat target and keeps its x and y: point 2 goes from
  // (2.5, 1.5, 3) to (2.5, 1.5, 0).
  EXPECT_EQ(first->pointCloud->at(2), Ge3D(2.5, 1.5, 0));
}

TEST_F(PointCloudProjection, OnlySelectedPointsMoveAndTheShapeIsUpdatedEvenWithNone)
{
  NodePtr<Facetry> target = held(new Facetry(triangleGrid(4, 4)));
  Dotswarm* picked = cloud(4);
  Dotswarm* unpicked = cloud(2);
  host.select(picked, "picked");
  host.select(unpicked, "unpicked");
  // The selection is given out of order as {3, 1}, and points 1 and 3 move. The unpicked cloud has
  // no selection entry, so none of its points move.
  host.vertexSelection[picked] = {3, 1};
  StreamCapture err(std::cerr);
  facetools::projectPointClouds(host, target.get(), CloudProjection::SelectedPoints);
  EXPECT_EQ(heights(picked), (std::vector<double>{1, 0, 3, 0}));
  EXPECT_EQ(heights(unpicked), (std::vector<double>{1, 2}));
  // Neither has a shape yet: both updates say so.
  const std::string notBuilt = "It appears if this object has not been initialized yet\nShape cannot be updated\n";
  // Each of the two clouds is updated once, so the message appears twice.
  EXPECT_EQ(err.text(), notBuilt + notBuilt);
}

} // namespace
