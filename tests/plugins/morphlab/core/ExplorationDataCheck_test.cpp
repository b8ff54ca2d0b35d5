// What exploration data must be to make a view's meshes: reasonable values, a
// polyhedron that closes around a volume, an outline that does not cross
// itself, bases that move the mesh, and a mesh that is the quad mesh its
// neighbourhood indexes.

#include "ExplorationDataCheck.h"

#include "MeshFixtures.h"
#include "PQMeshNeighborhood.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <limits>
#include <memory>

namespace {

// The corners of a unit cube at (\p at, \p at, \p at) and its six faces, facing out.
std::vector<Ge3D> cubeCorners(double at)
{
  std::vector<Ge3D> corners;
  // Bit 0 of k picks x, bit 1 picks y and bit 2 picks z, so corner 5 (binary 101) of
  // cubeCorners(0) is (1, 0, 1) and corner 7 is (1, 1, 1).
  for (int k = 0; k < 8; ++k)
    corners.emplace_back(at + (k & 1), at + ((k >> 1) & 1), at + ((k >> 2) & 1));
  return corners;
}

// The faces live in one static vector returned by reference, so two calls yield iterators into the
// same object; the half-cube case pairs begin() from two separate calls and depends on this.
const std::vector<std::vector<int>>& cubeFaces()
{
  // Each face lists its corners so that its normal points out by the right-hand rule: face {0, 2,
  // 3, 1} runs (0,0,0), (0,1,0), (1,1,0), whose edge cross product is (0, 0, -1), out of the z = 0
  // side.
  static const std::vector<std::vector<int>> faces = {{0, 2, 3, 1}, {0, 1, 5, 4}, {0, 4, 6, 2},
                                                       {7, 5, 1, 3}, {7, 3, 2, 6}, {7, 6, 4, 5}};
  return faces;
}

TEST(ExplorationDataCheck, ValuesAreFiniteAndOfReasonableSize)
{
  // A magnitude of exactly 1e12 is accepted and tiny magnitudes such as 2.5e-300 pass; the refused
  // values sit just past that bound, at the range of double, and at infinity and NaN.
  for (double value : {0.0, -1.5, 1e12, -1e12, 2.5e-300})
    EXPECT_TRUE(ExplorationDataCheck::isReasonable(value)) << value;
  for (double value : {1.0000001e12, -1e13, 1e308, std::numeric_limits<double>::infinity(),
                       std::numeric_limits<double>::quiet_NaN()})
    EXPECT_FALSE(ExplorationDataCheck::isReasonable(value)) << value;
}

// Where a mesh has several faults, the expected reason shows which one is reported. A NaN or
// far-off vertex in an open triangle is reported by position, not as an open edge. A single
// degenerate triangle is reported by area. Two opposite triangles pass the closedness test and
// fail on volume.
TEST(ExplorationDataCheck, APolyhedronNeedsFacesThatEncloseAnArea)
{
  const double nan = std::numeric_limits<double>::quiet_NaN();
  struct Case
  {
    const char* label;
    GeMeshTemplate* mesh;
    const char* fault; // null: usable
  };
  // The cube at 1e6 still encloses volume 1 and stays below the 1e12 bound, so distance from the
  // origin alone does not refuse a polyhedron.
  const Case cases[] = {
    {"tetrahedron",
     makeMesh({{0, 0, 0}, {1, 0, 0}, {0, 1, 0}, {0, 0, 1}}, {{0, 2, 1}, {0, 1, 3}, {1, 2, 3}, {0, 3, 2}}), nullptr},
    {"cube far from the origin", makeMesh(cubeCorners(1e6), cubeFaces()), nullptr},
    {"one quad", makeUnitGrid(1, 1), "the polyhedron is not closed: an edge has a face on one side only"},
    {"one triangle", makeMesh({{0, 0, 0}, {1, 0, 0}, {0, 1, 0}}, {{0, 1, 2}}),
     "the polyhedron is not closed: an edge has a face on one side only"},
    {"a cube with half its faces dropped",
     makeMesh(cubeCorners(0), std::vector<std::vector<int>>(cubeFaces().begin(), cubeFaces().begin() + 3)),
     "the polyhedron is not closed: an edge has a face on one side only"},
    {"a triangle closed by its own back", makeMesh({{0, 0, 0}, {1, 0, 0}, {0, 1, 0}}, {{0, 1, 2}, {0, 2, 1}}),
     "the polyhedron encloses no volume"},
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
    // Each case's mesh is a raw pointer created when the array is built; this unique_ptr deletes
    // it once the case's checks are done.
    const std::unique_ptr<GeMeshTemplate> mesh(c.mesh);
    std::string reason;
    // The check returns true exactly when no fault is expected and must then leave reason empty;
    // otherwise reason must equal the expected message word for word.
    EXPECT_EQ(ExplorationDataCheck::checkPolyhedron(*mesh, reason), c.fault == nullptr);
    EXPECT_EQ(reason, c.fault ? c.fault : "");
  }
}

// A repeated point and a final copy of the first point do not make the square unusable; the
// two-point case shows that the reason names how many points were given.
TEST(ExplorationDataCheck, AnOutlineEnclosesAnAreaWithoutCrossingItself)
{
  typedef std::vector<std::pair<double, double>> Outline;
  struct Case
  {
    const char* label;
    Outline outline;
    const char* fault; // null: usable
  };
  // The bow tie's shoelace sum is -6 (signed area -3), not 0, so only the crossing test can refuse
  // it; a corner lying on another edge and an edge doubling back along the one before both count
  // as crossings.
  const Case cases[] = {
    {"square", {{-1, -1}, {1, -1}, {1, 1}, {-1, 1}}, nullptr},
    {"triangle", {{0, 0}, {1, 0}, {0, 1}}, nullptr},
    {"a concave arrow", {{0, 0}, {4, 0}, {4, 4}, {2, 1}, {0, 4}}, nullptr},
    {"a point repeated and the first closing it", {{-1, -1}, {1, -1}, {1, -1}, {1, 1}, {-1, 1}, {-1, -1}}, nullptr},
    {"two points", {{0, 0}, {1, 0}}, "the outline has 2 points, a region needs three"},
    {"all on a line", {{0, 0}, {1, 0}, {2, 0}, {3, 0}}, "the outline encloses no area"},
    {"a bow tie of unequal loops", {{0, 0}, {3, 3}, {3, 0}, {0, 1}}, "the outline crosses itself"},
    {"a square with two corners swapped", {{0, 0}, {2, 0}, {3, 1}, {3, 3}, {2, 4}, {0, 4}, {-1, 1}, {-1, 3}},
     "the outline crosses itself"},
    {"a corner touching an edge", {{0, 0}, {4, 0}, {4, 4}, {2, 0}, {0, 4}}, "the outline crosses itself"},
    {"an edge folding back along the one before", {{0, 0}, {4, 0}, {4, 4}, {4, 2}, {0, 4}},
     "the outline crosses itself"},
    {"a loop through a vertex again", {{0, 0}, {4, 0}, {4, 4}, {2, 2}, {3, 1}, {1, 1}, {2, 2}, {0, 4}},
     "the outline crosses itself"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.label);
    std::string reason;
    EXPECT_EQ(ExplorationDataCheck::checkOutline(c.outline, reason), c.fault == nullptr);
    EXPECT_EQ(reason, c.fault ? c.fault : "");
  }
}

// The bases that place and move a view's mesh must not be all 0: the base
// point and the first-order terms. A second-order term may be.
TEST(ExplorationDataCheck, BasesThatMoveNothingAreRefused)
{
  // All three basis checks share this signature, so each case carries the check to call along with
  // how many bases to build.
  typedef bool (*Check)(const std::vector<GeVector>&, std::string&);
  struct Case
  {
    const char* label;
    Check check;
    std::size_t count;
    int zero; // the basis set to 0; -1: none, -2: all
    const char* fault; // null: usable
  };
  // The reasons fix which bases are required: 2-D needs 3, 4 and its base point 5; 3-D needs 6, 7,
  // 8 and its base point 9; reduced-intrinsic needs 0, 1 and 3. With every basis 0, each check
  // names its base point first.
  const Case cases[] = {
    {"2-D", &ExplorationDataCheck::check2DBases, 6, -1, nullptr},
    {"2-D without the x x term", &ExplorationDataCheck::check2DBases, 6, 0, nullptr},
    {"2-D all 0", &ExplorationDataCheck::check2DBases, 6, -2, "basis 5, the base point, is all 0"},
    {"2-D without the x term", &ExplorationDataCheck::check2DBases, 6, 3, "basis 3, the x term, is all 0"},
    {"2-D without the y term", &ExplorationDataCheck::check2DBases, 6, 4, "basis 4, the y term, is all 0"},
    {"3-D", &ExplorationDataCheck::check3DBases, 10, -1, nullptr},
    {"3-D without the a c term", &ExplorationDataCheck::check3DBases, 10, 2, nullptr},
    {"3-D all 0", &ExplorationDataCheck::check3DBases, 10, -2, "basis 9, the base point, is all 0"},
    {"3-D without the a term", &ExplorationDataCheck::check3DBases, 10, 6, "basis 6, the a term, is all 0"},
    {"3-D without the b term", &ExplorationDataCheck::check3DBases, 10, 7, "basis 7, the b term, is all 0"},
    {"3-D without the c term", &ExplorationDataCheck::check3DBases, 10, 8, "basis 8, the c term, is all 0"},
    {"reduced-intrinsic", &ExplorationDataCheck::checkReducedIntrinsicBases, 4, -1, nullptr},
    {"reduced-intrinsic without its second order", &ExplorationDataCheck::checkReducedIntrinsicBases, 4, 2,
     nullptr},
    {"reduced-intrinsic all 0", &ExplorationDataCheck::checkReducedIntrinsicBases, 4, -2,
     "basis 0, the base point, is all 0"},
    {"reduced-intrinsic without its direction", &ExplorationDataCheck::checkReducedIntrinsicBases, 4, 1,
     "basis 1, the first-order direction, is all 0"},
    {"reduced-intrinsic without its reduced tangent", &ExplorationDataCheck::checkReducedIntrinsicBases, 4, 3,
     "basis 3, the reduced tangent direction, is all 0"},
    {"three reduced-intrinsic bases", &ExplorationDataCheck::checkReducedIntrinsicBases, 3, -1,
     "3 bases, a reduced-intrinsic model needs four"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.label);
    std::vector<GeVector> bases(c.count, GeVector(6));
    // Basis b gets 0.5 in component b % 6 and 0 elsewhere, so none is all 0 unless chosen: basis 7
    // of a 3-D set is (0, 0.5, 0, 0, 0, 0).
    for (std::size_t b = 0; b < c.count; ++b)
      for (int k = 0; k < 6; ++k)
        bases[b].data[k] = (c.zero == -2 || static_cast<int>(b) == c.zero) ? 0.0 : (k == int(b) % 6 ? 0.5 : 0.0);
    std::string reason;
    EXPECT_EQ(c.check(bases, reason), c.fault == nullptr);
    EXPECT_EQ(reason, c.fault ? c.fault : "");
  }
}

// A neighbourhood loaded for a mesh lists quads of that mesh with their corners.
TEST(ExplorationDataCheck, TheMeshIsTheQuadMeshItsNeighborhoodIndexes)
{
  // The 4 x 4 grid's middle 2 x 2 quads, as a file names them.
  TemporaryWorkingFolder folder;
  const std::string file = "neighborhood.gnbh";
  {
    // This neighbourhood lives in its own block so that it is saved and destroyed before any case
    // loads the file.
    PQMeshNeighborhood nb;
    nb.buildFromFaces(makeUnitGrid(4, 4), {5, 6, 9, 10});
    std::vector<int> deformable;
    nb.classifyVertices(deformable);
    ASSERT_TRUE(nb.save(file));
  }
  // Each quad (i, j) of a 4 x 4 grid split along its diagonal into faces 2 (4 j + i) and 2 (4 j + i) + 1.
  std::vector<Ge3D> points;
  // Vertex (i, j) gets index 5 j + i, five to a row, so quad (i, j) has corners v, v + 1, v + 6, v
  // + 5 with v = 5 j + i.
  for (int j = 0; j <= 4; ++j)
    for (int i = 0; i <= 4; ++i)
      points.emplace_back(i, j, 0);
  std::vector<std::vector<int>> triangles;
  for (int j = 0; j < 4; ++j)
    for (int i = 0; i < 4; ++i) {
      const int v = 5 * j + i;
      // Face 5 of the triangle mesh is the second half of quad (2, 0), {2, 8, 7}. Corner 2 is in
      // none of quads 5, 6, 9 and 10, whose corners are 6, 7, 8, 11, 12, 13, 16, 17 and 18, hence
      // the expected reason.
      triangles.push_back({v, v + 1, v + 6});
      triangles.push_back({v, v + 6, v + 5});
    }
  // The grid's quads as they are, but for quad 5 (corners 6, 7, 12, 11), which
  // is a triangle of three of its corners: every corner is still listed.
  std::vector<std::vector<int>> quads;
  for (int j = 0; j < 4; ++j)
    for (int i = 0; i < 4; ++i) {
      const int v = 5 * j + i;
      quads.push_back({v, v + 1, v + 6, v + 5});
    }
  std::vector<std::vector<int>> quadTurnedTriangle = quads;
  quadTurnedTriangle[5] = {6, 7, 12};
  struct Case
  {
    const char* label;
    GeMeshTemplate* mesh;
    const char* fault; // null: usable
  };
  const Case cases[] = {
    {"the grid", makeUnitGrid(4, 4), nullptr},
    {"the grid made of its points", makeMesh(points, quads), nullptr},
    {"the grid's quads split into triangles", makeMesh(points, triangles),
     "face 5 has corner 2, which the neighborhood does not list"},
    {"a quad turned into a triangle of three of its corners", makeMesh(points, quadTurnedTriangle),
     "face 5 has 3 corners, not 4"},
    {"a wider grid", makeUnitGrid(6, 4), "face 5 has corner 5, which the neighborhood does not list"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.label);
    PQMeshNeighborhood nb;
    StreamCapture dump(std::cout);
    // Loading must succeed even for the mismatched meshes; finding the mismatch is left to
    // checkQuadNeighborhood.
    ASSERT_TRUE(nb.load(c.mesh, file));
    std::string reason;
    EXPECT_EQ(ExplorationDataCheck::checkQuadNeighborhood(nb, reason), c.fault == nullptr);
    EXPECT_EQ(reason, c.fault ? c.fault : "");
  }
}

// A model mesh and its reference number their vertices alike and have the same
// faces: a file short of faces, or with a face of other corners, is refused.
TEST(ExplorationDataCheck, AMeshHasTheFacesOfItsReference)
{
  // A 2 x 2 grid, and a point 9 off its corner 8.
  std::vector<Ge3D> points;
  // Vertex (i, j) is 3 j + i, so corner 8 is (2, 2), and point 9 lets a face name a corner off the
  // grid.
  for (int j = 0; j <= 2; ++j)
    for (int i = 0; i <= 2; ++i)
      points.emplace_back(i, j, 0);
  points.emplace_back(2.5, 2.5, 0);
  const std::vector<std::vector<int>> quads = {{0, 1, 4, 3}, {1, 2, 5, 4}, {3, 4, 7, 6}, {4, 5, 8, 7}};
  const auto changed = [&quads](int face, std::vector<int> corners) {
    std::vector<std::vector<int>> faces = quads;
    faces[face] = std::move(corners);
    return faces;
  };
  // Reversing each face flips its orientation, which is refused, while starting a face at another
  // corner, {7, 6, 3, 4} for {3, 4, 7, 6}, is accepted.
  std::vector<std::vector<int>> turned = quads;
  for (std::vector<int>& face : turned)
    std::reverse(face.begin(), face.end());
  struct Case
  {
    const char* label;
    std::vector<std::vector<int>> faces;
    const char* fault; // null: the same faces
  };
  // Reasons quote the model mesh's corners first and the reference's second; with every face
  // reversed only face 0, the first that differs, is named.
  const Case cases[] = {
    {"the same faces", quads, nullptr},
    {"a face starting at another corner", changed(2, {7, 6, 3, 4}), nullptr},
    {"short of its last face", std::vector<std::vector<int>>(quads.begin(), quads.end() - 1), "4 and 3 faces"},
    {"a face of another corner", changed(3, {4, 5, 8, 9}), "face 3 has the corners 4 5 8 7 and 4 5 8 9"},
    {"faces turned the other way", turned, "face 0 has the corners 0 1 4 3 and 3 4 1 0"},
    {"a quad turned into a triangle", changed(1, {1, 2, 5}), "face 1 has the corners 1 2 5 4 and 1 2 5"},
  };
  const std::unique_ptr<GeMeshTemplate> mesh(makeMesh(points, quads));
  for (const Case& c : cases) {
    SCOPED_TRACE(c.label);
    const std::unique_ptr<GeMeshTemplate> reference(makeMesh(points, c.faces));
    std::string reason;
    EXPECT_EQ(ExplorationDataCheck::checkSameFaces(*mesh, *reference, reason), c.fault == nullptr);
    EXPECT_EQ(reason, c.fault ? c.fault : "");
  }
}

} // namespace
