/*
 * Tests for Chartlet, which plots line sets and free texts into a frame with labelled X and Y axes
 * and builds an Open Inventor scene from them. Each test adds records, calls createSoShape or
 * updateSoShape, then reads the built nodes back through shapeRoot and shown, which turn every
 * separator under the shape root into a LineShown or a TextShown. Those helpers rely on a fixed
 * node layout, so a change to how Chartlet orders its children breaks most tests at once. Warnings
 * sent to std::cerr are captured with StreamCapture and compared with the texts from
 * SceneletWarnings.h.
 */
#include "Chartlet.h"

#include "CoinTestEnvironment.h"
#include "HeldNode.h"
#include "SceneletWarnings.h"
#include "StreamCapture.h"

#include <Inventor/nodes/SoCoordinate3.h>
#include <Inventor/nodes/SoDrawStyle.h>
#include <Inventor/nodes/SoIndexedLineSet.h>
#include <Inventor/nodes/SoMaterial.h>
#include <Inventor/nodes/SoScale.h>
#include <Inventor/nodes/SoText3.h>
#include <Inventor/nodes/SoTranslation.h>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <memory>
#include <optional>

using ::testing::ElementsAre;
using ::testing::ElementsAreArray;

namespace {

using Point = Chartlet::Point;

using PlotPtr = HeldNode<Chartlet>;

// One separator of the shape root, as the scene shows it.
struct LineShown {
  std::vector<SbVec3f> points;
  std::vector<int> coordIndex;
  SbColor colour;
};
struct TextShown {
  std::string text;
  SbVec3f position;
  // Height of the text, read from the Y component of its scale node; shown checks that the X and Z
  // components are equal.
  float size;
  SbColor colour;
};
struct PlotShown {
  std::vector<LineShown> lines;  // in the order of the shape root
  std::vector<TextShown> texts;
  // Only the strings, in scene order, so a whole plot's labels can be matched with ElementsAre.
  std::vector<std::string> textStrings() const {
    std::vector<std::string> strings;
    for (const TextShown& t : texts)
      strings.push_back(t.text);
    return strings;
  }
};

// Follows a fixed path: child 5 of the plot is a style separator, and child 4 of its first child
// is the shape root. Before any build the style separator is empty and this returns null, which
// RebuildMessages and the copy test check.
SoSeparator* shapeRoot(Chartlet& plot) {
  auto* styleRoot = static_cast<SoSeparator*>(plot.getChild(5));
  if (styleRoot->getNumChildren() == 0)
    return nullptr;
  return static_cast<SoSeparator*>(static_cast<SoSeparator*>(styleRoot->getChild(0))->getChild(4));
}

// Picks out children by type and ignores the rest, such as draw styles. Points and indices from
// several coordinate or line set nodes would be appended together, and the last material wins.
// Each material is also checked for ambient equal to diffuse.
LineShown lineOf(SoGroup* group) {
  LineShown line;
  for (int i = 0; i < group->getNumChildren(); ++i) {
    SoNode* child = group->getChild(i);
    if (auto* material = dynamic_cast<SoMaterial*>(child)) {
      line.colour = material->diffuseColor[0];
      EXPECT_EQ(material->ambientColor[0], material->diffuseColor[0]);
    } else if (auto* coords = dynamic_cast<SoCoordinate3*>(child)) {
      for (int k = 0; k < coords->point.getNum(); ++k)
        line.points.push_back(coords->point[k]);
    } else if (auto* set = dynamic_cast<SoIndexedLineSet*>(child)) {
      for (int k = 0; k < set->coordIndex.getNum(); ++k)
        line.coordIndex.push_back(set->coordIndex[k]);
    }
  }
  return line;
}

// Sorts the shape root's separators by shape: four children ending in SoText3 are a text, two
// children are a data line record, and anything else is read as a single axis line. An empty
// result means nothing has been built yet.
PlotShown shown(Chartlet& plot) {
  PlotShown result;
  SoSeparator* root = shapeRoot(plot);
  if (!root)
    return result;
  for (int i = 0; i < root->getNumChildren(); ++i) {
    auto* separator = static_cast<SoSeparator*>(root->getChild(i));
    // Texts are laid out as material, translation, scale, then text, and every one must be
    // centred.
    if (separator->getNumChildren() == 4 && dynamic_cast<SoText3*>(separator->getChild(3))) {
      auto* material = static_cast<SoMaterial*>(separator->getChild(0));
      auto* translation = static_cast<SoTranslation*>(separator->getChild(1));
      auto* scale = static_cast<SoScale*>(separator->getChild(2));
      auto* text = static_cast<SoText3*>(separator->getChild(3));
      EXPECT_EQ(text->justification.getValue(), SoText3::CENTER);
      EXPECT_EQ(scale->scaleFactor.getValue()[0], scale->scaleFactor.getValue()[2]);
      // Only the first string of each SoText3 is read.
      result.texts.push_back({text->string[0].getString(), translation->translation.getValue(),
                              scale->scaleFactor.getValue()[1], material->diffuseColor[0]});
    } else if (separator->getNumChildren() == 2) {
      // A data line: itself in its colour, then its vertices as black points.
      result.lines.push_back(lineOf(static_cast<SoGroup*>(separator->getChild(0))));
    } else {
      // Axis lines are plain separators holding their own material, coordinates and line set.
      result.lines.push_back(lineOf(separator));
    }
  }
  return result;
}

// The first text of that string; a copy, as plots are taken apart into temporaries.
std::optional<TextShown> findText(const PlotShown& plot, const std::string& text) {
  // Gives the first match in scene order, so a later text with the same string is never returned.
  for (const TextShown& t : plot.texts)
    if (t.text == text)
      return t;
  return std::nullopt;
}

// Each coordinate is compared with a 1e-6 tolerance, and a failure names the coordinate.
void expectNear(const SbVec3f& actual, const SbVec3f& expected) {
  for (int k = 0; k < 3; ++k)
    EXPECT_NEAR(actual[k], expected[k], 1e-6) << "coordinate " << k;
}

// All four bounds are compared as one vector in the order minX, maxX, minY, maxY, so one failure
// shows them all.
void expectRanges(const Chartlet& plot, double minX, double maxX, double minY, double maxY) {
  double a, b, c, d;
  plot.GetMinMaxXY(a, b, c, d);
  EXPECT_EQ((std::vector<double>{a, b, c, d}), (std::vector<double>{minX, maxX, minY, maxY}));
}

// The line is red (1, 0, 0); a null name draws no name text.
PlotPtr plotWithLine(std::vector<Point> points, const char* name = nullptr) {
  PlotPtr plot = hold(new Chartlet);
  plot->AddLineSet(points, name, 1, 0, 0);
  return plot;
}

// X axis: line, 9 ticks, 2 arrow-head lines; Y axis: line, 10 ticks, 2 arrow-head lines.
constexpr std::size_t DEFAULT_AXIS_LINES = 12 + 13;

} // namespace

