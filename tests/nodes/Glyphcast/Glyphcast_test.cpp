/*
 * Tests Glyphcast, a scene object showing one string of 3D text. SetText builds the shape on first
 * use, and later calls change the string or the placement in place. A second build updates the
 * existing root, and copies hold their own values and nodes. The helper shown() reaches in by
 * child positions: child 5 of the object is the style root, its first child is the filled-style
 * separator, and child 4 of that is the shape root with translation, scale and text. Picking,
 * style queries and saveAs are checked for their fixed answers.
 */
#include "Glyphcast.h"

#include "CoinTestEnvironment.h"
#include "HeldNode.h"
#include "SceneletWarnings.h"
#include "StreamCapture.h"

#include <Inventor/nodes/SoMaterial.h>
#include <Inventor/nodes/SoScale.h>
#include <Inventor/nodes/SoText3.h>
#include <Inventor/nodes/SoTranslation.h>

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>

namespace {

using GlyphPtr = HeldNode<Glyphcast>;

// What the scene shows of a text object: the shape root under the first style subgraph
// and the nodes in it.
struct Shown {
  // Every field stays null when the scene lacks it, so tests can assert on presence.
  SoSeparator* root = nullptr;
  SoTranslation* translation = nullptr;
  SoScale* scale = nullptr;
  SoText3* text = nullptr;
};

Shown shown(Glyphcast& glyph) {
  Shown s;
  auto* styleRoot = static_cast<SoSeparator*>(glyph.getChild(5));
  // An empty style root means nothing has been built yet.
  if (styleRoot->getNumChildren() == 0)
    return s;
  auto* filled = static_cast<SoSeparator*>(styleRoot->getChild(0));
  s.root = static_cast<SoSeparator*>(filled->getChild(4));
  // Children are cast only when there are exactly three. dynamic_cast leaves a field null if the
  // node type differs, so a changed layout fails the assertions.
  if (s.root->getNumChildren() == 3) {
    s.translation = dynamic_cast<SoTranslation*>(s.root->getChild(0));
    s.scale = dynamic_cast<SoScale*>(s.root->getChild(1));
    s.text = dynamic_cast<SoText3*>(s.root->getChild(2));
  }
  return s;
}

std::string string0(SoText3* text) {
  // Returns an empty string when the field holds no strings, instead of indexing an empty field.
  return text->string.getNum() ? text->string[0].getString() : "";
}

void expectBlack(Glyphcast& glyph) {
  SoMaterial* material = glyph.getMaterial(Scenelet::FILLED);
  ASSERT_NE(material, nullptr);
  EXPECT_EQ(material->ambientColor[0], SbColor(0, 0, 0));
  EXPECT_EQ(material->diffuseColor[0], SbColor(0, 0, 0));
}

} // namespace

TEST(Glyphcast, SetTextOnAFreshObjectBuildsAndShowsTheText) {
  GlyphPtr glyph = hold(new Glyphcast);
  StreamCapture err(std::cerr);
  // Position (1, 2, 3) becomes the translation, and size 0.5 becomes a uniform scale.
  glyph->SetText(1, 2, 3, 0.5, "ab");
  EXPECT_EQ(err.text(), "");

  Shown s = shown(*glyph);
  ASSERT_TRUE(s.translation && s.scale && s.text);
  EXPECT_EQ(string0(s.text), "ab");
  EXPECT_EQ(s.text->justification.getValue(), SoText3::CENTER);
  EXPECT_EQ(s.translation->translation.getValue(), SbVec3f(1, 2, 3));
  EXPECT_EQ(s.scale->scaleFactor.getValue(), SbVec3f(0.5f, 0.5f, 0.5f));
  expectBlack(*glyph);
  EXPECT_TRUE(glyph->styleIsVisible(Scenelet::FILLED));
  EXPECT_FALSE(glyph->styleIsVisible(Scenelet::LINES));
  EXPECT_FALSE(glyph->styleIsVisible(Scenelet::POINTS));
}

TEST(Glyphcast, SetTextWithOnlyTheStringKeepsPlacement) {
  GlyphPtr glyph = hold(new Glyphcast);
  glyph->SetText(1, 2, 3, 0.5, "ab");
  // Red is set between the two SetText calls, yet the test expects black after the second one.
  glyph->setDiffuseColor(Scenelet::FILLED, 255, 0, 0);
  glyph->SetText("cd");
  Shown s = shown(*glyph);
  ASSERT_TRUE(s.text);
  EXPECT_EQ(string0(s.text), "cd");
  EXPECT_EQ(s.translation->translation.getValue(), SbVec3f(1, 2, 3));
  EXPECT_EQ(s.scale->scaleFactor.getValue(), SbVec3f(0.5f, 0.5f, 0.5f));
  expectBlack(*glyph);
}

TEST(Glyphcast, NullTextKeepsTheString) {
  GlyphPtr glyph = hold(new Glyphcast);
  glyph->SetText(0, 0, 0, 1, "ab");
  // A null string changes nothing. The placement call with a null string still moves the text to
  // (4, 5, 6) and keeps "ab".
  glyph->SetText(nullptr);
  glyph->SetText(4, 5, 6, 2, nullptr);
  Shown s = shown(*glyph);
  ASSERT_TRUE(s.text);
  EXPECT_EQ(string0(s.text), "ab");
  EXPECT_EQ(s.translation->translation.getValue(), SbVec3f(4, 5, 6));
}

