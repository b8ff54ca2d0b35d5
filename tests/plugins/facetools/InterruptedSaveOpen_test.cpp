// A mesh file whose in-place save was cut off (the program ended while it was rewritten)
// is not opened as if it were whole: the user is told where its earlier content is kept,
// that copy opens, and saving it back leaves the file whole and the copy gone.

#include "FacetoolsTestSupport.h"

#include "MeshOpenHandler.h"
#include "mtk/KeptEarlierCopy.h"

#include <filesystem>
#include <fstream>

namespace {

const auto* const coinEnvironment = ::testing::AddGlobalTestEnvironment(new FacetryCoinEnvironment);

TEST(InterruptedSaveOpen, TheUserIsToldOfTheKeptCopyWhichOpensAndIsGoneOnceSavedBack)
{
  TempDir folder;
  const std::string file = folder.file("mesh.obj");
  const std::string copy = folder.file(Orvanta::mtk::KeptEarlierCopy::nameFor("mesh.obj"));
  std::ofstream(copy) << "v 0 0 0\nv 1 0 0\nv 0 1 0\nf 1 2 3\n";
  // What a save cut off in its middle leaves: the start of a longer mesh.
  std::ofstream(file) << "v 0 0 0\nv 1 0 0\nv 0 1 0\nv 1 1 0\nf 1 2 3\n";

  std::string error;
  EXPECT_EQ(openMeshFile(file.c_str(), false, error), nullptr);
  EXPECT_NE(error.find("was cut off before it was done"), std::string::npos) << error;
  EXPECT_NE(error.find("a save into " + file + " was cut off"), std::string::npos) << error;
  EXPECT_NE(error.find(copy), std::string::npos) << error;

  error.clear();
  NodePtr<Facetry> earlier = held(openMeshFile(copy.c_str(), false, error));
  ASSERT_TRUE(earlier) << error;
  EXPECT_EQ(earlier->mesh()->n_faces(), 1u);
  ASSERT_TRUE(earlier->saveAs(file.c_str(), Scenelet::OBJ_FORMAT, error)) << error;
  EXPECT_FALSE(std::filesystem::exists(copy));
  NodePtr<Facetry> back = held(openMeshFile(file.c_str(), false, error));
  ASSERT_TRUE(back) << error;
  EXPECT_EQ(back->mesh()->n_vertices(), 3u);
}

} // namespace