// Defaults are 10 marks on each axis. A non-positive count, whether from SetMarksXY or the third
// argument of SetXArrow and SetYArrow, leaves that axis unchanged: (0, 4) gives (10, 4), and (5,
// -2) then gives (5, 4).
TEST(Chartlet, DefaultsAndAxisOptions) {
  PlotPtr plot = hold(new Chartlet);
  int x = 0, y = 0;
  plot->GetMarksXY(x, y);
  EXPECT_EQ(std::make_pair(x, y), std::make_pair(10, 10));

  plot->SetXArrow(nullptr, 0, 0);
  plot->SetYArrow(nullptr, -1, -1);
  plot->GetMarksXY(x, y);
  EXPECT_EQ(std::make_pair(x, y), std::make_pair(10, 10));

  plot->SetMarksXY(0, 4);
  plot->GetMarksXY(x, y);
  EXPECT_EQ(std::make_pair(x, y), std::make_pair(10, 4));
  plot->SetMarksXY(5, -2);
  plot->GetMarksXY(x, y);
  EXPECT_EQ(std::make_pair(x, y), std::make_pair(5, 4));
  plot->SetXArrow(nullptr, 0, 2);
  plot->SetYArrow(nullptr, 0, 3);
  plot->GetMarksXY(x, y);
  EXPECT_EQ(std::make_pair(x, y), std::make_pair(2, 3));
}

