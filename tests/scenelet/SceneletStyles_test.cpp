// Style subgraphs: building, visibility, hiding and the per-style attributes.

#include "StreamCapture.h"
#include "TestScenelet.h"

#include <Inventor/nodes/SoDrawStyle.h>
#include <Inventor/nodes/SoLightModel.h>
#include <Inventor/nodes/SoMaterial.h>
#include <Inventor/nodes/SoMaterialBinding.h>
#include <gtest/gtest.h>

#include <cmath>

namespace {

using Style = Scenelet::drawStyleT;

// A style graph holds its light model, draw style, material, binding and shape subgraph in that
// order, so child 1 is the draw style.
SoDrawStyle* drawStyleOf(SoSeparator* styleGraph)
{
  return static_cast<SoDrawStyle*>(styleGraph->getChild(1));
}

// Copies the children in order, so whole child lists can be compared with one EXPECT_EQ.
std::vector<SoNode*> childrenOf(SoGroup* group)
{
  std::vector<SoNode*> children;
  for (int i = 0; i < group->getNumChildren(); ++i)
    children.push_back(group->getChild(i));
  return children;
}

}  // namespace

// Holds the styles the object owns and the single style expected to be visible after the build.
struct StyleSetCase {
  std::set<Style> styles;
  Style visible;
};

class SceneletStyleSets : public ::testing::TestWithParam<StyleSetCase> {};

// createSoShape builds graphs only for the owned styles. Each graph has five children and ends in
// the one shared shape subgraph. The graphs go under the style root in FILLED, LINES, POINTS
// order, and only the first owned style is visible. The appearance update runs once, and a second
// createSoShape builds and updates nothing.
TEST_P(SceneletStyleSets, OnlyTheFirstStyleIsVisibleAndABuildHappensOnce)
{
  const StyleSetCase& c = GetParam();
  NodeRef<TestScenelet> object(new TestScenelet(c.styles));
  object->createSoShape();

  std::vector<SoNode*> expected;
  for (Style style : {Scenelet::FILLED, Scenelet::LINES, Scenelet::POINTS}) {
    SoSeparator* graph = object->_styleSubgraphs[style];
    // A graph exists exactly when its style is owned; for example, {LINES, POINTS} leaves the
    // FILLED slot null.
    ASSERT_EQ(graph != nullptr, c.styles.count(style) > 0) << style;
    if (!graph)
      continue;
    expected.push_back(graph);
    ASSERT_EQ(graph->getNumChildren(), 5);
    EXPECT_TRUE(graph->getChild(0)->isOfType(SoLightModel::getClassTypeId()));
    EXPECT_TRUE(graph->getChild(1)->isOfType(SoDrawStyle::getClassTypeId()));
    EXPECT_TRUE(graph->getChild(2)->isOfType(SoMaterial::getClassTypeId()));
    EXPECT_TRUE(graph->getChild(3)->isOfType(SoMaterialBinding::getClassTypeId()));
    EXPECT_EQ(graph->getChild(4), object->_shapeSubgraph);
    EXPECT_EQ(object->styleIsVisible(style), style == c.visible) << style;
  }
  EXPECT_EQ(childrenOf(object->_styleRoot), expected);
  EXPECT_EQ(object->appearanceUpdates, 1);

  // The repeat call must be a no-op: same children, and both counters stay at 1.
  object->createSoShape();
  EXPECT_EQ(childrenOf(object->_styleRoot), expected);
  EXPECT_EQ(object->shapeBuilds, 1);
  EXPECT_EQ(object->appearanceUpdates, 1);
}

// The cases drop styles from the front, so the visible style moves from FILLED to LINES to POINTS.
INSTANTIATE_TEST_SUITE_P(
    Styles, SceneletStyleSets,
    ::testing::Values(
        StyleSetCase{{Scenelet::FILLED, Scenelet::LINES, Scenelet::POINTS}, Scenelet::FILLED},
        StyleSetCase{{Scenelet::LINES, Scenelet::POINTS}, Scenelet::LINES},
        StyleSetCase{{Scenelet::POINTS}, Scenelet::POINTS}));

