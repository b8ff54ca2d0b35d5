/*
 * Tests PQMeshTools against the mesh it is built on. It covers edge and face measures, face rings
 * around a vertex, edges of faces, straight grid lines through a vertex and closest points on
 * triangles. It also covers POV-Ray include files and copies of the mesh moved and scaled to a
 * normal position. Meshes come from the MeshFixtures helpers and are held in unique_ptr, and every
 * writer test runs in a TemporaryWorkingFolder and compares the text byte for byte. The tests also
 * fix what is left out: faces POV-Ray would reject, vertices that are not finite and files that
 * cannot be written, each with its reason.
 */
#include "PQMeshTools.h"

#include "MeshFixtures.h"
#include "TriangleGeometry.h"
#include "mtk/PackedColor.h"
#include "mtk/PropertyNames.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <limits>
#include <memory>
#include <set>

namespace {

using MeshPtr = std::unique_ptr<GeMeshTemplate>;

// A quad and a triangle sharing the edge 1-2, with some z to see the sign flip.
MeshPtr quadAndTriangle()
{
  return MeshPtr(makeMesh({Ge3D(0, 0, 0), Ge3D(1, 0, 0.5), Ge3D(1, 1, 0), Ge3D(0, 1, 0), Ge3D(2, 0.5, 0.25)},
                          {{0, 1, 2, 3}, {1, 4, 2}}));
}

// Pairs a file name with a member-function pointer so one loop can drive all four writers.
struct PovRayWriterCase
{
  const char* file;
  bool (PQMeshTools::*write)(const std::string&, std::string*) const;
};

// Adds a face property under the Color name that the colour writer looks for, and sets one packed
// value per face in face order.
void addFaceColors(GeMeshTemplate& mesh, const std::vector<unsigned int>& colors)
{
  OpenMesh::FPropHandleT<Orvanta::mtk::ColorValue> color;
  mesh.add_property(color, Orvanta::mtk::PropertyName::Color);
  for (size_t f = 0; f < colors.size(); ++f)
    mesh.property(color, OpenMesh::FaceHandle(static_cast<int>(f))) = colors[f];
}

// The mean of the vertex positions, used to check that the normalising copies are centred.
Ge3D barycenterOf(const GeMeshTemplate& mesh)
{
  Ge3D sum;
  for (OpenMesh::VertexHandle vh : mesh.vertices())
    sum += mesh.point(vh);
  return sum / static_cast<double>(mesh.n_vertices());
}

void expectNear(const Ge3D& actual, const Ge3D& expected)
{
  EXPECT_NEAR(actual.x, expected.x, 1e-12);
  EXPECT_NEAR(actual.y, expected.y, 1e-12);
  EXPECT_NEAR(actual.z, expected.z, 1e-12);
}

} // namespace

TEST(PQMeshTools, MeasuresOfAUnitGrid)
{
  MeshPtr grid(makeUnitGrid(3, 2));
  PQMeshTools tools(grid.get());
  EXPECT_DOUBLE_EQ(tools.meanEdgeLength(), 1.0);
  EXPECT_DOUBLE_EQ(tools.faceMeasureSum(), 12.0); // a quad adds twice its area
  // On a 3-wide grid face 4 is (1, 1), with centre (1.5, 1.5); face 6 is past the six faces and,
  // like -1, gives the origin.
  EXPECT_EQ(tools.faceCentroid(4), Ge3D(1.5, 1.5, 0));
  EXPECT_EQ(tools.faceCentroid(6), Ge3D()); // not a face
  EXPECT_EQ(tools.faceCentroid(-1), Ge3D());

  // The mean edge length is already 1, so the copy has the same points.
  MeshPtr same(tools.averageEdgeLengthOne());
  for (OpenMesh::VertexHandle vh : grid->vertices())
    EXPECT_EQ(same->point(vh), grid->point(vh));

  // With spacing 2 the mean edge is 2 and the copy is halved: vertex 8, (4, 4, 1) on a 3-per-row
  // grid, becomes (2, 2, 0.5).
  MeshPtr coarse(makeGrid(2, 2, [](int i, int j) { return Ge3D(2 * i, 2 * j, 1); }));
  MeshPtr unit(PQMeshTools(coarse.get()).averageEdgeLengthOne());
  EXPECT_EQ(unit->point(OpenMesh::VertexHandle(8)), Ge3D(2, 2, 0.5));
  EXPECT_EQ(coarse->point(OpenMesh::VertexHandle(8)), Ge3D(4, 4, 1)); // source unchanged

  MeshPtr mixed = quadAndTriangle();
  // The quad term is the norm of the cross product of its two diagonals (the sign of one does not
  // change it), and the triangle term is half the norm of the cross product of two of its edges.
  EXPECT_DOUBLE_EQ(PQMeshTools(mixed.get()).faceMeasureSum(),
                   cross(Ge3D(1, 1, 0), Ge3D(-1, 1, 0.5)).norm() + 0.5 * cross(Ge3D(1, 0.5, -0.25), Ge3D(0, 1, -0.5)).norm());
}

