// Every file GePolylineV writes, through the checks every save must pass. A program of its
// own: the POV-Ray include numbers run on across the process.

#include "GePolylineV.h"

#include "CoinTestEnvironment.h"
#include "HeldNode.h"
#include "SceneletSavePaths.h"

#include <cmath>
#include <iomanip>
#include <sstream>

namespace {

HeldNode<GePolylineV<Ge3D>> polyline()
{
  std::vector<Ge3D> points;
  for (int i = 0; i < 100; ++i)
    points.emplace_back(0.1 * i, std::sin(0.1 * i), 1.0 / (i + 1));
  auto* object = new GePolylineV<Ge3D>(GePolyline3D(GePC<Ge3D>(points), true));
  object->ref();
  return HeldNode<GePolylineV<Ge3D>>(object);
}

// What the next export is named: exports number their files, so one is made elsewhere to
// see the number; the next takes the one after it.
std::string nextInclude()
{
  TempFolder scratch("pl_probe");
  std::ostringstream includes, declarations;
  polyline()->writePovRayObject(includes, declarations, scratch.path("pl").c_str());
  const std::string line = includes.str();
  const std::size_t number = line.find("pl_") + 3;
  return "pl_" + (std::ostringstream() << std::setw(4) << std::setfill('0') << std::stoi(line.substr(number, 4)) + 1).str() +
         "_pl.inc";
}

std::vector<SavePath> polylineSavePaths()
{
  return {savePath("Obj", "polyline.obj",
                   [](const std::string& folder) {
                     return savedAs(*polyline(), folder, "polyline.obj", Scenelet::OBJ_FORMAT);
                   }),
          {"PovRayInclude", nextInclude, [](const std::string& folder) {
             std::ostringstream includes, declarations;
             ::testing::internal::CaptureStderr();
             const int written = polyline()->writePovRayObject(includes, declarations, (folder + "/pl").c_str());
             const std::string log = ::testing::internal::GetCapturedStderr();
             return written > 0 ? std::string() : log;
           }}};
}

} // namespace

INSTANTIATE_TEST_SUITE_P(GePolylineV, SavePathTest, ::testing::ValuesIn(polylineSavePaths()), SavePathTest::Name);
