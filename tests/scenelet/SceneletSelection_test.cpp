// Pick shapes and the selections shown per pick style.

#include "StreamCapture.h"
#include "TestScenelet.h"
#include "ZovNames.h"

#include <Inventor/nodekits/SoAppearanceKit.h>
#include <Inventor/nodekits/SoShapeKit.h>
#include <Inventor/nodes/SoDrawStyle.h>
#include <Inventor/nodes/SoIndexedLineSet.h>
#include <Inventor/nodes/SoLightModel.h>
#include <Inventor/nodes/SoMaterial.h>
#include <Inventor/nodes/SoMaterialBinding.h>
#include <Inventor/nodes/SoPickStyle.h>
#include <Inventor/nodes/SoTransform.h>
#include <gtest/gtest.h>

// A second setPickShape replaces the first shape rather than adding it. The pick-shape root then
// holds its own SHAPE pick style followed by the shape, and the object's own pick style turns
// UNPICKABLE so only the pick shape answers rays. Passing null empties the root and gives the
// object SHAPE picking back.
TEST(SceneletPickShape, OnlyThePickShapeIsPickableWhileSet)
{
  NodeRef<TestScenelet> object(new TestScenelet);
  auto* first = new SoSeparator;
  object->setPickShape(first);
  auto* shape = new SoSeparator;
  object->setPickShape(shape);

  // Two children, not three: the second call swapped out `first` instead of appending.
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

// Each selection sits in its own separator under the selection root, so the cast lets a test look
// inside that wrapper.
SoSeparator* selectionChild(TestScenelet& object, int i)
{
  return static_cast<SoSeparator*>(object._selectionRoot->getChild(i));
}

}  // namespace

// There is one wrapper per pick style. A second vertex selection replaces the first in place, in a
// wrapper named "Vertex" that holds a transform and then the kit. Null removes only that style's
// wrapper, which leaves the edge wrapper at index 0.
TEST(SceneletSelection, OneSelectionPerPickStyle)
{
  NodeRef<TestScenelet> object(new TestScenelet);
  auto* edges = new SoShapeKit;
  object->setSelection(PICK_STYLE_EDGE, edges);
  object->setSelection(PICK_STYLE_VERTEX, new SoShapeKit);
  auto* vertices = new SoShapeKit;
  object->setSelection(PICK_STYLE_VERTEX, vertices);

  // Edges at index 0 and vertices at index 1 follow the order of each style's first call; the
  // replaced vertex kit added no third wrapper.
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

// The ray style's wrapper is still found by name. A second call replaces instead of adding, null
// removes the wrapper, and nothing is written to std::cerr along the way.
TEST(SceneletSelection, NamesWithSpacesAreFoundAgain)
{
  NodeRef<TestScenelet> object(new TestScenelet);
  StreamCapture err{std::cerr};
  object->setSelection(PICK_STYLE_RAY, new SoShapeKit);
  auto* second = new SoShapeKit;
  object->setSelection(PICK_STYLE_RAY, second);
  ASSERT_EQ(object->_selectionRoot->getNumChildren(), 1);
  EXPECT_EQ(selectionChild(*object.get(), 0)->getChild(1), second);

  object->setSelection(PICK_STYLE_RAY, nullptr);
  EXPECT_EQ(object->_selectionRoot->getNumChildren(), 0);
  EXPECT_EQ(err.text(), "");
}

// Every highlight kit takes the given coordinates and shape as its parts, cannot be picked, binds
// its material overall and draws unlit in one diffuse colour. Only the item size depends on the
// style: POINTS gets point size 8, LINES gets line width 3, and FILLED keeps both SoDrawStyle
// defaults.
TEST(SceneletSelection, HighlightKitsShareOneLookAndSizeTheirItems)
{
  struct Case {
    Scenelet::drawStyleT items;
    float pointSize;
    float lineWidth;
  };
  // The defaults are read from a fresh SoDrawStyle, so the expected values follow the library
  // instead of fixed numbers.
  NodeRef<SoDrawStyle> defaults(new SoDrawStyle);
  const float point = defaults->pointSize.getValue();
  const float line = defaults->lineWidth.getValue();
  const Case cases[] = {{Scenelet::POINTS, 8.0f, line},
                        {Scenelet::LINES, point, 3.0f},
                        {Scenelet::FILLED, point, line}};
  for (const Case& c : cases) {
    auto* coords = new SoCoordinate3;
    auto* shape = new SoIndexedLineSet;
    // getPart with FALSE creates nothing, so a null result means the kit never made that part.
    NodeRef<SoShapeKit> kit(TestScenelet::createHighlightKit(c.items, coords, shape));
    EXPECT_EQ(kit->getPart("coordinate3", FALSE), coords) << c.items;
    EXPECT_EQ(kit->getPart("shape", FALSE), shape) << c.items;
    auto* pick = static_cast<SoPickStyle*>(kit->getPart("pickStyle", FALSE));
    ASSERT_NE(pick, nullptr);
    EXPECT_EQ(pick->style.getValue(), SoPickStyle::UNPICKABLE);
    auto* binding = static_cast<SoMaterialBinding*>(kit->getPart("materialBinding", FALSE));
    ASSERT_NE(binding, nullptr);
    EXPECT_EQ(binding->value.getValue(), SoMaterialBinding::OVERALL);

    auto* appearance = static_cast<SoAppearanceKit*>(kit->getPart("appearance", FALSE));
    ASSERT_NE(appearance, nullptr);
    auto* light = static_cast<SoLightModel*>(appearance->getPart("lightModel", FALSE));
    auto* material = static_cast<SoMaterial*>(appearance->getPart("material", FALSE));
    auto* drawStyle = static_cast<SoDrawStyle*>(appearance->getPart("drawStyle", FALSE));
    ASSERT_TRUE(light && material && drawStyle);
    EXPECT_EQ(light->model.getValue(), SoLightModel::BASE_COLOR);
    ASSERT_EQ(material->diffuseColor.getNum(), 1);
    EXPECT_EQ(material->diffuseColor[0], SbColor(0.75f, 0.1f, 0.0f));
    EXPECT_EQ(drawStyle->style.getValue(), SoDrawStyle::FILLED);
    EXPECT_EQ(drawStyle->pointSize.getValue(), c.pointSize) << c.items;
    EXPECT_EQ(drawStyle->lineWidth.getValue(), c.lineWidth) << c.items;
  }
}
