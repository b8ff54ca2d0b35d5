// Single- and multi-vertex dragging: start, motion, done and cancel.

#include "StreamCapture.h"
#include "TestScenelet.h"
#include "ZovNames.h"

#include <Inventor/draggers/SoDragPointDragger.h>
#include <Inventor/draggers/SoTransformerDragger.h>
#include <Inventor/manips/SoTransformerManip.h>
#include <Inventor/nodekits/SoShapeKit.h>
#include <Inventor/nodes/SoTransform.h>
#include <gtest/gtest.h>

#include <cmath>

namespace {

// A built object with points (i, 0, 0), i = 0..5.
class SceneletDrag : public ::testing::Test {
protected:
  // Every test starts from a built object; the tests below take it to have six children at this
  // point and coords as its drag coordinates.
  SceneletDrag() : object(new TestScenelet) { object->createSoShape(); }

  SbVec3f point(int i) const { return object->coords->point[i]; }

  SoTransformerManip* manip() const
  {
    // dragVertices puts the manipulator first under the multi-drag root.
    return static_cast<SoTransformerManip*>(object->_multiDragRoot->getChild(0));
  }
  SoTransformerDragger* transformer() const
  {
    return static_cast<SoTransformerDragger*>(manip()->getDragger());
  }
  // The motion callback runs only on interactive drags; tests call it directly.
  void moveManipulator(const SbVec3f& translation)
  {
    transformer()->translation.setValue(translation);
    // verticesDraggerCb is static and takes the drag data and the dragger, so a test can run it as
    // Coin would during a drag.
    Scenelet::verticesDraggerCb(object->_multiDragData, transformer());
  }

  NodeRef<TestScenelet> object;
  // Captures std::cerr for the whole test, so each test can compare every warning it printed.
  StreamCapture err{std::cerr};
};

using Log = TestScenelet::SyncLog;

}  // namespace

TEST_F(SceneletDrag, SingleVertexFollowsItsDraggerAndIsReportedOnDone)
{
  // A started single drag adds one child to the object, 6 to 7.
  ASSERT_TRUE(object->dragVertex(5, 0.5f));
  EXPECT_EQ(object->getNumChildren(), 7);
  // A vertex already being dragged is refused with a warning, and no second child is added.
  EXPECT_FALSE(object->dragVertex(5, 0.5f));
  EXPECT_EQ(err.text(), "Scenelet::Scenelet Warning: vertex coord 5 is manipulated right now. "
                        "Call dragVertexDone first.\n");

  // _vertexDraggers maps each dragged vertex index to its drag root.
  SoSeparator* root = object->_vertexDraggers.at(5);
  auto* placement = static_cast<SoTransform*>(root->getChild(0));
  // The dragger is placed at the vertex and scaled by the given 0.5.
  EXPECT_EQ(placement->translation.getValue(), SbVec3f(5, 0, 0));
  EXPECT_EQ(placement->scaleFactor.getValue(), SbVec3f(0.5f, 0.5f, 0.5f));
  auto* dragger = static_cast<SoDragPointDragger*>(root->getChild(2));
  dragger->translation.setValue(2, 4, -6);
  Scenelet::vertexDraggerCb(object->_vertexDragData.at(5), dragger);
  // The dragger's (2, 4, -6) is scaled by 0.5 to (1, 2, -3) and added to (5, 0, 0), giving (6, 2,
  // -3).
  EXPECT_EQ(point(5), SbVec3f(6, 2, -3));

  err.clear();
  // Done writes the final position once through the sync call, which the log records, and removes
  // the drag child.
  EXPECT_TRUE(object->dragVertexDone(5));
  EXPECT_EQ(object->ownLog, (Log{{5, SbVec3f(6, 2, -3)}}));
  EXPECT_EQ(object->getNumChildren(), 6);
  // A vertex not being dragged is refused with a warning.
  EXPECT_FALSE(object->dragVertexDone(5));
  EXPECT_EQ(err.text(), "Scenelet::dragVertexDone Warning: vertex coord 5 is not manipulated right now.\n");
}