// FILLED starts Phong-lit with white ambient and a blue-grey diffuse colour. LINES and POINTS
// start unlit, black and INVISIBLE. All three share line width 1.5, point size 2.5 and OVERALL
// binding.
TEST(SceneletStyles, StyleGraphsStartWithTheirOwnAttributes)
{
  NodeRef<TestScenelet> object(new TestScenelet);
  object->createSoShape();

  SoSeparator* faces = object->_styleSubgraphs[Scenelet::FILLED];
  EXPECT_EQ(static_cast<SoLightModel*>(faces->getChild(0))->model.getValue(), SoLightModel::PHONG);
  EXPECT_EQ(drawStyleOf(faces)->style.getValue(), SoDrawStyle::FILLED);
  auto* faceMaterial = static_cast<SoMaterial*>(faces->getChild(2));
  EXPECT_EQ(faceMaterial->ambientColor[0], SbColor(1, 1, 1));
  EXPECT_EQ(faceMaterial->diffuseColor[0], SbColor(0.29803923f, 0.3529412f, 0.50980395f));

  for (Style style : {Scenelet::LINES, Scenelet::POINTS}) {
    SoSeparator* graph = object->_styleSubgraphs[style];
    EXPECT_EQ(static_cast<SoLightModel*>(graph->getChild(0))->model.getValue(),
              SoLightModel::BASE_COLOR);
    EXPECT_EQ(static_cast<SoMaterial*>(graph->getChild(2))->diffuseColor[0], SbColor(0, 0, 0));
    EXPECT_EQ(drawStyleOf(graph)->style.getValue(), SoDrawStyle::INVISIBLE);
  }
  for (Style style : {Scenelet::FILLED, Scenelet::LINES, Scenelet::POINTS}) {
    SoSeparator* graph = object->_styleSubgraphs[style];
    EXPECT_EQ(drawStyleOf(graph)->lineWidth.getValue(), 1.5f);
    EXPECT_EQ(drawStyleOf(graph)->pointSize.getValue(), 2.5f);
    EXPECT_EQ(static_cast<SoMaterialBinding*>(graph->getChild(3))->value.getValue(),
              SoMaterialBinding::OVERALL);
  }

  // showStyle(POINTS) turns that graph's INVISIBLE draw style into SoDrawStyle::POINTS, and
  // hideStyle hides the first style as well.
  object->showStyle(Scenelet::POINTS);
  EXPECT_EQ(drawStyleOf(object->_styleSubgraphs[Scenelet::POINTS])->style.getValue(),
            SoDrawStyle::POINTS);
  object->hideStyle(Scenelet::FILLED);
  EXPECT_FALSE(object->styleIsVisible(Scenelet::FILLED));
}

// toStyle maps 0, 1 and 2 to FILLED, LINES and POINTS; any larger index, such as 3 or 100, gives
// UNKNOWN_STYLE.
TEST(SceneletStyles, ToStyleMapsIndices)
{
  const std::pair<unsigned, Style> cases[] = {{0, Scenelet::FILLED},
                                              {1, Scenelet::LINES},
                                              {2, Scenelet::POINTS},
                                              {3, Scenelet::UNKNOWN_STYLE},
                                              {100, Scenelet::UNKNOWN_STYLE}};
  for (const auto& c : cases)
    EXPECT_EQ(Scenelet::toStyle(c.first), c.second) << c.first;
}

// Reading an attribute from an object not yet built runs createSoShape first, so shapeBuilds
// becomes 1 and the material returned is child 2 of the FILLED graph.
TEST(SceneletStyles, AttributeAccessBuildsTheShapeFirst)
{
  NodeRef<TestScenelet> object(new TestScenelet);
  SoMaterial* material = object->getMaterial(Scenelet::FILLED);
  EXPECT_EQ(object->shapeBuilds, 1);
  EXPECT_EQ(material, object->_styleSubgraphs[Scenelet::FILLED]->getChild(2));
}

