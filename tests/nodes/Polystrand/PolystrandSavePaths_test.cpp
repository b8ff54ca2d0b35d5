// Every file Polystrand writes, through the checks every save must pass.

#include "PolystrandTestSupport.h"
#include "SceneletSavePaths.h"

namespace {

SavePath polylineFile(const std::string& name, const std::string& file, Scenelet::saveFormatT format)
{
  return savePath(name, file, [file, format](const std::string& folder) {
    return savedAs(*makeSegments(200), folder, file, format);
  });
}

SavePath povRayInclude(const std::string& name, const std::string& file, Scenelet::drawStyleT style)
{
  return savePath(name, file, [file, style](const std::string& folder) {
    StrandPtr strand = makeSegments(200);
    strand->createSoShape();
    strand->hideStyle(Scenelet::LINES);
    strand->showStyle(style);
    return exportedTo(*strand, folder, file);
  });
}

std::vector<SavePath> polystrandSavePaths()
{
  return {polylineFile("Lin", "lines.lin", Scenelet::LIN_FORMAT), polylineFile("Obj", "lines.obj", Scenelet::OBJ_FORMAT),
          povRayInclude("PovRayLines", "lines.inc", Scenelet::LINES),
          povRayInclude("PovRayPoints", "points.inc", Scenelet::POINTS)};
}

} // namespace

INSTANTIATE_TEST_SUITE_P(Polystrand, SavePathTest, ::testing::ValuesIn(polystrandSavePaths()), SavePathTest::Name);
