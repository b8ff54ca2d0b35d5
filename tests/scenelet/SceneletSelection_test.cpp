// Pick shapes and the selections shown per pick style.

#include "StderrCapture.h"
#include "TestScenelet.h"
#include "ZovNames.h"

#include <Inventor/nodekits/SoShapeKit.h>
#include <Inventor/nodes/SoPickStyle.h>
#include <Inventor/nodes/SoTransform.h>
#include <gtest/gtest.h>

TEST(SceneletPickShape, OnlyThePickShapeIsPickableWhileSet)
{
  NodeRef<TestScenelet> object(new TestScenelet);
  auto* first = new SoSeparator;
  object->setPickShape(first);
  auto* shape = new SoSeparator;
  object->setPickShape(shape);

  ASSERT_EQ(object->_pickShapeRoot->getNumChildren(), 2);
  auto* ownStyle = static_cast<SoPickStyle*>(object->_pickShapeRoot->getChild(0));
  ASSERT_TRUE(ownStyle->isOfType(SoPickStyle::getClassTypeId()));
  EXPECT_EQ(ownStyle->style.getValue(), SoPickStyle::SHAPE);
  EXPECT_EQ(object->_pickShapeRoot->getChild(1), shape);
  EXPECT_EQ(object->getPickStyle()->style.getValue(), SoPickStyle::UNPICKABLE);

  object->setPickShape(nullptr);
  EXPECT_EQ(object->_pickShapeRoot->getNumChildren(), 0);
  EXPECT_EQ(object->getPickStyle()->style.getValue(), SoPickStyle::SHAPE);
}

namespace {

SoSeparator* selectionChild(TestScenelet& object, int i)
{
  return static_cast<SoSeparator*>(object._selectionRoot->getChild(i));
}

}  // namespace

TEST(SceneletSelection, OneSelectionPerPickStyle)
{
  NodeRef<TestScenelet> object(new TestScenelet);
  auto* edges = new SoShapeKit;
  object->setSelection(PICK_STYLE_EDGE, edges);
  object->setSelection(PICK_STYLE_VERTEX, new SoShapeKit);
  auto* vertices = new SoShapeKit;
  object->setSelection(PICK_STYLE_VERTEX, vertices);

  ASSERT_EQ(object->_selectionRoot->getNumChildren(), 2);
  SoSeparator* shown = selectionChild(*object.get(), 1);
  EXPECT_EQ(shown->getName(), SbName("Vertex"));
  ASSERT_EQ(shown->getNumChildren(), 2);
  EXPECT_TRUE(shown->getChild(0)->isOfType(SoTransform::getClassTypeId()));
  EXPECT_EQ(shown->getChild(1), vertices);

  object->setSelection(PICK_STYLE_VERTEX, nullptr);
  ASSERT_EQ(object->_selectionRoot->getNumChildren(), 1);
  EXPECT_EQ(selectionChild(*object.get(), 0)->getChild(1), edges);
}

TEST(SceneletSelection, NamesWithSpacesAreFoundAgain)
{
  NodeRef<TestScenelet> object(new TestScenelet);
  StderrCapture err;
  object->setSelection(PICK_STYLE_RAY, new SoShapeKit);
  auto* second = new SoShapeKit;
  object->setSelection(PICK_STYLE_RAY, second);
  ASSERT_EQ(object->_selectionRoot->getNumChildren(), 1);
  EXPECT_EQ(selectionChild(*object.get(), 0)->getChild(1), second);

  object->setSelection(PICK_STYLE_RAY, nullptr);
  EXPECT_EQ(object->_selectionRoot->getNumChildren(), 0);
  EXPECT_EQ(err.text(), "");
}