TEST_F(SceneletDrag, DoneFinishesSingleDragsLowestIndexFirst)
{
  ASSERT_TRUE(object->dragVertex(4, 1.0f));
  ASSERT_TRUE(object->dragVertex(2, 1.0f));
  EXPECT_TRUE(object->dragVertexDone());
  // Vertex 2 is written before vertex 4 though 4 was started first: done without an index finishes
  // every single drag in ascending index order.
  EXPECT_EQ(object->ownLog, (Log{{2, SbVec3f(2, 0, 0)}, {4, SbVec3f(4, 0, 0)}}));
  // Both per-vertex maps are emptied, not just the draggers removed.
  EXPECT_TRUE(object->_vertexDraggers.empty());
  EXPECT_TRUE(object->_vertexDragData.empty());
}

TEST_F(SceneletDrag, DoneWithoutDragsDoesNothing)
{
  // With nothing to finish, done still reports success, and cancel prints nothing.
  EXPECT_TRUE(object->dragVertexDone());
  object->dragVertexCancel();
  EXPECT_TRUE(object->ownLog.empty());
  EXPECT_EQ(err.text(), "");
}

TEST_F(SceneletDrag, IndicesOutsideTheCoordinatesAreRefused)
{
  // Index 6 is one past the last of the six points.
  EXPECT_FALSE(object->dragVertex(6, 1.0f));
  // The warning prints 4000000000, so the index is taken as unsigned rather than wrapping to a
  // negative int.
  EXPECT_FALSE(object->dragVertex(4000000000u, 1.0f));
  for (std::list<int> indices : {std::list<int>{1, -1}, std::list<int>{6}}) {
    // One bad index refuses the whole list: {1, -1} starts no drag though 1 is valid.
    object->dragVertices(indices, 1.0f);
    EXPECT_EQ(object->_multiDragData, nullptr);
  }
  // No refused call left a child behind.
  EXPECT_EQ(object->getNumChildren(), 6);
  EXPECT_EQ(err.text(),
            "Scenelet::dragVertex Warning: vertex coord 6 is outside the drag coordinates.\n"
            "Scenelet::dragVertex Warning: vertex coord 4000000000 is outside the drag coordinates.\n"
            "Scenelet::dragVertices Warning: vertex coord -1 is outside the drag coordinates.\n"
            "Scenelet::dragVertices Warning: vertex coord 6 is outside the drag coordinates.\n");
}

TEST_F(SceneletDrag, NothingToDragWithoutCoordinates)
{
  object->setDragVertexCoord3(nullptr);
  // Without drag coordinates a single drag is refused with an error.
  EXPECT_FALSE(object->dragVertex(0, 1.0f));
  std::list<int> indices{0};
  object->dragVertices(indices, 1.0f);
  std::list<int> none;
  object->setDragVertexCoord3(object->coords);
  // An empty list starts nothing even with coordinates set.
  object->dragVertices(none, 1.0f);
  EXPECT_EQ(object->getNumChildren(), 6);
  // Only dragVertex printed: dragVertices stayed silent both without coordinates and with an empty
  // list.
  EXPECT_EQ(err.text(), "Scenelet::dragVertex ERROR: Call setDragVertexCoord3 first.\n");
}

