/*
 * Tests the OM file check that screens files before OpenMesh reads them. Each rule case writes
 * hand-built bytes to a temporary file, runs OmFileCheck against a mesh prepared as the open
 * handler prepares one, and expects refusal with exactly that rule's reason. Files are composed
 * with OmFileBytes: mostly from Triangle, a valid format-2 triangle whose arrays a case edits
 * through with(), and for format 1.2 from legacyTriangle and legacyFaceOfCorners. Further tests
 * show that the valid variants pass both the check and readMeshFile, that a pipe is refused
 * without being opened, and that readMeshFile reports the check's reason for kernel-named chunks
 * and for an oversized "Nr Names".
 */
#include "FacetoolsTestSupport.h"
#include "OmFileBytes.h"

#include "MeshOpenHandler.h"
#include "OmFileCheck.h"

#include <cmath>
#include <fstream>
#include <sys/stat.h>

namespace {

using B = OmFileBytes;

// One triangle in format 2: positions, vertex, halfedge and face topology. Halfedges
// 0, 2, 4 run 0->1->2->0 round face 0; their opposites 1, 5, 3 the boundary.
struct Triangle
{
  // Each halfedge's successor. Round the face it is 0 -> 2 -> 4 -> 0, and on the boundary 1 -> 5
  // -> 3 -> 1. Each successor starts where its predecessor ends; for example, halfedge 1 ends at
  // vertex 0 and halfedge 5 leaves it.
  std::int32_t next[6] = {2, 5, 4, 1, 0, 3};
  // Halfedges 2e and 2e + 1 are edge e in opposite directions. Halfedge 0 runs 0->1, so 1 runs
  // 1->0; 2 runs 1->2 and 3 runs 2->1; 4 runs 2->0 and 5 runs 0->2.
  std::int32_t to[6] = {1, 0, 2, 1, 0, 2};
  // -1 puts the three boundary halfedges on no face.
  std::int32_t face[6] = {0, -1, 0, -1, 0, -1};
  // Vertex 0 names 5 (0->2), vertex 1 names 1 (1->0) and vertex 2 names 3 (2->1), so each names a
  // halfedge that leaves it.
  std::int32_t vertexHalfedge[3] = {5, 1, 3}; // on the boundary, as OpenMesh keeps them
  // The check walks face 0's loop from here: 0, 2, 4.
  std::int32_t faceHalfedge = 0;
  std::uint32_t vertices = 3, faces = 1, edges = 3;
  // Minor version of the 2.x header; the passing test sets 0 to show that format 2.0 is accepted
  // too.
  int minor = 2;

  // The counts 3, 1, 3 match the arrays, which is what lets the topology chunks' sizes agree with
  // the header.
  B header() const { return B('T', 2, minor, vertices, faces, edges); }

  B& vertexTopology(B& b) const
  {
    // Dimension code 0 with bits code 2 gives one 32-bit handle per vertex, the kind OpenMesh
    // writes; WideHandles shows that code 3 means 64-bit handles.
    b.chunk(B::Vertex, B::Topology, 0, 2);
    for (std::int32_t h : vertexHalfedge)
      b.values({h});
    return b;
  }
  B& halfedgeTopology(B& b) const
  {
    // Dimension code 2 holds three values per halfedge, written as next, to, face in that order.
    b.chunk(B::Halfedge, B::Topology, 2, 2);
    for (int h = 0; h < 6; ++h)
      b.values({next[h], to[h], face[h]});
    return b;
  }
  B& faceTopology(B& b) const { return b.chunk(B::Face, B::Topology, 0, 2).values({faceHalfedge}); }

