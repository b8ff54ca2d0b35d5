#include "PolystrandTestSupport.h"

#include "SceneletWarnings.h"

#include <Inventor/SoPath.h>
#include <Inventor/actions/SoSearchAction.h>
#include <Inventor/nodekits/SoShapeKit.h>
#include <Inventor/nodes/SoCoordinate3.h>
#include <Inventor/nodes/SoDrawStyle.h>
#include <Inventor/nodes/SoIndexedLineSet.h>
#include <Inventor/nodes/SoPointSet.h>

#include <deque>

namespace {

using Lines = Polystrand::Lines;

// Makes the shape builder reachable, as the base class calls it.
class ExposedStrand : public Polystrand {
public:
  using Polystrand::createShapeSubgraph;
};

// The line set of the shape (selection kits hide their parts from searches).
std::vector<int> shownCoordIndex(Polystrand* strand) {
  auto* lineSet = static_cast<SoIndexedLineSet*>(
      findFirst(strand, SoIndexedLineSet::getClassTypeId()));
  if (!lineSet)
    return {};
  const int* values = lineSet->coordIndex.getValues(0);
  return std::vector<int>(values, values + lineSet->coordIndex.getNum());
}

SoCoordinate3* shownCoords(Polystrand* strand) {
  return static_cast<SoCoordinate3*>(findFirst(strand, SoCoordinate3::getClassTypeId()));
}

// The kit shown for a pick style, or null.
SoShapeKit* shownSelection(Polystrand* strand, const char* pickStyle) {
  SoSearchAction search;
  search.setName(pickStyle);
  search.apply(strand);
  if (!search.getPath())
    return nullptr;
  auto* separator = static_cast<SoGroup*>(search.getPath()->getTail());
  return static_cast<SoShapeKit*>(separator->getChild(1));
}

std::vector<int> kitCoordIndex(SoShapeKit* kit) {
  auto* lineSet = static_cast<SoIndexedLineSet*>(kit->getPart("shape", FALSE));
  const int* values = lineSet->coordIndex.getValues(0);
  return std::vector<int>(values, values + lineSet->coordIndex.getNum());
}

std::vector<SbVec3f> kitPoints(SoShapeKit* kit) {
  auto* coords = static_cast<SoCoordinate3*>(kit->getPart("coordinate3", FALSE));
  const SbVec3f* values = coords->point.getValues(0);
  return std::vector<SbVec3f>(values, values + coords->point.getNum());
}

} // namespace

TEST(Polystrand, AddSegmentBuildsNodesOnlyOnceShown) {
  StrandPtr strand = makeSegments(1);
  EXPECT_EQ(strand->numPolyLines(), 1u);
  EXPECT_EQ(findFirst(strand.get(), SoIndexedLineSet::getClassTypeId()), nullptr);
  strand->createSoShape();
  EXPECT_EQ(shownCoordIndex(strand.get()), (std::vector<int>{0, 1, -1}));
  EXPECT_TRUE(strand->styleIsVisible(Scenelet::LINES));
  EXPECT_FALSE(strand->styleIsVisible(Scenelet::POINTS));

  strand->addSegment(0, 0, 1, 0, 0, 2);
  EXPECT_EQ(shownCoordIndex(strand.get()), (std::vector<int>{0, 1, -1, 2, 3, -1}));
  EXPECT_EQ(shownCoords(strand.get())->point[3], SbVec3f(0, 0, 2));
}

TEST(Polystrand, AddPolyLineUsesWholeTriplesOnly) {
  struct Case {
    std::vector<double> values;
    std::vector<double> addedPolyline;  // empty: nothing added
  };
  const Case cases[] = {
      {{1, 2, 3, 4, 5, 6, 7}, {1, 2, 3, 4, 5, 6}},
      {{1, 2}, {}},
      {{}, {}},
      {{1, 2, 3}, {1, 2, 3}},
      {{1, 2, 3, 4, 5, 6, 7, 8, 9}, {1, 2, 3, 4, 5, 6, 7, 8, 9}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.values.size());
    StrandPtr strand = hold(new Polystrand);
    strand->addPolyLine(c.values, 0.0);
    EXPECT_EQ(strand->numPolyLines(), c.addedPolyline.empty() ? 0u : 1u);
    EXPECT_EQ(strand->polyline(0), c.addedPolyline);
    EXPECT_EQ(strand->polylines()->vertices.size(), c.addedPolyline.size() / 3);
  }
}