// ComputeXYScale takes the bounds of the data, 0..2 by 0..4, and coordinates map into a unit
// frame, so (2, 4) becomes (1, 1). Tick labels step by range divided by marks: 2 / 10 = 0.2 on X
// and 4 / 10 = 0.4 on Y. X numbers use three decimals and Y numbers two.
TEST(Chartlet, DefaultPlotComputesRangesAndLabelsTheAxes) {
  PlotPtr plot = plotWithLine({Point(0, 0, 0), Point(2, 4, 0)});
  plot->ComputeXYScale();
  expectRanges(*plot, 0, 2, 0, 4);
  plot->createSoShape();
  const PlotShown s = shown(*plot);

  ASSERT_EQ(s.lines.size(), 1 + DEFAULT_AXIS_LINES);
  EXPECT_THAT(s.lines[0].points, ElementsAre(SbVec3f(0, 0, 0), SbVec3f(1, 1, 0)));
  EXPECT_THAT(s.lines[0].coordIndex, ElementsAre(0, 1, -1));
  EXPECT_EQ(s.lines[0].colour, SbColor(1, 0, 0));

  // Start, end and label of X, start and label of Y, then the tick labels of X and Y.
  EXPECT_THAT(s.textStrings(),
              ElementsAreArray({"0.000", "2.000", "X", "0.00", "Y",
                                "0.200", "0.400", "0.600", "0.800", "1.000", "1.200", "1.400",
                                "1.600", "1.800",
                                "0.40", "0.80", "1.20", "1.60", "2.00", "2.40", "2.80", "3.20",
                                "3.60", "4.00"}));
  for (const TextShown& t : s.texts) {
    EXPECT_FLOAT_EQ(t.size, 0.003f) << t.text;
    EXPECT_EQ(t.colour, SbColor(0, 0, 0)) << t.text;
  }
  expectNear(findText(s, "0.000")->position, SbVec3f(0, -0.04f, 0));
  expectNear(findText(s, "2.000")->position, SbVec3f(1, -0.04f, 0));
  expectNear(findText(s, "X")->position, SbVec3f(0.5f, -0.12f, 0));
  expectNear(findText(s, "0.00")->position, SbVec3f(-0.04f, -0.01f, 0));
  expectNear(findText(s, "Y")->position, SbVec3f(-0.09f, 0.5f, 0));
  // Tick labels stand 0.03 beyond their tick's end.
  expectNear(findText(s, "0.200")->position, SbVec3f(0.1f, -0.04f, 0));
  expectNear(findText(s, "4.00")->position, SbVec3f(-0.04f, 1, 0));
}

// With marks (2, 1), X has one tick at 0.5 and Y one tick at 1. Ticks run 0.01 below or left of
// the axis, and each arrow head is two lines going back 0.03 from the axis end and 0.03 to either
// side.
TEST(Chartlet, AxisLinesAreBlackAndInOrder) {
  PlotPtr plot = plotWithLine({Point(0, 0, 0), Point(2, 4, 0)});
  plot->SetMarksXY(2, 1);
  plot->createSoShape();
  const PlotShown s = shown(*plot);
  ASSERT_EQ(s.lines.size(), 1u + 4 + 4);
  const std::vector<std::vector<SbVec3f>> axis = {
      {SbVec3f(0, 0, 0), SbVec3f(1, 0, 0)},         {SbVec3f(0.5f, 0, 0), SbVec3f(0.5f, -0.01f, 0)},
      {SbVec3f(1, 0, 0), SbVec3f(0.97f, 0.03f, 0)}, {SbVec3f(1, 0, 0), SbVec3f(0.97f, -0.03f, 0)},
      {SbVec3f(0, 0, 0), SbVec3f(0, 1, 0)},         {SbVec3f(0, 1, 0), SbVec3f(-0.01f, 1, 0)},
      {SbVec3f(0, 1, 0), SbVec3f(0.03f, 0.97f, 0)}, {SbVec3f(0, 1, 0), SbVec3f(-0.03f, 0.97f, 0)}};
  for (std::size_t i = 0; i < axis.size(); ++i) {
    EXPECT_EQ(s.lines[1 + i].points, axis[i]) << i;
    EXPECT_EQ(s.lines[1 + i].colour, SbColor(0, 0, 0)) << i;
  }
}

