// The test-case folder: found upwards from a start folder, only as a folder;
// the files each panel choice reads; the controls each loaded model enables.

#include "TestCaseLayout.h"

#include "TempFolder.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

namespace {

// The search starts in build/deep and climbs two levels to the temporary root, where the test-case
// folder sits beside build; the second call shows that the start folder itself is searched too.
TEST(TestCaseLayout, FindsTheFolderAboveTheStart)
{
  TempFolder root("testcases");
  std::filesystem::create_directories(root.path("Tessaly_TestCases/Six"));
  std::filesystem::create_directories(root.path("build/deep"));

  QDir found;
  ASSERT_TRUE(TestCaseLayout::find(QString::fromStdString(root.path("build/deep")), found));
  // Both sides are canonical paths, so a temporary folder reached through a symbolic link still
  // compares equal.
  EXPECT_EQ(found.canonicalPath(),
            QString::fromStdString(std::filesystem::canonical(root.path("Tessaly_TestCases")).string()));
  ASSERT_TRUE(TestCaseLayout::find(QString::fromStdString(root.folder().string()), found));
}

// A plain file named like the folder is passed over, and a start folder that does not exist fails;
// neither failure writes to the output argument.
TEST(TestCaseLayout, AFileOfThatNameOrNoFolderIsNotFound)
{
  TempFolder root("testcases");
  std::filesystem::create_directories(root.path("build"));
  std::ofstream(root.path("Tessaly_TestCases")) << "not a folder";

  // The sentinel path lets the last check show that failed searches leave found as it was.
  QDir found("/untouched");
  EXPECT_FALSE(TestCaseLayout::find(QString::fromStdString(root.path("build")), found));
  EXPECT_FALSE(TestCaseLayout::find(QString::fromStdString(root.path("missing")), found));
  EXPECT_EQ(found.path(), "/untouched");
}

// Paths are joined under the given folder. The 2-D, 3-D and polyhedron names differ per model and
// test case as the table fixes them, and 3-D names use the model in lower case. A model with no
// entry for its test case, here Train Station, gets empty strings.
TEST(TestCaseLayout, NamesTheFilesOfEachChoice)
{
  const QDir dir("/t");
  struct Case
  {
    const char* model;
    int testCase;
    const char* exploration2D;
    const char* exploration3D;
    const char* polyhedron;
  };
  const Case cases[] = {
    {"Six", 1, "/t/Six/exploration2D/exploration56.exf", "/t/Six/exploration3D/six_eigen0_eigen1_eigen2.exf3",
     "/t/Six/exploration3D/six_polyhedron_eigen0_eigen1_eigen2.obj"},
    {"Six", 2, "/t/Six/exploration2D/exploration34.exf", "/t/Six/exploration3D/six_eigen3_eigen4_eigen5.exf3",
     "/t/Six/exploration3D/six_polyhedron_eigen3_eigen4_eigen5.obj"},
    {"Yas", 1, "/t/Yas/exploration2D/exploration01.exf", "/t/Yas/exploration3D/yas_eigen0_eigen1_eigen2.exf3",
     "/t/Yas/exploration3D/yas_polyhedron_eigen0_eigen1_eigen2.obj"},
    {"Yas", 2, "/t/Yas/exploration2D/exploration23.exf", "/t/Yas/exploration3D/yas_eigen10_eigen11_eigen12.exf3",
     "/t/Yas/exploration3D/yas_polyhedron_eigen10_eigen11_eigen12.obj"},
    {"Train Station", 1, "", "", ""},
  };
  for (const Case& c : cases) {
    // Each failure then names the model and test case of its row.
    SCOPED_TRACE(std::string(c.model) + " " + std::to_string(c.testCase));
    EXPECT_EQ(TestCaseLayout::exploration2DFile(dir, c.model, c.testCase), c.exploration2D);
    EXPECT_EQ(TestCaseLayout::exploration3DFile(dir, c.model, c.testCase), c.exploration3D);
    EXPECT_EQ(TestCaseLayout::polyhedronFile(dir, c.model, c.testCase), c.polyhedron);
  }
  // Scene and reduced-intrinsic files drop the space from the model name, so Train Station becomes
  // TrainStation.
  EXPECT_EQ(TestCaseLayout::sceneFile(dir, "Train Station"), "/t/TrainStation/sene.gevs");
  EXPECT_EQ(TestCaseLayout::sceneFile(dir, "Yas"), "/t/Yas/sene.gevs");
  EXPECT_EQ(TestCaseLayout::reducedIntrinsicFile(dir, "Train Station"), "/t/TrainStation/ReducedIntrinsic.exf");
  EXPECT_EQ(TestCaseLayout::reducedIntrinsicFile(dir, "Six"), "/t/Six/ReducedIntrinsic.exf");
}

// Each loadable model turns on exactly one of the three control groups, and Nothing leaves all
// three off.
TEST(TestCaseLayout, EachModelEnablesOnlyItsControls)
{
  struct Row
  {
    TestCaseLayout::LoadedModel model;
    bool demo, deformation, reducedIntrinsic;
  };
  const Row table[] = {{TestCaseLayout::Demo, true, false, false},
                       {TestCaseLayout::Deformation, false, true, false},
                       {TestCaseLayout::ReducedIntrinsic, false, false, true},
                       {TestCaseLayout::Nothing, false, false, false}};
  for (const Row& row : table) {
    const TestCaseLayout::ControlStates states = TestCaseLayout::controlsAfterLoading(row.model);
    // Streaming the enum prints its number, which identifies the failing row.
    EXPECT_EQ(states.demo, row.demo) << row.model;
    EXPECT_EQ(states.deformation, row.deformation) << row.model;
    EXPECT_EQ(states.reducedIntrinsic, row.reducedIntrinsic) << row.model;
  }
}

} // namespace