TEST(Polystrand, AppendExtendsAPolylineOrStartsANewOne) {
  StrandPtr strand = makeSegments(1);
  strand->createSoShape();
  strand->append(0, 2, 0, 0);
  strand->append(4, 5, 5, 5);
  EXPECT_EQ(strand->polyline(0), (std::vector<double>{0, 0, 0, 1, 0, 0, 2, 0, 0}));
  EXPECT_EQ(strand->polyline(1), (std::vector<double>{5, 5, 5}));
  EXPECT_TRUE(strand->polyline(2).empty());
  EXPECT_EQ(shownCoordIndex(strand.get()), (std::vector<int>{0, 1, 2, -1, 3, -1}));
}

TEST(Polystrand, TranslateFindsTheFirstOccurrence) {
  StrandPtr strand = hold(new Polystrand);
  Lines* lines = strand->polylines();
  for (int v = 0; v < 8; ++v)
    lines->addVertex(Ge3D(v, 0, 0));
  for (const std::vector<unsigned>& line :
       {std::vector<unsigned>{0, 1}, {1, 2}, {3, 7, 4}, {4, 5}, {5, 6}, {7, 6}})
    ASSERT_TRUE(lines->addPolyline(line));

  int polyline = 0;
  int position = 0;
  EXPECT_TRUE(strand->translate(7, polyline, position));
  EXPECT_EQ(polyline, 2);
  EXPECT_EQ(position, 1);
  lines->addVertex(Ge3D());
  EXPECT_FALSE(strand->translate(8, polyline, position));
  EXPECT_EQ(polyline, -1);
  EXPECT_EQ(position, -1);
}

TEST(Polystrand, RestoreUndoesInReverseOrderOfPush) {
  StrandPtr strand = makeSegments(1);
  strand->createSoShape();
  const std::vector<double> first = strand->polyline(0);
  strand->push();
  strand->append(0, 2, 0, 0);
  const std::vector<double> second = strand->polyline(0);
  strand->push();
  strand->addSegment(5, 5, 5, 6, 6, 6);

  EXPECT_TRUE(strand->restore());
  EXPECT_EQ(strand->numPolyLines(), 1u);
  EXPECT_EQ(strand->polyline(0), second);
  EXPECT_TRUE(strand->restore());
  EXPECT_EQ(strand->polyline(0), first);
  EXPECT_EQ(shownCoordIndex(strand.get()), (std::vector<int>{0, 1, -1}));
  EXPECT_FALSE(strand->restore());

  strand->push();
  strand->clearUndoLst();
  EXPECT_FALSE(strand->restore());
}

TEST(Polystrand, CopiesOwnTheirContainer) {
  StrandPtr source = makeSegments(2);
  source->createSoShape();
  source->push();

  StrandPtr copied = hold(new Polystrand(*source));
  EXPECT_EQ(copied->numPolyLines(), 2u);
  EXPECT_NE(copied->polylines(), source->polylines());
  EXPECT_FALSE(copied->restore()) << "the copy starts without undo steps";

  StrandPtr assigned = makeSegments(5);
  assigned->createSoShape();
  *assigned = *source;
  EXPECT_EQ(assigned->numPolyLines(), 2u);
  EXPECT_NE(assigned->polylines(), source->polylines());
  assigned->remove(0);
  EXPECT_EQ(source->numPolyLines(), 2u);
  EXPECT_TRUE(assigned->restore()) << "assignment copies the undo stack";
  EXPECT_EQ(assigned->numPolyLines(), 2u);

  // The assigned object got rid of its old shape; the next createSoShape builds one.
  assigned->createSoShape();
  EXPECT_EQ(shownCoordIndex(assigned.get()), (std::vector<int>{0, 1, -1, 2, 3, -1}));
}

TEST(Polystrand, SelfAssignmentIsHarmless) {
  StrandPtr strand = makeSegments(2);
  strand->createSoShape();
  strand->push();
  Lines* before = strand->polylines();
  Polystrand& alias = *strand;
  *strand = alias;
  EXPECT_EQ(strand->polylines(), before);
  EXPECT_EQ(strand->numPolyLines(), 2u);
  EXPECT_EQ(shownCoordIndex(strand.get()), (std::vector<int>{0, 1, -1, 2, 3, -1}));
  EXPECT_TRUE(strand->restore());
}