// Every byte triple set as a diffuse colour reads back as the same integers, so the conversion
// between bytes and floats loses nothing. Setting the colour also leaves exactly one diffuse
// colour and resets the PER_VERTEX binding to OVERALL, without any warning.
TEST(SceneletStyles, ColourRoundTripsAndBindsOverall)
{
  NodeRef<TestScenelet> object(new TestScenelet);
  object->getMaterialBinding(Scenelet::LINES)->value = SoMaterialBinding::PER_VERTEX;
  StreamCapture err{std::cerr};
  for (unsigned v = 0; v < 256; ++v) {
    // For example, v = 40 sets (40, 215, 24), because 280 mod 256 is 24.
    object->setDiffuseColor(Scenelet::LINES, v, 255 - v, (v * 7) % 256);
    unsigned r = 0, g = 0, b = 0;
    ASSERT_TRUE(object->getDiffuseColor(Scenelet::LINES, r, g, b));
    ASSERT_EQ(r, v);
    ASSERT_EQ(g, 255 - v);
    ASSERT_EQ(b, (v * 7) % 256);
  }
  EXPECT_EQ(object->getMaterial(Scenelet::LINES)->diffuseColor.getNum(), 1);
  EXPECT_EQ(object->getMaterialBinding(Scenelet::LINES)->value.getValue(),
            SoMaterialBinding::OVERALL);
  EXPECT_EQ(err.text(), "");
}

// Reading scales each float by 255 and limits the result to the unsigned range, not to 0..255. The
// stored 510 reads back as 510, and 2.0 would also give 510. Likewise -0.5 gives 0, overwriting
// the 7 placed in g, and 1e30 gives 4294967295.
TEST(SceneletStyles, ColourOutsideTheByteRangeStaysInsideUnsigned)
{
  NodeRef<TestScenelet> object(new TestScenelet);
  object->setDiffuseColor(Scenelet::FILLED, 510, 0, 0);  // stored unclamped
  object->getMaterial(Scenelet::FILLED)->diffuseColor.set1Value(0, SbColor(2.0f, -0.5f, 1e30f));
  unsigned r = 0, g = 7, b = 0;
  ASSERT_TRUE(object->getDiffuseColor(Scenelet::FILLED, r, g, b));
  EXPECT_EQ(r, 510u);
  EXPECT_EQ(g, 0u);
  EXPECT_EQ(b, 4294967295u);
}

// Each attribute reads back what was set, except the line pattern, which keeps only its low 16
// bits: 0x1F0F0 reads as 0xF0F0. Setting a material, light model or binding swaps that node in
// place, so the graph keeps five children.
TEST(SceneletStyles, AttributesReadBackWhatWasSet)
{
  NodeRef<TestScenelet> object(new TestScenelet);
  object->setPointSize(Scenelet::POINTS, 6.5f);
  object->setLineWidth(Scenelet::POINTS, 3.0f);
  object->setLinePattern(Scenelet::POINTS, 0x1F0F0u);
  object->setTransparency(Scenelet::POINTS, 0.25f);
  EXPECT_EQ(object->getPointSize(Scenelet::POINTS), 6.5f);
  EXPECT_EQ(object->getLineWidth(Scenelet::POINTS), 3.0f);
  EXPECT_EQ(object->getLinePattern(Scenelet::POINTS), 0xF0F0u);
  EXPECT_EQ(object->getTransparency(Scenelet::POINTS), 0.25f);

  auto* material = new SoMaterial;
  object->setMaterial(Scenelet::POINTS, material);
  EXPECT_EQ(object->getMaterial(Scenelet::POINTS), material);
  auto* lightModel = new SoLightModel;
  object->setLightModel(Scenelet::POINTS, lightModel);
  EXPECT_EQ(object->getLightModel(Scenelet::POINTS), lightModel);
  auto* binding = new SoMaterialBinding;
  object->setMaterialBinding(Scenelet::POINTS, binding);
  EXPECT_EQ(object->getMaterialBinding(Scenelet::POINTS), binding);
  EXPECT_EQ(object->_styleSubgraphs[Scenelet::POINTS]->getNumChildren(), 5);
}

// One case: the operation's name, a call that also checks its result, and the exact text expected
// on std::cerr.
struct MissingStyleCase {
  const char* operation;
  std::function<void(Scenelet&)> call;
  const char* message;
};