// A data line record holds the line in its own colour and a black points pass of size 2.5. Both
// share the coordinate and index nodes. The ranges are 0..2 on both axes, so (1, 2) becomes (0.5,
// 1), while z = 0.5 is not scaled.
TEST(Chartlet, DataLineIsDrawnInItsColourWithBlackVertices) {
  PlotPtr plot = hold(new Chartlet);
  plot->AddLineSet({Point(0, 0, 0), Point(1, 2, 0), Point(2, 1, 0.5)}, nullptr, 0.25, 0.5, 1);
  plot->createSoShape();
  auto* record = static_cast<SoSeparator*>(shapeRoot(*plot)->getChild(0));
  ASSERT_EQ(record->getNumChildren(), 2);
  auto* line = static_cast<SoSeparator*>(record->getChild(0));
  auto* vertices = static_cast<SoSeparator*>(record->getChild(1));
  ASSERT_EQ(line->getNumChildren(), 4);
  ASSERT_EQ(vertices->getNumChildren(), 4);
  EXPECT_EQ(static_cast<SoDrawStyle*>(line->getChild(0))->style.getValue(), SoDrawStyle::FILLED);
  auto* pointStyle = static_cast<SoDrawStyle*>(vertices->getChild(0));
  EXPECT_EQ(pointStyle->style.getValue(), SoDrawStyle::POINTS);
  EXPECT_FLOAT_EQ(pointStyle->pointSize.getValue(), 2.5f);
  EXPECT_EQ(lineOf(line).colour, SbColor(0.25f, 0.5f, 1));
  EXPECT_EQ(lineOf(vertices).colour, SbColor(0, 0, 0));
  // Both draw the same nodes; z is kept as it is.
  EXPECT_EQ(line->getChild(2), vertices->getChild(2));
  EXPECT_EQ(line->getChild(3), vertices->getChild(3));
  EXPECT_THAT(lineOf(line).points,
              ElementsAre(SbVec3f(0, 0, 0), SbVec3f(0.5f, 1, 0), SbVec3f(1, 0.5f, 0.5f)));
  EXPECT_THAT(lineOf(line).coordIndex, ElementsAre(0, 1, 2, -1));
}

// Sets with fewer than two points add nothing: no line and no name text. This holds for
// AddAxisLineSet too, so only the default axis lines remain.
TEST(Chartlet, ShortLineSetsAreDropped) {
  PlotPtr plot = hold(new Chartlet);
  plot->AddLineSet({}, "none", 0, 0, 0);
  plot->AddLineSet({Point(1, 1, 0)}, "one", 0, 0, 0);
  plot->AddAxisLineSet({Point(1, 1, 0)}, "axis", 0, 0, 0);
  plot->createSoShape();
  const PlotShown s = shown(*plot);
  EXPECT_EQ(s.lines.size(), DEFAULT_AXIS_LINES);
  EXPECT_FALSE(findText(s, "none").has_value());
  EXPECT_FALSE(findText(s, "one").has_value());
}

