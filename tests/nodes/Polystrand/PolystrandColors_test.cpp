#include "PolystrandTestSupport.h"

#include <Inventor/SoPrimitiveVertex.h>
#include <Inventor/actions/SoCallbackAction.h>
#include <Inventor/nodes/SoIndexedLineSet.h>
#include <Inventor/nodes/SoMaterial.h>
#include <Inventor/nodes/SoMaterialBinding.h>

namespace {

// Reaches the style subgraphs, to draw one style on its own.
class StyledStrand : public Polystrand {
public:
  SoSeparator* styleSubgraph(drawStyleT style) { return _styleSubgraphs[style]; }
};

std::vector<SbColor> diffuseColors(Polystrand* strand, Scenelet::drawStyleT style) {
  SoMaterial* material = strand->getMaterial(style);
  const SbColor* values = material->diffuseColor.getValues(0);
  return std::vector<SbColor>(values, values + material->diffuseColor.getNum());
}

SbColor rgb255(float r, float g, float b) { return SbColor(r / 255.0f, g / 255.0f, b / 255.0f); }

// The diffuse colour Coin uses for each segment of the shape, in drawing order.
std::vector<SbColor> segmentColors(SoNode* root) {
  std::vector<SbColor> colors;
  SoCallbackAction action;
  action.addLineSegmentCallback(
      SoIndexedLineSet::getClassTypeId(),
      [](void* data, SoCallbackAction* action, const SoPrimitiveVertex* v1, const SoPrimitiveVertex*) {
        SbColor ambient, diffuse, specular, emission;
        float shininess = 0.0f;
        float transparency = 0.0f;
        action->getMaterial(ambient, diffuse, specular, emission, shininess, transparency,
                            v1->getMaterialIndex());
        static_cast<std::vector<SbColor>*>(data)->push_back(diffuse);
      },
      &colors);
  action.apply(root);
  return colors;
}

} // namespace

TEST(PolystrandColors, OneColourPerPolylineBySetDiffuseColor) {
  StrandPtr strand = makeSegments(3);
  strand->createSoShape();
  strand->Scenelet::setDiffuseColor(Scenelet::LINES, 76, 90, 130);
  strand->setDiffuseColor(Scenelet::LINES, 2, 255, 0, 0);
  EXPECT_EQ(diffuseColors(strand.get(), Scenelet::LINES),
            (std::vector<SbColor>{rgb255(76, 90, 130), rgb255(0, 0, 0), rgb255(255, 0, 0)}));
  EXPECT_EQ(strand->getMaterialBinding(Scenelet::LINES)->value.getValue(),
            SoMaterialBinding::PER_FACE);

  strand->setDiffuseColor(Scenelet::LINES, 3, 0, 255, 0);
  EXPECT_EQ(diffuseColors(strand.get(), Scenelet::LINES).size(), 3u);

  unsigned r = 7, g = 7, b = 7;
  EXPECT_FALSE(strand->getDiffuseColor(Scenelet::LINES, 2, r, g, b));
  EXPECT_EQ(r + g + b, 21u);
}

TEST(PolystrandColors, ColourListsMustMatchThePolylines) {
  struct Case {
    std::vector<double> rgb;
    bool applied;
  };
  const Case cases[] = {
      {{0.1, 0.2, 0.3, 0.4, 0.5, 0.6, 0.7, 0.8, 0.9, 1.0}, true},  // 3n + 1
      {{0.1, 0.2, 0.3, 0.4, 0.5, 0.6, 0.7, 0.8, 0.9, 1.0, 1.0}, true},  // 3n + 2
      {{0.1, 0.2, 0.3, 0.4, 0.5, 0.6}, false},  // 3n - 3
      {{0.1, 0.2, 0.3, 0.4, 0.5, 0.6, 0.7, 0.8, 0.9, 1.0, 1.0, 1.0}, false},  // 3n + 3
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.rgb.size());
    StrandPtr strand = makeSegments(3);
    strand->createSoShape();
    strand->setDiffuseColor(Scenelet::POINTS, c.rgb);
    const std::vector<SbColor> expected =
        c.applied ? std::vector<SbColor>{SbColor(0.1f, 0.2f, 0.3f), SbColor(0.4f, 0.5f, 0.6f),
                                         SbColor(0.7f, 0.8f, 0.9f)}
                  : std::vector<SbColor>{SbColor(0, 0, 0)};
    EXPECT_EQ(diffuseColors(strand.get(), Scenelet::POINTS), expected);
    EXPECT_EQ(strand->getMaterialBinding(Scenelet::POINTS)->value.getValue(),
              c.applied ? SoMaterialBinding::PER_FACE : SoMaterialBinding::OVERALL);
  }
}

