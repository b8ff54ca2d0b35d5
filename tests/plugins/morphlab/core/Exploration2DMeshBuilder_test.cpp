/*
 * Tests Exploration2DMeshBuilder::build on a neighbourhood with a single deformable vertex. The
 * tests check where each mode puts that vertex for given coordinates. They also check that
 * unusable bases or a null neighbourhood build nothing, and that the neighbourhood's one sample
 * never changes.
 */
#include "Exploration2DMeshBuilder.h"

#include "PQMeshNeighborhood.h"

#include "MeshFixtures.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <vector>

namespace {

// Copies the values into a new GeVector of the same length.
GeVector vectorOf(const std::vector<double>& values)
{
  GeVector v(static_cast<int>(values.size()));
  for (int i = 0; i < v.size; ++i)
    v.data[i] = values[i];
  return v;
}

// The four faces around the centre vertex 12 of a 4 by 4 unit grid: one
// variable, the centre at (2, 2, 0). The bases move the centre by x b3 + y b4
// and, in the osculant, by x^2 b0 + x y b1 + y^2 b2.
struct CentreNeighbourhood : ::testing::Test
{
  void SetUp() override
  {
    std::vector<int> deformable;
    // Faces 5, 6, 9 and 10 of the 4 by 4 grid surround vertex 12, at index 2 * 5 + 2 of the 5 by 5
    // vertices.
    nb.buildFromFaces(makeUnitGrid(4, 4), {5, 6, 9, 10});
    nb.classifyVertices(deformable);
    ASSERT_EQ(deformable, std::vector<int>{12});
    // The sample's z of 0.5 differs from every expected result, so a build that used or changed it
    // would show.
    nb.addSample(vectorOf({2.0, 2.0, 0.5}));
    bases = std::vector<GeVector>(6, GeVector(3));
    bases[0] = vectorOf({0.0, 0.0, 1.0});
    bases[1] = vectorOf({0.0, 0.0, 10.0});
    bases[2] = vectorOf({0.0, 0.0, 100.0});
    bases[3] = vectorOf({1.0, 0.0, 0.0});
    bases[4] = vectorOf({0.0, 1.0, 0.0});
    // Base 5 is the point the others offset, the centre at rest.
    bases[5] = vectorOf({2.0, 2.0, 0.0});
  }

  Ge3D centre(Exploration2DMeshBuilder::Mode mode, double x, double y)
  {
    // The caller owns the built mesh; unique_ptr frees it.
    std::unique_ptr<GeMeshTemplate> mesh(Exploration2DMeshBuilder::build(&nb, bases, mode, x, y));
    EXPECT_TRUE(mesh);
    // Building must not add or alter samples.
    EXPECT_EQ(nb.sampleCount(), 1);
    EXPECT_EQ(nb.sample(0)[0].z, 0.5);
    if (!mesh)
      return Ge3D(NAN, NAN, NAN);
    const auto p = mesh->point(mesh->vertex_handle(12));
    return Ge3D(p[0], p[1], p[2]);
  }

  PQMeshNeighborhood nb;
  std::vector<GeVector> bases;
};

TEST_F(CentreNeighbourhood, ModesTable)
{
  struct Case { Exploration2DMeshBuilder::Mode mode; double x, y; Ge3D expected; };
  // Tangent gives (2, 2, 0) + 0.5 b3 - 0.25 b4. Osculant adds z = 0.25 * 1 - 0.125 * 10 + 0.0625 *
  // 100. NoApproximation is expected at the origin.
  const Case cases[] = {
    {Exploration2DMeshBuilder::Tangent, 0.5, -0.25, Ge3D(2.5, 1.75, 0)},
    {Exploration2DMeshBuilder::Osculant, 0.5, -0.25, Ge3D(2.5, 1.75, 0.25 - 1.25 + 6.25)},
    {Exploration2DMeshBuilder::NoApproximation, 0.5, -0.25, Ge3D(0, 0, 0)},
  };
  for (const Case& c : cases) {
    const Ge3D p = centre(c.mode, c.x, c.y);
    EXPECT_DOUBLE_EQ(p.x, c.expected.x) << c.mode;
    EXPECT_DOUBLE_EQ(p.y, c.expected.y) << c.mode;
    EXPECT_DOUBLE_EQ(p.z, c.expected.z) << c.mode;
  }
}

TEST_F(CentreNeighbourhood, UnusableBasesBuildNothingAndKeepTheSamples)
{
  std::vector<std::vector<GeVector>> spoilt(3, bases);
  spoilt[0].pop_back();                 // five bases
  spoilt[1][2] = GeVector(6);           // another length than the variables
  spoilt[2][4].data[1] = NAN;           // not finite
  for (const auto& b : spoilt) {
    EXPECT_EQ(Exploration2DMeshBuilder::build(&nb, b, Exploration2DMeshBuilder::Osculant, 1, 1), nullptr);
    ASSERT_EQ(nb.sampleCount(), 1);
    EXPECT_EQ(nb.sample(0)[0].z, 0.5);
  }
  // A null neighbourhood builds nothing.
  EXPECT_EQ(Exploration2DMeshBuilder::build(nullptr, bases, Exploration2DMeshBuilder::Osculant, 1, 1), nullptr);
}

} // namespace