TEST(PQMeshTools, FacesWithinRings)
{
  MeshPtr grid(makeUnitGrid(7, 7));
  PQMeshTools tools(grid.get());
  // Vertex (3, 3) on the 8-per-row vertex numbering.
  const int centre = 3 * 8 + 3;
  std::vector<int> out = {5};
  // Zero rings, a vertex past the last and -1 all give an empty list, and the old contents, 5, are
  // cleared.
  tools.facesWithinRings(centre, 0, out);
  EXPECT_TRUE(out.empty());
  tools.facesWithinRings(static_cast<int>(grid->n_vertices()), 2, out);
  EXPECT_TRUE(out.empty());
  tools.facesWithinRings(-1, 2, out);
  EXPECT_TRUE(out.empty());

  const auto block = [](int from, int to) {
    std::set<int> faces;
    for (int j = from; j <= to; ++j)
      for (int i = from; i <= to; ++i)
        faces.insert(j * 7 + i);
    return faces;
  };
  // One ring is the four faces around (3, 3), faces (2..3, 2..3).
  tools.facesWithinRings(centre, 1, out);
  EXPECT_EQ(out.size(), 4u);
  EXPECT_EQ(std::set<int>(out.begin(), out.end()), block(2, 3));
  // Two rings add the twelve faces touching the first ring and list them after it.
  tools.facesWithinRings(centre, 2, out);
  ASSERT_EQ(out.size(), 16u);
  EXPECT_EQ(std::set<int>(out.begin(), out.begin() + 4), block(2, 3)); // the first ring comes first
  EXPECT_EQ(std::set<int>(out.begin(), out.end()), block(1, 4));

  tools.facesWithinRings(0, 1, out); // a corner has one face
  EXPECT_EQ(out, (std::vector<int>{0}));

  // Rings beyond the mesh add nothing: the growth ends with the last new face.
  tools.facesWithinRings(centre, std::numeric_limits<int>::max(), out);
  // The largest int stops once no face is new, which gives all 49 faces with the two rings first.
  EXPECT_EQ(out.size(), 49u);
  EXPECT_EQ(std::set<int>(out.begin(), out.begin() + 16), block(1, 4));
}

TEST(PQMeshTools, EdgesOfFaces)
{
  MeshPtr grid(makeUnitGrid(2, 1));
  PQMeshTools tools(grid.get());
  std::vector<int> out = {99};
  // The repeated face 1 and face 7, past the two faces, add nothing; the two quads of a 2 by 1
  // grid share one edge, so 7 edges.
  tools.edgesOfFaces({1, 0, 1, 7}, out);
  EXPECT_EQ(out, (std::vector<int>{0, 1, 2, 3, 4, 5, 6}));
  tools.edgesOfFaces({}, out);
  EXPECT_TRUE(out.empty());
}

