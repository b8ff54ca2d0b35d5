/*
 * Tests Orbgroup, which stores spheres as centre and radius and shows them under the filled style
 * only. It checks reading spheres back, the subgraph createSoShape builds per sphere, copies and
 * assignment, and the POV-Ray include written by exportGeometry2PovRay. That export is also
 * registered with the shared save-path suite. shapeRoot relies on child positions: child 5 of the
 * object is the style root, its first child the filled separator, and child 4 of that the sphere
 * root. Spheres added after a build are stored but not shown by the existing root.
 */
#include "Orbgroup.h"

#include "CoinTestEnvironment.h"
#include "HeldNode.h"
#include "SceneletSavePaths.h"
#include "StreamCapture.h"
#include "TempFolder.h"

#include <Inventor/nodes/SoComplexity.h>
#include <Inventor/nodes/SoSphere.h>
#include <Inventor/nodes/SoTransform.h>
#include <Inventor/nodes/SoTransparencyType.h>

#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <memory>

namespace fs = std::filesystem;

namespace {

using OrbPtr = HeldNode<Orbgroup>;

// Adds the spheres in order without building the scene.
OrbPtr makeOrbs(std::initializer_list<std::array<double, 4>> spheres) {
  OrbPtr orbs = hold(new Orbgroup);
  for (const auto& s : spheres)
    orbs->addSphere(s[0], s[1], s[2], s[3]);
  return orbs;
}

// The separator that holds the spheres: the shape under the first style subgraph.
SoSeparator* shapeRoot(Orbgroup& orbs) {
  // The material is fetched so that a missing filled style is reported as a failure here.
  SoMaterial* material = orbs.getMaterial(Scenelet::FILLED);
  EXPECT_NE(material, nullptr);
  // Style subgraph: light model, draw style, material, binding, shape.
  auto* styleRoot = static_cast<SoSeparator*>(orbs.getChild(5));
  auto* filled = static_cast<SoSeparator*>(styleRoot->getChild(0));
  return static_cast<SoSeparator*>(filled->getChild(4));
}

class OrbgroupExport : public ::testing::Test {
protected:
  // Exported names are this prefix plus "spheres.inc" inside the temporary folder.
  std::string prefix() const { return folder_.path("scene_"); }

  TempFolder folder_{"orbgroup"};
};

} // namespace

TEST(Orbgroup, SpheresAreReadBackAndALaterIndexReadsTheLast) {
  OrbPtr orbs = makeOrbs({{1, 2, 3, 0.5}, {-4, 5, -6, 2}});
  EXPECT_EQ(orbs->numSpheres(), 2u);
  // Index 1 is the last sphere and index 5 is past the end; both read the last sphere.
  for (unsigned i : {1u, 5u}) {
    double x = 0, y = 0, z = 0, r = 0;
    orbs->getSphere(i, x, y, z, r);
    EXPECT_EQ((std::array<double, 4>{x, y, z, r}), (std::array<double, 4>{-4, 5, -6, 2})) << i;
  }
  double x = 0, y = 0, z = 0, r = 0;
  orbs->getSphere(0, x, y, z, r);
  EXPECT_EQ((std::array<double, 4>{x, y, z, r}), (std::array<double, 4>{1, 2, 3, 0.5}));
}

TEST(Orbgroup, EmptySetLeavesOutputsOfGetSphereUntouched) {
  OrbPtr orbs = makeOrbs({});
  EXPECT_EQ(orbs->numSpheres(), 0u);
  double x = 7, y = 8, z = 9, r = 10;
  // With no spheres, getSphere leaves its output arguments as they were.
  orbs->getSphere(0, x, y, z, r);
  EXPECT_EQ((std::array<double, 4>{x, y, z, r}), (std::array<double, 4>{7, 8, 9, 10}));
}

TEST(Orbgroup, OnlyFilledStyle) {
  OrbPtr orbs = makeOrbs({});
  EXPECT_TRUE(orbs->hasStyle(Scenelet::FILLED));
  EXPECT_FALSE(orbs->hasStyle(Scenelet::LINES));
  EXPECT_FALSE(orbs->hasStyle(Scenelet::POINTS));
}