// Given ranges replace the data bounds. With scales 1 / 10 and 1 / 2, the point (20, 3) maps to
// (20 × 0.1, (3 + 1) × 0.5) = (2, 2).
TEST(Chartlet, GivenRangesAreKept) {
  PlotPtr plot = plotWithLine({Point(0, -1, 0), Point(10, 1, 0), Point(20, 3, 0)});
  plot->SetMinMaxXY(0, 10, -1, 1);
  plot->createSoShape();
  expectRanges(*plot, 0, 10, -1, 1);
  // Scales 0.1 and 0.5: points beyond the ranges lie beyond the frame.
  EXPECT_THAT(shown(*plot).lines[0].points,
              ElementsAre(SbVec3f(0, 0, 0), SbVec3f(1, 1, 0), SbVec3f(2, 2, 0)));
}

// The ranges found at the first build stay. The later point (4, 8) is therefore scaled by 1 / 2
// and 1 / 4 to (2, 2), outside the frame.
TEST(Chartlet, ScalesOnceSetStayForLaterLineSets) {
  PlotPtr plot = plotWithLine({Point(0, 0, 0), Point(2, 4, 0)});
  plot->createSoShape();
  plot->AddLineSet({Point(0, 0, 0), Point(4, 8, 0)}, nullptr, 0, 1, 0);
  plot->updateSoShape();
  expectRanges(*plot, 0, 2, 0, 4);
  EXPECT_THAT(shown(*plot).lines[1].points, ElementsAre(SbVec3f(0, 0, 0), SbVec3f(2, 2, 0)));
}

// With marks (1, 1), X has no tick labels and Y has one, at its maximum. A negative decimal count
// keeps that axis's current setting: -1 keeps X at three decimals, and later -3 keeps Y at five.
TEST(Chartlet, DecimalsSetTheNumberFormat) {
  PlotPtr plot = plotWithLine({Point(-1, 0, 0), Point(2, 12345, 0)});
  plot->SetMarksXY(1, 1);
  plot->SetDecimalXY(-1, 5);
  plot->createSoShape();
  EXPECT_THAT(shown(*plot).textStrings(),
              ElementsAre("-1.000", "2.000", "X", "0.00000", "Y", "12345.00000"));

  plot->SetDecimalXY(0, -3);
  plot->updateSoShape();
  EXPECT_THAT(shown(*plot).textStrings(), ElementsAre("-1", "2", "X", "0.00000", "Y", "12345.00000"));

  // The Y numbers are at least four characters wide.
  plot->SetDecimalXY(0, 0);
  plot->updateSoShape();
  // With no decimals the Y start 0 is padded to "   0", while 12345 is already wider than four
  // characters.
  EXPECT_THAT(shown(*plot).textStrings(), ElementsAre("-1", "2", "X", "   0", "Y", "12345"));
}

// Printed in full, 1e300 with no decimals would take 301 digits. The X end label, texts[1], keeps
// only the first 99 characters.
TEST(Chartlet, NumbersTooLongForANameAreCut) {
  PlotPtr plot = plotWithLine({Point(0, 0, 0), Point(1e300, 1, 0)});
  plot->SetMarksXY(1, 1);
  plot->SetDecimalXY(0, 2);
  plot->createSoShape();
  const PlotShown s = shown(*plot);
  ASSERT_EQ(s.texts.size(), 6u);
  EXPECT_EQ(s.texts[1].text.size(), 99u);
  EXPECT_EQ(s.texts[1].text.substr(0, 2), "10");
}

// The X label stays at (0.5, -0.12) whatever its length. The Y label moves left by 0.01 per
// character plus 0.08: "Y" goes to -0.09 and "energy" to -0.14.
TEST(Chartlet, AxisLabelsAndTheirPlaces) {
  PlotPtr plot = plotWithLine({Point(0, 0, 0), Point(1, 1, 0)});
  plot->SetXArrow("time", 0, 1);
  plot->SetYArrow("energy", 0, 1);
  plot->createSoShape();
  const PlotShown s = shown(*plot);
  expectNear(findText(s, "time")->position, SbVec3f(0.5f, -0.12f, 0));
  expectNear(findText(s, "energy")->position, SbVec3f(-0.14f, 0.5f, 0));
}