  // The whole file; `more` adds chunks after the topology.
  std::string bytes(const std::function<void(B&)>& more = {}) const
  {
    B b = header();
    // Three vertices at (0,0,0), (1,0,0) and (0,1,0): nine floats, 36 bytes.
    b.positions({0, 0, 0, 1, 0, 0, 0, 1, 0});
    vertexTopology(b);
    halfedgeTopology(b);
    faceTopology(b);
    // Chunks added by more come after all the topology, so a case can add a duplicate chunk or one
    // whose size depends on the element counts.
    if (more)
      more(b);
    return b.bytes();
  }
};

// Copies a default Triangle and applies one edit, so each rule case breaks a single field of an
// otherwise valid file.
Triangle with(const std::function<void(Triangle&)>& change)
{
  Triangle t;
  change(t);
  return t;
}

// A mesh as the open handler reads into: a new Facetry's, with the two mesh properties
// the handler adds before reading.
struct HandlerMesh
{
  // These are the mesh properties the check must see already present, as they are when the handler
  // reads; "Nr Names" is the one NamesCountBeyondTheFileIsRefusedAfterTheCheck writes a chunk for.
  HandlerMesh()
  {
    mesh.add_property(storedProp, "STOREDPROP");
    mesh.add_property(nrNames, "Nr Names");
  }
  GeMeshTemplate mesh;
  OpenMesh::MPropHandleT<std::uint64_t> storedProp;
  OpenMesh::MPropHandleT<unsigned> nrNames;
};

// name becomes the test's name through the lambda ending INSTANTIATE_TEST_SUITE_P, so each must be
// a unique identifier.
struct RuleCase
{
  const char* name;
  std::string bytes;
  const char* reason; // the whole reason after the file name
};

class OmFileCheckRule : public ::testing::TestWithParam<RuleCase>
{
};

// Each rule of the check has a file that it alone refuses: the reason names that rule.
TEST_P(OmFileCheckRule, RefusesWithItsReason)
{
  TempDir folder;
  const std::string path = folder.file("rule.om");
  // Written in binary so the bytes reach the file unchanged, including the NULs.
  std::ofstream(path, std::ios::binary) << GetParam().bytes;
  HandlerMesh target;
  OmFileCheck check(target.mesh);
  // A refusal returns false; problem() then gives the path, a colon and a space, then the reason.
  EXPECT_FALSE(check.check(path));
  EXPECT_EQ(check.problem(), path + ": " + GetParam().reason);
}

// Builds a format 1.2 file counting 3 vertices, 1 face and 3 edges, with one face chunk.
// beforeFaces and afterFaces place other chunks around that chunk, so cases can test the order of
// positions and faces.
std::string legacyTriangle(const std::function<void(B&)>& beforeFaces, const std::function<void(B&)>& afterFaces,
                           std::initializer_list<std::uint32_t> corners = {0, 1, 2}, char kind = 'T')
{
  B b(kind, 1, 2, 3, 1, 3);
  if (beforeFaces)
    beforeFaces(b);
  b.chunk(B::Face, B::Topology, 0, 2);
  // Only a polygonal file carries a 16-bit corner count before each face's corners.
  if (kind == 'P')
    b.values({std::uint16_t(corners.size())});
  // Corners are written as 32-bit vertex indices.
  b.values(corners);
  if (afterFaces)
    afterFaces(b);
  return b.bytes();
}

void legacyPositions(B& b)
{
  b.positions({0, 0, 0, 1, 0, 0, 0, 1, 0});
}

// A format 1.2 polygon file with one face through all n vertices. x = v keeps every point
// distinct, and y = v % 7 keeps them off one line.
std::string legacyFaceOfCorners(std::uint32_t n)
{
  B b('P', 1, 2, n, 1, n);
  b.chunk(B::Vertex, B::Position, 2, 0, true);
  for (std::uint32_t v = 0; v < n; ++v)
    b.values({float(v), float(v % 7), 0.f});
  // The corner count is 16 bits wide, so n must stay below 65536.
  b.chunk(B::Face, B::Topology, 0, 2).values({std::uint16_t(n)});
  for (std::uint32_t v = 0; v < n; ++v)
    b.values({v});
  return b.bytes();
}

// Four bytes holding the int32 value 7. The kernel-chunk cases expect that files with zero
// elements of the chunk's entity give "holds more than its values".
const std::string one32 = B::of<std::int32_t>({7});

// Raw header words below use chunk()'s packing: bit 1 flags a name, bits 2 to 4 hold the entity
// and bits 5 to 9 the type. So 3 << 2 is entity 3, which Entity lacks, and 1 << 1 | 6 << 5 is a
// named vertex custom chunk. The cuts count bytes. The header is 16 bytes (four, then three 32-bit
// counts), so 10 ends inside it. LegacyFaceChunkCutShort keeps 16, then 2 + 36 for the positions,
// 2 for the face chunk header and 1 byte of the 2-byte corner count.
INSTANTIATE_TEST_SUITE_P(
  Rules, OmFileCheckRule,
  ::testing::Values(
    RuleCase{"NotOm", "XM" + Triangle().bytes().substr(2), "not an OM file"},
    RuleCase{"UnknownKind", "OMZ" + Triangle().bytes().substr(3), "unknown mesh kind"},
    RuleCase{"VersionBeyond", B('T', 2, 3, 0, 0, 0).bytes(), "format version beyond 2.2"},
    RuleCase{"HeaderEndsEarly", B('T', 2, 2, 3, 1, 3).bytes().substr(0, 10), "the header ends early"},
    RuleCase{"UnknownEntity", B('T', 2, 2, 0, 0, 0).values({std::uint16_t(3 << 2)}).bytes(),
             "a chunk of unknown entity 3"},
    RuleCase{"ChunkBeforeItsElements", B('T', 2, 2, 3, 0, 0).custom(B::Vertex, "w", "int32_t", "").bytes(),
             "a vertex custom chunk before its elements"},
    RuleCase{"PositionsOfTwoDimensions",
             B('T', 2, 2, 1, 0, 0).chunk(B::Vertex, B::Position, 1, 0, true).values({0.f, 0.f}).bytes(),
             "a vertex position chunk of a kind OpenMesh does not write"},
    // OpenMesh skips halfedge normals by a size of its own, a quarter of what they take.
    RuleCase{"HalfedgeNormals",
             Triangle().bytes([](B& b) { b.chunk(B::Halfedge, B::Normal, 2, 1, true); }),
             "a halfedge normal chunk of a kind OpenMesh does not write"},
    RuleCase{"TwoPositionChunks", B('T', 2, 2, 1, 0, 0).positions({0, 0, 0}).positions({1, 1, 1}).bytes(),
             "two vertex position chunks"},
    RuleCase{"ValuesPastTheEnd", B('T', 2, 2, 1, 0, 0).positions({0, 0, 0}).chunk(B::Vertex, B::Normal, 2, 0, true).bytes(),
             "a vertex normal chunk of 1 elements runs past the end of the file"},
    RuleCase{"WideHandles", B('T', 2, 2, 0, 0, 1).chunk(B::Halfedge, B::Topology, 2, 3).bytes(),
             "a halfedge topology chunk of 64-bit handles"},
    RuleCase{"TwoHalfedgeChunks",
             Triangle().bytes([](B& b) { Triangle().halfedgeTopology(b); }), "two halfedge topology chunks"},
    RuleCase{"EmptyName", B('T', 2, 2, 0, 0, 0).values({std::uint16_t(1 << 1 | 6 << 5)}).values({std::uint8_t(0)}).bytes(),
             "a chunk name that is empty or holds a NUL"},
    RuleCase{"NameLengthMissing", B('T', 2, 2, 0, 0, 0).values({std::uint16_t(1 << 1 | 1 << 2 | 6 << 5)}).bytes(),
             "a chunk name runs past the end of the file"},
    RuleCase{"NameCutShort",
             B('T', 2, 2, 0, 0, 0).values({std::uint16_t(1 << 1 | 1 << 2 | 6 << 5)}).values({std::uint8_t(5)}).bytes() + "ab",
             "a chunk name runs past the end of the file"},
    RuleCase{"BlockSizeMissing", B('T', 2, 2, 0, 0, 0).chunk(B::Mesh, B::Custom, 0, 0, false, "m").bytes() + "\x07int32_t",
             "the custom chunk \"m\" runs past the end of the file"},
    RuleCase{"HalfedgeTopologyOfOneDimension", B('T', 2, 2, 0, 0, 1).chunk(B::Halfedge, B::Topology, 0, 2).bytes(),
             "a halfedge topology chunk of a kind OpenMesh does not write"},
    RuleCase{"EdgeTopology", B('T', 2, 2, 0, 0, 1).chunk(B::Edge, B::Topology, 0, 2).bytes(),
             "an edge topology chunk of a kind OpenMesh does not write"},
    RuleCase{"LegacyVertexTopology", B('T', 1, 2, 0, 0, 0).chunk(B::Vertex, B::Topology, 0, 2).bytes(),
             "a vertex topology chunk of a kind OpenMesh does not write"},
    RuleCase{"LegacyFaceChunkCutShort", legacyTriangle(legacyPositions, {}, {}, 'P').substr(0, 16 + 2 + 36 + 2 + 1),
             "the face topology chunk runs past the end of the file"},
    RuleCase{"UnnamedCustom", B('T', 2, 2, 0, 0, 0).chunk(B::Mesh, B::Custom, 0, 0).bytes(), "an unnamed custom chunk"},
    RuleCase{"CustomPastTheEnd", B('T', 2, 2, 0, 0, 0).custom(B::Mesh, "m", "int32_t", "", 4).bytes(),
             "the custom chunk \"m\" runs past the end of the file"},
    RuleCase{"StringPastItsChunk",
             B('T', 2, 2, 0, 0, 0).custom(B::Mesh, "s", "std::string", B::of<std::uint16_t>({5}) + "abc").bytes(),
             "value 0 of the custom chunk \"s\" does not fit in it as std::string"},
    RuleCase{"StringWithBytesLeft",
             B('T', 2, 2, 0, 0, 0).custom(B::Mesh, "s", "std::string", B::of<std::uint16_t>({1}) + "ab").bytes(),
             "the custom chunk \"s\" holds more than its values"},
    RuleCase{"VerticesWithoutPositions", B('T', 2, 2, 1, 0, 0).bytes(), "vertices without positions"},
    RuleCase{"EdgesWithoutHalfedges", B('T', 2, 2, 0, 0, 1).bytes(), "edges without halfedge topology"},
    RuleCase{"FacesWithoutTopology", B('T', 2, 2, 0, 1, 0).bytes(), "faces without face topology"},
    RuleCase{"HandleOutOfRange", with([](Triangle& t) { t.next[5] = 6; }).bytes(),
             "halfedge 5 has a handle out of range"},
    RuleCase{"TwoLeadToOne", with([](Triangle& t) { t.next[4] = 2; }).bytes(), "two halfedges lead to halfedge 2"},
    RuleCase{"NextFromElsewhere",
             with([](Triangle& t) {
               // 0 -> 4 -> 2 -> 0 is a permutation, but halfedge 4 does not start where 0 ends.
               t.next[0] = 4, t.next[4] = 2, t.next[2] = 0;
             }).bytes(),
             "halfedge 0 is not followed by a halfedge from its end"},
    RuleCase{"VertexHalfedgeNotLeaving", with([](Triangle& t) { t.vertexHalfedge[0] = 1; }).bytes(),
             "vertex 0 names a halfedge that does not leave it"},
    RuleCase{"FaceHalfedgeNotOnIt", with([](Triangle& t) { t.faceHalfedge = 1; }).bytes(),
             "face 0 names a halfedge not on it"},
    RuleCase{"FaceOfTwoCorners",
             [] {
               // Two vertices, one edge, both halfedges on the face: a loop of two.
               B b('T', 2, 2, 2, 1, 1);
               // Two vertices and no vertex topology chunk, which these rules do not require.
               b.positions({0, 0, 0, 1, 0, 0});
               // Halfedge 0 has next 1, to vertex 1, face 0; halfedge 1 has next 0, to vertex 0,
               // face 0. Face 0's loop is therefore 0 -> 1 -> 0, only two corners.
               b.chunk(B::Halfedge, B::Topology, 2, 2).values<std::int32_t>({1, 1, 0, 0, 0, 0});
               // Face 0 starts its loop at halfedge 0.
               b.chunk(B::Face, B::Topology, 0, 2).values<std::int32_t>({0});
               return b.bytes();
             }(),
             "face 0 has fewer than three corners"},
    RuleCase{"HalfedgesOnAFaceOffItsLoop",
             with([](Triangle& t) {
               // The boundary loop claims face 0 too, but face 0 starts on the inner loop.
               t.face[1] = t.face[3] = t.face[5] = 0;
             }).bytes(),
             "halfedges on faces that do not reach them"},
    RuleCase{"LegacyFaceOfTwoCorners", legacyTriangle(legacyPositions, {}, {0, 1}, 'P'), "face 0 of 2 corners"},
    RuleCase{"LegacyFaceNamingNoVertex", legacyTriangle(legacyPositions, {}, {0, 1, 7}), "face 0 names vertex 7"},
    RuleCase{"LegacyFaceOfTooManyCorners", legacyFaceOfCorners(OmFileCheck::maximumLegacyFaceCorners + 1),
             "face 0 of 1025 corners"},
    RuleCase{"LegacyVerticesWithoutPositions", B('T', 1, 2, 1, 0, 0).bytes(), "vertices without positions"},
    RuleCase{"LegacyFacesWithoutTopology", B('T', 1, 2, 0, 1, 0).bytes(), "faces without face topology"},
    // Faces before the positions name vertices the mesh does not have yet: OpenMesh would
    // drop them all.
    RuleCase{"LegacyFacesBeforePositions", legacyTriangle({}, legacyPositions),
             "the faces come before the vertex positions"},
    // OpenMesh drops a face that repeats a corner, and a chunk of face values then finds
    // fewer faces than the header counts.
    RuleCase{"LegacyValuesOfDroppedFaces",
             legacyTriangle(legacyPositions, [](B& b) { b.chunk(B::Face, B::Status, 0, 0).values({0u}); }, {0, 1, 1}),
             "a face status chunk of 1 elements where the mesh has 0"},
    RuleCase{"LegacyCustomOfDroppedFaces",
             legacyTriangle(legacyPositions, [](B& b) { b.custom(B::Face, "f:colors", "", "abc"); }, {0, 1, 1}),
             "the custom chunk \"f:colors\" holds 1 values where the mesh has 0 elements"},
    RuleCase{"PositionNotANumber", B('T', 2, 2, 2, 0, 0).positions({0, 0, 0, 1, NAN, 0}).bytes(),
             "vertex 1 is not at a finite position"},
    RuleCase{"PositionBeyondTheBound",
             B('T', 2, 2, 1, 0, 0).chunk(B::Vertex, B::Position, 2, 1, true).values<double>({0, -1e13, 0}).bytes(),
             "vertex 0 lies beyond 1e12 in magnitude"},
    // Chunks named after a property the mesh has, whatever type they claim: OpenMesh
    // restores into the kernel's points, normals and links, which it cannot restore, and
    // stopped on its assertion that the chunk's size is theirs.
    RuleCase{"KernelPointsChunk", B('T', 2, 2, 0, 0, 0).custom(B::Vertex, "v:points", "int32_t", one32).bytes(),
             "the custom chunk \"v:points\" holds more than its values"},
    RuleCase{"KernelNormalsChunk", B('T', 1, 2, 0, 0, 0).custom(B::Vertex, "v:normals", "", one32).bytes(),
             "the custom chunk \"v:normals\" holds more than its values"},
    RuleCase{"KernelFaceNormalsChunk", B('T', 2, 2, 0, 0, 0).custom(B::Face, "f:normals", "double", one32).bytes(),
             "the custom chunk \"f:normals\" holds more than its values"},
    RuleCase{"KernelLinksChunk", B('T', 1, 2, 0, 0, 0).custom(B::Vertex, "<vprop>", "", one32).bytes(),
             "the custom chunk \"<vprop>\" holds more than its values"},
    RuleCase{"KernelPointsWithVertices",
             B('T', 2, 2, 1, 0, 0).positions({0, 0, 0}).custom(B::Vertex, "v:points", "double", one32 + one32).bytes(),
             "value 0 of the custom chunk \"v:points\" does not fit in it as UnknownType"},
    // A first chunk of a type OpenMesh cannot create is skipped; the second creates the
    // property from its own type, which decides what both must hold.
    RuleCase{"SecondChunkCreatesTheProperty",
             B('T', 2, 2, 0, 0, 0)
               .custom(B::Mesh, "Curvature", "NoSuchType", std::string(100, '\0'))
               .custom(B::Mesh, "Curvature", "std::string", B::of<std::uint16_t>({2}) + "abc")
               .bytes(),
             "the custom chunk \"Curvature\" holds more than its values"}),
  [](const ::testing::TestParamInfo<RuleCase>& info) { return std::string(info.param.name); });

TEST(OmFileCheck, OnlyRegularFilesAreWalked)
{
  TempDir folder;
  const std::string fifo = folder.file("pipe.om");
  // A named pipe with no writer: opening it for reading would wait for one, so the check must
  // refuse it by its file type before any open.
  ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
  HandlerMesh target;
  OmFileCheck check(target.mesh);
  EXPECT_FALSE(check.check(fifo)); // would block in the open
  EXPECT_EQ(check.problem(), fifo + ": a pipe, not a regular file");
}

TEST(OmFileCheck, TheTriangleFilesOfTheRulesPass)
{
  TempDir folder;
  // The status chunk and the 1024-corner face here are the accepted twins of
  // LegacyValuesOfDroppedFaces and LegacyFaceOfTooManyCorners, which pins those rules to their
  // exact boundaries.
  for (const std::string& bytes :
       {Triangle().bytes(), Triangle().bytes([](B& b) { b.custom(B::Vertex, "w", "int32_t", B::of<std::int32_t>({1, 2, 3})); }),
        with([](Triangle& t) { t.minor = 0; }).bytes(), legacyTriangle(legacyPositions, {}),
        legacyTriangle(legacyPositions, [](B& b) { b.chunk(B::Face, B::Status, 0, 0).values({0u}); }),
        legacyFaceOfCorners(OmFileCheck::maximumLegacyFaceCorners)}) {
    const std::string path = folder.file("good.om");
    // Every variant reuses one path; trunc drops the previous variant's longer bytes.
    std::ofstream(path, std::ios::binary | std::ios::trunc) << bytes;
    // A fresh mesh per variant, so properties from one read cannot carry into the next.
    HandlerMesh target;
    OmFileCheck check(target.mesh);
    EXPECT_TRUE(check.check(path)) << check.problem();
    std::string error;
    // Reading each accepted file through readMeshFile shows that what the check lets through,
    // OpenMesh loads.
    EXPECT_TRUE(readMeshFile(target.mesh, path.c_str(), false, error)) << error;
  }
}

// Files that passed the earlier check and stopped the program on OpenMesh's assertion
// are refused by the open handler with the check's reason.
TEST(OmFileCheck, FilesThatStoppedOpenMeshAreRefused)
{
  TempDir folder;
  // Kernel-named custom chunks in both formats, and a typed second Curvature chunk after an
  // untyped first. The expected error shows the check inside readMeshFile refusing each one.
  const std::string files[] = {
    B('T', 2, 2, 0, 0, 0).custom(B::Vertex, "v:points", "int32_t", one32).bytes(),
    B('T', 1, 2, 0, 0, 0).custom(B::Face, "f:normals", "", one32).bytes(),
    B('T', 2, 2, 0, 0, 0).custom(B::Vertex, "<vprop>", "int32_t", one32).bytes(),
    Triangle().bytes([](B& b) {
      // One name used twice. The first chunk's type cannot be created, so the second chunk's
      // std::string decides what both 300-byte blocks must hold, as SecondChunkCreatesTheProperty
      // shows for a mesh chunk.
      b.custom(B::Vertex, "Curvature", "NoSuchType", std::string(300, '\0'))
        .custom(B::Vertex, "Curvature", "std::string", std::string(300, '\0'));
    })};
  for (const std::string& bytes : files) {
    const std::string path = folder.file("stopped.om");
    std::ofstream(path, std::ios::binary | std::ios::trunc) << bytes;
    HandlerMesh target;
    std::string error;
    StreamCapture reason(std::cerr);
    EXPECT_FALSE(readMeshFile(target.mesh, path.c_str(), false, error));
    // rfind(prefix, 0) == 0 tests that error starts with the check's heading and a custom-chunk
    // reason, whichever rule refused.
    EXPECT_EQ(error.rfind("The OM file check refused the file.\nthe custom chunk", 0), 0u) << error;
  }
}

// A file the check lets through whose "Nr Names" counts more names than the file could
// hold: the handler refuses it before sizing "Names".
TEST(OmFileCheck, NamesCountBeyondTheFileIsRefusedAfterTheCheck)
{
  TempDir folder;
  const std::string path = folder.file("names.om");
  std::ofstream(path, std::ios::binary) << Triangle().bytes([](B& b) {
    // One million names claimed in a 176-byte file: 148 for the triangle plus 28 for this chunk (2
    // header, 9 name, 9 type name, 4 size, 4 value).
    b.custom(B::Mesh, "Nr Names", "uint32_t", B::of<std::uint32_t>({1000000}));
  });
  HandlerMesh target;
  OmFileCheck check(target.mesh);
  // ASSERT ends the test if the check refuses, since the point is that the handler refuses after
  // the check has passed.
  ASSERT_TRUE(check.check(path)) << check.problem();
  std::string error;
  StreamCapture reason(std::cerr);
  EXPECT_FALSE(readMeshFile(target.mesh, path.c_str(), false, error));
  // The whole error is compared: the check's heading line, then the handler's reason with the
  // count in it.
  EXPECT_EQ(error, "The OM file check refused the file.\n\"Nr Names\" of 1000000 names beyond the file");
}

} // namespace