TEST(Orbgroup, ShapeHoldsOneSeparatorPerSphere) {
  OrbPtr orbs = makeOrbs({{1, 2, 3, 0.5}, {-4, 5, -6, 2}});
  StreamCapture err(std::cerr);
  orbs->createSoShape();
  // The base's appearance update is not replaced: it warns once per build.
  EXPECT_EQ(err.text(), "Scenelet: WARNING -- updateSoAppearance is not overloaded in derived class.\n");

  SoSeparator* root = shapeRoot(*orbs);
  // One separator per sphere: transform, transparency type, complexity and sphere, in that order.
  ASSERT_EQ(root->getNumChildren(), 2);
  const float expected[2][4] = {{1, 2, 3, 0.5f}, {-4, 5, -6, 2}};
  for (int i = 0; i < 2; ++i) {
    auto* sphere = static_cast<SoSeparator*>(root->getChild(i));
    ASSERT_EQ(sphere->getNumChildren(), 4);
    auto* placement = dynamic_cast<SoTransform*>(sphere->getChild(0));
    auto* transparency = dynamic_cast<SoTransparencyType*>(sphere->getChild(1));
    auto* complexity = dynamic_cast<SoComplexity*>(sphere->getChild(2));
    auto* shape = dynamic_cast<SoSphere*>(sphere->getChild(3));
    ASSERT_TRUE(placement && transparency && complexity && shape);
    EXPECT_EQ(placement->translation.getValue(), SbVec3f(expected[i][0], expected[i][1], expected[i][2]));
    EXPECT_EQ(transparency->value.getValue(), SoTransparencyType::SORTED_OBJECT_SORTED_TRIANGLE_BLEND);
    EXPECT_EQ(complexity->type.getValue(), SoComplexity::SCREEN_SPACE);
    EXPECT_FLOAT_EQ(complexity->value.getValue(), 0.5f);
    EXPECT_FLOAT_EQ(shape->radius.getValue(), expected[i][3]);
  }
}

TEST(Orbgroup, EmptySetBuildsAnEmptyRoot) {
  OrbPtr orbs = makeOrbs({});
  orbs->createSoShape();
  EXPECT_EQ(shapeRoot(*orbs)->getNumChildren(), 0);
}

TEST(Orbgroup, LaterSpheresAreStoredButNotShown) {
  OrbPtr orbs = makeOrbs({{0, 0, 0, 1}});
  orbs->createSoShape();
  // The count grows, but the root built earlier still has one child.
  orbs->addSphere(1, 1, 1, 1);
  EXPECT_EQ(orbs->numSpheres(), 2u);
  EXPECT_EQ(shapeRoot(*orbs)->getNumChildren(), 1);
}

TEST(Orbgroup, CopiesTakeTheSpheresAndBuildTheirOwnShape) {
  OrbPtr source = makeOrbs({{1, 2, 3, 0.5}, {4, 5, 6, 1}});
  source->createSoShape();

  OrbPtr copy(new Orbgroup(*source));
  copy->ref();
  EXPECT_EQ(copy->numSpheres(), 2u);

  OrbPtr assigned = makeOrbs({{9, 9, 9, 9}});
  assigned->createSoShape();
  *assigned = *source;
  EXPECT_EQ(assigned->numSpheres(), 2u);

  for (Orbgroup* target : {copy.get(), assigned.get()}) {
    target->createSoShape();
    SoSeparator* root = shapeRoot(*target);
    EXPECT_EQ(root->getNumChildren(), 2);
    // Each target builds its own root, separate from the source's.
    EXPECT_NE(root, shapeRoot(*source));
  }

  *assigned = *assigned;
  EXPECT_EQ(assigned->numSpheres(), 2u);
}

TEST_F(OrbgroupExport, IncludeIsExact) {
  // Values pass through default stream formatting with six significant digits: 123456789 becomes
  // 1.23457e+08, 1e-7 becomes 1e-07 and 1/3 becomes 0.333333.
  OrbPtr orbs = makeOrbs({{1, 2, 3, 0.5}, {-0.25, 1e-7, 123456789, 1.0 / 3.0}});
  orbs->createSoShape();
  std::vector<std::string> files{"earlier.inc"};
  orbs->exportGeometry2PovRay(prefix(), files);
  const std::string name = prefix() + "spheres.inc";
  // The new include is appended after the entries already in the list.
  EXPECT_EQ(files, (std::vector<std::string>{"earlier.inc", name}));
  EXPECT_EQ(contents(name),
            "union {\n"
            "sphere{<1,2,3>,0.5}\n"
            "sphere{<-0.25,1e-07,1.23457e+08>,0.333333}\n"
            "texture { pigment { color rgb <0.298039,0.352941,0.509804> }\n"
            "finish { ambient 0.1 diffuse 1 } }\n"
            "}\n");
}