TEST(PQMeshTools, LineQuadruplesFollowTheMeshLines)
{
  MeshPtr grid(makeUnitGrid(6, 6));
  PQMeshTools tools(grid.get());
  // Vertices of the 6 by 6 grid, 7 per row.
  const auto at = [](int i, int j) { return j * 7 + i; };
  // Each complete quadruple is four consecutive vertices of one straight grid line
  // holding v second (B, D) or third (A, C).
  const auto checkLine = [&](const std::array<int, 16>& q, int first, int v, int position) {
    SCOPED_TRACE(first);
    EXPECT_EQ(q[first + position], v);
    const Ge3D step = grid->point(OpenMesh::VertexHandle(q[first + 1])) - grid->point(OpenMesh::VertexHandle(q[first]));
    EXPECT_DOUBLE_EQ(step.norm(), 1.0);
    for (int i = 1; i < 4; ++i)
      EXPECT_EQ(grid->point(OpenMesh::VertexHandle(q[first + i])) - grid->point(OpenMesh::VertexHandle(q[first + i - 1])), step);
  };

  const std::array<int, 16> inner = tools.lineQuadruples(at(3, 3));
  checkLine(inner, 0, at(3, 3), 2);
  checkLine(inner, 4, at(3, 3), 1);
  checkLine(inner, 8, at(3, 3), 2);
  checkLine(inner, 12, at(3, 3), 1);
  // A holds v third and B holds it second on the same line, so B starts one step after A and A's
  // second entry is B's first.
  EXPECT_EQ(inner[1], inner[4]); // A and B lie on the same line
  // A's and C's second entries lie at different offsets from v, so C and D run along the crossing
  // line and do not repeat A and B.
  EXPECT_NE(inner[1] - at(3, 3), inner[9] - at(3, 3)); // C and D on the other one

  // A vertex on the bottom row: the horizontal line is whole, while C and D reach the row below
  // the grid right after v and hold -1 there; C's second entry is (3, 1).
  const std::array<int, 16> border = tools.lineQuadruples(at(3, 0)); // three neighbours
  checkLine(border, 0, at(3, 0), 2);
  checkLine(border, 4, at(3, 0), 1);
  EXPECT_EQ(border[9], at(3, 1));
  EXPECT_EQ(border[11], -1);
  EXPECT_EQ(border[14], -1);

  // Near the rim the line stops where it leaves the mesh.
  const std::array<int, 16> nearRim = tools.lineQuadruples(at(1, 3));
  // Only one slot falls outside, two steps from (1, 3) toward column 0.
  EXPECT_EQ(std::count(nearRim.begin(), nearRim.end(), -1), 1);

  // A corner has no straight line through it, so every slot is -1.
  for (int corner : {at(0, 0), at(6, 6)}) {
    const std::array<int, 16> none = tools.lineQuadruples(corner);
    EXPECT_EQ(std::count(none.begin(), none.end(), -1), 16);
  }
  MeshPtr star(makeStar(5, true));
  const std::array<int, 16> five = PQMeshTools(star.get()).lineQuadruples(0);
  // This star vertex gets no quadruple either.
  EXPECT_EQ(std::count(five.begin(), five.end(), -1), 16);
  // Halfedge indices outside 0 to n_halfedges - 1 give -1.
  EXPECT_EQ(tools.continueStraight(-1), -1);
  EXPECT_EQ(tools.continueStraight(static_cast<int>(grid->n_halfedges())), -1);
}