TEST_F(SceneletDrag, RecordsKeepTheirCoordinatesAlive)
{
  auto* coords = new SoCoordinate3;
  coords->ref();
  coords->point.set1Value(0, 1, 1, 1);
  object->setDragVertexCoord3(coords);
  ASSERT_TRUE(object->dragVertex(0, 1.0f));
  std::list<int> indices{0};
  object->dragVertices(indices, 1.0f);
  // One reference from the test plus one from each of the two drag records.
  EXPECT_EQ(coords->getRefCount(), 3);

  coords->unref();  // the owner lets go while the drags run
  // The single drag still writes (1, 1, 1) after the test dropped its reference.
  EXPECT_TRUE(object->dragVertexDone(0));
  // The multi drag moves the same point on by (1, 0, 0), to (2, 1, 1).
  moveManipulator(SbVec3f(1, 0, 0));
  EXPECT_TRUE(object->dragVertexDone());
  EXPECT_EQ(object->ownLog, (Log{{0, SbVec3f(1, 1, 1)}, {0, SbVec3f(2, 1, 1)}}));
  // Detaches the coordinates from the object before the fixture destroys it.
  object->setDragVertexCoord3(nullptr);
}

TEST_F(SceneletDrag, OneVertexManipulatorCentresOnItAndKeepsItInPlace)
{
  std::list<int> indices{3};
  object->dragVertices(indices, 2.0f);
  ASSERT_NE(object->_multiDragRoot, nullptr);
  // A one-vertex manipulator is centred on its vertex, (3, 0, 0).
  EXPECT_EQ(manip()->center.getValue(), SbVec3f(3, 0, 0));
  // Its scale factor is the given screen scale on all three axes.
  EXPECT_EQ(manip()->scaleFactor.getValue(), SbVec3f(2, 2, 2));

  EXPECT_TRUE(object->dragVertexDone());
  ASSERT_EQ(object->ownLog.size(), 1u);
  EXPECT_EQ(object->ownLog[0].first, 3u);
  // Compared with a tolerance, since the position comes back through the manipulator's matrices.
  EXPECT_TRUE(object->ownLog[0].second.equals(SbVec3f(3, 0, 0), 1e-5f));
}

namespace {

// A matrix that only translates by the given vector.
SbMatrix translation(const SbVec3f& by)
{
  SbMatrix matrix;
  matrix.setTranslate(by);
  return matrix;
}

// A turn about z taking x to (0.6, 0.8, 0), then a threefold stretch along y: the
// stretch no longer lies along the turned axes, which needs the scale orientation.
SbMatrix turnedThenStretched()
{
  SbMatrix turn, stretch;
  // The angle with cosine 0.6 and sine 0.8; it takes (1, 0, 0) to (0.6, 0.8, 0).
  turn.setRotate(SbRotation(SbVec3f(0, 0, 1), std::atan2(0.8f, 0.6f)));
  stretch.setScale(SbVec3f(1, 3, 1));
  // With Coin's row vectors, v * (turn * stretch) turns first and stretches second: (1, 0, 0)
  // becomes (0.6, 0.8, 0), then (0.6, 2.4, 0).
  return turn * stretch;
}

// The user's motion of the manipulator, applied after where it started (one vertex
// starts scaled about itself by the screen scale), and where the vertices must end.
struct ManipulatorMotion {
  // Label shown by SCOPED_TRACE.
  const char* what;
  std::list<int> indices;
  // Screen scale passed to dragVertices.
  float scale;
  // Applied after the dragger's starting matrix.
  SbMatrix motion;
  // Final positions, one per index in the order of indices.
  std::vector<SbVec3f> expected;
};

}  // namespace

