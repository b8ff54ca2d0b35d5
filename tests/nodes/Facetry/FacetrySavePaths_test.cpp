// Every file Facetry writes, through the checks every save must pass.

#include "FacetryTestSupport.h"
#include "SceneletSavePaths.h"

namespace {

// A grid of 12 x 12 squares, each split into two triangles, for every format and include.
GeMeshTemplate* triangleGrid()
{
  std::vector<Ge3D> points;
  std::vector<std::vector<int>> faces;
  const int n = 12;
  for (int j = 0; j <= n; ++j)
    for (int i = 0; i <= n; ++i)
      points.emplace_back(0.1 * i, 0.1 * j, 0.01 * i * j);
  for (int j = 0; j < n; ++j)
    for (int i = 0; i < n; ++i)
    {
      const int v = j * (n + 1) + i;
      faces.push_back({v, v + 1, v + n + 2});
      faces.push_back({v, v + n + 2, v + n + 1});
    }
  return makeMesh(points, faces);
}

SavePath meshFile(const std::string& name, const std::string& file, Scenelet::saveFormatT format)
{
  return savePath(name, file, [file, format](const std::string& folder) {
    FacetryPtr object = hold(new Facetry(triangleGrid()));
    return savedAs(*object, folder, file, format);
  });
}

// An include of the POV-Ray export with only `style` shown.
SavePath povRayInclude(const std::string& name, const std::string& file, Scenelet::drawStyleT style)
{
  return savePath(name, file, [file, style](const std::string& folder) {
    FacetryPtr object = hold(new Facetry(triangleGrid()));
    object->createSoShape();
    object->hideStyle(Scenelet::FILLED);
    object->showStyle(style);
    return exportedTo(*object, folder, file);
  });
}

std::vector<SavePath> facetrySavePaths()
{
  return {meshFile("Obj", "mesh.obj", Scenelet::OBJ_FORMAT),
          meshFile("Off", "mesh.off", Scenelet::OFF_FORMAT),
          meshFile("Stl", "mesh.stl", Scenelet::STL_FORMAT),
          meshFile("StlBinary", "mesh.stlb", Scenelet::STL_FORMAT),
          meshFile("Om", "mesh.om", Scenelet::OM_FORMAT),
          // A format only OpenMesh's writers know.
          meshFile("Ply", "mesh.ply", Scenelet::OBJ_FORMAT),
          povRayInclude("PovRayFaces", "filled.inc", Scenelet::FILLED),
          povRayInclude("PovRayLines", "lines.inc", Scenelet::LINES),
          povRayInclude("PovRayPoints", "points.inc", Scenelet::POINTS)};
}

} // namespace

INSTANTIATE_TEST_SUITE_P(Facetry, SavePathTest, ::testing::ValuesIn(facetrySavePaths()), SavePathTest::Name);
