// Scene files: the three keyword lines with either line end, names bounded in
// length, and files that cannot be read leaving the result as it was.

#include "SceneFile.h"

#include "TempFolder.h"

#include <gtest/gtest.h>

#include <fstream>

namespace {

struct SceneText
{
  const char* label;
  std::string text;
};

class SceneFileLineEnds : public ::testing::TestWithParam<SceneText>
{
};

TEST_P(SceneFileLineEnds, ReadsTheThreeNames)
{
  TempFolder folder("scene");
  const std::string name = folder.path("sene.gevs");
  std::ofstream(name, std::ios::binary) << GetParam().text;

  SceneFile scene;
  ASSERT_TRUE(SceneFile::read(name, scene));
  EXPECT_EQ(scene.meshName, "a.obj");
  EXPECT_EQ(scene.referenceMeshName, "b.obj");
  EXPECT_EQ(scene.neighborhoodName, "c.gnbh");
}

INSTANTIATE_TEST_SUITE_P(
    SceneFile, SceneFileLineEnds,
    ::testing::Values(SceneText{"CrLf", "Mesh: a.obj\r\nRef Mesh: b.obj\r\nNeighborhood: c.gnbh\r\n"},
                      SceneText{"Lf", "Mesh: a.obj\nRef Mesh: b.obj\nNeighborhood: c.gnbh\n"},
                      SceneText{"NoLastLineEnd", "Mesh: a.obj\nRef Mesh: b.obj\nNeighborhood: c.gnbh"},
                      SceneText{"TabsAndBlankLines", "\n Mesh:\ta.obj\n\nRef  Mesh:  b.obj\r\nNeighborhood: c.gnbh\n"}),
    [](const ::testing::TestParamInfo<SceneText>& info) { return std::string(info.param.label); });

TEST(SceneFile, RefusesBrokenScenesAndKeepsTheResult)
{
  const std::string longName(SceneFile::maxNameLength + 1, 'x');
  const std::string longest(SceneFile::maxNameLength, 'y');
  const std::pair<const char*, std::string> broken[] = {
    {"empty", ""},
    {"no mesh keyword", "Mash: a.obj\nRef Mesh: b.obj\nNeighborhood: c.gnbh\n"},
    {"lines swapped", "Ref Mesh: b.obj\nMesh: a.obj\nNeighborhood: c.gnbh\n"},
    {"no neighbourhood", "Mesh: a.obj\nRef Mesh: b.obj\n"},
    {"name missing", "Mesh: a.obj\nRef Mesh: b.obj\nNeighborhood:\n"},
    {"name too long", "Mesh: " + longName + "\nRef Mesh: b.obj\nNeighborhood: c.gnbh\n"},
  };
  for (const auto& text : broken) {
    SceneFile scene;
    scene.meshName = "kept";
    EXPECT_FALSE(SceneFile::parse(text.second, scene)) << text.first;
    EXPECT_EQ(scene.meshName, "kept") << text.first;
  }

  SceneFile scene;
  ASSERT_TRUE(SceneFile::parse("Mesh: " + longest + "\nRef Mesh: b\nNeighborhood: c\n", scene));
  EXPECT_EQ(scene.meshName, longest);
}

TEST(SceneFile, AMissingFileIsRefused)
{
  TempFolder folder("scene");
  SceneFile scene;
  EXPECT_FALSE(SceneFile::read(folder.path("missing.gevs"), scene));
  EXPECT_FALSE(SceneFile::read(folder.folder().string(), scene)); // a folder is no scene
}

TEST(SceneFile, FolderIsTheNameUpToTheLastSlash)
{
  EXPECT_EQ(SceneFile::folderOf("/data/Six/sene.gevs"), "/data/Six");
  EXPECT_EQ(SceneFile::folderOf("Six/sene.gevs"), "Six");
  EXPECT_EQ(SceneFile::folderOf("sene.gevs"), ".");
}

} // namespace
