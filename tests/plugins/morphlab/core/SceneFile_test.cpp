// Scene files: the three keyword lines with either line end, names bounded in
// length, and files that cannot be read leaving the result as it was.

#include "SceneFile.h"

#include "TempFolder.h"

#include <gtest/gtest.h>

#include <sys/stat.h>

#include <fstream>

namespace {

// Pairs a scene text with a label; the naming lambda passed to INSTANTIATE_TEST_SUITE_P turns the
// label into the test name, so labels must stay valid identifiers.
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
  // Binary mode writes the text byte for byte, so "\r\n" reaches the file as both characters and
  // the reader sees the line end under test.
  std::ofstream(name, std::ios::binary) << GetParam().text;

  SceneFile scene;
  ASSERT_TRUE(SceneFile::read(name, scene));
  EXPECT_EQ(scene.meshName, "a.obj");
  EXPECT_EQ(scene.referenceMeshName, "b.obj");
  EXPECT_EQ(scene.neighborhoodName, "c.gnbh");
}

// The four texts cover CRLF, LF, a last line with no end, and tabs, doubled spaces, a leading
// space and blank lines. Each must give the same three names.
INSTANTIATE_TEST_SUITE_P(
    SceneFile, SceneFileLineEnds,
    ::testing::Values(SceneText{"CrLf", "Mesh: a.obj\r\nRef Mesh: b.obj\r\nNeighborhood: c.gnbh\r\n"},
                      SceneText{"Lf", "Mesh: a.obj\nRef Mesh: b.obj\nNeighborhood: c.gnbh\n"},
                      SceneText{"NoLastLineEnd", "Mesh: a.obj\nRef Mesh: b.obj\nNeighborhood: c.gnbh"},
                      SceneText{"TabsAndBlankLines", "\n Mesh:\ta.obj\n\nRef  Mesh:  b.obj\r\nNeighborhood: c.gnbh\n"}),
    [](const ::testing::TestParamInfo<SceneText>& info) { return std::string(info.param.label); });

TEST(SceneFile, RefusesBrokenScenesAndKeepsTheResult)
{
  // longName is one character over the bound and must be refused. longest sits exactly on the
  // bound and must be accepted (checked at the end of this test).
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
  // Each broken text must fail, give a non-empty reason and leave meshName as "kept". The "lines
  // swapped" case shows the keywords are expected in order, not just present.
  for (const auto& text : broken) {
    SceneFile scene;
    // A parse that wrote meshName before failing would overwrite this, so the check after parse
    // sees any partial write.
    scene.meshName = "kept";
    std::string reason;
    EXPECT_FALSE(SceneFile::parse(text.second, scene, &reason)) << text.first;
    EXPECT_EQ(scene.meshName, "kept") << text.first;
    EXPECT_FALSE(reason.empty()) << text.first;
  }

  SceneFile scene;
  ASSERT_TRUE(SceneFile::parse("Mesh: " + longest + "\nRef Mesh: b\nNeighborhood: c\n", scene));
  EXPECT_EQ(scene.meshName, longest);
}

// A name that leaves the scene's folder would read another model's files.
TEST(SceneFile, NamesStayInTheScenesFolder)
{
  // Each name reaches outside the scene's folder, either through ".." path parts or as an absolute
  // path. The reason must match word for word.
  const std::pair<const char*, const char*> names[] = {
    {"../Six/six.obj", "the name ../Six/six.obj leaves the scene's folder"},
    {"meshes/../../six.obj", "the name meshes/../../six.obj leaves the scene's folder"},
    {"..", "the name .. leaves the scene's folder"},
    {"/data/Six/six.obj", "the name /data/Six/six.obj leaves the scene's folder"},
  };
  for (const auto& name : names) {
    SceneFile scene;
    std::string reason;
    EXPECT_FALSE(SceneFile::parse(std::string("Mesh: a.obj\nRef Mesh: ") + name.first + "\nNeighborhood: c.gnbh\n",
                                  scene, &reason))
      << name.first;
    EXPECT_EQ(reason, name.second);
  }
  SceneFile scene;
  // ".." inside a name such as "..b.obj" or "c..gnbh" is not a parent step and is accepted. A
  // subfolder name like "meshes/a.obj" is kept whole.
  ASSERT_TRUE(SceneFile::parse("Mesh: meshes/a.obj\nRef Mesh: ..b.obj\nNeighborhood: c..gnbh\n", scene));
  EXPECT_EQ(scene.meshName, "meshes/a.obj");
  EXPECT_EQ(scene.referenceMeshName, "..b.obj");
}

TEST(SceneFile, FilesThatCannotBeReadAreRefusedWithTheirCause)
{
  TempFolder folder("scene");
  // mkfifo makes a named pipe. Opening one for reading blocks until a writer appears, so read has
  // to refuse it before waiting on it.
  ASSERT_EQ(mkfifo(folder.path("fifo.gevs").c_str(), 0600), 0);
  const std::pair<std::string, const char*> files[] = {
    {folder.path("missing.gevs"), "no such file"},
    {folder.folder().string(), "a folder, not a file"},
    {folder.path("fifo.gevs"), "a pipe, not a regular file"}, // refused at once, not waited on
  };
  for (const auto& file : files) {
    SceneFile scene;
    std::string reason;
    EXPECT_FALSE(SceneFile::read(file.first, scene, &reason)) << file.first;
    EXPECT_EQ(reason, file.second);
  }
}

TEST(SceneFile, FolderIsTheNameUpToTheLastSlash)
{
  EXPECT_EQ(SceneFile::folderOf("/data/Six/sene.gevs"), "/data/Six");
  EXPECT_EQ(SceneFile::folderOf("Six/sene.gevs"), "Six");
  // A name with no slash lies in the current folder, ".".
  EXPECT_EQ(SceneFile::folderOf("sene.gevs"), ".");
}

} // namespace

// A scene whose save was cut off in its middle is not read as if it were whole.
TEST(SceneFile, AFileWhoseSaveWasCutOffIsNotRead)
{
  TempFolder folder("scene");
  const std::string name = folder.path("scene.gevs");
  std::ofstream(name, std::ios::binary) << "Mesh: a.obj\nRef Mesh: b.obj\nNeighborhood: c.gnbh\n";
  // Beside a complete scene sits a file named after it with a ".~" prefix, holding only two of the
  // three lines. With that file present, read must refuse the scene and say it was cut off.
  std::ofstream(folder.path(".~scene.earlier.gevs"), std::ios::binary) << "Mesh: a.obj\nRef Mesh: b.obj\n";
  SceneFile scene;
  std::string reason;
  EXPECT_FALSE(SceneFile::read(name, scene, &reason));
  EXPECT_NE(reason.find("was cut off before it was done"), std::string::npos) << reason;
}
