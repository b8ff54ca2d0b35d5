// Every file the exploration plug-in's core writes, through the checks every save must pass.

#include "ExplorationFileWriter.h"
#include "ExplorationSampleFile.h"
#include "MeshFixtures.h"
#include "PQMeshNeighborhood.h"
#include "PQMeshTools.h"
#include "SavePathTests.h"
#include "mtk/PackedColor.h"
#include "mtk/PropertyNames.h"

#include <memory>
#include <numeric>

namespace {

// "" when `saved`, else the cause.
std::string told(bool saved, const std::string& reason)
{
  // An empty string tells the save-path checks that the save succeeded; otherwise the writer's
  // reason is passed on.
  return saved ? std::string() : reason;
}

// Builds a 10 by 10 unit grid with a colour property on its faces, packed from each face's index.
// For example, face 5 gets packColor(5, 10, 3), so neighbouring faces differ in colour.
std::unique_ptr<GeMeshTemplate> coloredGrid()
{
  // Held by unique_ptr, so the grid is freed when the caller's pointer goes out of scope.
  std::unique_ptr<GeMeshTemplate> grid(makeUnitGrid(10, 10));
  OpenMesh::FPropHandleT<Orvanta::mtk::ColorValue> color;
  grid->add_property(color, Orvanta::mtk::PropertyName::Color);
  for (OpenMesh::FaceHandle f : grid->faces())
    grid->property(color, f) = Orvanta::mtk::packColor(f.idx(), 2 * f.idx(), 3);
  return grid;
}

// A neighbourhood of the faces of a grid, with two floor groups; indices beyond 1000, so
// that a locale grouping thousands would show in the file.
SavePath neighborhoodFile(const std::string& name, const std::string& file,
                          bool (PQMeshNeighborhood::*save)(const std::string&, std::string*) const)
{
  // The lambda captures the file name and the member pointer by value, so it stays usable after
  // neighborhoodFile returns; savePath calls it later with the target folder.
  return savePath(name, file, [file, save](const std::string& folder) {
    PQMeshNeighborhood nb;
    std::vector<int> deformable;
    std::vector<int> faces(1600);
    // Face indices 0..1599 exceed 1000, as the file's indices must.
    std::iota(faces.begin(), faces.end(), 0);
    nb.buildFromFaces(makeUnitGrid(40, 40), faces);
    nb.classifyVertices(deformable);
    // Two groups of 700 vertices: 0..699 and 900..1599. The second group crosses 1000.
    nb.floorGroups.assign(2, std::vector<int>(700));
    std::iota(nb.floorGroups[0].begin(), nb.floorGroups[0].end(), 0);
    std::iota(nb.floorGroups[1].begin(), nb.floorGroups[1].end(), 900);
    std::string reason;
    // The member pointer selects which writer runs, save or saveFloor, on the same neighbourhood.
    return told((nb.*save)(folder + "/" + file, &reason), reason);
  });
}

using PovRayWriter = bool (PQMeshTools::*)(const std::string&, std::string*) const;

SavePath povRayInclude(const std::string& name, const std::string& file, PovRayWriter write)
{
  return savePath(name, file, [file, write](const std::string& folder) {
    std::unique_ptr<GeMeshTemplate> grid = coloredGrid();
    std::string reason;
    // The tools object is a temporary over grid.get(); grid stays alive until the lambda returns.
    return told((PQMeshTools(grid.get()).*write)(folder + "/" + file, &reason), reason);
  });
}

// Fills v with start, start + 1, and so on. For example, vector(300, 0.5) gives 0.5, 1.5, ...,
// 299.5.
GeVector vector(int size, double start)
{
  GeVector v(size);
  for (int i = 0; i < size; ++i)
    v.data[i] = start + i;
  return v;
}

std::vector<SavePath> coreSavePaths()
{
  return {
      savePath("Samples", "samples.spls",
               [](const std::string& folder) {
                 std::vector<ExplorationSampleFile::Point> samples;
                 // Makes 300 points whose first coordinate runs 0 to 2.99 and whose second runs -1
                 // to -1/300. Using i + 1 keeps the divisor above zero.
                 for (int i = 0; i < 300; ++i)
                   samples.emplace_back(0.01 * i, -1.0 / (i + 1));
                 std::string reason;
                 return told(ExplorationSampleFile::write((folder + "/samples.spls").c_str(), samples, &reason), reason);
               }),
      neighborhoodFile("Neighborhood", "region.gnbh", &PQMeshNeighborhood::save),
      neighborhoodFile("Floor", "region.flo", &PQMeshNeighborhood::saveFloor),
      savePath("Exploration2D", "bases.exf",
               [](const std::string& folder) {
                 std::string reason;
                 return told(writeExploration2DFile(folder + "/bases.exf", {1, 2}, {{0, 1}, {1, 0}, {0, -1}},
                                                    {1, 2, 3, 4, 5, 6}, std::vector<GeVector>(6, vector(300, 0.5)),
                                                    vector(300, 1), vector(300, 2), &reason),
                             reason);
               }),
      savePath("Exploration3D", "bases.exf3",
               [](const std::string& folder) {
                 // Three direction vectors of 300 entries, starting at 1, 2 and 3.
                 const GeVector directions[3] = {vector(300, 1), vector(300, 2), vector(300, 3)};
                 std::string reason;
                 return told(writeExploration3DFile(folder + "/bases.exf3", {1, 2, 3},
                                                    std::vector<GeVector>(10, vector(300, -1)), directions, &reason),
                             reason);
               }),
      savePath("ReducedIntrinsic", "ReducedIntrinsic.exf",
               [](const std::string& folder) {
                 std::string reason;
                 // Four vectors of 600 entries, starting at 0, 1, 2 and 3.
                 return told(writeReducedIntrinsicFile(folder + "/ReducedIntrinsic.exf", vector(600, 0), vector(600, 1),
                                                       vector(600, 2), vector(600, 3), &reason),
                             reason);
               }),
      povRayInclude("PovRayFaces", "faces.inc", &PQMeshTools::writePovRayFaces),
      povRayInclude("PovRayColorFaces", "colorfaces.inc", &PQMeshTools::writePovRayColorFaces),
      povRayInclude("PovRayEdges", "edges.inc", &PQMeshTools::writePovRayEdges),
      povRayInclude("PovRayVertices", "vertices.inc", &PQMeshTools::writePovRayVertices)};
}

} // namespace

// Each entry of coreSavePaths becomes one parameterised test, named by SavePathTest::Name.
INSTANTIATE_TEST_SUITE_P(MorphlabCore, SavePathTest, ::testing::ValuesIn(coreSavePaths()), SavePathTest::Name);
