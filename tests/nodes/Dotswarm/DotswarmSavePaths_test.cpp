// Every file Dotswarm writes, through the checks every save must pass.

#include "DotswarmTestSupport.h"
#include "SceneletSavePaths.h"

namespace {

// Builds a 150-point cloud with one (0, 0, 1) normal per point. Point i is (0.1 i, 1/(i+1), -i);
// dividing by i+1 keeps i = 0 from dividing by zero.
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

// Two save routes: an OBJ save, and a POV-Ray export that first builds the shape, because the
// export needs it.
std::vector<SavePath> dotswarmSavePaths()
{
  return {savePath("Obj", "cloud.obj",
                   [](const std::string& folder) { return savedAs(*cloud(), folder, "cloud.obj", Scenelet::OBJ_FORMAT); }),
          savePath("PovRayPoints", "points.inc", [](const std::string& folder) {
            HeldNode<ExposedSwarm> swarm = cloud();
            swarm->createSoShape();
            return exportedTo(*swarm, folder, "points.inc");
          })};
}

} // namespace

// Runs each route through the shared SavePathTest checks, naming each case with
// SavePathTest::Name.
INSTANTIATE_TEST_SUITE_P(Dotswarm, SavePathTest, ::testing::ValuesIn(dotswarmSavePaths()), SavePathTest::Name);
