/*
 * Checks connectivityHolds on small meshes. Meshes built by add_face pass with nothing mended.
 * Each of fifteen ways of breaking a two-triangle square is refused with its exact reason. A
 * boundary vertex that names an inner halfedge is set right in place and reported in the mended
 * list. Each broken case starts from square(), changes one link through the mesh's low-level
 * setters, and returns the reason it expects; several build that reason from the broken mesh, so
 * the handle indices match what the check sees.
 */
#include "mtk/MeshConnectivity.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

using Orvanta::mtk::connectivityHolds;
// Short names for the mesh's handle types, so the cases can name a handle by its index, as in
// HH(3).
typedef GeMeshTemplate::VertexHandle VH;
typedef GeMeshTemplate::HalfedgeHandle HH;
typedef GeMeshTemplate::EdgeHandle EH;
typedef GeMeshTemplate::FaceHandle FH;

namespace {

// Triangles 0, 1, 2 and 0, 2, 3: a square cut along its diagonal.
GeMeshTemplate square()
{
  GeMeshTemplate mesh;
  std::vector<VH> v;
  // Vertex i sits at (i is 1 or 2, i is 2 or 3, 0): 0 at (0,0), 1 at (1,0), 2 at (1,1), 3 at
  // (0,1).
  for (int i = 0; i < 4; ++i)
    v.push_back(mesh.add_vertex(Ge3D(i == 1 || i == 2, i >= 2, 0)));
  // The two faces share the diagonal 0-2, the only inner edge, so the square has five edges, 0 to
  // 4, and ten halfedges.
  mesh.add_face(v[0], v[1], v[2]);
  mesh.add_face(v[0], v[2], v[3]);
  return mesh;
}

// Meshes made by add_face pass as they are, complex vertices included.
TEST(MeshConnectivity, MeshesOfAddFacePassUnmended)
{
  // Two triangles that meet only at vertex 0, which makes it a complex vertex; the points (i, i*i)
  // keep all five apart.
  GeMeshTemplate bowtie;
  std::vector<VH> v;
  for (int i = 0; i < 5; ++i)
    v.push_back(bowtie.add_vertex(Ge3D(i, i * i, 0)));
  bowtie.add_face(v[0], v[1], v[2]);
  bowtie.add_face(v[0], v[3], v[4]);
  // The square and the empty mesh are made on the heap so all three fit one list of pointers; each
  // is deleted after its check, but the bowtie is not, since it lives on the stack.
  for (GeMeshTemplate* mesh : {&bowtie, new GeMeshTemplate(square()), new GeMeshTemplate()}) {
    std::string reason;
    std::vector<std::string> mended;
    EXPECT_TRUE(connectivityHolds(*mesh, reason, mended)) << reason;
    EXPECT_TRUE(mended.empty());
    if (mesh != &bowtie)
      delete mesh;
  }
}

struct BreakCase
{
  const char* name;
  // Breaks the square; returns the reason expected.
  std::function<std::string(GeMeshTemplate&)> breakIt;
};

class BrokenConnectivity : public ::testing::TestWithParam<BreakCase>
{
};

TEST_P(BrokenConnectivity, IsRefusedWithItsReason)
{
  GeMeshTemplate mesh = square();
  // The break runs before the check, and its reason is built from the broken mesh.
  const std::string expected = GetParam().breakIt(mesh);
  std::string reason;
  std::vector<std::string> mended;
  EXPECT_FALSE(connectivityHolds(mesh, reason, mended));
  EXPECT_EQ(reason, expected);
}

// Turns an index into text for the reasons built from handles.
std::string n(int i)
{
  return std::to_string(i);
}

INSTANTIATE_TEST_SUITE_P(
  Cases, BrokenConnectivity,
  ::testing::Values(
    BreakCase{"HalfedgeFaceOutOfRange",
              [](GeMeshTemplate& m) {
                // Only faces 0 and 1 exist, so face 7 is out of range; the reason names the
                // halfedge that holds it.
                m.set_face_handle(HH(3), FH(7));
                return std::string("halfedge 3 has a handle out of range");
              }},
    BreakCase{"VertexHalfedgeOutOfRange",
              [](GeMeshTemplate& m) {
                // With ten halfedges, index 99 is past the end.
                m.set_halfedge_handle(VH(1), HH(99));
                return std::string("vertex 1 names a halfedge out of range");
              }},
    BreakCase{"FaceHalfedgeOutOfRange",
              [](GeMeshTemplate& m) {
                // A default handle is invalid, and a face that names one counts as out of range.
                m.set_halfedge_handle(FH(1), HH());
                return std::string("face 1 names a halfedge out of range");
              }},
    BreakCase{"DeletedVertex",
              [](GeMeshTemplate& m) {
                // The deleted flag is set without garbage collection, so the element stays in the
                // mesh, and the check refuses the flag itself.
                m.status(VH(3)).set_deleted(true);
                return std::string("vertex 3 is flagged deleted");
              }},
    BreakCase{"DeletedEdge",
              [](GeMeshTemplate& m) {
                m.status(EH(4)).set_deleted(true);
                return std::string("edge 4 is flagged deleted");
              }},
    BreakCase{"DeletedHalfedge",
              [](GeMeshTemplate& m) {
                m.status(HH(5)).set_deleted(true);
                return std::string("halfedge 5 is flagged deleted");
              }},
    BreakCase{"DeletedFace",
              [](GeMeshTemplate& m) {
                m.status(FH(1)).set_deleted(true);
                return std::string("face 1 is flagged deleted");
              }},
    BreakCase{"SelfLoop",
              [](GeMeshTemplate& m) {
                const HH h = m.halfedge_handle(EH(0), 0);
                // The first halfedge of edge 0 now ends where it starts; the reason reads that
                // vertex after the change.
                m.set_vertex_handle(h, m.from_vertex_handle(h));
                return "edge 0 joins vertex " + n(m.to_vertex_handle(h).idx()) + " to itself";
              }},
    BreakCase{"NextOnAnotherFace",
              [](GeMeshTemplate& m) {
                const HH h = m.halfedge_handle(FH(0));
                // Moving h's next onto face 1 breaks the rule both for h and for its next, so the
                // expected reason names the lower of the two indices.
                m.set_face_handle(m.next_halfedge_handle(h), FH(1));
                return "halfedge " + n(std::min(h.idx(), m.next_halfedge_handle(h).idx())) +
                       " is not followed by a halfedge from its end on its face";
              }},
    BreakCase{"PreviousOfNextElsewhere",
              [](GeMeshTemplate& m) {
                const HH h = m.halfedge_handle(FH(0));
                const HH next = m.next_halfedge_handle(h);
                // prev of h's next now points at h's opposite, while next of h is still that
                // halfedge.
                m.set_prev_halfedge_handle(next, m.opposite_halfedge_handle(h));
                return "halfedge " + n(h.idx()) + " is not the previous one of its next";
              }},
    BreakCase{"FaceNamingAHalfedgeOffIt",
              [](GeMeshTemplate& m) {
                // Face 0 now names a halfedge of face 1.
                m.set_halfedge_handle(FH(0), m.halfedge_handle(FH(1)));
                return std::string("face 0 names a halfedge not on it");
              }},
    BreakCase{"TwoEdgesBetweenTwoVertices",
              [](GeMeshTemplate& m) {
                // A second edge 0 -> 1 on no face, its halfedges a loop of their own.
                const HH h = m.new_edge(VH(0), VH(1));
                m.set_next_halfedge_handle(h, m.opposite_halfedge_handle(h));
                m.set_next_halfedge_handle(m.opposite_halfedge_handle(h), h);
                // The square's edges are 0 to 4, so the added edge is 5; the index of the square's
                // own 0-1 edge is looked up rather than written.
                return "edges " + n(m.edge_handle(m.find_halfedge(VH(0), VH(1))).idx()) + " and 5 join the same two vertices";
              }},
    BreakCase{"EdgeOnNoFace",
              [](GeMeshTemplate& m) {
                // An edge from vertex 1 to a new vertex, linked into the boundary at 1.
                const VH end = m.new_vertex(Ge3D(2, 0, 0));
                const HH out = m.new_edge(VH(1), end), back = m.opposite_halfedge_handle(out);
                // arriving is the boundary halfedge 2 to 1, the opposite of face 0's 1 to 2. The
                // new edge's two halfedges are spliced between it and the boundary halfedge that
                // followed it, and the new vertex names back, which leaves it.
                const HH arriving = m.find_halfedge(VH(2), VH(1));
                const HH leaving = m.next_halfedge_handle(arriving);
                m.set_next_halfedge_handle(arriving, out);
                m.set_next_halfedge_handle(out, back);
                m.set_next_halfedge_handle(back, leaving);
                m.set_halfedge_handle(end, back);
                return "edge " + n(m.edge_handle(out).idx()) + " belongs to no face";
              }},
    BreakCase{"VertexNamingNoHalfedge",
              [](GeMeshTemplate& m) {
                m.set_halfedge_handle(VH(2), HH());
                return std::string("vertex 2 names no halfedge, though edges leave it");
              }},
    BreakCase{"VertexNamingAnArrivingHalfedge",
              [](GeMeshTemplate& m) {
                m.set_halfedge_handle(VH(2), m.opposite_halfedge_handle(m.halfedge_handle(VH(2))));
                return std::string("vertex 2 names a halfedge that does not leave it");
              }}),
  [](const ::testing::TestParamInfo<BreakCase>& info) { return std::string(info.param.name); });

// OpenMesh keeps a boundary halfedge at every boundary vertex; one that names an inner
// halfedge is set right as adjust_outgoing_halfedge sets it, and said so.
TEST(MeshConnectivity, BoundaryVertexNamingAnInnerHalfedgeIsMended)
{
  GeMeshTemplate mesh = square();
  const HH inner = mesh.find_halfedge(VH(0), VH(2));
  // The diagonal from 0 to 2 has a face on each side, while vertex 0 lies on the boundary.
  mesh.set_halfedge_handle(VH(0), inner);
  std::string reason;
  std::vector<std::string> mended;
  EXPECT_TRUE(connectivityHolds(mesh, reason, mended)) << reason;
  EXPECT_EQ(mended, std::vector<std::string>{"vertex 0 on the boundary named an inner halfedge; it names a boundary one now"});
  // connectivityHolds changes the mesh it is given, so the vertex now names a boundary halfedge.
  EXPECT_TRUE(mesh.is_boundary(mesh.halfedge_handle(VH(0))));
}

} // namespace