TEST(TriangleGeometry, ClosestPointOnTriangle)
{
  const Ge3D a(0, 0, 0), b(1, 0, 0), c(0, 1, 0);
  // The point is tested against the side of line a-b on which c lies; a point on the line counts
  // as the same side.
  EXPECT_TRUE(sameSideOfLine(Ge3D(0.2, 0.2, 0), c, a, b));
  EXPECT_FALSE(sameSideOfLine(Ge3D(0.2, -0.2, 0), c, a, b));
  EXPECT_TRUE(sameSideOfLine(Ge3D(0.5, 0, 0), c, a, b)); // on the line
  EXPECT_TRUE(insideTriangle(Ge3D(0.25, 0.25, 0), a, b, c));
  EXPECT_FALSE(insideTriangle(Ge3D(0.75, 0.75, 0), a, b, c));

  const struct
  {
    const char* label;
    Ge3D a, b, c, p, closest;
  } cases[] = {
    {"above the middle", a, b, c, Ge3D(0.25, 0.25, 2), Ge3D(0.25, 0.25, 0)},
    {"beyond a corner", a, b, c, Ge3D(-1, -1, 0.5), a},
    {"beside an edge", a, b, c, Ge3D(0.5, -2, 1), Ge3D(0.5, 0, 0)},
    {"beyond the long edge", a, b, c, Ge3D(1, 1, -1), Ge3D(0.5, 0.5, 0)},
    {"collapsed to a point", a, a, a, Ge3D(1, 2, 2), a},
    {"collinear corners", a, b, Ge3D(2, 0, 0), Ge3D(1.5, 1, 0), Ge3D(1.5, 0, 0)},
  };
  // out is filled with 9s first so the test sees it overwritten, and the returned value must be
  // the distance from p to out.
  for (const auto& t : cases) {
    SCOPED_TRACE(t.label);
    Ge3D out(9, 9, 9);
    const double distance = closestPointOnTriangle(t.p, t.a, t.b, t.c, out);
    expectNear(out, t.closest);
    EXPECT_NEAR(distance, (t.closest - t.p).norm(), 1e-12);
  }
}

TEST(PQMeshTools, ClosestPointOnTriangleMesh)
{
  MeshPtr quads(makeUnitGrid(2, 2));
  PQMeshTools tools(quads.get());
  Ge3D out(7, 7, 7);
  // A null mesh returns 0; the next call passes a quad mesh, which prints a notice and also
  // returns 0, and out keeps its 7s.
  EXPECT_EQ(tools.closestPointOnTriangleMesh(Ge3D(), nullptr, out), 0);
  {
    StreamCapture stdOut(std::cout);
    EXPECT_EQ(tools.closestPointOnTriangleMesh(Ge3D(), quads.get(), out), 0);
    EXPECT_EQ(stdOut.text(), "Not triangle Mesh\n");
  }
  EXPECT_EQ(out, Ge3D(7, 7, 7));

  // Each unit square split into two triangles.
  std::vector<Ge3D> points;
  for (int j = 0; j <= 3; ++j)
    for (int i = 0; i <= 3; ++i)
      points.push_back(Ge3D(i, j, 0));
  std::vector<std::vector<int>> triangles;
  for (int j = 0; j < 3; ++j)
    for (int i = 0; i < 3; ++i) {
      const int v = j * 4 + i;
      triangles.push_back({v, v + 1, v + 5});
      triangles.push_back({v, v + 5, v + 4});
    }
  MeshPtr surface(makeMesh(points, triangles));
  // The point lies above the triangulated plane, so the nearest point only drops z, and the tools
  // now refer to the mesh passed in.
  EXPECT_EQ(tools.closestPointOnTriangleMesh(Ge3D(1.3, 2.6, 0.7), surface.get(), out), 1);
  expectNear(out, Ge3D(1.3, 2.6, 0));
  EXPECT_EQ(tools.mesh(), surface.get());
  // (5, -1, 0) is beyond corner (3, 0), so the nearest point is that corner.
  tools.closestPointOnTriangleMesh(Ge3D(5, -1, 0), surface.get(), out);
  expectNear(out, Ge3D(3, 0, 0));
}

