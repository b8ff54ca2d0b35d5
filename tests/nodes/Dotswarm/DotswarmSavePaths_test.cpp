// Every file Dotswarm writes, through the checks every save must pass.

#include "DotswarmTestSupport.h"
#include "SavePathTests.h"

namespace {

HeldNode<ExposedSwarm> cloud()
{
  HeldNode<ExposedSwarm> swarm = makeSwarm({});
  for (int i = 0; i < 150; ++i)
  {
    swarm->pointCloud->push_back(Ge3D(0.1 * i, 1.0 / (i + 1), -i));
    swarm->pointCloud->normals.push_back(Ge3D(0, 0, 1));
  }
  return swarm;
}

std::vector<SavePath> dotswarmSavePaths()
{
  return {savePath("Obj", "cloud.obj",
                   [](const std::string& folder) {
                     std::string error;
                     return cloud()->saveAs((folder + "/cloud.obj").c_str(), Scenelet::OBJ_FORMAT, error)
                              ? std::string()
                              : error;
                   }),
          savePath("PovRayPoints", "points.inc", [](const std::string& folder) {
            HeldNode<ExposedSwarm> swarm = cloud();
            swarm->createSoShape();
            std::vector<std::string> files;
            StreamCapture err(std::cerr);
            swarm->exportGeometry2PovRay(folder + "/", files);
            return files.empty() ? err.text() : std::string();
          })};
}

} // namespace

INSTANTIATE_TEST_SUITE_P(Dotswarm, SavePathTest, ::testing::ValuesIn(dotswarmSavePaths()), SavePathTest::Name);
