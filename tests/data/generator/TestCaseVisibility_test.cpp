// The generated cases are made to be seen: after Load the deformable patch
// faces the camera of a fresh view and nothing hides it, and at the boundary of
// every exploration region the patch has moved and its worst quad shows in the
// planarity colours (distances of the diagonal lines from 0 to 0.01 run
// through the colour map).

#include "TestCaseFolder.h"

#include "Exploration2DMeshBuilder.h"
#include "VertexStar.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <set>

namespace {

/// The view after Load frames the model's bounding sphere with the default
/// camera: perspective, a height angle of pi/4, looking along -z.
Ge3D freshViewEye(const GeMeshTemplate& mesh)
{
  Ge3D low(HUGE_VAL, HUGE_VAL, HUGE_VAL), high(-HUGE_VAL, -HUGE_VAL, -HUGE_VAL);
  for (const auto vertex : mesh.vertices()) {
    minimize(low, mesh.point(vertex));
    maximize(high, mesh.point(vertex));
  }
  const double radius = norm(high - low) / 2.0;
  return (low + high) / 2.0 + Ge3D(0.0, 0.0, radius / std::sin(M_PI / 8.0));
}

/// True when the open segment from \p from to \p to passes through the triangle a, b, c.
bool segmentHitsTriangle(const Ge3D& from, const Ge3D& to, const Ge3D& a, const Ge3D& b, const Ge3D& c)
{
  const Ge3D direction = to - from;
  const Ge3D e1 = b - a, e2 = c - a;
  const Ge3D p = cross(direction, e2);
  const double determinant = dot(e1, p);
  if (std::fabs(determinant) < 1e-12)
    return false;
  const Ge3D s = from - a;
  const double u = dot(s, p) / determinant;
  const Ge3D q = cross(s, e1);
  const double v = dot(direction, q) / determinant;
  const double t = dot(e2, q) / determinant;
  return u >= 0.0 && v >= 0.0 && u + v <= 1.0 && t > 1e-9 && t < 1.0;
}

TEST(TestCaseVisibility, ThePatchFacesTheCameraOfAFreshViewAndNothingHidesIt)
{
  for (const std::string& model : testCaseModels()) {
    SCOPED_TRACE(model);
    const std::unique_ptr<PQMeshNeighborhood> nb = loadScene(model);
    ASSERT_TRUE(nb);
    const GeMeshTemplate& mesh = *nb->mesh();
    const Ge3D eye = freshViewEye(mesh);
    // Every face as triangles from its first corner, with its index.
    struct Triangle
    {
      int face;
      Ge3D a, b, c;
    };
    std::vector<Triangle> triangles;
    for (const auto face : mesh.faces()) {
      const std::vector<int> o = faceCorners(mesh, face);
      auto point = [&](std::size_t k) { return mesh.point(OpenMesh::VertexHandle(o[k])); };
      for (std::size_t k = 1; k + 1 < o.size(); ++k)
        triangles.push_back({face.idx(), point(0), point(k), point(k + 1)});
    }
    for (const int face : std::set<int>(nb->faces.begin(), nb->faces.end())) {
      const std::vector<int> c = faceCorners(mesh, OpenMesh::FaceHandle(face));
      Ge3D centroid;
      for (const int corner : c)
        centroid += mesh.point(OpenMesh::VertexHandle(corner)) / static_cast<double>(c.size());
      EXPECT_GT(dot(mesh.normal(OpenMesh::FaceHandle(face)), eye - centroid), 0.0) << "face " << face;
      for (const Triangle& t : triangles) {
        if (t.face != face) {
          ASSERT_FALSE(segmentHitsTriangle(centroid, eye, t.a, t.b, t.c))
              << "face " << t.face << " hides patch face " << face;
        }
      }
    }
  }
}

/// One 2-D exploration file with its scene; meshes as the 2-D view builds them.
class PlaneRegion : public ::testing::TestWithParam<Exploration2DCase>
{
protected:
  void SetUp() override
  {
    loaded = loadExploration(GetParam().model, GetParam().file, ExplorationKind::Plane);
    ASSERT_TRUE(loaded.nb);
  }

  std::unique_ptr<GeMeshTemplate> osculantMesh(double x, double y)
  {
    return std::unique_ptr<GeMeshTemplate>(Exploration2DMeshBuilder::build(
        loaded.nb.get(), loaded.read.explorationBases, Exploration2DMeshBuilder::Osculant, x, y));
  }

  LoadedExploration loaded;
};

TEST_P(PlaneRegion, TheOsculantsWorstQuadAtTheOutlineShowsInTheColourMap)
{
  for (const auto& p : loaded.read.explorationPoints) {
    const auto mesh = osculantMesh(p.first, p.second);
    ASSERT_TRUE(mesh);
    const double worst = regionPlanarity(*loaded.nb, *mesh);
    EXPECT_GE(worst, 0.003) << "at (" << p.first << ", " << p.second << ")";
    EXPECT_LE(worst, 0.012) << "at (" << p.first << ", " << p.second << ")";
  }
}

TEST_P(PlaneRegion, AtTheOutlinesFarthestPointThePatchMovesAMeanQuadDiagonal)
{
  const auto& points = loaded.read.explorationPoints;
  ASSERT_FALSE(points.empty());
  const auto farthest = *std::max_element(points.begin(), points.end(), [](const auto& a, const auto& b) {
    return std::hypot(a.first, a.second) < std::hypot(b.first, b.second);
  });
  const std::vector<GeVector>& b = loaded.read.explorationBases;
  const double x = farthest.first, y = farthest.second;
  EXPECT_GE(patchMove(*loaded.nb, b[5] + b[3].scaled(x) + b[4].scaled(y) + b[0].scaled(x * x) + b[1].scaled(x * y) +
                                      b[2].scaled(y * y)),
            1.0);
}

INSTANTIATE_TEST_SUITE_P(TestCases, PlaneRegion, ::testing::ValuesIn(exploration2DCases()),
                         [](const ::testing::TestParamInfo<Exploration2DCase>& info) { return testNameOf(info.param); });

TEST(TestCaseVisibility, AtThePolyhedronTheOsculantShowsInTheColourMapAndTheFarthestVertexMovesThePatch)
{
  for (const Exploration3DCase& c : exploration3DCases()) {
    SCOPED_TRACE(c.file);
    LoadedExploration e = loadExploration(c.model, c.file, ExplorationKind::Space);
    ASSERT_TRUE(e.nb);
    const auto polyhedron = readObjExactly(testCasePath(c.polyhedron));
    ASSERT_TRUE(polyhedron);
    auto osculant = [&](const Ge3D& p) { return spaceVector(e, p, true); };
    Ge3D farthest;
    for (const auto vertex : polyhedron->vertices()) {
      const Ge3D p = polyhedron->point(vertex);
      const double worst = samplePlanarity(*e.nb, osculant(p));
      EXPECT_GE(worst, 0.003) << "vertex " << vertex.idx();
      EXPECT_LE(worst, 0.012) << "vertex " << vertex.idx();
      if (norm(p) > norm(farthest))
        farthest = p;
    }
    EXPECT_GE(patchMove(*e.nb, osculant(farthest)), 1.0);
  }
}

} // namespace