TEST(Glyphcast, RebuildMessages) {
  GlyphPtr glyph = hold(new Glyphcast);
  {
    StreamCapture err(std::cerr);
    // Before any text has been set, a rebuild warns and builds nothing.
    glyph->updateSoShape();
    EXPECT_EQ(err.text(), unbuiltWarning);
    EXPECT_EQ(shown(*glyph).root, nullptr);
  }
  glyph->SetText(1, 2, 3, 0.5, "ab");
  {
    StreamCapture err(std::cerr);
    glyph->updateSoShape();
    EXPECT_EQ(err.text(), "");
    Shown s = shown(*glyph);
    ASSERT_TRUE(s.text);
    EXPECT_EQ(string0(s.text), "ab");
  }
}

// createShapeSubgraph is protected: a subclass reaches it as the shell's code would.
class ProbeGlyph : public Glyphcast {
public:
  // Exposes the protected build so the test can call it a second time.
  SoSeparator* rebuild() { return createShapeSubgraph(); }
};

TEST(Glyphcast, BuildingTwiceUpdatesInstead) {
  auto* probe = new ProbeGlyph;
  GlyphPtr glyph = hold(probe);
  glyph->SetText(1, 2, 3, 0.5, "ab");
  SoSeparator* root = shown(*glyph).root;
  StreamCapture err(std::cerr);
  // Building again returns the existing root with a warning. The root keeps its three children
  // rather than gaining new ones.
  EXPECT_EQ(probe->rebuild(), root);
  EXPECT_EQ(err.text(), rebuildWarning);
  EXPECT_EQ(root->getNumChildren(), 3);
}

TEST(Glyphcast, PickingAndStyles) {
  GlyphPtr glyph = hold(new Glyphcast);
  StreamCapture err(std::cerr);
  std::vector<std::string> names{"earlier"};
  std::vector<Scenelet::pickStyleT> kinds{Scenelet::FACE_PICK};
  // The vectors are appended to, so the earlier entry stays first.
  glyph->getPickStyles(names, kinds);
  EXPECT_EQ(names, (std::vector<std::string>{"earlier", "Vertex", "Line"}));
  EXPECT_EQ(kinds, (std::vector<Scenelet::pickStyleT>{Scenelet::FACE_PICK, Scenelet::POINT_PICK,
                                                      Scenelet::LINE_PICK}));
  // Vertex and Line are listed as pick styles, yet neither a pick shape nor a selection is made.
  EXPECT_EQ(glyph->createSoPickShape("Vertex"), nullptr);
  EXPECT_EQ(glyph->createSoSelection("Line", {0, 1}), nullptr);
  for (Scenelet::drawStyleT style : {Scenelet::FILLED, Scenelet::LINES, Scenelet::POINTS})
    EXPECT_TRUE(glyph->hasStyle(style));
  EXPECT_FALSE(glyph->hasStyle(Scenelet::UNKNOWN_STYLE));
  EXPECT_EQ(err.text(), "");
}

TEST(Glyphcast, SaveAsWritesNothingAndSucceeds) {
  GlyphPtr glyph = hold(new Glyphcast);
  glyph->SetText(0, 0, 0, 1, "ab");
  const std::string name = (std::filesystem::temp_directory_path() / "glyphcast-never-written.txt").string();
  // Any leftover file is removed first, so its presence afterwards could only come from saveAs.
  std::filesystem::remove(name);
  std::string error;
  EXPECT_TRUE(glyph->saveAs(name.c_str(), Scenelet::DEFAULT_FORMAT, error));
  EXPECT_EQ(error, "");
  EXPECT_FALSE(std::filesystem::exists(name));
}

TEST(Glyphcast, CopiesCarryTheValuesInTheirOwnNodes) {
  GlyphPtr source = hold(new Glyphcast);
  source->SetText(1, 2, 3, 0.5, "ab");

  // Covers the copy constructor, assignment over an object with other text, and self-assignment.
  GlyphPtr copy = hold(new Glyphcast(*source));
  GlyphPtr assigned = hold(new Glyphcast);
  assigned->SetText(7, 7, 7, 7, "zz");
  *assigned = *source;
  *assigned = *assigned;

  for (Glyphcast* target : {copy.get(), assigned.get()}) {
    EXPECT_EQ(shown(*target).root, nullptr);  // built at the next createSoShape
    target->createSoShape();
    Shown s = shown(*target);
    ASSERT_TRUE(s.text);
    // The copy shows the same values through its own text node, not the source's.
    EXPECT_NE(s.text, shown(*source).text);
    EXPECT_EQ(string0(s.text), "ab");
    EXPECT_EQ(s.translation->translation.getValue(), SbVec3f(1, 2, 3));
    EXPECT_EQ(s.scale->scaleFactor.getValue(), SbVec3f(0.5f, 0.5f, 0.5f));
  }
  // Changing the copy leaves the source alone.
  copy->SetText("cd");
  EXPECT_EQ(string0(shown(*source).text), "ab");
}

TEST(Glyphcast, AnObjectNeverShownReleasesItsNodes) {
  // The leak checker of the sanitizer build reports text nodes left behind.
  hold(new Glyphcast);
}