TEST(PQMeshTools, PovRayTexts)
{
  TemporaryWorkingFolder folder;
  MeshPtr mesh = quadAndTriangle();
  PQMeshTools tools(mesh.get());

  ASSERT_TRUE(tools.writePovRayFaces("f.inc"));
  // z is negated on output, so 0 prints as -0. The quad 0, 1, 2, 3 is split into 0, 1, 2 and 2, 3,
  // 0, and coordinates use the shortest %g form.
  EXPECT_EQ(readFile("f.inc"), "mesh {\n"
                               "triangle { <0, 0, -0>, <1, 0, -0.5>, <1, 1, -0> }\n"
                               "triangle { <1, 1, -0>, <0, 1, -0>, <0, 0, -0> }\n"
                               "triangle { <1, 0, -0.5>, <2, 0.5, -0.25>, <1, 1, -0> }\n"
                               "texture {\n"
                               "face_tex\n"
                               "}\n"
                               "}\n");

  EXPECT_FALSE(tools.writePovRayColorFaces("c.inc")); // no "Color" property: no file
  EXPECT_FALSE(std::filesystem::exists("c.inc"));
  addFaceColors(*mesh, {Orvanta::mtk::packColor(255, 128, 0), Orvanta::mtk::packColor(1, 2, 3)});
  ASSERT_TRUE(tools.writePovRayColorFaces("c.inc"));
  const std::string finish = " } finish { ambient thres_ambient diffuse thres_diffuse phong thres_phong  }  }\n";
  // After three #declare lines each face gets its own mesh block, with the packed colour written
  // as an rgb triple over 255.
  EXPECT_EQ(readFile("c.inc"), "#declare thres_ambient = 0.2;\n"
                               "#declare thres_diffuse = 0.8;\n"
                               "#declare thres_phong = 0.1;\n"
                               "\n"
                               "mesh {\n"
                               "triangle { <0, 0, -0>, <1, 0, -0.5>, <1, 1, -0> }\n"
                               "triangle { <1, 1, -0>, <0, 1, -0>, <0, 0, -0> }\n"
                               "texture { pigment { rgb <255, 128, 0>/255" + finish +
                               "}\n"
                               "mesh {\n"
                               "triangle { <1, 0, -0.5>, <2, 0.5, -0.25>, <1, 1, -0> }\n"
                               "texture { pigment { rgb <1, 2, 3>/255" + finish +
                               "}\n");

  ASSERT_TRUE(tools.writePovRayEdges("e.inc"));
  const std::string edge = " r_edge texture { edge_tex } }\n";
  // One cylinder per edge in edge order, ends with six decimals and z negated.
  EXPECT_EQ(readFile("e.inc"),
            "cylinder { <1.000000, 0.000000, -0.500000>, <0.000000, 0.000000, -0.000000>," + edge +
            "cylinder { <1.000000, 1.000000, -0.000000>, <1.000000, 0.000000, -0.500000>," + edge +
            "cylinder { <0.000000, 1.000000, -0.000000>, <1.000000, 1.000000, -0.000000>," + edge +
            "cylinder { <0.000000, 0.000000, -0.000000>, <0.000000, 1.000000, -0.000000>," + edge +
            "cylinder { <2.000000, 0.500000, -0.250000>, <1.000000, 0.000000, -0.500000>," + edge +
            "cylinder { <1.000000, 1.000000, -0.000000>, <2.000000, 0.500000, -0.250000>," + edge);

  ASSERT_TRUE(tools.writePovRayVertices("v.inc"));
  const std::string vertex = " r_vertex texture { vertex_tex } }\n";
  // One sphere per vertex in vertex order.
  EXPECT_EQ(readFile("v.inc"), "sphere { <0.000000, 0.000000, -0.000000>," + vertex +
                               "sphere { <1.000000, 0.000000, -0.500000>," + vertex +
                               "sphere { <1.000000, 1.000000, -0.000000>," + vertex +
                               "sphere { <0.000000, 1.000000, -0.000000>," + vertex +
                               "sphere { <2.000000, 0.500000, -0.250000>," + vertex);
}