TEST(Polystrand, ContainerConstructors) {
  Lines lines;
  lines.addPolyline(std::vector<Ge3D>{Ge3D(1, 2, 3)});
  StrandPtr copying = hold(new Polystrand(lines));
  EXPECT_NE(copying->polylines(), &lines);
  EXPECT_EQ(copying->polyline(0), (std::vector<double>{1, 2, 3}));

  auto* owned = new Lines(lines);
  StrandPtr owning = hold(new Polystrand(owned));
  EXPECT_EQ(owning->polylines(), owned);
  StrandPtr fromNull = hold(new Polystrand(static_cast<Lines*>(nullptr)));
  ASSERT_NE(fromNull->polylines(), nullptr);
  EXPECT_EQ(fromNull->numPolyLines(), 0u);
}

TEST(Polystrand, RebuildMessagesGoToTheErrorStream) {
  auto* raw = new ExposedStrand;
  StrandPtr strand = hold(raw);
  {
    StreamCapture err{std::cerr};
    strand->updateSoShape();
    EXPECT_EQ(err.text(), unbuiltWarning);
  }
  EXPECT_EQ(findFirst(strand.get(), SoIndexedLineSet::getClassTypeId()), nullptr);

  strand->createSoShape();
  strand->polylines()->addPolyline(std::vector<Ge3D>{Ge3D(), Ge3D(1, 1, 1)});
  StreamCapture err{std::cerr};
  EXPECT_NE(raw->createShapeSubgraph(), nullptr);
  EXPECT_EQ(err.text(), rebuildWarning);
  EXPECT_EQ(shownCoordIndex(strand.get()), (std::vector<int>{0, 1, -1}));
}

TEST(Polystrand, PickStylesAndPickShapes) {
  StrandPtr strand = makeSegments(2);
  std::vector<std::string> names;
  std::vector<Scenelet::pickStyleT> kinds;
  strand->getPickStyles(names, kinds);
  EXPECT_EQ(names, (std::vector<std::string>{"Vertex", "Line"}));
  EXPECT_EQ(kinds, (std::vector<Scenelet::pickStyleT>{Scenelet::POINT_PICK, Scenelet::LINE_PICK}));
  EXPECT_TRUE(strand->hasStyle(Scenelet::LINES));
  EXPECT_TRUE(strand->hasStyle(Scenelet::POINTS));
  EXPECT_FALSE(strand->hasStyle(Scenelet::FILLED));
  EXPECT_TRUE(strand->hasVertexDrag());

  strand->createSoShape();
  SoSeparator* vertexShape = strand->createSoPickShape("Vertex");
  ASSERT_NE(vertexShape, nullptr);
  vertexShape->ref();
  auto* points = static_cast<SoPointSet*>(findFirst(vertexShape, SoPointSet::getClassTypeId()));
  ASSERT_NE(points, nullptr);
  EXPECT_EQ(points->numPoints.getValue(), 4);
  EXPECT_EQ(static_cast<SoDrawStyle*>(vertexShape->getChild(0))->style.getValue(),
            SoDrawStyle::INVISIBLE);
  EXPECT_EQ(vertexShape->getChild(1), shownCoords(strand.get()));
  vertexShape->unref();

  SoSeparator* lineShape = strand->createSoPickShape("Line");
  ASSERT_NE(lineShape, nullptr);
  lineShape->ref();
  EXPECT_NE(findFirst(lineShape, SoIndexedLineSet::getClassTypeId()), nullptr);
  lineShape->unref();
  EXPECT_EQ(strand->createSoPickShape("Face"), nullptr);
}

TEST(Polystrand, SelectionKitsHighlightTheListedItems) {
  StrandPtr strand = makeSegments(2);
  strand->createSoShape();
  SoShapeKit* vertices = strand->createSoSelection("Vertex", {3, 0});
  ASSERT_NE(vertices, nullptr);
  vertices->ref();
  EXPECT_EQ(kitPoints(vertices), (std::vector<SbVec3f>{SbVec3f(1, 1, 0), SbVec3f(0, 0, 0)}));
  vertices->unref();

  SoShapeKit* lines = strand->createSoSelection("Line", {1});
  ASSERT_NE(lines, nullptr);
  lines->ref();
  EXPECT_EQ(kitCoordIndex(lines), (std::vector<int>{2, 3, -1}));
  EXPECT_EQ(lines->getPart("coordinate3", FALSE), shownCoords(strand.get()));
  lines->unref();

  EXPECT_EQ(strand->createSoSelection("Line", {}), nullptr);
  EXPECT_EQ(strand->createSoSelection("Face", {0}), nullptr);
}