TEST_F(SceneletDrag, VerticesEndWhereTheManipulatorPutsThem)
{
  // Turned and stretched, vertex 4 goes (4, 0, 0) to (2.4, 3.2, 0) to (2.4, 9.6, 0); the
  // one-vertex scale of 1.12 must not change that.
  const ManipulatorMotion cases[] = {
      {"untouched, one vertex", {4}, 1.12f, SbMatrix::identity(), {SbVec3f(4, 0, 0)}},
      {"moved, one vertex", {4}, 1.12f, translation(SbVec3f(0, 1, 0)), {SbVec3f(4, 1, 0)}},
      {"turned and stretched, one vertex", {4}, 1.12f, turnedThenStretched(),
       {SbVec3f(2.4f, 9.6f, 0)}},
      {"untouched, three vertices", {1, 4, 5}, 1.0f, SbMatrix::identity(),
       {SbVec3f(1, 0, 0), SbVec3f(4, 0, 0), SbVec3f(5, 0, 0)}},
      {"moved, three vertices", {1, 4, 5}, 1.0f, translation(SbVec3f(0, 1, 0)),
       {SbVec3f(1, 1, 0), SbVec3f(4, 1, 0), SbVec3f(5, 1, 0)}},
      {"turned and stretched, three vertices", {1, 4, 5}, 1.0f, turnedThenStretched(),
       {SbVec3f(0.6f, 2.4f, 0), SbVec3f(2.4f, 9.6f, 0), SbVec3f(3, 12, 0)}},
  };
  for (const ManipulatorMotion& c : cases) {
    SCOPED_TRACE(c.what);
    // A fresh object per case, so no drag state carries over from the case before.
    NodeRef<TestScenelet> dragged(new TestScenelet);
    dragged->createSoShape();
    std::list<int> indices = c.indices;
    dragged->dragVertices(indices, c.scale);
    ASSERT_NE(dragged->_multiDragRoot, nullptr);
    auto* manipulator = static_cast<SoTransformerManip*>(dragged->_multiDragRoot->getChild(0));
    SoDragger* dragger = manipulator->getDragger();
    // Right-multiplying applies the motion after the starting matrix, as a user's drag would.
    dragger->setMotionMatrix(dragger->getMotionMatrix() * c.motion);
    Scenelet::verticesDraggerCb(dragged->_multiDragData, dragger);

    auto expected = c.expected.begin();
    // Positions are read in the order of indices, matching expected.
    for (int index : c.indices) {
      const SbVec3f moved = dragged->coords->point[index];
      EXPECT_TRUE(moved.equals(*expected++, 1e-5f))
          << index << ": " << moved[0] << " " << moved[1] << " " << moved[2];
    }
    // Done must write the same positions the callback left in the coordinates.
    EXPECT_TRUE(dragged->dragVertexDone());
    ASSERT_EQ(dragged->ownLog.size(), c.expected.size());
    expected = c.expected.begin();
    for (const auto& written : dragged->ownLog)
      EXPECT_TRUE(written.second.equals(*expected++, 1e-5f)) << written.first;
  }
  // No case may print any warning.
  EXPECT_EQ(err.text(), "");
}

TEST_F(SceneletDrag, ManipulatorMovesTheVerticesAndTheirHighlight)
{
  auto* kit = new SoShapeKit;
  // Vertex selection whose highlight is the kit's coordinate part.
  object->setSelection(PICK_STYLE_VERTEX, kit);
  // TRUE makes the coordinate part if the kit has none yet.
  auto* highlight = static_cast<SoCoordinate3*>(kit->getPart("coordinate3", TRUE));
  const SbVec3f selected[] = {SbVec3f(4, 0, 0), SbVec3f(1, 0, 0), SbVec3f(2, 0, 0)};
  // The highlight lists the selected vertices as 4, 1, 2, the same order as the indices dragged
  // below.
  highlight->point.setValues(0, 3, selected);
  // First child of the selection root's first separator: the transform that follows the
  // manipulator during a drag.
  auto* follower = static_cast<SoTransform*>(
      static_cast<SoSeparator*>(object->_selectionRoot->getChild(0))->getChild(0));

  std::list<int> indices{4, 1, 2};
  object->dragVertices(indices, 1.0f);
  ASSERT_NE(object->_multiDragRoot, nullptr);
  EXPECT_EQ(object->getNumChildren(), 7);
  // Translation (0, 1, 2) moves vertices 4 and 1 by it; vertex 0, not dragged, stays at the
  // origin.
  moveManipulator(SbVec3f(0, 1, 2));
  EXPECT_EQ(point(4), SbVec3f(4, 1, 2));
  EXPECT_EQ(point(1), SbVec3f(1, 1, 2));
  EXPECT_EQ(point(0), SbVec3f(0, 0, 0));
  // The follower mirrors the manipulator, so the highlight moves with the vertices while dragging.
  EXPECT_EQ(follower->translation.getValue(), manip()->translation.getValue());

  EXPECT_TRUE(object->dragVertexDone());
  EXPECT_EQ(object->ownLog,
            (Log{{4, SbVec3f(4, 1, 2)}, {1, SbVec3f(1, 1, 2)}, {2, SbVec3f(2, 1, 2)}}));
  // After done the highlight points hold the final positions themselves, while the follower is
  // disconnected and back to zero.
  EXPECT_EQ(highlight->point[0], SbVec3f(4, 1, 2));
  EXPECT_EQ(highlight->point[2], SbVec3f(2, 1, 2));
  EXPECT_FALSE(follower->translation.isConnected());
  EXPECT_EQ(follower->translation.getValue(), SbVec3f(0, 0, 0));
  EXPECT_EQ(object->_multiDragRoot, nullptr);
  EXPECT_EQ(object->_multiDragData, nullptr);
  // Drag state cleared and the manipulator child removed, back to six children.
  EXPECT_EQ(object->getNumChildren(), 6);
  EXPECT_EQ(err.text(), "");
}