TEST(PQMeshTools, PovRayEdgesLeaveOutCylindersPovRayReadsAsAPoint)
{
  // Corner 2 lies within the six decimals written of corner 1; corners 3 and 4 print
  // as "-0.000000" and "0.000000", both zero to POV-Ray.
  TemporaryWorkingFolder folder;
  MeshPtr mesh(makeMesh({Ge3D(0, 0, 0), Ge3D(1, 0, 0), Ge3D(1.0000001, 0, 0), Ge3D(2, 0, 1e-9), Ge3D(2, 0, -1e-9)},
                        {{0, 1, 2}, {0, 3, 4}}));
  PQMeshTools tools(mesh.get());
  ASSERT_TRUE(tools.writePovRayEdges("e.inc"));
  const std::string edge = " r_edge texture { edge_tex } }\n";
  // Of the six edges only 1-2 and 3-4 are missing; the other four are written in edge order.
  EXPECT_EQ(readFile("e.inc"),
            "cylinder { <1.000000, 0.000000, -0.000000>, <0.000000, 0.000000, -0.000000>," + edge +
            "cylinder { <0.000000, 0.000000, -0.000000>, <1.000000, 0.000000, -0.000000>," + edge +
            "cylinder { <2.000000, 0.000000, -0.000000>, <0.000000, 0.000000, -0.000000>," + edge +
            "cylinder { <0.000000, 0.000000, -0.000000>, <2.000000, 0.000000, 0.000000>," + edge);
}

// The header that the colour writer emits even when no face block follows it.
const char* const colorDeclarations =
    "#declare thres_ambient = 0.2;\n#declare thres_diffuse = 0.8;\n#declare thres_phong = 0.1;\n\n";

struct NoTriangleCase
{
  const char* label;
  std::vector<Ge3D> points;
  std::vector<std::vector<int>> faces;
};

TEST(PQMeshTools, PovRayFacesWithoutATrianglePovRayKeepsHaveNoMesh)
{
  // POV-Ray stops at a mesh without a triangle it keeps ("No triangles in triangle mesh").
  TemporaryWorkingFolder folder;
  const NoTriangleCase cases[] = {
      {"no vertices", {}, {}},
      {"one vertex", {Ge3D(1, 2, 3)}, {}},
      {"vertices without faces", {Ge3D(0, 0, 0), Ge3D(1, 0, 0), Ge3D(0, 1, 0)}, {}},
      {"pentagon only",
       {Ge3D(0, 0, 1), Ge3D(2, 0, 1), Ge3D(3, 1, 1), Ge3D(1, 2, 1), Ge3D(-1, 1, 1)},
       {{0, 1, 2, 3, 4}}},
      {"collapsed triangle", {Ge3D(1, 1, 1), Ge3D(1, 1, 1), Ge3D(1, 1, 1)}, {{0, 1, 2}}},
      {"quad on a line", {Ge3D(0, 0, 0), Ge3D(1, 0, 0), Ge3D(2, 0, 0), Ge3D(3, 0, 0)}, {{0, 1, 2, 3}}},
      {"collinear as %g prints it", {Ge3D(0, 0, 0), Ge3D(1, 1, 0), Ge3D(2, 2.0000001, 0)}, {{0, 1, 2}}},
  };
  // In each case the plain face file is empty and the colour file holds only its declarations:
  // pentagons are never written, and triangles whose printed corners coincide or are collinear
  // yield no mesh block.
  for (const NoTriangleCase& c : cases) {
    MeshPtr mesh(makeMesh(c.points, c.faces));
    PQMeshTools tools(mesh.get());
    ASSERT_TRUE(tools.writePovRayFaces("f.inc")) << c.label;
    EXPECT_EQ(readFile("f.inc"), "") << c.label;
    // One colour of 0 per face gives the colour writer its property.
    addFaceColors(*mesh, std::vector<unsigned int>(mesh->n_faces(), 0));
    ASSERT_TRUE(tools.writePovRayColorFaces("c.inc")) << c.label;
    EXPECT_EQ(readFile("c.inc"), colorDeclarations) << c.label;
  }
}

