// The watch behind the planarity colours: a mesh object whose points moved is
// reported once, on the next pass of Coin's delay queue; its colours, its
// selection, a forgotten object and an object that died meanwhile are not.

#include "MeshFixtures.h"
#include "MeshPointWatch.h"

#include "FacetryTestSupport.h"

#include <Inventor/SoDB.h>
#include <Inventor/sensors/SoSensorManager.h>

#include <gtest/gtest.h>

namespace {

const auto* const coinEnvironment = ::testing::AddGlobalTestEnvironment(new CoinTestEnvironment);

void runDelayQueue()
{
  SoDB::getSensorManager()->processDelayQueue(FALSE);
}

FacetryPtr shownGrid()
{
  FacetryPtr object = hold(new Facetry(makeUnitGrid(3, 3)));
  object->createSoShape();
  return object;
}

void movePoint(Facetry& object, double z)
{
  object.mesh()->point(OpenMesh::VertexHandle(5))[2] = z;
  object.updateSoShape();
}

class MeshPointWatchTest : public ::testing::Test
{
protected:
  std::vector<Facetry*> reported;
  MeshPointWatch watch{[this](Facetry* object) { reported.push_back(object); }};
};

TEST_F(MeshPointWatchTest, MovedPointsAreReportedOnceOtherChangesNot)
{
  FacetryPtr object = shownGrid();
  watch.mark(object.get());
  object->setDiffuseColor(Scenelet::FILLED, 200, 10, 10);
  {
    StreamCapture listing(std::cout); // a vertex selection lists its points
    object->setSelection("Vertex", object->createSoSelection("Vertex", {1, 2}));
  }
  object->updateSoShape(); // the same points rebuilt
  runDelayQueue();
  EXPECT_TRUE(reported.empty());

  movePoint(*object, 0.5);
  runDelayQueue();
  runDelayQueue();
  EXPECT_EQ(reported, std::vector<Facetry*>{object.get()});

  // A new mesh of the very same points is news too: it carries none of the
  // colours. Made while the old one lives, it cannot take the old one's address.
  auto* samePoints = new GeMeshTemplate(*object->mesh());
  delete object->mesh();
  object->SetMesh(samePoints);
  object->updateSoShape();
  runDelayQueue();
  EXPECT_EQ(reported.size(), 2u);

  // A move the marker has seen is not.
  movePoint(*object, 0.25);
  watch.mark(object.get());
  runDelayQueue();
  EXPECT_EQ(reported.size(), 2u);
}

TEST_F(MeshPointWatchTest, ForgottenAndDeadObjectsAreNotReported)
{
  FacetryPtr forgotten = shownGrid();
  watch.mark(forgotten.get());
  movePoint(*forgotten, 0.5);
  watch.forget(forgotten.get());
  EXPECT_FALSE(watch.watches(forgotten.get()));

  FacetryPtr dying = shownGrid();
  watch.mark(dying.get());
  movePoint(*dying, 0.5);
  dying.reset(); // dies with its change pending
  runDelayQueue();
  EXPECT_TRUE(reported.empty());

  FacetryPtr next = shownGrid();
  watch.mark(next.get());
  EXPECT_TRUE(watch.watches(next.get()));
}

TEST_F(MeshPointWatchTest, TheCallbackMayForgetItsObjectAndMarkAnother)
{
  FacetryPtr first = shownGrid();
  FacetryPtr second = shownGrid();
  MeshPointWatch handing([&](Facetry* object) {
    reported.push_back(object);
    handing.forget(object);
    handing.mark(second.get());
  });
  handing.mark(first.get());
  movePoint(*first, 0.5);
  runDelayQueue();
  EXPECT_EQ(reported, std::vector<Facetry*>{first.get()});
  EXPECT_FALSE(handing.watches(first.get()));

  movePoint(*second, 0.5);
  runDelayQueue();
  EXPECT_EQ(reported.size(), 2u);
}

} // namespace