// The free text is cut to 103 characters, while axis labels and line names are cut to 99.
TEST(Chartlet, LongLabelsNamesAndTextsAreCut) {
  const std::string longText(150, 'a');
  PlotPtr plot = plotWithLine({Point(0, 0, 0), Point(1, 0, 0), Point(2, 1, 0)}, longText.c_str());
  plot->SetXArrow(longText.c_str(), 0, 1);
  plot->SetYArrow(longText.c_str(), 0, 1);
  plot->AddText(longText.c_str(), 0, 0, 0, 1);
  plot->createSoShape();
  const PlotShown s = shown(*plot);
  std::vector<std::size_t> lengths;
  for (const TextShown& t : s.texts)
    if (t.text[0] == 'a')
      lengths.push_back(t.text.size());
  // The free text, then the X and Y labels, then the line's name.
  EXPECT_THAT(lengths, ElementsAre(103u, 99u, 99u, 99u));
  expectNear(findText(s, std::string(99, 'a'))->position, SbVec3f(0.5f, -0.12f, 0));
  // texts[0] is the free text, followed by X start, X end, X label, Y start, then the Y label at
  // index 5. Its 99 characters put it at -0.01 × (99 + 8).
  EXPECT_NEAR(s.texts[5].position[0], -0.01 * 107, 1e-6);  // the Y label, 99 characters long
}

// The last segment runs along X from (1, 1) to (2, 1) in the frame, and the name sits 0.03 beyond
// the end point, at (1.03, 1).
TEST(Chartlet, NamedLineGetsItsNameBeyondItsEnd) {
  PlotPtr plot = plotWithLine({Point(0, 0, 0), Point(1, 1, 0), Point(2, 1, 0)}, "f");
  plot->createSoShape();
  const std::optional<TextShown> name = findText(shown(*plot), "f");
  ASSERT_TRUE(name.has_value());
  expectNear(name->position, SbVec3f(1.03f, 1, 0));
  EXPECT_FLOAT_EQ(name->size, 0.003f);
  EXPECT_EQ(name->colour, SbColor(0, 0, 0));
}

// The last segment has zero length, so the name takes no offset and stays on the scaled end point
// (1, 1).
TEST(Chartlet, NameOfALineEndingInAPointStaysOnItsEnd) {
  PlotPtr plot = plotWithLine({Point(0, 0, 0), Point(2, 4, 0), Point(2, 4, 0)}, "g");
  plot->createSoShape();
  const std::optional<TextShown> name = findText(shown(*plot), "g");
  ASSERT_TRUE(name.has_value());
  expectNear(name->position, SbVec3f(1, 1, 0));
}

// A free text keeps its given position and size, and a null string gives an empty text. Free texts
// come right after the data lines, so root child 1 is the first of them.
TEST(Chartlet, FreeTextsFollowTheDataLinesInTheirOwnPlace) {
  PlotPtr plot = plotWithLine({Point(0, 0, 0), Point(1, 1, 0)});
  plot->AddText("hello", 0.25, 0.75, 0.1, 0.01);
  plot->AddText(nullptr, 0, 0, 0, 1);
  plot->createSoShape();
  SoSeparator* root = shapeRoot(*plot);
  const PlotShown s = shown(*plot);
  ASSERT_GE(s.texts.size(), 2u);
  EXPECT_EQ(s.texts[0].text, "hello");
  expectNear(s.texts[0].position, SbVec3f(0.25f, 0.75f, 0.1f));
  EXPECT_FLOAT_EQ(s.texts[0].size, 0.01f);
  EXPECT_EQ(s.texts[1].text, "");
  // Data line, the two texts, then the axis lines.
  auto* second = static_cast<SoSeparator*>(root->getChild(1));
  EXPECT_TRUE(second->getChild(3)->isOfType(SoText3::getClassTypeId()));
}

