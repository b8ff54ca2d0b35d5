// The generated test-case folder holds every file that the exploration panel
// loads, in the layout it expects, and the project's own readers read each back.

#include "TestCaseFolder.h"

#include "PQMeshTools.h"
#include "RegionPlanarity.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <fstream>

namespace {

/// The first \p count little-endian integers of a file.
std::vector<int> headerIntegers(const std::string& file, int count)
{
  // Opened in binary so no byte is translated on reading.
  std::ifstream in(file, std::ios::binary);
  std::vector<int> values;
  for (int i = 0; i < count; ++i) {
    // Zeroed so a short read leaves defined bytes; the stream state at the end still decides the
    // result.
    unsigned char bytes[4] = {0, 0, 0, 0};
    in.read(reinterpret_cast<char*>(bytes), 4);
    // Byte 0 is least significant; byte 3 is widened to unsigned before shifting into bit 31, then
    // the whole is read as signed.
    values.push_back(static_cast<int>(static_cast<std::int32_t>(bytes[0] | bytes[1] << 8 | bytes[2] << 16 |
                                                                 static_cast<std::uint32_t>(bytes[3]) << 24)));
  }
  // Any failed read empties the result, so a file shorter than count integers never compares equal
  // to an expected header.
  return in ? values : std::vector<int>();
}

TEST(TestCaseFiles, TheFolderHoldsEveryFileOfTheLayout)
{
  // Every path the layout needs, from each model's scene to the 3D cases' polyhedra and the
  // reduced-intrinsic files.
  std::vector<std::string> files;
  for (const std::string& model : testCaseModels())
    files.push_back(model + "/sene.gevs");
  for (const Exploration2DCase& c : exploration2DCases())
    files.push_back(c.file);
  for (const Exploration3DCase& c : exploration3DCases()) {
    files.push_back(c.file);
    files.push_back(c.polyhedron);
  }
  for (const std::string& model : reducedIntrinsicModels())
    files.push_back(model + "/ReducedIntrinsic.exf");
  for (const std::string& file : files)
    EXPECT_TRUE(std::filesystem::is_regular_file(testCasePath(file))) << file;
}

TEST(TestCaseFiles, ScenesNameTheirFilesOnCrLfLines)
{
  for (const std::string& model : testCaseModels()) {
    SCOPED_TRACE(model);
    SceneNames names;
    ASSERT_TRUE(readSceneNames(model, names));
    // Each of the three names must be one token of at most 255 characters, free of line endings,
    // and name an existing file in the model's folder.
    for (const std::string& name : {names.mesh, names.referenceMesh, names.neighborhood}) {
      EXPECT_EQ(name.find_first_of(" \t\r\n"), std::string::npos);
      EXPECT_LE(name.size(), 255u);
      EXPECT_TRUE(std::filesystem::is_regular_file(testCasePath(model + "/" + name))) << name;
    }
  }
}

TEST(TestCaseFiles, MeshesArePlanarQuadsAndTheReferenceIsTheSameMesh)
{
  for (const std::string& model : testCaseModels()) {
    SCOPED_TRACE(model);
    SceneNames names;
    ASSERT_TRUE(readSceneNames(model, names));
    const auto mesh = readObjExactly(testCasePath(model + "/" + names.mesh));
    const auto reference = readObjExactly(testCasePath(model + "/" + names.referenceMesh));
    ASSERT_TRUE(mesh && reference);
    // ASSERT stops the whole test at the first face that is not a quad.
    for (const auto face : mesh->faces())
      ASSERT_EQ(mesh->valence(face), 4u);
    EXPECT_LE(RegionPlanarity::relativeMeshPlanarity(*mesh), 1e-9);
    // The reference must match vertex by vertex with exact point equality, not within a tolerance.
    ASSERT_EQ(reference->n_vertices(), mesh->n_vertices());
    for (const auto vertex : mesh->vertices())
      ASSERT_EQ(reference->point(vertex), mesh->point(vertex));
  }
}

TEST(TestCaseFiles, DeformationModelsHoldFifteenRingsAroundTheMiddle)
{
  // The Deformation tab grows up to 15 rings of faces around a picked vertex.
  for (const std::string model : {"Six", "Yas"}) {
    SCOPED_TRACE(model);
    const std::unique_ptr<PQMeshNeighborhood> nb = loadScene(model);
    ASSERT_TRUE(nb);
    std::vector<int> deformable;
    nb->getDeformableVertices(deformable);
    ASSERT_FALSE(deformable.empty());
    const int middle = deformable[deformable.size() / 2];
    std::vector<int> faces;
    PQMeshTools(nb->mesh()).facesWithinRings(middle, 15, faces);
    // Each ring adds one layer of faces on every side, so 15 rings give 30 by 30 faces only if no
    // ring reaches the mesh boundary.
    EXPECT_EQ(faces.size(), 30u * 30u);
  }
}

TEST(TestCaseFiles, NeighborhoodsAreMiddleBlocksWithAFixedBorder)
{
  for (const std::string& model : testCaseModels()) {
    SCOPED_TRACE(model);
    const std::unique_ptr<PQMeshNeighborhood> nb = loadScene(model);
    ASSERT_TRUE(nb);
    // 14 by 14 faces: 15 by 15 vertices, 13 by 13 of them inside.
    EXPECT_EQ(nb->faceCount(), 196);
    // 225 - 169 = 56 fixed vertices, the 4 * 14 on the block's border.
    EXPECT_EQ(nb->vertexCount(), 225);
    EXPECT_EQ(nb->deformableCount(), 169);
    EXPECT_EQ(nb->fixedCount(), 56);
    EXPECT_EQ(nb->irrelevantCount(), 0);
    // Deformable exactly where the whole star lies in the region.
    std::vector<int> before;
    nb->getDeformableVertices(before);
    std::vector<int> classified;
    nb->classifyVertices(classified);
    // Reclassifying must reproduce the stored deformable list exactly, order included.
    EXPECT_EQ(classified, before);
  }
}

TEST(TestCaseFiles, ExplorationFilesReadBackWithTheNeighborhoodsLength)
{
  for (const Exploration2DCase& c : exploration2DCases()) {
    SCOPED_TRACE(c.file);
    const LoadedExploration e = loadExploration(c.model, c.file, ExplorationKind::Plane);
    ASSERT_TRUE(e.nb);
    // 64 points, and 6 bases and fairness values, as many as the 2D map's quadratic and linear
    // terms.
    EXPECT_EQ(e.read.explorationPoints.size(), 64u);
    EXPECT_EQ(e.read.fairnessValues.size(), 6u);
    EXPECT_EQ(e.read.explorationBases.size(), 6u);
    // The header's second integer must be the neighbourhood's deformable vertex count.
    EXPECT_EQ(headerIntegers(testCasePath(c.file), 2), std::vector<int>({1, e.nb->deformableCount()}));
  }
  for (const Exploration3DCase& c : exploration3DCases()) {
    SCOPED_TRACE(c.file);
    const LoadedExploration e = loadExploration(c.model, c.file, ExplorationKind::Space);
    ASSERT_TRUE(e.nb);
    // 10 bases, the number of terms of the 3D map.
    EXPECT_EQ(e.read.explorationBases.size(), 10u);
    EXPECT_EQ(headerIntegers(testCasePath(c.file), 3), std::vector<int>({1, e.nb->deformableCount(), 3}));
  }
  for (const std::string& model : reducedIntrinsicModels()) {
    SCOPED_TRACE(model);
    const LoadedExploration e = loadExploration(model, model + "/ReducedIntrinsic.exf", ExplorationKind::ReducedIntrinsic);
    ASSERT_TRUE(e.nb);
    EXPECT_EQ(e.read.explorationBases.size(), 4u);
  }
}

} // namespace