TEST(Polystrand, UpdateRebuildsShownSelectionsOnTheNewNodes) {
  StrandPtr strand = makeSegments(2);
  strand->createSoShape();
  strand->setSelection("Line", strand->createSoSelection("Line", {0}));
  strand->polylines()->vertex(0) = Ge3D(-1, 0, 0);
  strand->updateSoShape();
  SoShapeKit* kit = shownSelection(strand.get(), "Line");
  ASSERT_NE(kit, nullptr);
  EXPECT_EQ(kit->getPart("coordinate3", FALSE), shownCoords(strand.get()));
  EXPECT_EQ(shownCoords(strand.get())->point[0], SbVec3f(-1, 0, 0));
}

TEST(Polystrand, SelectionsForgetRemovedItems) {
  StrandPtr strand = makeSegments(3);
  strand->createSoShape();
  strand->setSelection("Line", strand->createSoSelection("Line", {0, 2}));
  strand->setSelection("Vertex", strand->createSoSelection("Vertex", {5, 0}));

  strand->remove(2);
  SoShapeKit* lines = shownSelection(strand.get(), "Line");
  ASSERT_NE(lines, nullptr);
  EXPECT_EQ(kitCoordIndex(lines), (std::vector<int>{0, 1, -1}));
  SoShapeKit* vertices = shownSelection(strand.get(), "Vertex");
  ASSERT_NE(vertices, nullptr);
  EXPECT_EQ(kitPoints(vertices), (std::vector<SbVec3f>{SbVec3f(0, 0, 0)}));

  // When nothing selected is left, the highlight goes too.
  strand->setSelection("Line", strand->createSoSelection("Line", {1}));
  strand->remove(1);
  EXPECT_EQ(shownSelection(strand.get(), "Line"), nullptr);

  // Without a shape the lists are filtered all the same.
  StrandPtr hidden = makeSegments(2);
  hidden->createSoSelection("Line", {1});
  hidden->remove(1);
  hidden->createSoShape();
  hidden->updateSoShape();
  EXPECT_EQ(shownSelection(hidden.get(), "Line"), nullptr);
}

TEST(Polystrand, AllAndComplementaryIndices) {
  struct Case {
    const char* pickStyle;
    std::list<int> all;
    std::list<int> complement;  // of {1}
    const char* allMessage;
    const char* complementMessage;
  };
  const Case cases[] = {
      {"Vertex", {0, 1, 2, 3}, {0, 2, 3}, "", ""},
      {"Line", {0, 1}, {0}, "", ""},
      {"Edge", {}, {}, "", ""},
      {"Face", {}, {},
       "getAllIndices(): Render objects of type LineSet do not have items of type Face\n",
       "getComplementaryIndices(): Render objects of type LineSet do not have items of type Face\n"},
  };
  StrandPtr strand = makeSegments(2);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.pickStyle);
    std::list<int> all;
    std::list<int> complement;
    StreamCapture err{std::cerr};
    strand->getAllIndices(c.pickStyle, all);
    EXPECT_EQ(err.text(), c.allMessage);
    EXPECT_EQ(all, c.all);
    StreamCapture complementErr{std::cerr};
    strand->getComplementaryIndices(c.pickStyle, {1}, complement);
    EXPECT_EQ(complementErr.text(), c.complementMessage);
    EXPECT_EQ(complement, c.complement);
  }

  std::list<int> filled{7};
  StreamCapture err{std::cerr};
  strand->getAllIndices("Line", filled);
  strand->getComplementaryIndices("Edge", {}, filled);
  EXPECT_EQ(err.text(),
            "getAllIndices(): Non-empty list passed as argument. "
            "This may result in undefined behavior\n"
            "getComplementaryIndices(): Non-empty list passed as argument. "
            "This may result in undefined behavior\n");
  EXPECT_EQ(filled, (std::list<int>{7, 0, 1}));
}

TEST(Polystrand, DraggedVerticesReachTheContainer) {
  StrandPtr strand = makeSegments(1);
  strand->syncDragVertexCoord3(1, SbVec3f(2.5f, 0, -1));
  strand->syncDragVertexCoord3(2, SbVec3f(9, 9, 9));
  EXPECT_EQ(strand->polyline(0), (std::vector<double>{0, 0, 0, 2.5, 0, -1}));
  EXPECT_EQ(strand->polylines()->vertices.size(), 2u);
}