TEST_F(SceneletDrag, CancelPutsTheVerticesBackAndTheDragGoesOn)
{
  object->setSelection(PICK_STYLE_VERTEX, new SoShapeKit);
  auto* follower = static_cast<SoTransform*>(
      static_cast<SoSeparator*>(object->_selectionRoot->getChild(0))->getChild(0));
  std::list<int> indices{0, 5};
  object->dragVertices(indices, 1.0f);
  moveManipulator(SbVec3f(1, 1, 1));
  // Set after the callback has run, so the vertices below reflect only the translation.
  transformer()->scaleFactor.setValue(2, 2, 2);
  // Vertex 5 moved by (1, 1, 1) from (5, 0, 0).
  EXPECT_EQ(point(5), SbVec3f(6, 1, 1));
  EXPECT_EQ(follower->translation.getValue(), SbVec3f(1, 1, 1));

  // Cancel restores every vertex and resets the manipulator and the follower to identity, but
  // writes nothing and keeps the drag running.
  object->dragVertexCancel();
  EXPECT_EQ(point(0), SbVec3f(0, 0, 0));
  EXPECT_EQ(point(5), SbVec3f(5, 0, 0));
  EXPECT_EQ(transformer()->translation.getValue(), SbVec3f(0, 0, 0));
  EXPECT_EQ(transformer()->scaleFactor.getValue(), SbVec3f(1, 1, 1));
  EXPECT_EQ(follower->translation.getValue(), SbVec3f(0, 0, 0));
  EXPECT_EQ(follower->scaleFactor.getValue(), SbVec3f(1, 1, 1));
  EXPECT_TRUE(object->ownLog.empty());
  ASSERT_NE(object->_multiDragData, nullptr);

  // Done after a cancel writes the restored positions.
  EXPECT_TRUE(object->dragVertexDone());
  EXPECT_EQ(object->ownLog, (Log{{0, SbVec3f(0, 0, 0)}, {5, SbVec3f(5, 0, 0)}}));
}

TEST_F(SceneletDrag, SecondMultiVertexDragIsRefused)
{
  std::list<int> first{1, 2};
  object->dragVertices(first, 1.0f);
  Scenelet::VerticesDragData* running = object->_multiDragData;
  std::list<int> second{3};
  object->dragVertices(second, 1.0f);
  // The running drag's data is untouched by the refused second call.
  EXPECT_EQ(object->_multiDragData, running);
  // Still only one extra child, the first drag's.
  EXPECT_EQ(object->getNumChildren(), 7);
  EXPECT_EQ(err.text(), "Scenelet::dragVertices Warning: vertices are manipulated right now. "
                        "Call dragVertexDone first.\n");
}
