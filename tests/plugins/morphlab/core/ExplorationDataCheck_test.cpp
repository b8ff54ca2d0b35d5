// What exploration data must be to make a view's meshes: reasonable values and
// a polyhedron whose faces enclose an area.

#include "ExplorationDataCheck.h"

#include "MeshFixtures.h"

#include <gtest/gtest.h>

#include <limits>
#include <memory>

namespace {

TEST(ExplorationDataCheck, ValuesAreFiniteAndOfReasonableSize)
{
  for (double value : {0.0, -1.5, 1e12, -1e12, 2.5e-300})
    EXPECT_TRUE(ExplorationDataCheck::isReasonable(value)) << value;
  for (double value : {1.0000001e12, -1e13, 1e308, std::numeric_limits<double>::infinity(),
                       std::numeric_limits<double>::quiet_NaN()})
    EXPECT_FALSE(ExplorationDataCheck::isReasonable(value)) << value;
}

TEST(ExplorationDataCheck, APolyhedronNeedsFacesThatEncloseAnArea)
{
  const double nan = std::numeric_limits<double>::quiet_NaN();
  struct Case
  {
    const char* label;
    GeMeshTemplate* mesh;
    const char* fault; // null: usable
  };
  const Case cases[] = {
    {"tetrahedron",
     makeMesh({{0, 0, 0}, {1, 0, 0}, {0, 1, 0}, {0, 0, 1}}, {{0, 2, 1}, {0, 1, 3}, {1, 2, 3}, {0, 3, 2}}), nullptr},
    {"one quad", makeUnitGrid(1, 1), nullptr},
    {"no faces", makeMesh({{0, 0, 0}, {1, 0, 0}, {0, 1, 0}}, {}), "the polyhedron has no faces"},
    {"no vertices", makeMesh({}, {}), "the polyhedron has no faces"},
    {"a triangle of one point", makeMesh({{1, 1, 1}, {1, 1, 1}, {1, 1, 1}}, {{0, 1, 2}}),
     "the polyhedron's faces enclose no area"},
    {"a triangle on a line", makeMesh({{0, 0, 0}, {1, 1, 1}, {2, 2, 2}}, {{0, 1, 2}}),
     "the polyhedron's faces enclose no area"},
    {"a vertex not a number", makeMesh({{0, 0, 0}, {1, 0, 0}, {0, nan, 0}}, {{0, 1, 2}}),
     "a polyhedron vertex is not at a reasonable position"},
    {"a vertex far away", makeMesh({{0, 0, 0}, {1, 0, 0}, {0, 1e13, 0}}, {{0, 1, 2}}),
     "a polyhedron vertex is not at a reasonable position"},
    {"a vertex far away in x", makeMesh({{-1e13, 0, 0}, {1, 0, 0}, {0, 1, 0}}, {{0, 1, 2}}),
     "a polyhedron vertex is not at a reasonable position"},
    {"a vertex far away in z", makeMesh({{0, 0, 0}, {1, 0, 0}, {0, 1, 1e13}}, {{0, 1, 2}}),
     "a polyhedron vertex is not at a reasonable position"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.label);
    const std::unique_ptr<GeMeshTemplate> mesh(c.mesh);
    std::string reason;
    EXPECT_EQ(ExplorationDataCheck::checkPolyhedron(*mesh, reason), c.fault == nullptr);
    EXPECT_EQ(reason, c.fault ? c.fault : "");
  }
}

} // namespace