// With no lines the ranges stay at the start values 1e10 and -1e10, min above max, and the X start
// label prints 1e10. The next build computes the ranges again once a line exists.
TEST(Chartlet, PlotWithoutLinesComputesAgainAtTheNextBuild) {
  PlotPtr plot = hold(new Chartlet);
  plot->createSoShape();
  expectRanges(*plot, 1e10, -1e10, 1e10, -1e10);
  EXPECT_EQ(shown(*plot).texts[0].text, "10000000000.000");

  plot->AddLineSet({Point(0, 0, 0), Point(2, 4, 0)}, nullptr, 0, 0, 0);
  plot->updateSoShape();
  expectRanges(*plot, 0, 2, 0, 4);
}

// A range of zero width is widened by one unit above its minimum. Y goes from 3..3 to 3..4, so y =
// 3 maps to 0. The given X range 5..5 becomes 5..6, and every coordinate stays finite.
TEST(Chartlet, EmptyRangeIsWidenedToOneUnit) {
  PlotPtr plot = plotWithLine({Point(0, 3, 0), Point(2, 3, 0)});
  plot->createSoShape();
  expectRanges(*plot, 0, 2, 3, 4);
  EXPECT_THAT(shown(*plot).lines[0].points, ElementsAre(SbVec3f(0, 0, 0), SbVec3f(1, 0, 0)));

  PlotPtr given = plotWithLine({Point(5, 1, 0), Point(6, 2, 0)});
  given->SetMinMaxXY(5, 5, 0, 2);
  given->createSoShape();
  expectRanges(*given, 5, 6, 0, 2);
  const PlotShown s = shown(*given);
  for (const SbVec3f& p : s.lines[0].points)
    EXPECT_TRUE(std::isfinite(p[0]) && std::isfinite(p[1]));
}

// Axis texts added before the first build are not shown. An update with no changes prints nothing
// and keeps the child count. After new marks and a new X label, the axis decoration is rebuilt
// with 1 + 4 + 5 lines, and the line name stays.
TEST(Chartlet, RebuildReplacesTheAxisDecoration) {
  PlotPtr plot = plotWithLine({Point(0, 0, 0), Point(2, 4, 0)}, "f");
  plot->AddAxisText("dropped", 0, 0, 0, 1);
  plot->createSoShape();
  const std::size_t children = shapeRoot(*plot)->getNumChildren();
  EXPECT_FALSE(findText(shown(*plot), "dropped").has_value());

  StreamCapture err(std::cerr);
  plot->updateSoShape();
  EXPECT_EQ(err.text(), "");
  EXPECT_EQ(shapeRoot(*plot)->getNumChildren(), children);

  plot->SetMarksXY(2, 2);
  plot->SetXArrow("t", 0, 0);
  plot->updateSoShape();
  const PlotShown s = shown(*plot);
  EXPECT_EQ(s.lines.size(), 1u + 4 + 5);
  EXPECT_TRUE(findText(s, "t").has_value());
  EXPECT_TRUE(findText(s, "f").has_value());
}

// Updating before any createSoShape only warns and builds nothing.
TEST(Chartlet, RebuildMessages) {
  PlotPtr plot = plotWithLine({Point(0, 0, 0), Point(2, 4, 0)});
  StreamCapture err(std::cerr);
  plot->updateSoShape();
  EXPECT_EQ(err.text(), unbuiltWarning);
  EXPECT_EQ(shapeRoot(*plot), nullptr);
}

// Makes the protected createShapeSubgraph callable, so a second build can be forced.
class ProbePlot : public Chartlet {
public:
  SoSeparator* rebuild() { return createShapeSubgraph(); }
};

// A second build returns the existing root, warns with rebuildWarning and adds no children.
TEST(Chartlet, BuildingTwiceUpdatesInstead) {
  auto* probe = new ProbePlot;
  PlotPtr plot = hold(probe);
  plot->AddLineSet({Point(0, 0, 0), Point(2, 4, 0)}, nullptr, 0, 0, 0);
  {
    StreamCapture err(std::cerr);
    plot->createSoShape();
    EXPECT_EQ(err.text(), "");
  }
  SoSeparator* root = shapeRoot(*plot);
  const int children = root->getNumChildren();
  StreamCapture err(std::cerr);
  EXPECT_EQ(probe->rebuild(), root);
  EXPECT_EQ(err.text(), rebuildWarning);
  EXPECT_EQ(root->getNumChildren(), children);
}