TEST(PQMeshTools, PovRayFacesKeepMeshesWithATrianglePovRayKeeps)
{
  // A collapsed face and a pentagon beside a sound triangle: the plain mesh holds the
  // collapsed one too (POV-Ray only warns about it), the coloured faces leave its mesh
  // out; the pentagon is never written.
  TemporaryWorkingFolder folder;
  MeshPtr mesh(makeMesh({Ge3D(0, 0, 0), Ge3D(1, 0, 0), Ge3D(0, 1, 0), Ge3D(5, 5, 5), Ge3D(5, 5, 5), Ge3D(0, 0, 1),
                         Ge3D(2, 0, 1), Ge3D(3, 1, 1), Ge3D(1, 2, 1), Ge3D(-1, 1, 1)},
                        {{0, 1, 2}, {0, 3, 4}, {5, 6, 7, 8, 9}}));
  PQMeshTools tools(mesh.get());
  ASSERT_TRUE(tools.writePovRayFaces("f.inc"));
  // Triangle 0, 1, 2 is sound, so the collapsed 0, 3, 4 is written beside it in the plain mesh;
  // the colour writer writes no block for it or for the pentagon.
  EXPECT_EQ(readFile("f.inc"), "mesh {\n"
                               "triangle { <0, 0, -0>, <1, 0, -0>, <0, 1, -0> }\n"
                               "triangle { <0, 0, -0>, <5, 5, -5>, <5, 5, -5> }\n"
                               "texture {\n"
                               "face_tex\n"
                               "}\n"
                               "}\n");
  addFaceColors(*mesh, {Orvanta::mtk::packColor(9, 8, 7), Orvanta::mtk::packColor(1, 2, 3), 0});
  ASSERT_TRUE(tools.writePovRayColorFaces("c.inc"));
  EXPECT_EQ(readFile("c.inc"), std::string(colorDeclarations) +
                                   "mesh {\n"
                                   "triangle { <0, 0, -0>, <1, 0, -0>, <0, 1, -0> }\n"
                                   "texture { pigment { rgb <9, 8, 7>/255 } finish { ambient thres_ambient "
                                   "diffuse thres_diffuse phong thres_phong  }  }\n"
                                   "}\n");
}

TEST(PQMeshTools, PovRayExportPicksTheFaceWriterAndReportsUnwritableFiles)
{
  TemporaryWorkingFolder folder;
  MeshPtr mesh = quadAndTriangle();
  PQMeshTools tools(mesh.get());
  // Without a Color property the export writes faces.inc, edges.inc and vertices.inc.
  ASSERT_TRUE(tools.writePovRayExport());
  for (const char* name : {"faces.inc", "edges.inc", "vertices.inc"})
    EXPECT_TRUE(std::filesystem::exists(name)) << name;
  EXPECT_FALSE(std::filesystem::exists("colorfaces.inc"));

  // faces.inc is removed to show that the export with colours writes colorfaces.inc in its place.
  std::filesystem::remove("faces.inc");
  addFaceColors(*mesh, {1, 2});
  ASSERT_TRUE(tools.writePovRayExport());
  EXPECT_TRUE(std::filesystem::exists("colorfaces.inc"));
  EXPECT_FALSE(std::filesystem::exists("faces.inc"));

  const std::string unwritable = "no-such-folder/x.inc";
  std::string reason;
  EXPECT_FALSE(tools.writePovRayFaces(unwritable, &reason));
  // The reason names the folder and the system's error text.
  EXPECT_EQ(reason, "cannot create a file in no-such-folder: No such file or directory");
  EXPECT_FALSE(tools.writePovRayColorFaces(unwritable));
  EXPECT_FALSE(tools.writePovRayEdges(unwritable));
  EXPECT_FALSE(tools.writePovRayVertices(unwritable));
  // A folder in the way of one file: the others are still written, the export fails.
  std::filesystem::remove("edges.inc");
  std::filesystem::create_directory("edges.inc");
  // vertices.inc is removed so that its return shows the export goes on past the failing
  // edges.inc.
  std::filesystem::remove("vertices.inc");
  EXPECT_FALSE(tools.writePovRayExport(&reason));
  EXPECT_EQ(reason, "edges.inc: a folder, not a file");
  EXPECT_TRUE(std::filesystem::exists("vertices.inc"));
}