TEST_F(OrbgroupExport, ColourIsTheFilledDiffuseColour) {
  OrbPtr orbs = makeOrbs({});
  // 255, 0, 51 become 1, 0, 0.2. With no spheres and no build, the union holds only the texture.
  orbs->setDiffuseColor(Scenelet::FILLED, 255, 0, 51);
  std::vector<std::string> files;
  orbs->exportGeometry2PovRay(prefix(), files);
  ASSERT_EQ(files.size(), 1u);
  EXPECT_EQ(contents(files[0]),
            "union {\n"
            "texture { pigment { color rgb <1,0,0.2> }\n"
            "finish { ambient 0.1 diffuse 1 } }\n"
            "}\n");
}

TEST_F(OrbgroupExport, HiddenFilledStyleWritesNothing) {
  OrbPtr orbs = makeOrbs({{1, 2, 3, 0.5}});
  orbs->createSoShape();
  // Hiding the filled style suppresses the export: no file, no list entry.
  orbs->hideStyle(Scenelet::FILLED);
  std::vector<std::string> files;
  orbs->exportGeometry2PovRay(prefix(), files);
  EXPECT_TRUE(files.empty());
  EXPECT_FALSE(fs::exists(prefix() + "spheres.inc"));
}

TEST_F(OrbgroupExport, UnwritableFileIsNotListed) {
  OrbPtr orbs = makeOrbs({{1, 2, 3, 0.5}});
  orbs->createSoShape();
  std::vector<std::string> files;
  StreamCapture err(std::cerr);
  // The missing subfolder makes writing fail. The message names the file and the reason, and the
  // file is not listed.
  orbs->exportGeometry2PovRay(folder_.path("missing/x_"), files);
  EXPECT_TRUE(files.empty());
  EXPECT_EQ(err.text(), "Orbgroup::exportGeometry2PovRay: ERROR -- Could not write " + folder_.path("missing/x_spheres.inc") +
                          ": cannot create a file in " + folder_.path("missing") + ": No such file or directory\n");
}

// POV-Ray reads "nan" and "inf" as no number: such a sphere keeps the include from being written.
TEST_F(OrbgroupExport, ASphereThatIsNotFiniteIsNeverWritten) {
  const double nan = std::nan("");
  // The bad sphere is the second one, index 1, since the first is (0, 0, 0, 1).
  const std::pair<std::array<double, 4>, std::string> cases[] = {
      {{1, nan, 3, 0.5}, "the centre of sphere 1 is (1, nan, 3)"},
      {{1, 2, 3, -INFINITY}, "the radius of sphere 1 is -inf"}};
  for (const auto& c : cases) {
    OrbPtr orbs = makeOrbs({{0, 0, 0, 1}, c.first});
    orbs->createSoShape();
    std::vector<std::string> files;
    StreamCapture err(std::cerr);
    orbs->exportGeometry2PovRay(prefix(), files);
    EXPECT_TRUE(files.empty());
    EXPECT_EQ(err.text(), "Orbgroup::exportGeometry2PovRay: ERROR -- Could not write " + prefix() + "spheres.inc: " +
                            c.second + "\n");
    EXPECT_FALSE(fs::exists(prefix() + "spheres.inc"));
  }
}

std::vector<SavePath> orbgroupSavePaths() {
  // Sphere i has centre (0.1·i, -1/(i+1), i) and radius 0.01·(i+1). So sphere 0 is at (0, -1, 0)
  // with radius 0.01, and every radius is positive and finite.
  return {savePath("PovRaySpheres", "spheres.inc", [](const std::string& folder) {
    OrbPtr orbs = makeOrbs({});
    for (int i = 0; i < 200; ++i)
      orbs->addSphere(0.1 * i, -1.0 / (i + 1), i, 0.01 * (i + 1));
    orbs->createSoShape();
    return exportedTo(*orbs, folder, "spheres.inc");
  })};
}

// Runs the shared SavePathTest once per entry, named by SavePathTest::Name.
INSTANTIATE_TEST_SUITE_P(Orbgroup, SavePathTest, ::testing::ValuesIn(orbgroupSavePaths()), SavePathTest::Name);
