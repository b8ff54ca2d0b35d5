// OM files that set their links themselves: the open handler refuses connectivity the
// mesh tools cannot take, mends what OpenMesh's own routines mend, and Split Edges and
// Coarsify then run on whatever opened.

#include "FacetoolsTestSupport.h"
#include "FakeHost.h"
#include "OmFileBytes.h"

#include "FacetoolsCommands.h"
#include "MeshOpenHandler.h"

#include <OpenMesh/Core/IO/MeshIO.hh>

#include <cmath>
#include <fstream>
#include <limits>

namespace {

const auto* const coinEnvironment = ::testing::AddGlobalTestEnvironment(new FacetryCoinEnvironment);

using B = OmFileBytes;
typedef GeMeshTemplate::VertexHandle VH;

// A triangle 0, 1, 2 on face 0; halfedges 1, 3, 5 run round the hole outside.
OmLinks triangle()
{
  OmLinks t;
  t.positions = {0, 0, 0, 1, 0, 0, 0, 1, 0};
  t.edges = {{0, 1}, {1, 2}, {2, 0}};
  t.faces = {{0, 2, 4}};
  return t;
}

// Two triangles 0, 1, 2 and 0, 3, 4 that meet at vertex 0 only.
OmLinks bowtie()
{
  OmLinks t;
  t.positions = {0, 0, 0, 1, 0, 0, 1, 1, 0, -1, 0, 0, -1, -1, 0};
  t.edges = {{0, 1}, {1, 2}, {2, 0}, {0, 3}, {3, 4}, {4, 0}};
  t.faces = {{0, 2, 4}, {6, 8, 10}};
  return t;
}

// The bowtie's two triangles as one face that passes vertex 0 twice.
OmLinks figureEight()
{
  OmLinks t = bowtie();
  t.faces = {{0, 2, 4, 6, 8, 10}};
  return t;
}

// A quad 0, 1, 2, 3 whose vertex 2 was merged into 1: edge 1 runs from 1 to itself.
OmLinks selfLoop()
{
  OmLinks t;
  t.positions = {0, 0, 0, 1, 0, 0, 1, 1, 0, 0, 1, 0};
  t.edges = {{0, 1}, {1, 1}, {1, 3}, {3, 0}};
  t.faces = {{0, 2, 4, 6}};
  return t;
}

// A strip of three quads, so that Split Edges and Coarsify both have work.
OmLinks strip()
{
  OmLinks t;
  t.positions = {0, 0, 0, 1, 0, 0, 2, 0, 0, 3, 0, 0, 0, 1, 0, 1, 1, 0, 2, 1, 0, 3, 1, 0};
  // The bottom row's edges, the top row's, then the four between the rows.
  t.edges = {{0, 1}, {1, 2}, {2, 3}, {5, 4}, {6, 5}, {7, 6}, {4, 0}, {1, 5}, {2, 6}, {3, 7}};
  t.faces = {{0, 14, 6, 12}, {2, 16, 8, 15}, {4, 18, 10, 17}};
  return t;
}

// The triangle with edge 3 from vertex 0 to vertex 3 on no face: round the outside the
// halfedges run 1 -> 6, out along the dangling edge, 7 back and on round the triangle.
OmLinks danglingEdge()
{
  OmLinks t = triangle();
  t.positions.insert(t.positions.end(), {-1, -1, 0});
  t.edges.push_back({0, 3});
  t.outsideNext = {-1, 6, -1, 1, -1, 3, 7, 5};
  return t;
}

// Edges 0 -> 1 -> 2 and no face.
OmLinks pathOfEdges()
{
  OmLinks t;
  t.positions = {0, 0, 0, 1, 0, 0, 2, 1, 0};
  t.edges = {{0, 1}, {1, 2}};
  t.outsideNext = {2, 0, 3, 1};
  return t;
}

// Triangles 0, 1, 2 and 0, 2, 3 of which the second was deleted and its edges kept:
// its halfedges 5, 6, 8 still run round it, on no face now.
OmLinks squareWithATriangleDeleted()
{
  OmLinks t;
  t.positions = {0, 0, 0, 1, 0, 0, 1, 1, 0, 0, 1, 0};
  t.edges = {{0, 1}, {1, 2}, {2, 0}, {2, 3}, {3, 0}};
  t.faces = {{0, 2, 4}};
  t.outsideNext = {-1, 9, -1, 1, -1, 6, 8, 3, 5, 7};
  return t;
}

// Three positions of doubles, the last one far away.
std::string farTriangle()
{
  B b('P', 2, 2, 3, 1, 3);
  b.chunk(B::Vertex, B::Position, 2, 1, true).values<double>({0, 0, 0, 1, 0, 0, 0, 1, 1e308});
  const std::string links = triangle().bytes();
  return b.bytes() + links.substr(16 + 2 + 36);
}

// Who refuses a file the tools could not take: the check of the OM file's chunks, or the
// check of the links of the mesh read from it.
const std::string omCheck = "The OM file check refused the file.\n";
const std::string connectivityCheck = "The connectivity check refused the file.\n";

struct ToolCase
{
  const char* name;
  std::string bytes;
  const char* reason; // null: the file opens
  const std::string* by = &connectivityCheck;
};

class OmFileThroughTheTools : public ::testing::TestWithParam<ToolCase>
{
};

// What opens, Split Edges and Coarsify take without stopping or spinning; what they
// could not take is refused at the open with its reason.
TEST_P(OmFileThroughTheTools, IsRefusedOrTakenByEveryTool)
{
  TempDir folder;
  const std::string path = folder.file("links.om");
  std::ofstream(path, std::ios::binary) << GetParam().bytes;
  std::string error;
  StreamCapture messages(std::cerr);
  NodePtr<Facetry> object = held(openMeshFile(path.c_str(), false, error));
  if (GetParam().reason) {
    EXPECT_FALSE(object);
    EXPECT_EQ(error, *GetParam().by + GetParam().reason);
    return;
  }
  ASSERT_TRUE(object) << error;
  FakeHost host;
  host.select(object.get(), "links.om");
  facetools::subdivideMeshEdges(host);
  facetools::coarsifyMeshes(host);
  ASSERT_EQ(host.appended.size(), 2u);
  const GeMeshTemplate& source = *object->mesh();
  const GeMeshTemplate& split = *dynamic_cast<Facetry*>(host.appended[0])->mesh();
  EXPECT_EQ(split.n_faces(), source.n_faces());
  EXPECT_EQ(split.n_vertices(), source.n_vertices() + source.n_edges());
  // No corner of these meshes lies on a straight side: Coarsify keeps them all.
  EXPECT_EQ(dynamic_cast<Facetry*>(host.appended[1])->mesh()->n_faces(), source.n_faces());
}

INSTANTIATE_TEST_SUITE_P(
  Files, OmFileThroughTheTools,
  ::testing::Values(
    ToolCase{"Triangle", triangle().bytes(), nullptr},
    ToolCase{"Strip", strip().bytes(), nullptr},
    ToolCase{"FigureEightFace", figureEight().bytes(), "face 0 passes vertex 0 twice"},
    // OpenMesh's reader takes status chunks only when asked, which the handler never
    // does, but restores custom chunks into the kernel's status properties.
    ToolCase{"DeletedFace",
             triangle().bytes([](B& b) { b.custom(B::Face, "f:status", "StatusInfo", B::of<std::uint32_t>({1})); }),
             "face 0 is flagged deleted"},
    ToolCase{"DeletedVertex",
             triangle().bytes(
               [](B& b) { b.custom(B::Vertex, "v:status", "StatusInfo", B::of<std::uint32_t>({0, 0, 1})); }),
             "vertex 2 is flagged deleted"},
    ToolCase{"StatusChunkNotTaken", triangle().bytes([](B& b) { b.chunk(B::Face, B::Status, 0, 0).values({1u}); }),
             nullptr},
    ToolCase{"SelfLoop", selfLoop().bytes(), "edge 1 joins vertex 1 to itself"},
    // Edges on no face pass every other look at the links, then stop Split Edges.
    ToolCase{"DanglingEdge", danglingEdge().bytes(), "edge 3 belongs to no face"},
    ToolCase{"LoneEdge",
             [] {
               OmLinks t;
               t.positions = {0, 0, 0, 1, 0, 0};
               t.edges = {{0, 1}};
               return t.bytes();
             }(),
             "edge 0 belongs to no face"},
    ToolCase{"PathOfEdges", pathOfEdges().bytes(), "edge 0 belongs to no face"},
    ToolCase{"FaceDeletedEdgesKept", squareWithATriangleDeleted().bytes(), "edge 3 belongs to no face"},
    ToolCase{"BowtieOfTwoRings", bowtie().bytes(), "the halfedges leaving vertex 0 do not form one ring around it"},
    ToolCase{"NotANumber",
             [] {
               OmLinks t = triangle();
               t.positions[4] = std::numeric_limits<float>::quiet_NaN();
               return t.bytes();
             }(),
             "vertex 1 is not at a finite position", &omCheck},
    ToolCase{"FarAway", farTriangle(), "vertex 2 lies beyond 1e12 in magnitude", &omCheck},
    ToolCase{"FacesBeforePositions",
             [] {
               B b('T', 1, 2, 3, 1, 3);
               b.chunk(B::Face, B::Topology, 0, 2).values<std::uint32_t>({0, 1, 2});
               return b.positions({0, 0, 0, 1, 0, 0, 0, 1, 0}).bytes();
             }(),
             "the faces come before the vertex positions", &omCheck}),
  [](const ::testing::TestParamInfo<ToolCase>& info) { return std::string(info.param.name); });

// OpenMesh's own add_face keeps a halfedge on the boundary at every boundary vertex; a
// file that names an inner one is mended so, with a word for each vertex.
TEST(OmFileThroughTheTools, BoundaryVerticesNamingInnerHalfedgesAreMendedAndSaidSo)
{
  OmLinks inner = strip();
  inner.vertexHalfedge = {0, 2, 4, 5 /* 3 -> 2, on no face */, 12, 6, 8, 10};
  TempDir folder;
  const std::string path = folder.file("inner.om");
  std::ofstream(path, std::ios::binary) << inner.bytes();
  std::string error;
  StreamCapture messages(std::cerr);
  NodePtr<Facetry> object = held(openMeshFile(path.c_str(), false, error));
  ASSERT_TRUE(object) << error;
  const GeMeshTemplate& mesh = *object->mesh();
  for (auto v : mesh.vertices())
    EXPECT_TRUE(mesh.is_boundary(mesh.halfedge_handle(v))) << "vertex " << v.idx();
  const std::string said = messages.text();
  for (int v : {0, 1, 2, 4, 5, 6, 7})
    EXPECT_NE(said.find(path + ": vertex " + std::to_string(v) +
                        " on the boundary named an inner halfedge; it names a boundary one now\n"),
              std::string::npos)
      << said;
  EXPECT_EQ(said.find("vertex 3 "), std::string::npos) << said;

  FakeHost host;
  host.select(object.get(), "inner.om");
  facetools::subdivideMeshEdges(host);
  facetools::coarsifyMeshes(host);
  ASSERT_EQ(host.appended.size(), 2u);
  EXPECT_EQ(dynamic_cast<Facetry*>(host.appended[0])->mesh()->n_faces(), 3u);
  EXPECT_EQ(dynamic_cast<Facetry*>(host.appended[1])->mesh()->n_faces(), 3u);
}

// What OpenMesh 9's writer makes of bool properties: a vertex bool (packed eight to a
// byte, here a byte that reads as a tab) and a mesh vector of bools.
TEST(OmFileThroughTheTools, FilesOfOpenMeshsWriterWithBoolPropertiesOpen)
{
  GeMeshTemplate source;
  std::vector<VH> v;
  for (int i = 0; i < 4; ++i)
    v.push_back(source.add_vertex(Ge3D(i % 2, i / 2, 0)));
  source.add_face(v[0], v[1], v[3]);
  source.add_face(v[0], v[3], v[2]);
  OpenMesh::VPropHandleT<bool> marked;
  source.add_property(marked, "marked");
  source.property(marked).set_persistent(true);
  for (int i = 0; i < 4; ++i)
    source.property(marked, v[std::size_t(i)]) = i == 0 || i == 3; // bits 0 and 3: 0x09
  OpenMesh::MPropHandleT<std::vector<bool>> switches;
  source.add_property(switches, "switches");
  source.mproperty(switches).set_persistent(true);
  source.property(switches) = {true, false, false, true, true, false, true, false, true, true};
  TempDir folder;
  const std::string path = folder.file("bools.om");
  ASSERT_TRUE(OpenMesh::IO::write_mesh(source, path));

  std::string error;
  StreamCapture messages(std::cerr);
  NodePtr<Facetry> object = held(openMeshFile(path.c_str(), false, error));
  ASSERT_TRUE(object) << error;
  GeMeshTemplate& mesh = *object->mesh();
  EXPECT_EQ(mesh.n_faces(), 2u);
  ASSERT_TRUE(mesh.get_property_handle(marked, "marked"));
  for (int i = 0; i < 4; ++i)
    EXPECT_EQ(mesh.property(marked, VH(i)), i == 0 || i == 3) << "vertex " << i;
  OpenMesh::MPropHandleT<std::vector<bool>> read;
  ASSERT_TRUE(mesh.get_property_handle(read, "switches"));
  EXPECT_EQ(mesh.property(read), source.property(switches));
}

} // namespace