TEST(PolystrandColors, EverySegmentTakesTheColourOfItsPolyline) {
  auto* styled = new StyledStrand;
  StrandPtr strand = hold(styled);
  // One, three and five segments, so per-segment colouring would show.
  strand->addPolyLine({0, 0, 0, 1, 0, 0});
  strand->addPolyLine({0, 1, 0, 1, 1, 0, 2, 1, 0, 3, 1, 0});
  strand->addPolyLine({0, 2, 0, 1, 2, 0, 2, 2, 0, 3, 2, 0, 4, 2, 0, 5, 2, 0});
  strand->createSoShape();
  const SbColor red = rgb255(255, 0, 0), green = rgb255(0, 255, 0), blue = rgb255(0, 0, 255);
  strand->setDiffuseColor(Scenelet::LINES, 0, 255, 0, 0);
  strand->setDiffuseColor(Scenelet::LINES, 1, 0, 255, 0);
  strand->setDiffuseColor(Scenelet::LINES, 2, 0, 0, 255);
  EXPECT_EQ(segmentColors(styled->styleSubgraph(Scenelet::LINES)),
            (std::vector<SbColor>{red, green, green, green, blue, blue, blue, blue, blue}));
}

TEST(PolystrandColors, NewPolylinesGetBlackWhileColouredPerPolyline) {
  StrandPtr strand = makeSegments(1);
  strand->createSoShape();
  strand->setDiffuseColor(Scenelet::LINES, 0, 255, 0, 0);
  strand->addSegment(0, 5, 0, 1, 5, 0);
  EXPECT_EQ(diffuseColors(strand.get(), Scenelet::LINES),
            (std::vector<SbColor>{rgb255(255, 0, 0), rgb255(0, 0, 0)}));
}

TEST(PolystrandColors, PolylinesAddedWithoutAppearanceUpdateGetBlackToo) {
  struct Case {
    const char* what;
    void (*edit)(Polystrand&);
  };
  const Case cases[] = {
      {"append beyond the count", [](Polystrand& s) { s.append(5, 0, 5, 0); }},
      {"direct edit", [](Polystrand& s) {
         s.polylines()->addPolyline(std::vector<Ge3D>{Ge3D(0, 5, 0), Ge3D(1, 5, 0)});
         s.updateSoShape();
       }},
      {"restore", [](Polystrand& s) {
         s.polylines()->addPolyline(std::vector<Ge3D>{Ge3D(0, 5, 0)});
         s.push();
         s.remove(1);
         s.restore();
       }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    StrandPtr strand = makeSegments(1);
    strand->createSoShape();
    strand->setDiffuseColor(Scenelet::LINES, 0, 255, 0, 0);
    strand->setDiffuseColor(Scenelet::POINTS, std::vector<double>{0, 0, 1});
    c.edit(*strand);
    ASSERT_EQ(strand->numPolyLines(), 2u);
    EXPECT_EQ(diffuseColors(strand.get(), Scenelet::LINES),
              (std::vector<SbColor>{rgb255(255, 0, 0), rgb255(0, 0, 0)}));
    EXPECT_EQ(diffuseColors(strand.get(), Scenelet::POINTS),
              (std::vector<SbColor>{SbColor(0, 0, 1), SbColor(0, 0, 0)}));
  }
}
