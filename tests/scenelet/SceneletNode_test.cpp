// Node-type registration, the fixed children, copying, the base warnings of the virtual
// operations and tearing an object down.

#include "StreamCapture.h"
#include "TestScenelet.h"

#include <Inventor/SoType.h>
#include <Inventor/lists/SoTypeList.h>
#include <Inventor/nodes/SoPickStyle.h>
#include <Inventor/nodes/SoShapeHints.h>
#include <Inventor/nodes/SoTransform.h>
#include <gtest/gtest.h>

#include <functional>

TEST(SceneletType, InitClassTwiceRegistersOnce)
{
  const SoType registered = Scenelet::getClassTypeId();
  // The global test environment already registered the type; this second call must change nothing.
  Scenelet::initClass();

  EXPECT_EQ(Scenelet::getClassTypeId(), registered);
  SoTypeList separators;
  // Collects every type derived from SoSeparator to count those named Scenelet.
  SoType::getAllDerivedFrom(SoSeparator::getClassTypeId(), separators);
  int named = 0;
  for (int i = 0; i < separators.getLength(); ++i)
    named += separators[i].getName() == SbName("Scenelet");
  // Exactly one type carries the name, so the second call registered nothing new.
  EXPECT_EQ(named, 1);
}

TEST(SceneletType, EveryRenderObjectReportsTheSceneletType)
{
  NodeRef<TestScenelet> object(new TestScenelet);
  EXPECT_NE(Scenelet::getClassTypeId(), SoType::badType());
  // A TestScenelet reports Scenelet's own type, so the subclass adds no type of its own.
  EXPECT_EQ(object->getTypeId(), Scenelet::getClassTypeId());
  EXPECT_EQ(SoType::fromName("Scenelet").getParent(), SoSeparator::getClassTypeId());
}

TEST(SceneletNode, ConstructionBuildsTheSixChildren)
{
  NodeRef<TestScenelet> object(new TestScenelet);
  ASSERT_EQ(object->getNumChildren(), 6);
  // The fixed child order other tests rely on: 0 transform, 1 pick shape root, 2 pick style, 3
  // selection root, 4 shape hints, 5 style root.
  const SoNode* expected[] = {object->_localTransform, object->_pickShapeRoot, object->_pickStyle,
                              object->_selectionRoot, object->_shapeHints, object->_styleRoot};
  for (int i = 0; i < 6; ++i)
    EXPECT_EQ(object->getChild(i), expected[i]) << "child " << i;
  EXPECT_EQ(object->getName(), SbName("Scenelet"));
  EXPECT_EQ(object->_shapeHints->vertexOrdering.getValue(), SoShapeHints::COUNTERCLOCKWISE);
  EXPECT_EQ(object->_pickStyle->style.getValue(), SoPickStyle::SHAPE);
  EXPECT_EQ(object->_shapeSubgraph, nullptr);
  // Style slots stay empty until a shape is built.
  for (SoSeparator* slot : object->_styleSubgraphs)
    EXPECT_EQ(slot, nullptr);
  // Both POV-Ray radii start at 0.01.
  EXPECT_EQ(object->_povRayRadius->lineRadius, 0.01);
  EXPECT_EQ(object->_povRayRadius->pointRadius, 0.01);
}

TEST(SceneletNode, CopyTakesTransformHintsAndRadiiButNoShape)
{
  NodeRef<TestScenelet> original(new TestScenelet);
  original->createSoShape();
  original->getLocalTransform()->translation.setValue(1, 2, 3);
  original->getShapeHints()->creaseAngle = 0.5f;
  original->_povRayRadius->lineRadius = 0.25;
  original->_povRayRadius->pointRadius = 0.5;

  NodeRef<TestScenelet> copy(new TestScenelet(*original.get()));
  // The copy gets its own transform node holding the original's values, not a shared node.
  EXPECT_NE(copy->getLocalTransform(), original->getLocalTransform());
  EXPECT_EQ(copy->getChild(0), copy->getLocalTransform());
  EXPECT_EQ(copy->getLocalTransform()->translation.getValue(), SbVec3f(1, 2, 3));
  EXPECT_EQ(copy->getChild(4), copy->getShapeHints());
  EXPECT_EQ(copy->getShapeHints()->creaseAngle.getValue(), 0.5f);
  EXPECT_EQ(copy->_povRayRadius->lineRadius, 0.25);
  EXPECT_EQ(copy->_povRayRadius->pointRadius, 0.5);
  // The copy has no shape even though the original built one, and its style root is empty.
  EXPECT_EQ(copy->_shapeSubgraph, nullptr);
  EXPECT_EQ(copy->_styleRoot->getNumChildren(), 0);
}