// POV-Ray reads "nan" and "inf" as no number: a writer that would print one writes
// nothing and names the vertex; the export lists every file it could not write.
TEST(PQMeshTools, PovRayWritersRefuseAVertexThatIsNotFinite)
{
  TemporaryWorkingFolder folder;
  MeshPtr mesh = quadAndTriangle();
  // Vertex 4 gets a NaN z, which every writer touching it must refuse.
  mesh->point(OpenMesh::VertexHandle(4)).z = std::numeric_limits<double>::quiet_NaN();
  addFaceColors(*mesh, {1, 2});
  PQMeshTools tools(mesh.get());
  const PovRayWriterCase writers[] = {{"f.inc", &PQMeshTools::writePovRayFaces},
                                      {"c.inc", &PQMeshTools::writePovRayColorFaces},
                                      {"e.inc", &PQMeshTools::writePovRayEdges},
                                      {"v.inc", &PQMeshTools::writePovRayVertices}};
  // Each writer fails, names the vertex with its coordinates and leaves no file behind.
  for (const PovRayWriterCase& c : writers) {
    std::string reason;
    EXPECT_FALSE((tools.*c.write)(c.file, &reason)) << c.file;
    EXPECT_EQ(reason, "vertex 4 is (2, 0.5, nan)") << c.file;
    EXPECT_FALSE(std::filesystem::exists(c.file)) << c.file;
  }
  std::string reason;
  EXPECT_FALSE(tools.writePovRayExport(&reason));
  // One line per failing file; faces.inc is absent because the Color property sends the faces to
  // colorfaces.inc.
  EXPECT_EQ(reason, "colorfaces.inc: vertex 4 is (2, 0.5, nan)\n"
                    "edges.inc: vertex 4 is (2, 0.5, nan)\n"
                    "vertices.inc: vertex 4 is (2, 0.5, nan)");
  // No partial file is left anywhere in the folder.
  EXPECT_TRUE(std::filesystem::is_empty("."));
}

TEST(PQMeshTools, NormalisingTransformsPrintTheirPovRayLines)
{
  MeshPtr cloud(makeMesh({Ge3D(0, 2, 3), Ge3D(2, 2, 3), Ge3D(1, 1, 2), Ge3D(1, 3, 4)}, {}));
  {
    StreamCapture out(std::cout);
    MeshPtr centred(PQMeshTools(cloud.get()).barycenterToOrigin());
    // The barycentre is (1, 2, 3); the printed translate is its negative with the z sign flipped,
    // as in the writers.
    EXPECT_EQ(out.text(), "translate < -1, -2, 3 >\n");
    expectNear(barycenterOf(*centred), Ge3D());
    // The source mesh keeps its points.
    EXPECT_EQ(cloud->point(OpenMesh::VertexHandle(0)), Ge3D(0, 2, 3));
  }

  MeshPtr box(makeMesh({Ge3D(0, 0, 0), Ge3D(4, 2, 1), Ge3D(4, 0, 0), Ge3D(0, 2, 1)}, {}));
  {
    StreamCapture out(std::cout);
    MeshPtr normal(PQMeshTools(box.get()).normalizeByBoundingBox());
    // The box spans 4 by 2 by 1 around centre (2, 1, 0.5); the copy is halved and centred, and the
    // printed lines give 2 and the negated centre with z flipped.
    EXPECT_EQ(out.text(), "scale 2\ntranslate < -2, -1, 0.5 >\n");
    EXPECT_EQ(normal->point(OpenMesh::VertexHandle(1)) - normal->point(OpenMesh::VertexHandle(0)), Ge3D(2, 1, 0.5));
    expectNear(barycenterOf(*normal), Ge3D());
  }

  MeshPtr single(makeMesh({Ge3D(1, 1, 1)}, {}));
  {
    StreamCapture out(std::cout);
    MeshPtr normal(PQMeshTools(single.get()).normalizeByBoundingBox());
    // A single point has no extent, and scale 1 is printed.
    EXPECT_EQ(out.text(), "scale 1\ntranslate < -1, -1, 1 >\n");
    EXPECT_EQ(normal->point(OpenMesh::VertexHandle(0)), Ge3D(0, 0, 0));
    // With no edges the point is left where it is.
    MeshPtr same(PQMeshTools(single.get()).averageEdgeLengthOne());
    EXPECT_EQ(same->point(OpenMesh::VertexHandle(0)), Ge3D(1, 1, 1));
  }
}