// With only POINTS owned, accessors for any other style return neutral values. Node getters give
// null, float getters give -1, getLinePattern gives 0xFFFFFFFF, and getDiffuseColor returns false.
// Node getters and setMaterial stay silent, while the others print one warning line each.
TEST(SceneletStyles, MissingStyleGivesNeutralResults)
{
  unsigned r = 7, g = 8, b = 9;
  // NodeRef keeps `unused` referenced whether or not setMaterial takes it.
  NodeRef<SoMaterial> unused(new SoMaterial);
  const MissingStyleCase cases[] = {
      {"getMaterial", [](Scenelet& s) { EXPECT_EQ(s.getMaterial(Scenelet::FILLED), nullptr); }, ""},
      {"getLightModel", [](Scenelet& s) { EXPECT_EQ(s.getLightModel(Scenelet::LINES), nullptr); }, ""},
      {"getMaterialBinding",
       [](Scenelet& s) { EXPECT_EQ(s.getMaterialBinding(Scenelet::UNKNOWN_STYLE), nullptr); }, ""},
      {"setMaterial", [&](Scenelet& s) { s.setMaterial(Scenelet::FILLED, unused.get()); }, ""},
      {"setDiffuseColor", [](Scenelet& s) { s.setDiffuseColor(Scenelet::FILLED, 1, 2, 3); },
       "Scenelet::setDiffuseColor WARNING -- Couldn't get material for requested style.\n"},
      {"getDiffuseColor",
       [&](Scenelet& s) { EXPECT_FALSE(s.getDiffuseColor(Scenelet::FILLED, r, g, b)); },
       "Scenelet::getDiffuseColor WARNING -- Couldn't get material for requested style.\n"},
      {"setPointSize", [](Scenelet& s) { s.setPointSize(Scenelet::LINES, 2); },
       "Scenelet::setPointSize WARNING -- Couldn't get DrawStyle.\n"},
      {"getPointSize", [](Scenelet& s) { EXPECT_EQ(s.getPointSize(Scenelet::LINES), -1.0f); },
       "Scenelet::getPointSize WARNING -- Couldn't get DrawStyle.\n"},
      {"setLineWidth", [](Scenelet& s) { s.setLineWidth(Scenelet::LINES, 2); },
       "Scenelet::setLineWidth WARNING -- Couldn't get DrawStyle.\n"},
      {"getLineWidth", [](Scenelet& s) { EXPECT_EQ(s.getLineWidth(Scenelet::LINES), -1.0f); },
       "Scenelet::getLineWidth WARNING -- Couldn't get DrawStyle.\n"},
      {"setLinePattern", [](Scenelet& s) { s.setLinePattern(Scenelet::FILLED, 3); },
       "Scenelet::setLinePattern WARNING -- Couldn't get DrawStyle.\n"},
      {"getLinePattern",
       [](Scenelet& s) { EXPECT_EQ(s.getLinePattern(Scenelet::FILLED), 0xFFFFFFFFu); },
       "Scenelet::getLinePattern WARNING -- Couldn't get DrawStyle.\n"},
      {"setTransparency", [](Scenelet& s) { s.setTransparency(Scenelet::UNKNOWN_STYLE, 0.5f); },
       "Scenelet::setTransparancy WARNING -- Couldn't get material for requested style.\n"},
      {"getTransparency",
       [](Scenelet& s) { EXPECT_EQ(s.getTransparency(Scenelet::UNKNOWN_STYLE), -1.0f); },
       "Scenelet::getTransparancy WARNING -- Couldn't get material for requested style.\n"},
  };
  NodeRef<TestScenelet> object(new TestScenelet({Scenelet::POINTS}));
  for (const MissingStyleCase& c : cases) {
    // A fresh capture for each case, so every message is compared on its own.
    StreamCapture err{std::cerr};
    c.call(*object.get());
    EXPECT_EQ(err.text(), c.message) << c.operation;
  }
  // The failed getDiffuseColor left its output arguments untouched.
  EXPECT_EQ(r, 7u);
  EXPECT_EQ(g, 8u);
  EXPECT_EQ(b, 9u);
}