TEST(SceneletNode, AssignmentRebuildsTheChildrenAndDropsTheShape)
{
  NodeRef<TestScenelet> source(new TestScenelet);
  source->getLocalTransform()->translation.setValue(4, 5, 6);
  NodeRef<TestScenelet> target(new TestScenelet);
  target->createSoShape();

  *target.get() = *source.get();
  // Assignment rebuilds the six fixed children and drops the target's built shape.
  EXPECT_EQ(target->getNumChildren(), 6);
  EXPECT_EQ(target->_shapeSubgraph, nullptr);
  EXPECT_EQ(target->getLocalTransform()->translation.getValue(), SbVec3f(4, 5, 6));

  *target.get() = *target.get();  // self-assignment changes nothing
  // Self-assignment leaves the six children in place.
  EXPECT_EQ(target->getNumChildren(), 6);
}

TEST(SceneletNode, ClearWarnsOncePerStyleGraphHeldElsewhere)
{
  NodeRef<TestScenelet> object(new TestScenelet);
  object->createSoShape();
  // These two graphs get a reference from outside the object.
  NodeRef<SoSeparator> heldFaces(object->_styleSubgraphs[Scenelet::FILLED]);
  NodeRef<SoSeparator> heldPoints(object->_styleSubgraphs[Scenelet::POINTS]);

  StreamCapture err{std::cerr};
  object->clear_this();
  // One warning for each of the two graphs held here.
  EXPECT_EQ(err.text(), "Scenelet: WARNING -- Style graph reference count exceeds 2.\n"
                        "Scenelet: WARNING -- Style graph reference count exceeds 2.\n");
  // The object released its own references, leaving only the test's.
  EXPECT_EQ(heldFaces->getRefCount(), 1);
  EXPECT_EQ(object->getNumChildren(), 0);
  // clear_this removes every child and frees and nulls the radius record.
  EXPECT_EQ(object->_povRayRadius, nullptr);
}

TEST(SceneletNode, ReplacingAFixedChildOnlyWhenItIsAChild)
{
  NodeRef<TestScenelet> object(new TestScenelet);
  auto* transform = new SoTransform;
  object->setLocalTransform(transform);
  EXPECT_EQ(object->getLocalTransform(), transform);
  // The new transform takes the old one's place at index 0.
  EXPECT_EQ(object->getChild(0), transform);

  auto* hints = new SoShapeHints;
  object->setShapeHints(hints);
  EXPECT_EQ(object->getChild(4), hints);

  auto* pickStyle = new SoPickStyle;
  object->setPickStyle(pickStyle);
  EXPECT_EQ(object->getChild(2), pickStyle);

  // Once the pick style is no longer a child, setPickStyle does nothing.
  object->removeChild(pickStyle);
  // The object never takes the stray node, so the test owns it and it goes at the end of the test.
  NodeRef<SoPickStyle> stray(new SoPickStyle);
  object->setPickStyle(stray.get());
  // The getter still returns the removed node, and the child count stays 5.
  EXPECT_EQ(object->getPickStyle(), pickStyle);
  EXPECT_EQ(object->getNumChildren(), 5);
}

// --- Base versions of the virtual operations ---------------------------------------------

struct BaseWarningCase {
  // Label printed on failure.
  const char* operation;
  // Runs one base operation and checks its result.
  std::function<void(Scenelet&)> call;
  // Exact text that call must print to std::cerr.
  const char* message;
};

// Overrides nothing, so every virtual call takes the base version; the using lines make the
// protected static warning helpers callable here.
class BareScenelet : public Scenelet {
public:
  BareScenelet() = default;
  using Scenelet::warnShapeAlreadyBuilt;
  using Scenelet::warnShapeNotBuilt;
};

