/*
 * Tests the point cloud node: its defaults, the shape it builds from the cloud (a coordinate node
 * plus a point set), the rule that the shape must be built before it is updated or rebuilt, the
 * cached vertex pick shape, the vertex selection highlight, dragging points back into the cloud,
 * and copying and assignment. Shapes are found by searching the node's subgraph for the first node
 * of a given type. build creates the shape with the base class's appearance warning captured away.
 * Most picking and dragging checks need build to have run first.
 */
#include "DotswarmTestSupport.h"

#include "SceneletWarnings.h"
#include "ZovNames.h"

#include <Inventor/nodekits/SoAppearanceKit.h>
#include <Inventor/nodekits/SoShapeKit.h>
#include <Inventor/nodes/SoCoordinate3.h>
#include <Inventor/nodes/SoDrawStyle.h>
#include <Inventor/nodes/SoLightModel.h>
#include <Inventor/nodes/SoMaterial.h>
#include <Inventor/nodes/SoPickStyle.h>
#include <Inventor/nodes/SoPointSet.h>

#include <vector>

namespace {

// Points of a coordinate node, widened to doubles.
std::vector<Ge3D> pointsOf(const SoCoordinate3* coords) {
  std::vector<Ge3D> points;
  // Coordinates are floats; comparing them with the double cloud only works because the test
  // points here are exact in float, such as 0, 1, 0.5 and -1.
  for (int i = 0; i < coords->point.getNum(); ++i) {
    const SbVec3f& p = coords->point[i];
    points.emplace_back(p[0], p[1], p[2]);
  }
  return points;
}

// The coordinates and point set that the shape draws.
struct ShownShape {
  SoCoordinate3* coords;
  SoPointSet* pointSet;
};

ShownShape shownShape(Dotswarm* swarm) {
  // findFirst returns the first node of the given type in the subgraph, or nullptr if there is
  // none, so the casts only convert nodes that already match.
  return {static_cast<SoCoordinate3*>(findFirst(swarm, SoCoordinate3::getClassTypeId())),
          static_cast<SoPointSet*>(findFirst(swarm, SoPointSet::getClassTypeId()))};
}

// Builds the shape; the base's appearance warning is not what these tests look at.
void build(Dotswarm* swarm) {
  StreamCapture errors(std::cerr);
  swarm->createSoShape();
}

// --- the object -----------------------------------------------------------------------

TEST(Dotswarm, ANewObjectHasAnEmptyCloudAndOffersPointsOnly) {
  HeldNode<ExposedSwarm> swarm = hold(new ExposedSwarm);
  ASSERT_NE(swarm->pointCloud, nullptr);
  EXPECT_TRUE(swarm->pointCloud->empty());
  EXPECT_EQ(swarm->referenceGeometry, nullptr);

  EXPECT_FALSE(swarm->hasStyle(Scenelet::FILLED));
  EXPECT_FALSE(swarm->hasStyle(Scenelet::LINES));
  EXPECT_TRUE(swarm->hasStyle(Scenelet::POINTS));
  EXPECT_TRUE(swarm->hasVertexDrag());

  // getPickStyles appends to both lists: the earlier entries stay, and the vertex style follows
  // them.
  std::vector<std::string> names{"earlier"};
  std::vector<Scenelet::pickStyleT> kinds{Scenelet::FACE_PICK};
  swarm->getPickStyles(names, kinds);
  EXPECT_EQ(names, (std::vector<std::string>{"earlier", "Vertex"}));
  EXPECT_EQ(kinds, (std::vector<Scenelet::pickStyleT>{Scenelet::FACE_PICK, Scenelet::POINT_PICK}));
}

TEST(Dotswarm, TheShapeShowsEveryPointAsABlackPoint) {
  HeldNode<ExposedSwarm> swarm = makeSwarm({Ge3D(0, 0, 0), Ge3D(1, 2, 3), Ge3D(-1, 0.5, 0)});
  build(swarm.get());
  const ShownShape shape = shownShape(swarm.get());
  ASSERT_NE(shape.coords, nullptr);
  ASSERT_NE(shape.pointSet, nullptr);
  EXPECT_EQ(pointsOf(shape.coords), *swarm->pointCloud);
  EXPECT_EQ(shape.pointSet->numPoints.getValue(), 3);
  // The drag coordinate node is the same node the shape draws, so moving a dragged vertex moves
  // the point on screen.
  EXPECT_EQ(swarm->getDragVertexCoord3(), shape.coords);
  EXPECT_TRUE(swarm->styleIsVisible(Scenelet::POINTS));
  EXPECT_FLOAT_EQ(swarm->getPointSize(Scenelet::POINTS), 2.5f);
  // The 9s are sentinels; getDiffuseColor must overwrite all three with the black point colour.
  unsigned r = 9, g = 9, b = 9;
  ASSERT_TRUE(swarm->getDiffuseColor(Scenelet::POINTS, r, g, b));
  EXPECT_EQ(std::vector<unsigned>({r, g, b}), std::vector<unsigned>({0, 0, 0}));
}

TEST(Dotswarm, UpdateShowsTheCloudAsItIsNow) {
  HeldNode<ExposedSwarm> swarm = makeSwarm({Ge3D(0, 0, 0), Ge3D(1, 0, 0)});
  build(swarm.get());
  (*swarm->pointCloud)[0] = Ge3D(5, 5, 5);
  swarm->pointCloud->push_back(Ge3D(0, 0, 7));
  swarm->updateSoShape();
  const ShownShape shape = shownShape(swarm.get());
  EXPECT_EQ(pointsOf(shape.coords), *swarm->pointCloud);
  EXPECT_EQ(shape.pointSet->numPoints.getValue(), 3);
}

TEST(Dotswarm, RebuildsAndUpdatesBeforeTheFirstBuildAreRefused) {
  HeldNode<ExposedSwarm> swarm = makeSwarm({Ge3D(1, 1, 1)});
  {
    StreamCapture errors(std::cerr);
    // An update before the first build only prints the unbuilt warning; the check below shows no
    // coordinate node was created.
    swarm->updateSoShape();
    EXPECT_EQ(errors.text(), unbuiltWarning);
  }
  EXPECT_EQ(findFirst(swarm.get(), SoCoordinate3::getClassTypeId()), nullptr);

  build(swarm.get());
  swarm->pointCloud->push_back(Ge3D(2, 2, 2));
  StreamCapture errors(std::cerr);
  // A second build prints the rebuild warning. It returns a separator whose first child is the
  // existing drag coordinate node, now refreshed with the point pushed above.
  SoSeparator* again = swarm->createShapeSubgraph();
  EXPECT_EQ(errors.text(), rebuildWarning);
  ASSERT_NE(again, nullptr);
  EXPECT_EQ(again->getChild(0), swarm->getDragVertexCoord3()) << "the same shape, updated";
  EXPECT_EQ(pointsOf(shownShape(swarm.get()).coords), *swarm->pointCloud);
}

// --- picking and selection ------------------------------------------------------------

TEST(DotswarmPick, TheVertexPickShapeIsCachedUntilTheNextUpdate) {
  HeldNode<ExposedSwarm> swarm = makeSwarm({Ge3D(0, 0, 0), Ge3D(1, 0, 0)});
  // No pick shape exists before the shape is built. After the build, only the vertex style gets
  // one; the edge and object styles give nullptr.
  EXPECT_EQ(swarm->createSoPickShape(PICK_STYLE_VERTEX), nullptr) << "no shape yet";
  build(swarm.get());
  EXPECT_EQ(swarm->createSoPickShape(PICK_STYLE_EDGE), nullptr);
  EXPECT_EQ(swarm->createSoPickShape(PICK_STYLE_OBJECT), nullptr);

  SoSeparator* first = swarm->createSoPickShape(PICK_STYLE_VERTEX);
  ASSERT_NE(first, nullptr);
  // Holding a reference keeps first alive through the update further down, so its point set can
  // still be read at the end, before unref releases it.
  first->ref(); // as the host does while it shows the pick shape
  // A second request with no update in between returns the same cached separator.
  EXPECT_EQ(swarm->createSoPickShape(PICK_STYLE_VERTEX), first);
  ASSERT_EQ(first->getNumChildren(), 2);
  EXPECT_EQ(first->getChild(0), swarm->getDragVertexCoord3());
  auto* points = static_cast<SoPointSet*>(first->getChild(1));
  ASSERT_TRUE(points->isOfType(SoPointSet::getClassTypeId()));
  EXPECT_EQ(points->numPoints.getValue(), 2);

  // After a point is removed and the shape updated, the cached pick shape is replaced. The old
  // one's point set also reports one point, so it draws nothing that is gone.
  swarm->pointCloud->pop_back();
  swarm->updateSoShape();
  SoSeparator* second = swarm->createSoPickShape(PICK_STYLE_VERTEX);
  EXPECT_NE(second, first);
  EXPECT_EQ(static_cast<SoPointSet*>(second->getChild(1))->numPoints.getValue(), 1);
  EXPECT_EQ(points->numPoints.getValue(), 1) << "the old shape draws no point that is gone";
  first->unref();
}

TEST(DotswarmPick, AVertexSelectionHighlightsTheListedPointsInListOrder) {
  HeldNode<ExposedSwarm> swarm = makeSwarm({Ge3D(0, 0, 0), Ge3D(1, 0, 0), Ge3D(2, 0, 0)});
  // Of the indices {2, 0, 7, -1}, 7 and -1 name none of the three points and are dropped. The
  // others keep list order, giving (2,0,0) then (0,0,0). No build is needed.
  SoShapeKit* kit = swarm->createSoSelection(PICK_STYLE_VERTEX, {2, 0, 7, -1});
  ASSERT_NE(kit, nullptr);
  kit->ref();
  auto* coords = static_cast<SoCoordinate3*>(kit->getPart("coordinate3", FALSE));
  ASSERT_NE(coords, nullptr);
  EXPECT_EQ(pointsOf(coords), (std::vector<Ge3D>{Ge3D(2, 0, 0), Ge3D(0, 0, 0)}))
      << "indices naming no point are left out";
  EXPECT_TRUE(kit->getPart("shape", FALSE)->isOfType(SoPointSet::getClassTypeId()));
  EXPECT_NE(kit->getPart("materialBinding", FALSE), nullptr);
  auto* pickStyle = static_cast<SoPickStyle*>(kit->getPart("pickStyle", FALSE));
  // The highlight is itself unpickable, so picking ignores it.
  EXPECT_EQ(pickStyle->style.getValue(), SoPickStyle::UNPICKABLE);
  auto* appearance = static_cast<SoAppearanceKit*>(kit->getPart("appearance", FALSE));
  ASSERT_NE(appearance, nullptr);
  // The highlight points are drawn at size 8, larger than the 2.5 of the normal shape, with the
  // base-colour light model, so the material colour is shown unlit.
  EXPECT_FLOAT_EQ(static_cast<SoDrawStyle*>(appearance->getPart("drawStyle", FALSE))->pointSize.getValue(), 8.0f);
  EXPECT_EQ(static_cast<SoLightModel*>(appearance->getPart("lightModel", FALSE))->model.getValue(),
            SoLightModel::BASE_COLOR);
  EXPECT_EQ(static_cast<SoMaterial*>(appearance->getPart("material", FALSE))->diffuseColor[0],
            SbColor(0.75f, 0.1f, 0.0f));
  kit->unref();
}

TEST(DotswarmPick, OnlyNonEmptyVertexListsMakeASelection) {
  HeldNode<ExposedSwarm> swarm = makeSwarm({Ge3D(0, 0, 0)});
  // An empty index list, a non-vertex style and an empty style name each give nullptr.
  EXPECT_EQ(swarm->createSoSelection(PICK_STYLE_VERTEX, {}), nullptr);
  EXPECT_EQ(swarm->createSoSelection(PICK_STYLE_EDGE, {0}), nullptr);
  EXPECT_EQ(swarm->createSoSelection("", {0}), nullptr);
}

// --- dragging -------------------------------------------------------------------------

TEST(DotswarmDrag, ADraggedPointReachesTheCloud) {
  HeldNode<ExposedSwarm> swarm = makeSwarm({Ge3D(0, 0, 0), Ge3D(1, 0, 0)});
  build(swarm.get());
  // dragVertex starts a drag on point 1. The manipulator's move is imitated by writing the
  // coordinate node directly, and dragVertexDone(1) copies it back into the cloud, leaving point 0
  // untouched.
  ASSERT_TRUE(swarm->dragVertex(1, 1.0f));
  swarm->getDragVertexCoord3()->point.set1Value(1, 1.5f, -2.0f, 0.25f);
  ASSERT_TRUE(swarm->dragVertexDone(1));
  EXPECT_EQ((*swarm->pointCloud)[1], Ge3D(1.5, -2.0, 0.25));
  EXPECT_EQ((*swarm->pointCloud)[0], Ge3D(0, 0, 0));
}

TEST(DotswarmDrag, PointsDraggedTogetherStayWhereTheManipulatorLeftThem) {
  HeldNode<ExposedSwarm> swarm = makeSwarm({Ge3D(0, 0, 0), Ge3D(1, 0, 0), Ge3D(0, 1, 0)});
  build(swarm.get());
  std::list<int> indices{0, 2};
  // Points 0 and 2 are dragged together but never moved, so finishing the drag leaves the whole
  // cloud as it was.
  swarm->dragVertices(indices, 1.0f);
  EXPECT_TRUE(swarm->dragVertexDone());
  EXPECT_EQ(*swarm->pointCloud, (std::vector<Ge3D>{Ge3D(0, 0, 0), Ge3D(1, 0, 0), Ge3D(0, 1, 0)}));
}

TEST(DotswarmDrag, SyncedPositionsWidenToDoublesAndIgnoreMissingPoints) {
  HeldNode<ExposedSwarm> swarm = makeSwarm({Ge3D(0, 0, 0)});
  // The float 0.1f is not equal to the double 0.1, so the expected value widens 0.1f the same way
  // the sync does.
  swarm->syncDragVertexCoord3(0, SbVec3f(0.1f, 2.0f, -3.0f));
  EXPECT_EQ((*swarm->pointCloud)[0], Ge3D(0.1f, 2.0, -3.0));
  // Index 1 names no point in a one-point cloud; the sync ignores it instead of growing the cloud.
  swarm->syncDragVertexCoord3(1, SbVec3f(9, 9, 9));
  EXPECT_EQ(swarm->pointCloud->size(), 1u);
}

// --- copies ---------------------------------------------------------------------------

TEST(DotswarmCopy, ACopyHasItsOwnCloudAndReferenceGeometryButNoShape) {
  HeldNode<ExposedSwarm> source = makeSwarm({Ge3D(0, 0, 0), Ge3D(1, 0, 0)});
  source->pointCloud->normals = {Ge3D(0, 0, 1), Ge3D(0, 1, 0)};
  source->referenceGeometry = new Dotswarm::ReferenceCloud(*source->pointCloud);
  build(source.get());

  // The copy gets its own cloud, normals and reference geometry, but no shape and no pick shape
  // until it is built.
  HeldNode<ExposedSwarm> copy = hold(new ExposedSwarm(*source));
  EXPECT_NE(copy->pointCloud, source->pointCloud);
  EXPECT_EQ(*copy->pointCloud, *source->pointCloud);
  EXPECT_EQ(copy->pointCloud->normals, source->pointCloud->normals);
  ASSERT_NE(copy->referenceGeometry, nullptr);
  EXPECT_NE(copy->referenceGeometry, source->referenceGeometry);
  EXPECT_EQ(findFirst(copy.get(), SoCoordinate3::getClassTypeId()), nullptr);
  EXPECT_EQ(copy->createSoPickShape(PICK_STYLE_VERTEX), nullptr);

  // With the source destroyed, the copy's reference geometry still answers. The query (0.9, 0, 0)
  // is nearest (1, 0, 0), at squared distance 0.1² = 0.01, and that point's normal is (0, 1, 0).
  source.reset();
  Ge3D closest, normal;
  EXPECT_NEAR(copy->referenceGeometry->closestPointNormal(Ge3D(0.9, 0, 0), closest, normal), 0.01, 1e-12)
      << "the copy answers after the source is gone";
  EXPECT_EQ(closest, Ge3D(1, 0, 0));
  EXPECT_EQ(normal, Ge3D(0, 1, 0));
}

TEST(DotswarmCopy, AssignmentTakesCloudAndReferenceGeometryOnly) {
  HeldNode<ExposedSwarm> source = makeSwarm({Ge3D(3, 3, 3)});
  HeldNode<ExposedSwarm> target = makeSwarm({Ge3D(0, 0, 0), Ge3D(1, 1, 1)});
  target->referenceGeometry = new Dotswarm::ReferenceCloud(*target->pointCloud);
  build(target.get());
  SoCoordinate3* shownBefore = shownShape(target.get()).coords;

  *target = *source;
  EXPECT_EQ(*target->pointCloud, (std::vector<Ge3D>{Ge3D(3, 3, 3)}));
  EXPECT_EQ(target->referenceGeometry, nullptr);
  EXPECT_EQ(shownShape(target.get()).coords, shownBefore);
  EXPECT_EQ(shownBefore->point.getNum(), 2) << "the shape waits for updateSoShape";

  source->referenceGeometry = new Dotswarm::ReferenceCloud(*source->pointCloud);
  *target = *source;
  ASSERT_NE(target->referenceGeometry, nullptr);
  EXPECT_NE(target->referenceGeometry, source->referenceGeometry);

  Dotswarm& same = *target;
  // Self-assignment through a Dotswarm reference uses Dotswarm's own operator= and must leave the
  // cloud and the reference geometry intact.
  static_cast<Dotswarm&>(*target) = same;
  EXPECT_EQ(target->pointCloud->size(), 1u);
  EXPECT_NE(target->referenceGeometry, nullptr);
}

} // namespace
