// The generated cases are made to be seen: after Load the deformable patch
// faces the camera of a fresh view and nothing hides it, and at the boundary of
// every exploration region the patch has moved and its worst quad shows in the
// planarity colours (distances of the diagonal lines from 0 to 0.01 run
// through the colour map).

#include "TestCaseFolder.h"

#include "Exploration2DMeshBuilder.h"
#include "RegionPlanarity.h"
#include "ShapeSpaceApproximations.h"
#include "VertexStar.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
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

/// The boundary of one exploration region as the test cases ship it: the
/// vertices of a 2-D file's outline or of a 3-D file's polyhedron.
struct RegionBoundary
{
  std::string file;
  bool plane;
  LoadedExploration loaded;
  std::vector<Ge3D> points;

  /// The tangent or osculant variable vector of a point of the region's space, as the views build it.
  GeVector vectorAt(const Ge3D& p, bool osculant) const
  {
    if (!plane)
      return spaceVector(loaded, p, osculant);
    return ShapeSpaceApproximations(loaded.read.explorationBases)
        .point(osculant ? ShapeSpaceApproximations::Osculant : ShapeSpaceApproximations::Tangent, p.x, p.y);
  }
};

std::vector<RegionBoundary> regionBoundaries()
{
  std::vector<RegionBoundary> regions;
  for (const Exploration2DCase& c : exploration2DCases()) {
    RegionBoundary r{c.file, true, loadExploration(c.model, c.file, ExplorationKind::Plane), {}};
    EXPECT_TRUE(r.loaded.nb) << c.file;
    for (const auto& p : r.loaded.read.explorationPoints)
      r.points.emplace_back(p.first, p.second, 0.0);
    regions.push_back(std::move(r));
  }
  for (const Exploration3DCase& c : exploration3DCases()) {
    RegionBoundary r{c.file, false, loadExploration(c.model, c.file, ExplorationKind::Space), {}};
    EXPECT_TRUE(r.loaded.nb) << c.file;
    const auto polyhedron = readObjExactly(testCasePath(c.polyhedron));
    EXPECT_TRUE(polyhedron) << c.polyhedron;
    if (polyhedron)
      for (const auto vertex : polyhedron->vertices())
        r.points.push_back(polyhedron->point(vertex));
    regions.push_back(std::move(r));
  }
  return regions;
}

// What the README says of the colours at the edge of a region: the outline and
// the polyhedron end where the osculant mesh's worst quad reaches 0.008, except
// two vertices of Yas's Case 1 polyhedron, which stop where a quad's diagonals
// turn parallel just beyond them.
TEST(TestCaseVisibility, RegionsEndAtTheOrangeQuadUnlessAQuadFoldsFirst)
{
  std::vector<std::string> endingSooner;
  for (const RegionBoundary& region : regionBoundaries()) {
    SCOPED_TRACE(region.file);
    ASSERT_TRUE(region.loaded.nb);
    const RegionPlanarity planarity(*region.loaded.nb);
    for (std::size_t i = 0; i < region.points.size(); ++i) {
      const Ge3D& p = region.points[i];
      const double worst = planarity.maxPlanarity(region.vectorAt(p, true));
      EXPECT_LE(worst, 0.008) << "point " << i;
      if (worst >= 0.0079)
        continue;
      EXPECT_FALSE(planarity.acceptable(region.vectorAt(1.002 * p, true), HUGE_VAL))
          << "point " << i << " ends at " << worst << " with no quad folding beyond it";
      char line[160];
      std::snprintf(line, sizeof line, "%s point %zu at %.3f", region.file.c_str(), i, worst);
      endingSooner.push_back(line);
    }
  }
  EXPECT_EQ(endingSooner, (std::vector<std::string>{"Yas/exploration3D/yas_eigen0_eigen1_eigen2.exf3 point 129 at 0.006",
                                                    "Yas/exploration3D/yas_eigen0_eigen1_eigen2.exf3 point 130 at 0.004"}));
}

// The README: up to half-way to the edge of every region the tangent mesh
// colours sooner, its worst quad at least a third farther from planar than the
// osculant mesh's; nearer the edge either may be the more planar one.
TEST(TestCaseVisibility, UpToHalfWayToTheEdgeTheTangentMeshIsTheLessPlanar)
{
  for (const RegionBoundary& region : regionBoundaries()) {
    SCOPED_TRACE(region.file);
    ASSERT_TRUE(region.loaded.nb);
    const RegionPlanarity planarity(*region.loaded.nb);
    for (std::size_t i = 0; i < region.points.size(); ++i)
      for (double fraction : {0.125, 0.25, 0.375, 0.5}) {
        const Ge3D p = fraction * region.points[i];
        const double tangent = planarity.maxPlanarity(region.vectorAt(p, false));
        const double osculant = planarity.maxPlanarity(region.vectorAt(p, true));
        EXPECT_GE(tangent, 4.0 / 3.0 * osculant) << fraction << " of the way to point " << i;
      }
  }
}

} // namespace