TEST(SceneletNode, BaseOperationsWarnExactly)
{
  std::vector<std::string> names;
  std::vector<Scenelet::pickStyleT> kinds;
  std::vector<std::string> files;
  std::vector<Scenelet::saveFormatT> formats;
  // Input indices; result starts as {9} so an overwrite can be seen.
  std::list<int> indices{3, 1};
  std::list<int> result{9};
  std::string error;
  // Each case runs under its own capture, so its message is compared on its own; hasVertexDrag
  // must print nothing.
  const BaseWarningCase cases[] = {
      {"createSoPickShape", [](Scenelet& s) { EXPECT_EQ(s.createSoPickShape("Vertex"), nullptr); },
       "Scenelet: WARNING -- createSoPickShape is not overloaded in derived class.\n"},
      {"createSoSelection",
       [&](Scenelet& s) { EXPECT_EQ(s.createSoSelection("Vertex", indices), nullptr); },
       "Scenelet: WARNING -- createSoSelection is not overloaded in derived class.\n"},
      {"getPickStyles", [&](Scenelet& s) { s.getPickStyles(names, kinds); },
       "Scenelet: WARNING -- getPickStyles is not overloaded in derived class.\n"},
      {"hasStyle", [](Scenelet& s) { EXPECT_FALSE(s.hasStyle(Scenelet::FILLED)); },
       "Scenelet: WARNING -- hasStyle is not overloaded in derived class.\n"},
      {"exportGeometry2PovRay", [&](Scenelet& s) { s.exportGeometry2PovRay("out", files); },
       "Scenelet: WARNING -- exportPovRay is not overloaded in derived class.\n"},
      {"saveAs",
       [&](Scenelet& s) { EXPECT_FALSE(s.saveAs("x.obj", Scenelet::OBJ_FORMAT, error)); },
       "Scenelet: WARNING -- saveAs is not overloaded in derived class.\n"},
      {"getSaveFormats", [&](Scenelet& s) { s.getSaveFormats(files, formats); },
       "Scenelet: WARNING -- getSaveFormats is not overloaded in derived class.\n"},
      {"getAllIndices", [&](Scenelet& s) { s.getAllIndices("Vertex", indices); },
       "This render object does not support the full set of selection methods. "
       "Select All is not supported.\n"},
      {"getComplementaryIndices",
       [&](Scenelet& s) { s.getComplementaryIndices("Vertex", indices, result); },
       "This render object does not support the full set of selection methods. "
       "Invert selection if not supported.\n"},
      {"hasVertexDrag", [](Scenelet& s) { EXPECT_FALSE(s.hasVertexDrag()); }, ""},
      {"syncDragVertexCoord3", [](Scenelet& s) { s.syncDragVertexCoord3(2, SbVec3f(1, 2, 3)); },
       "WARNING: Scenelet::syncVertexCoord3 has not been implemented in derived class.\n"},
      {"warnShapeAlreadyBuilt", [](Scenelet&) { BareScenelet::warnShapeAlreadyBuilt(); },
       "Presumably you want to force the Inventor objects to be updated. "
       "This methode is not intended for this purpose.\nInvoking updateSoShape() instead.\n"},
      {"warnShapeNotBuilt", [](Scenelet&) { BareScenelet::warnShapeNotBuilt(); },
       "It appears if this object has not been initialized yet\nShape cannot be updated\n"},
  };
  NodeRef<BareScenelet> object(new BareScenelet);
  for (const BaseWarningCase& c : cases) {
    StreamCapture err{std::cerr};
    c.call(*object.get());
    EXPECT_EQ(err.text(), c.message) << c.operation;
  }
  // The base versions leave their output lists empty.
  EXPECT_TRUE(names.empty());
  EXPECT_TRUE(kinds.empty());
  EXPECT_TRUE(files.empty());
  EXPECT_TRUE(formats.empty());
  // getAllIndices leaves its list untouched.
  EXPECT_EQ(indices, (std::list<int>{3, 1}));
  // The base complement replaces result with a copy of the input list, dropping the 9.
  EXPECT_EQ(result, (std::list<int>{3, 1}));
}

TEST(SceneletNode, ComplementOfAListIntoItselfKeepsIt)
{
  NodeRef<BareScenelet> object(new BareScenelet);
  std::list<int> selected{4, 2};
  StreamCapture err{std::cerr};
  // Input and result are the same list; it must come back unchanged, not cleared.
  object->getComplementaryIndices("Face", selected, selected);
  EXPECT_EQ(selected, (std::list<int>{4, 2}));
}

TEST(SceneletNode, NullShapeNeitherRecursesNorAddsAChild)
{
  // Made through the type system, so it is a plain Scenelet with only the base operations.
  SoNode* made = static_cast<SoNode*>(SoType::fromName("Scenelet").createInstance());
  ASSERT_NE(made, nullptr);
  NodeRef<Scenelet> object(static_cast<Scenelet*>(made));

  StreamCapture err{std::cerr};
  // The base createSoShape returns the object itself.
  EXPECT_EQ(object->createSoShape(), object.get());
  object->updateSoAppearance(Scenelet::DEFAULT_APPEARANCE);
  object->updateSoShape();
  EXPECT_EQ(object->getMaterial(Scenelet::FILLED), nullptr);
  EXPECT_EQ(err.text(), "Scenelet: WARNING -- updateSoAppearance is not overloaded in derived class.\n"
                        "Scenelet: WARNING -- updateSoShape is not overloaded in derived class.\n");
  EXPECT_EQ(object->getNumChildren(), 6);
  // The style root, child 5, stays empty: no shape was added.
  EXPECT_EQ(static_cast<SoSeparator*>(object->getChild(5))->getNumChildren(), 0);
}

TEST(SceneletNode, DestroyingEndsDragsSilentlyWithoutWriteBack)
{
  TestScenelet::SyncLog log;
  {
    StreamCapture err{std::cerr};
    auto* object = new TestScenelet;
    object->ref();
    // Write-backs go to a log outside the object, so they can be checked after it is gone.
    object->syncLog = &log;
    object->createSoShape();
    ASSERT_TRUE(object->dragVertex(1, 1.0f));
    std::list<int> indices{2, 3};
    object->dragVertices(indices, 1.0f);
    ASSERT_NE(object->_multiDragData, nullptr);
    // The last reference goes with one single drag and one multi drag still running.
    object->unref();
    // Tearing down ends both drags without printing anything.
    EXPECT_EQ(err.text(), "");
  }
  // Nothing was written back: destruction ends the drags without syncing their positions.
  EXPECT_TRUE(log.empty());
}
