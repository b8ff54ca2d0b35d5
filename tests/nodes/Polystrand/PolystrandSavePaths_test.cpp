// Every file Polystrand writes, through the checks every save must pass.

#include "PolystrandTestSupport.h"
#include "SavePathTests.h"

namespace {

SavePath polylineFile(const std::string& name, const std::string& file, Scenelet::saveFormatT format)
{
  return savePath(name, file, [file, format](const std::string& folder) {
    StrandPtr strand = makeSegments(200);
    std::string error;
    return strand->saveAs((folder + "/" + file).c_str(), format, error) ? std::string() : error;
  });
}

SavePath povRayInclude(const std::string& name, const std::string& file, Scenelet::drawStyleT style)
{
  return savePath(name, file, [file, style](const std::string& folder) {
    StrandPtr strand = makeSegments(200);
    strand->createSoShape();
    strand->hideStyle(Scenelet::LINES);
    strand->showStyle(style);
    std::vector<std::string> files;
    StreamCapture err(std::cerr);
    strand->exportGeometry2PovRay(folder + "/", files);
    return files == std::vector<std::string>{folder + "/" + file} ? std::string() : err.text();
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