// hide moves every style graph from the style root into _hiddenStyles. A second hide finds the
// root empty, so it leaves the three hidden graphs alone. styleIsVisible still reports the graphs'
// own states while they are hidden. show puts them back in reverse order, so FILLED, LINES, POINTS
// returns as POINTS, LINES, FILLED.
TEST(SceneletStyles, HideThenShowRestoresInReverseOrder)
{
  NodeRef<TestScenelet> object(new TestScenelet);
  object->show();  // nothing hidden yet
  object->createSoShape();
  const std::vector<SoNode*> built = childrenOf(object->_styleRoot);
  ASSERT_EQ(built.size(), 3u);

  object->hide();
  EXPECT_EQ(object->_styleRoot->getNumChildren(), 0);
  object->hide();  // takes nothing: the first hidden set stays
  EXPECT_EQ(object->_hiddenStyles.size(), 3u);
  EXPECT_TRUE(object->styleIsVisible(Scenelet::FILLED));
  EXPECT_FALSE(object->styleIsVisible(Scenelet::LINES));

  object->show();
  EXPECT_EQ(childrenOf(object->_styleRoot), std::vector<SoNode*>(built.rbegin(), built.rend()));
  EXPECT_TRUE(object->_hiddenStyles.empty());
}

// A node under the style root that is not a style graph makes hide warn and drop it. After show,
// only the POINTS graph comes back.
TEST(SceneletStyles, HideDropsANodeThatIsNoStyleGraph)
{
  NodeRef<TestScenelet> object(new TestScenelet({Scenelet::POINTS}));
  object->createSoShape();
  object->_styleRoot->addChild(new SoMaterial);
  StreamCapture err{std::cerr};
  object->hide();
  EXPECT_EQ(err.text(), "Scenelet: WARNING -- Invalid node type roots a style subgraph.\n");
  object->show();
  EXPECT_EQ(object->_styleRoot->getNumChildren(), 1);
}

// showStyle for a style the object lacks does nothing, and does not even build the shape. Once
// LINES is owned after the build, showStyle builds its graph on demand. The graph goes at index 1
// after FILLED, reuses the existing shape subgraph without a second build, and leaves FILLED
// visible.
TEST(SceneletStyles, ShowStyleBuildsAStyleGainedLater)
{
  NodeRef<TestScenelet> object(new TestScenelet({Scenelet::FILLED}));
  object->showStyle(Scenelet::LINES);  // a style the object lacks
  EXPECT_EQ(object->_shapeSubgraph, nullptr);

  object->createSoShape();
  object->styles.insert(Scenelet::LINES);
  object->showStyle(Scenelet::LINES);
  SoSeparator* lines = object->_styleSubgraphs[Scenelet::LINES];
  ASSERT_NE(lines, nullptr);
  EXPECT_EQ(object->_styleRoot->getChild(1), lines);
  EXPECT_EQ(lines->getChild(4), object->_shapeSubgraph);
  EXPECT_TRUE(object->styleIsVisible(Scenelet::LINES));
  EXPECT_TRUE(object->styleIsVisible(Scenelet::FILLED));
  EXPECT_EQ(object->shapeBuilds, 1);
}

// What keeps a style's POV-Ray include from being written: POV-Ray reads no "nan".
TEST(SceneletStyles, NonFinitePovRayValuesAreNamed)
{
  // The result is empty when the values are finite; otherwise it is a sentence naming the
  // non-finite radius or colour. set1Value at index 2 grows the POINTS diffuse list to three
  // entries, and the message cites that index.
  NodeRef<TestScenelet> object(new TestScenelet);
  EXPECT_EQ(object->nonFinitePovRayValue(Scenelet::LINES, 0.01), "");
  EXPECT_EQ(object->nonFinitePovRayValue(Scenelet::LINES, std::nan("")), "the radius of the lines is nan");
  object->getMaterial(Scenelet::POINTS)->diffuseColor.set1Value(2, SbColor(0, 0, -INFINITY));
  EXPECT_EQ(object->nonFinitePovRayValue(Scenelet::POINTS, 0.01), "diffuse colour 2 of the points is (0, 0, -inf)");
  // A radius of 0 is finite, so nothing is named.
  EXPECT_EQ(object->nonFinitePovRayValue(Scenelet::FILLED, 0), "");
}