// Chartlet offers two pick styles, but picking and selection both return null. It has all three
// draw styles, and only FILLED is visible after a default appearance update.
TEST(Chartlet, StylesPickingAndSaving) {
  PlotPtr plot = plotWithLine({Point(0, 0, 0), Point(2, 4, 0)});
  StreamCapture err(std::cerr);
  std::vector<std::string> names;
  std::vector<Scenelet::pickStyleT> kinds;
  plot->getPickStyles(names, kinds);
  EXPECT_EQ(names, (std::vector<std::string>{"Vertex", "Line"}));
  EXPECT_EQ(kinds, (std::vector<Scenelet::pickStyleT>{Scenelet::POINT_PICK, Scenelet::LINE_PICK}));
  EXPECT_EQ(plot->createSoPickShape("Vertex"), nullptr);
  EXPECT_EQ(plot->createSoSelection("Line", {0}), nullptr);
  for (Scenelet::drawStyleT style : {Scenelet::FILLED, Scenelet::LINES, Scenelet::POINTS})
    EXPECT_TRUE(plot->hasStyle(style));

  plot->updateSoAppearance(Scenelet::DEFAULT_APPEARANCE);  // builds the missing shape
  EXPECT_NE(shapeRoot(*plot), nullptr);
  EXPECT_TRUE(plot->styleIsVisible(Scenelet::FILLED));
  EXPECT_FALSE(plot->styleIsVisible(Scenelet::LINES));

  // The file is removed first, so the later check shows that saveAs reports success without
  // writing it and without any message.
  const std::string name = (std::filesystem::temp_directory_path() / "chartlet-never-written").string();
  std::filesystem::remove(name);
  std::string error;
  EXPECT_TRUE(plot->saveAs(name.c_str(), Scenelet::DEFAULT_FORMAT, error));
  EXPECT_FALSE(std::filesystem::exists(name));
  EXPECT_EQ(err.text(), "");
}

// Copy construction and assignment take the settings and records but no nodes. Each target has no
// shape until built, then builds its own root. Self-assignment must leave the plot unchanged.
TEST(Chartlet, CopiesTakeSettingsAndRecordsButBuildTheirOwnNodes) {
  PlotPtr source = plotWithLine({Point(0, 0, 0), Point(2, 4, 0)}, "f");
  source->AddText("note", 0.5, 0.5, 0, 0.01);
  source->SetXArrow("time", 0, 4);
  source->SetDecimalXY(1, 1);
  source->createSoShape();

  PlotPtr copy = hold(new Chartlet(*source));
  PlotPtr assigned = plotWithLine({Point(5, 5, 0), Point(6, 6, 0)}, "old");
  assigned->createSoShape();
  *assigned = *source;
  *assigned = *assigned;

  const PlotShown expected = shown(*source);
  for (Chartlet* target : {copy.get(), assigned.get()}) {
    EXPECT_EQ(shapeRoot(*target), nullptr);
    expectRanges(*target, 0, 2, 0, 4);
    target->createSoShape();
    EXPECT_NE(shapeRoot(*target), shapeRoot(*source));
    const PlotShown s = shown(*target);
    EXPECT_EQ(s.textStrings(), expected.textStrings());
    EXPECT_EQ(s.lines.size(), expected.lines.size());
  }
  // The copy's records are its own.
  copy->AddLineSet({Point(0, 0, 0), Point(1, 1, 0)}, nullptr, 0, 0, 0);
  copy->updateSoShape();
  source->updateSoShape();
  EXPECT_EQ(shown(*source).lines.size(), expected.lines.size());
}
