/*
 * Tests the precise text mesh reader in four ways: round trips through the precise writer that
 * must give back every digit; the same files read by OpenMesh's readers and by this reader, which
 * must agree apart from float rounding; a table of malformed inputs that must each fail with a
 * given message fragment and leave the mesh as it was; and single tests of edge cases such as byte
 * order marks, line ends, tiny values, huge sparse files, a memory limit and files that are not
 * regular. Helpers build each input as a string, with binary formats as raw bytes. Every test
 * makes its own reader and mesh and checks error() or warnings() after the read.
 */
#include "mtk/PreciseTextReader.h"
#include "mtk/PreciseTextWriter.h"

#include "ChildProcess.h"
#include "FaceCycles.h"
#include "StreamCapture.h"
#include "TempFolder.h"

#include <gtest/gtest.h>

#include <OpenMesh/Core/IO/MeshIO.hh>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <limits>
#include <tuple>
#include <sys/resource.h>
#include <sys/stat.h>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

using Orvanta::mtk::PreciseTextFormat;
using Orvanta::mtk::PreciseTextReader;
using Options = OpenMesh::IO::Options;
// Vertices get handles 0, 1, 2, … in the order they are added, so the tests name a vertex by its
// index through this alias.
typedef GeMeshTemplate::VertexHandle VH;

namespace {

// Tilted planar quads whose coordinates no float holds.
GeMeshTemplate tiltedQuads()
{
  // Builds a 4 by 4 grid of 16 vertices and 9 quads. The offset 12345.678901234567 and the steps
  // of a third and a seventh need more digits than a float keeps, so only an exact reader passes
  // the round trip.
  GeMeshTemplate mesh;
  const int n = 3;
  for (int j = 0; j <= n; ++j)
    for (int i = 0; i <= n; ++i)
    {
      // For example i = 1, j = 0 gives x = 12346.0122345679…. z is linear in x and y, so each quad
      // stays planar while its z still carries the offset's digits.
      const double x = i / 3.0 + 12345.678901234567, y = j / 7.0;
      mesh.add_vertex(Ge3D(x, y, 0.1 * x - 1e-9 * y));
    }
  for (int j = 0; j < n; ++j)
    for (int i = 0; i < n; ++i)
    {
      // v is the grid's lower-left corner of cell (i, j). The corners v, v+1, v+n+2, v+n+1 go
      // around the cell; for i = j = 0 that is 0, 1, 5, 4.
      const int v = j * (n + 1) + i;
      mesh.add_face(std::vector<VH>{VH(v), VH(v + 1), VH(v + n + 2), VH(v + n + 1)});
    }
  // Every vertex gets the same normal, whose components (a third among them) also need double
  // digits.
  for (auto v : mesh.vertices())
    mesh.set_normal(v, Ge3D(-0.1, 1e-9, 1.0 / 3.0));
  return mesh;
}

// One round-trip case: the writer's format, the reader's matching format, and the option bits
// handed to both.
struct FormatCase
{
  PreciseTextFormat written;
  PreciseTextReader::Format read;
  Options::value_type options;
};

class PreciseRoundTrip : public ::testing::TestWithParam<FormatCase>
{
};

// Writes the tilted quads into a string, reads them back and demands exact equality of points and,
// when asked, normals. Any rounding on the way fails the test.
TEST_P(PreciseRoundTrip, EveryDigitComesBack)
{
  const GeMeshTemplate original = tiltedQuads();
  std::ostringstream text;
  ASSERT_TRUE(Orvanta::mtk::writePreciseText(original, GetParam().written, Options(GetParam().options), text));

  GeMeshTemplate back;
  Options options(GetParam().options);
  PreciseTextReader reader;
  // This overload reads from text held in memory with the format given; the path overload used
  // elsewhere picks the format from the extension. The options are updated by the read.
  ASSERT_TRUE(reader.read(text.str(), GetParam().read, back, options)) << reader.error();
  ASSERT_EQ(back.n_vertices(), original.n_vertices());
  EXPECT_EQ(faceCycles(back), faceCycles(original));
  const bool normals = GetParam().options & Options::VertexNormal;
  // The reader reports vertex normals in the returned options exactly when the case asked for
  // them.
  EXPECT_EQ(options.check(Options::VertexNormal), normals);
  for (auto v : original.vertices())
  {
    EXPECT_EQ(back.point(v), original.point(v)) << "vertex " << v.idx();
    if (normals) {
      EXPECT_EQ(back.normal(v), original.normal(v)) << "vertex " << v.idx();
    }
  }
}

// Covers OBJ and OFF, each with and without vertex normals.
INSTANTIATE_TEST_SUITE_P(Formats, PreciseRoundTrip,
                         ::testing::Values(FormatCase{PreciseTextFormat::Obj, PreciseTextReader::Format::Obj, 0},
                                           FormatCase{PreciseTextFormat::Obj, PreciseTextReader::Format::Obj,
                                                      Options::VertexNormal},
                                           FormatCase{PreciseTextFormat::Off, PreciseTextReader::Format::Off, 0},
                                           FormatCase{PreciseTextFormat::Off, PreciseTextReader::Format::Off,
                                                      Options::VertexNormal}));

// --- the same mesh as OpenMesh's readers give --------------------------------------------

struct SameAsOpenMeshCase
{
  const char* name;
  const char* file; // the extension picks the reader
  // Binary for some cases, so it is held as a string of bytes, not as a C string.
  std::string content;
  Options::value_type options;
};

// Layout: the header line, then the vertex, face and edge counts (4, 2, 0), then each vertex's
// three floats followed by its normal when asked, then each face as its corner count and indices.
std::string binaryOff(bool normals)
{
  // Two triangles as OpenMesh writes binary OFF: native 32-bit numbers.
  std::string bytes = normals ? "NOFF BINARY\n" : "OFF BINARY\n";
  // Appends the value's bytes in the machine's own order, four bytes for both the int32 counts and
  // the floats.
  auto put = [&](auto value) { bytes.append(reinterpret_cast<const char*>(&value), sizeof value); };
  for (int count : {4, 2, 0})
    put(std::int32_t(count));
  const float points[4][3] = {{0, 0, 0}, {1, 0, 0.25f}, {1, 1, 0}, {0, 1, 0}};
  for (const auto& p : points)
  {
    for (float c : p)
      put(c);
    if (normals)
      for (float c : {0.f, 0.6f, 0.8f})
        put(c);
  }
  // Two faces: 3 corners 0 1 2, then 3 corners 0 2 3.
  for (std::int32_t face : {3, 0, 1, 2, 3, 0, 2, 3})
    put(face);
  return bytes;
}

class SameAsOpenMesh : public ::testing::TestWithParam<SameAsOpenMeshCase>
{
protected:
  // Both meshes get the same extra properties before reading, so either reader can fill texture
  // coordinates and texture indices, and the comparisons below read properties that exist on both.
  static void requestEverything(GeMeshTemplate& mesh)
  {
    mesh.request_vertex_texcoords2D();
    mesh.request_halfedge_texcoords2D();
    mesh.request_face_texture_index();
  }
};

// Writes the case's content to a temporary file and reads it once with OpenMesh and once with this
// reader from the path. The returned options, the vertex and edge counts, the face cycles and
// every per-vertex and per-face value must agree. Coordinates are allowed float rounding because
// OpenMesh's readers read floats.
TEST_P(SameAsOpenMesh, ApartFromFloatRounding)
{
  const SameAsOpenMeshCase& c = GetParam();
  TempFolder folder("precise-reader");
  const std::string path = folder.path(c.file);
  std::ofstream(path, std::ios::binary) << c.content;

  GeMeshTemplate theirs, ours;
  requestEverything(theirs);
  requestEverything(ours);
  Options theirOptions(c.options), ourOptions(c.options);
  {
    // OpenMesh prints warnings on standard error for some of these files; they are captured so
    // they do not clutter the test output.
    StreamCapture quiet(std::cerr); // OpenMesh's warnings
    ASSERT_TRUE(OpenMesh::IO::read_mesh(theirs, path, theirOptions));
  }
  PreciseTextReader reader;
  ASSERT_TRUE(reader.read(path, ours, ourOptions)) << reader.error();

  // The options compare as whole bit sets, so the reader must report exactly the properties
  // OpenMesh reports, no more and no fewer.
  EXPECT_EQ(static_cast<unsigned>(ourOptions), static_cast<unsigned>(theirOptions));
  ASSERT_EQ(ours.n_vertices(), theirs.n_vertices());
  ASSERT_EQ(ours.n_edges(), theirs.n_edges());
  EXPECT_EQ(faceCycles(ours), faceCycles(theirs));
  // Per-component tolerance of 1e-7 relative to the larger of 1 and |a|. For a = 0.25 the allowed
  // gap is 1e-7, and for 1.5 it is 1.5e-7, both above a float's rounding of such values.
  auto near = [](const Ge3D& a, const Ge3D& b) {
    for (int i = 0; i < 3; ++i)
      if (std::abs(a[i] - b[i]) > 1e-7 * std::max(1.0, std::abs(a[i])))
        return false;
    return true;
  };
  // Only what a reader writes is compared: colours and texture coordinates are left
  // unset by both unless the options ask for them.
  const Options asked(c.options);
  for (auto v : ours.vertices())
  {
    EXPECT_TRUE(near(ours.point(v), theirs.point(v))) << "point " << v.idx();
    EXPECT_TRUE(near(ours.normal(v), theirs.normal(v))) << "normal " << v.idx();
    if (asked.vertex_has_color()) {
      EXPECT_EQ(ours.color(v), theirs.color(v)) << "colour " << v.idx();
    }
    if (asked.vertex_has_texcoord()) {
      EXPECT_EQ(ours.texcoord2D(v), theirs.texcoord2D(v)) << "texture coordinate " << v.idx();
    }
    // Status bits must match too, so neither reader may mark vertices differently, for example as
    // deleted.
    EXPECT_EQ(ours.status(v).bits(), theirs.status(v).bits()) << "status " << v.idx();
  }
  if (asked.face_has_texcoord())
    for (auto h : ours.halfedges())
      if (!ours.is_boundary(h)) { // a face's corners get them, the boundary's halfedges nothing
        EXPECT_EQ(ours.texcoord2D(h), theirs.texcoord2D(h)) << "halfedge texture coordinate " << h.idx();
      }
  for (auto f : ours.faces())
  {
    if (asked.face_has_color()) {
      EXPECT_EQ(ours.color(f), theirs.color(f)) << "face colour " << f.idx();
    }
    // Texture indices are compared for every face whatever the options, since both meshes
    // requested them.
    EXPECT_EQ(ours.texture_index(f), theirs.texture_index(f)) << "texture index " << f.idx();
  }
}

// An OBJ with comment, object, group and smoothing lines that the reader must pass over. It has a
// three-number texture coordinate and a second face of negative indices. With 4 vertices, 3
// texture coordinates and 2 normals read, -4/-3/-2 names vertex 1, texture coordinate 1 and normal
// 1, and -2/-1/-1 names vertex 3, texture coordinate 3 and normal 2.
const std::string objWithEverything = "# a comment\n"
                                      "o thing\n"
                                      "v 0 0 0\n"
                                      "v 1.5 0 0.25\n"
                                      "v 1 1 0\n"
                                      "v 0 1 0\n"
                                      "vt 0 0\n"
                                      "vt 1 0\n"
                                      "vt 1 1 0.5\n"
                                      "vn 0 0 1\n"
                                      "vn 0 0.6 0.8\n"
                                      "g top\n"
                                      "s 1\n"
                                      "f 1/1/1 2/2/1 3/3/2\n"
                                      "f -4/-3/-2 -2/-1/-1 -1/-1/-1\n";

// Vertex lines of three numbers and of more, one of them with a seventh number, plus a fifth
// vertex that no face uses.
const std::string objColoured =
  "v 0 0 0 1 0 0\nv 1 0 0 0 0.5 0\nv 0 1 0 0 0 1 1\nv 1 1 0\nv 1 1 1 0.25 0.25 0.25\nf 1 2 3\nf 2 4 3\n";
// Colours given on separate vc lines, one per vertex in order, rather than after the coordinates.
const std::string triangleWithColourLines = "v 0 0 0\nv 1 0 0\nv 0 1 0\nvc 1 0 0\nvc 0 1 0\nvc 0 0 1\nf 1 2 3\n";

// Three triangles on one edge: the importer gives the third fresh vertices.
const std::string objNonManifold = "v 0 0 0\nv 1 0 0\nv 0 1 0\nv 0 -1 0\nv 0 0 1\nf 1 2 3\nf 2 1 4\nf 1 2 5\n";

// PLY with everything OpenMesh's reader takes: normals, byte colours, texture coordinates
// and face colours, the face's colour after its corners (OpenMesh's reader stops on
// one before them).
const std::string plyWithEverything =
  "ply\nformat ascii 1.0\ncomment everything\nelement vertex 4\nproperty float x\nproperty float y\n"
  "property float z\nproperty float nx\nproperty float ny\nproperty float nz\nproperty uchar red\n"
  "property uchar green\nproperty uchar blue\nproperty float u\nproperty float v\nelement face 2\n"
  "property list uchar int vertex_indices\nproperty uchar red\nproperty uchar green\nproperty uchar blue\n"
  "end_header\n"
  "0 0 0 0 0 1 10 20 30 0 0\n1 0 0.25 0 0.6 0.8 40 50 60 1 0\n1 1 0 0 0 1 70 80 90 1 1\n0 1 0 1 0 0 1 2 3 0.5 1\n"
  "3 0 1 2 200 100 50\n3 0 2 3 5 6 7\n";

// Binary big-endian PLY of float colours with alpha, and texture coordinates as s and t.
std::string plyBinaryFloatColours()
{
  // Vertices carry x, y and z, then texture coordinates named s and t, then four float colour
  // channels; the face list counts its corners in a byte.
  std::string bytes = "ply\nformat binary_big_endian 1.0\nelement vertex 3\nproperty float x\nproperty float y\n"
                      "property float z\nproperty float s\nproperty float t\nproperty float red\nproperty float green\n"
                      "property float blue\nproperty float alpha\nelement face 1\n"
                      "property list uchar int vertex_indices\nend_header\n";
  // Writes the low size bytes of bits, most significant first, which is big-endian whatever the
  // machine. For example put(3, 1) appends the single byte 3.
  auto put = [&bytes](std::uint32_t bits, int size) {
    for (int i = size - 1; i >= 0; --i)
      bytes += static_cast<char>((bits >> (8 * i)) & 0xff);
  };
  // Copies the float's bit pattern into an integer with memcpy, then writes it big-endian like any
  // four-byte word.
  auto putFloat = [&put](float f) {
    std::uint32_t bits;
    std::memcpy(&bits, &f, 4);
    put(bits, 4);
  };
  // Each row follows the header's property order: x y z s t red green blue alpha.
  const float vertices[3][9] = {{0.1f, 0, 1, 0.25f, 0.75f, 0.5f, 1, 0.2f, 1},
                                {0.5f, 0.5f, 0.5f, 1, 0, 0, 0.5f, 1, 0.5f},
                                {0, 1, 0, 0, 1, 1, 1, 1, 0.25f}};
  for (const auto& v : vertices)
    for (float value : v)
      putFloat(value);
  // The corner count as the header's uchar, then three int indices.
  put(3, 1);
  for (std::uint32_t corner : {0u, 1u, 2u})
    put(corner, 4);
  return bytes;
}

// Each case is named by its own name field. The cases use the extension's letters in either case,
// and the unasked cases give files with normals or colours to options that do not ask for them.
INSTANTIATE_TEST_SUITE_P(
  Files, SameAsOpenMesh,
  ::testing::Values(
    SameAsOpenMeshCase{"ObjPlain", "a.obj", objWithEverything, Options::Default},
    SameAsOpenMeshCase{"ObjNormals", "a.obj", objWithEverything, Options::VertexNormal},
    SameAsOpenMeshCase{"ObjTexcoords", "a.obj", objWithEverything, Options::VertexTexCoord | Options::FaceTexCoord},
    SameAsOpenMeshCase{"ObjColours", "a.OBJ", objColoured, Options::VertexColor},
    SameAsOpenMeshCase{"ObjColourLines", "a.obj", triangleWithColourLines, Options::VertexColor},
    SameAsOpenMeshCase{"ObjNonManifold", "a.obj", objNonManifold, Options::Default},
    SameAsOpenMeshCase{"ObjPointCloud", "a.obj", "v 0 0 0\nv 1 2 3\nvn 1 0 0\nvn 0 1 0\n", Options::VertexNormal},
    SameAsOpenMeshCase{"Off", "a.off", "OFF\n4 2 0\n0 0 0\n1 0 0.1\n1 1 0\n0 1 0\n3 0 1 2\n3 0 2 3\n", Options::Default},
    SameAsOpenMeshCase{"OffQuadNormals", "a.off",
                       "NOFF\n4 1 0\n0 0 0 0 0 1\n1 0 0 0 0.6 0.8\n1 1 0 0 0 1\n0 1 0 1 0 0\n4 0 1 2 3\n",
                       Options::VertexNormal},
    SameAsOpenMeshCase{"OffNormalsUnasked", "a.off", "NOFF\n3 1 0\n0 0 0 0 0 1\n1 0 0 0 0 1\n0 1 0 0 0 1\n3 0 1 2\n",
                       Options::Default},
    SameAsOpenMeshCase{"OffColours", "a.off",
                       "COFF\n4 2 0\n0 0 0 255 0 0\n1 0 0 0.5 0.25 1.0\n1 1 0 1 2 3 4\n0 1 0 0.5 0.5 0.5 0.5\n"
                       "3 0 1 2 10 20 30\n3 0 2 3 0.5 0.5 0.5\n",
                       Options::VertexColor | Options::FaceColor},
    SameAsOpenMeshCase{"OffColoursUnasked", "a.off",
                       "COFF\n3 1 0\n0 0 0 0.5 0 0\n1 0 0 0 0 0\n0 1 0 0 0 0\n3 0 1 2 0.5 0.5 0.5\n", Options::Default},
    SameAsOpenMeshCase{"OffTexcoords", "a.off", "STOFF\n3 1 0\n0 0 0 0 0\n1 0 0 1 0\n0 1 0 0.5 1\n3 0 1 2\n",
                       Options::VertexTexCoord},
    SameAsOpenMeshCase{"OffBinary", "a.off", binaryOff(false), Options::Default},
    SameAsOpenMeshCase{"OffBinaryNormals", "a.off", binaryOff(true), Options::VertexNormal},
    SameAsOpenMeshCase{"PlyEverything", "a.ply", plyWithEverything,
                       Options::VertexNormal | Options::VertexColor | Options::VertexTexCoord | Options::FaceColor},
    SameAsOpenMeshCase{"PlyUnasked", "a.PLY", plyWithEverything, Options::Default},
    SameAsOpenMeshCase{"PlyBinaryFloatColours", "a.ply", plyBinaryFloatColours(),
                       Options::VertexColor | Options::VertexTexCoord}),
  [](const ::testing::TestParamInfo<SameAsOpenMeshCase>& info) { return std::string(info.param.name); });

// --- malformed files ---------------------------------------------------------------------

struct MalformedCase
{
  const char* name;
  PreciseTextReader::Format format;
  std::string content;
  // Only a fragment of the error has to appear, so the messages can carry more context than the
  // tests check.
  const char* message; // a part of the error
};

class MalformedText : public ::testing::TestWithParam<MalformedCase>
{
};

// The mesh holds one vertex and the options ask for normals before the read. After the failed read
// both must be as they were, so the reader may change neither until the whole file is known to be
// good.
TEST_P(MalformedText, FailsAndAddsNothing)
{
  GeMeshTemplate mesh;
  mesh.add_vertex(Ge3D(7, 7, 7)); // what was there before stays as it was
  Options options(Options::VertexNormal);
  PreciseTextReader reader;
  EXPECT_FALSE(reader.read(GetParam().content, GetParam().format, mesh, options));
  EXPECT_NE(reader.error().find(GetParam().message), std::string::npos) << reader.error();
  EXPECT_EQ(mesh.n_vertices(), 1u);
  EXPECT_EQ(mesh.n_faces(), 0u);
  EXPECT_TRUE(options.check(Options::VertexNormal));
}

// Short names for the formats, used by the cases below.
const auto Obj = PreciseTextReader::Format::Obj;
const auto Off = PreciseTextReader::Format::Off;
const auto Stl = PreciseTextReader::Format::Stl;
const auto StlBinary = PreciseTextReader::Format::StlBinary;

// A binary OFF triangle whose second vertex is (x, y, z).
std::string binaryOffTriangle(float x, float y, float z)
{
  // Counts of 3 vertices, 1 face and 0 edges, then nine floats with (x, y, z) second, then the
  // face 3 0 1 2.
  std::string b = "OFF BINARY\n";
  auto put = [&](auto value) { b.append(reinterpret_cast<const char*>(&value), sizeof value); };
  for (std::int32_t n : {3, 1, 0})
    put(n);
  for (float v : {0.f, 0.f, 0.f, x, y, z, 0.f, 1.f, 0.f})
    put(v);
  for (std::int32_t n : {3, 0, 1, 2})
    put(n);
  return b;
}

// One STL text facet of the given corner lines.
std::string stlFacet(const std::string& corners)
{
  // Wraps the corner lines in the facet and loop lines around them; a solid line is added by the
  // caller.
  return "facet normal 0 0 1\nouter loop\n" + corners + "endloop\nendfacet\n";
}

const std::string stlCorners = "vertex 0 0 0\nvertex 1 0 0\nvertex 0 1 0\n";

// Binary STL of the given triangles (normal and three corners each).
std::string binaryStl(const std::vector<std::array<float, 12>>& triangles, std::uint32_t count)
{
  // An 80-byte header of spaces, the triangle count in machine order, then 50 bytes per triangle:
  // 48 bytes of twelve floats and a two-byte attribute. The count is passed apart from the
  // triangles, so a case can claim more than it holds.
  std::string b(80, ' ');
  b.append(reinterpret_cast<const char*>(&count), 4);
  for (const auto& t : triangles)
  {
    b.append(reinterpret_cast<const char*>(t.data()), 48);
    b.append(2, '\0');
  }
  return b;
}

// Normal (0, 0, 1), then corners (0, 0, 0), (1, 0, 0) and (0, 1, 0).
const std::array<float, 12> flatTriangle = {0, 0, 1, 0, 0, 0, 1, 0, 0, 0, 1, 0};
const std::string triangle = "v 0 0 0\nv 1 0 0\nv 0 1 0\n";

// Counts of 200,000,000 vertices and faces followed by only 64 bytes, far fewer than those counts
// need, so the reader must refuse from the counts before setting aside room for them.
std::string hugeBinaryOff()
{
  std::string bytes = "OFF BINARY\n";
  for (std::int32_t count : {200000000, 200000000, 0})
    bytes.append(reinterpret_cast<const char*>(&count), 4);
  return bytes + std::string(64, '\0');
}

// Binary OFF of three vertices at the origin and one face of the given words.
std::string binaryOffFace(std::initializer_list<std::int32_t> words)
{
  std::string b = "OFF BINARY\n";
  for (std::int32_t n : {3, 1, 0})
    b.append(reinterpret_cast<const char*>(&n), 4);
  b += std::string(36, '\0');
  for (std::int32_t n : words)
    b.append(reinterpret_cast<const char*>(&n), 4);
  return b;
}

// Some cases are derived from their inputs. BinaryCutShort keeps 84 bytes of header and count, the
// first triangle's 50 and 20 bytes of the second. OneByteBeyondBinary is 84 + 50 + 1 bytes, one
// more than a single triangle needs. The forward-index case accepts "f 1 2 3" before vertices 2
// and 3 exist and fails only at the face naming vertex 9 when three vertices exist. The bound
// cases place a coordinate just past 1e12 in magnitude.
INSTANTIATE_TEST_SUITE_P(
  Cases, MalformedText,
  ::testing::Values(
    MalformedCase{"SlashOne", Obj, "f /1", "line 1: face: bad vertex index"},
    MalformedCase{"VertexIndexZero", Obj, triangle + "f 0 1 2\n", "line 4: face: bad vertex index \"0\""},
    MalformedCase{"VertexIndexBeyond", Obj, triangle + "f 1 2 4\n", "line 4: face: vertex index 4 beyond the 3"},
    // The face that names a missing vertex, not the first that names one still to come.
    MalformedCase{"VertexIndexBeyondAfterForwardOnes", Obj, "v 0 0 0\nf 1 2 3\nv 1 0 0\nv 0 1 0\nf 1 2 9\n",
                  "line 5: face: vertex index 9 beyond the 3"},
    MalformedCase{"NegativeBeforeFirst", Obj, triangle + "f -4 1 2\n", "line 4: face: vertex index -4 before"},
    MalformedCase{"TextureIndexBeyond", Obj, triangle + "vt 0 0\nf 1/2 2/1 3/1\n", "texture index 2 beyond"},
    MalformedCase{"NormalIndexBeyond", Obj, triangle + "f 1//1 2//1 3//1\n", "normal index 1 beyond the 0"},
    MalformedCase{"NotAnIndex", Obj, triangle + "f 1 2 x\n", "bad vertex index \"x\""},
    MalformedCase{"FourParts", Obj, triangle + "vt 0 0\nvn 0 0 1\nf 1/1/1/1 2 3\n", "more than three parts"},
    MalformedCase{"OnlyFaceOfTwoCorners", Obj, triangle + "f 1 2\n",
                  "line 4: face of fewer than three corners; no face of the file is left"},
    MalformedCase{"ShortVertex", Obj, "v 1 2\n", "line 1: vertex: 2 numbers"},
    MalformedCase{"VertexNotANumber", Obj, "v 1 y 2\n", "\"y\" is not a finite number"},
    MalformedCase{"VertexNotFinite", Obj, "v 1 nan 2\n", "\"nan\" is not a finite number"},
    MalformedCase{"VertexOutOfDoubleRange", Obj, "v 1 1e999 2\n", "\"1e999\" is not a finite number"},
    MalformedCase{"ShortNormal", Obj, "vn 0 1\n", "normal: 2 numbers"},
    MalformedCase{"ShortTexcoord", Obj, "vt 0\n", "texture coordinate: 1 numbers"},
    MalformedCase{"HugeCounts", Off, "OFF\n200000000 200000000 0\n", "do not fit in the file"},
    MalformedCase{"NegativeCount", Off, "OFF\n-3 1 0\n0 0 0\n", "count out of range"},
    MalformedCase{"CountsMissing", Off, "OFF\n", "counts missing"},
    MalformedCase{"FewerElements", Off, "OFF\n4 1 0\n0 0 0\n1 0 0\n0 1 0\n3 0 1 2\n# long enough for the counts\n",
                  "the file ends after 0 of 1 faces"},
    MalformedCase{"FaceIndexBeyond", Off, "OFF\n3 1 0\n0 0 0\n1 0 0\n0 1 0\n3 0 1 3\n", "bad vertex index \"3\""},
    MalformedCase{"FaceLongerThanItsLine", Off, "OFF\n3 1 0\n0 0 0\n1 0 0\n0 1 0\n4 0 1 2\n", "corners on a line"},
    MalformedCase{"OffVertexNotANumber", Off, "OFF\n3 1 0\n0 0 0\n1 zero 0\n0 1 0\n3 0 1 2\n", "is not a finite"},
    MalformedCase{"FourDimensions", Off, "4OFF\n1 0 0\n0 0 0 0\n", "other than three dimensions"},
    MalformedCase{"NotOff", Off, "PLY\n", "not an OFF header"},
    MalformedCase{"BinaryHugeCounts", Off, hugeBinaryOff(), "do not fit in the file"},
    // Counts that a file of faces of two corners holds: the face is what is wrong.
    MalformedCase{"OffFacesOfTwoCorners", Off, "OFF\n3 2 0\n0 0 0\n1 0 0\n0 1 0\n2 0 1\n2 1 2\n",
                  "line 6: face of 2 corners; a face has three or more"},
    MalformedCase{"BinaryOffFaceOfTwoCorners", Off, binaryOffFace({2, 0, 1}),
                  "binary OFF: face 0 of 2 corners; a face has three or more"},
    MalformedCase{"BinaryFaceIndexBeyond", Off, binaryOffFace({3, 0, 1, 7}), "names vertex 7"},
    MalformedCase{"BinaryVertexNotFinite", Off, binaryOffTriangle(1.f, std::nanf(""), 0.f),
                  "binary OFF: vertex 1 is not finite"},
    MalformedCase{"BinaryVertexXNotFinite", Off, binaryOffTriangle(std::nanf(""), 0.f, 0.f),
                  "binary OFF: vertex 1 is not finite"},
    MalformedCase{"BinaryVertexZInfinite", Off, binaryOffTriangle(1.f, 0.f, INFINITY),
                  "binary OFF: vertex 1 is not finite"},
    MalformedCase{"OffFaceWordNotANumber", Off, "OFF\n3 1 0\n0 0 0\n1 0 0\n0 1 0\n3 0 1 2 zz\n",
                  "line 6: face: \"zz\" is not a number"},
    MalformedCase{"OffFaceCountNotANumber", Off, "OFF\n3 1 0\n0 0 0\n1 0 0\n0 1 0\nthree 0 1 2\n",
                  "line 6: face: \"three\" corners"},
    MalformedCase{"OnlyFaceRepeatsACorner", Obj, triangle + "f 1 2 1\n",
                  "line 4: face repeats a corner; no face of the file is left"},
    MalformedCase{"VertexBeyondDoubleRange", Obj, "v 1e309 0 0\n", "\"1e309\" is not a finite number"},
    MalformedCase{"StlBeyondFloatRange", Stl, "solid s\n" + stlFacet("vertex 1e39 0 0\nvertex 1 0 0\nvertex 0 1 0\n"),
                  "line 4: vertex: \"1e39\" is not a finite float"},
    MalformedCase{"StlNotFinite", Stl, "solid s\n" + stlFacet("vertex nan 0 0\nvertex 1 0 0\nvertex 0 1 0\n"),
                  "line 4: vertex: \"nan\" is not a finite float"},
    MalformedCase{"StlFacetOfTwoCorners", Stl, "solid s\n" + stlFacet("vertex 0 0 0\nvertex 1 0 0\n") + "endsolid s\n",
                  "line 6: the facet of line 2 has 2 corners"},
    MalformedCase{"StlFacetOfFourCorners", Stl, "solid s\n" + stlFacet(stlCorners + "vertex 1 1 0\n"),
                  "line 7: a fourth corner in the facet of line 2"},
    MalformedCase{"StlEndsInAFacet", Stl, "solid s\nfacet normal 0 0 1\nouter loop\n" + stlCorners,
                  "line 6: the file ends inside the facet of line 2"},
    MalformedCase{"StlEndsInTheSolid", Stl, "solid s\n" + stlFacet(stlCorners), "line 8: the file ends inside the solid"},
    MalformedCase{"StlShortVertex", Stl, "solid s\n" + stlFacet("vertex 0 0\n"), "line 4: vertex: fewer than three numbers"},
    MalformedCase{"StlNoSolid", Stl, "", "no \"solid\" in the file"},
    MalformedCase{"StlBinaryNotFinite", StlBinary,
                  binaryStl({flatTriangle, {0, 0, 1, 0, 0, 0, 1, std::numeric_limits<float>::infinity(), 0, 0, 1, 0}}, 2),
                  "triangle 2: a number that is not finite"},
    MalformedCase{"StlBinaryCutShort", StlBinary, binaryStl({flatTriangle}, 2).substr(0, 84 + 50 + 20),
                  "triangle 2 of 2 is cut short"},
    MalformedCase{"StlBinaryHeaderOnly", StlBinary, std::string(80, ' '), "too short for a binary STL header"},
    // A ".stl" file is binary only at exactly the size its count asks: one byte more is
    // text, and that is no STL text.
    MalformedCase{"StlOneByteBeyondBinary", Stl, binaryStl({flatTriangle}, 1) + "\n",
                  "\" where STL text does not have it"},
    // Coordinates the viewer cannot draw, at the bound's first value beyond it.
    MalformedCase{"ObjBeyondTheBound", Obj, triangle + "v 0 0 -1.0000001e12\n",
                  "line 4: vertex: \"-1.0000001e12\" is beyond 1e12 in magnitude"},
    MalformedCase{"ObjFarBeyondTheBound", Obj, "v 1e308 -1e308 1e308\n",
                  "line 1: vertex: \"1e308\" is beyond 1e12 in magnitude"},
    MalformedCase{"OffBeyondTheBound", Off, "NOFF\n3 1 0\n0 0 0 0 0 1\n1 0 0 0 0 1\n0 2e12 0 0 0 1\n3 0 1 2\n",
                  "line 5: vertex: \"2e12\" is beyond 1e12 in magnitude"},
    MalformedCase{"OffBinaryBeyondTheBound", Off, binaryOffTriangle(1.f, 0.f, 3e38f),
                  "binary OFF: vertex 1 lies beyond 1e12 in magnitude"},
    MalformedCase{"StlBeyondTheBound", Stl, "solid s\n" + stlFacet("vertex 0 0 0\nvertex 1 0 0\nvertex 0 1 1e13\n"),
                  "line 6: vertex: \"1e13\" is beyond 1e12 in magnitude"},
    MalformedCase{"StlBinaryBeyondTheBound", StlBinary, binaryStl({flatTriangle, {0, 0, 1, 0, 0, 0, 1, 0, 0, -1e20f, 1, 0}}, 2),
                  "triangle 2: a corner beyond 1e12 in magnitude"},
    MalformedCase{"StlBinaryFirstCornerBeyondTheBound", StlBinary,
                  binaryStl({{0, 0, 1, 0, 2e12f, 0, 1, 0, 0, 0, 1, 0}, flatTriangle}, 2),
                  "triangle 1: a corner beyond 1e12 in magnitude"},
    MalformedCase{"StlBinarySecondCornerBeyondTheBound", StlBinary,
                  binaryStl({flatTriangle, {0, 0, 1, 0, 0, 0, 1, 0, -3e12f, 0, 1, 0}}, 2),
                  "triangle 2: a corner beyond 1e12 in magnitude"}),
  [](const ::testing::TestParamInfo<MalformedCase>& info) { return std::string(info.param.name); });

// --- files that read right, against values written out here ------------------------------

GeMeshTemplate readText(const std::string& text, PreciseTextReader::Format format, Options options = Options(),
                        std::vector<std::string>* warnings = nullptr)
{
  // Expects the read to succeed but returns the mesh either way, so the calling test still runs
  // its own checks after a failure.
  GeMeshTemplate mesh;
  PreciseTextReader reader;
  EXPECT_TRUE(reader.read(text, format, mesh, options)) << reader.error();
  if (warnings)
    *warnings = reader.warnings();
  return mesh;
}

TEST(PreciseTextReader, ByteOrderMarkIsNoPartOfTheFirstVertexLine)
{
  // The three leading bytes must be skipped, not taken into the first keyword, or the first vertex
  // line would be refused or lost.
  const GeMeshTemplate mesh = readText("\xEF\xBB\xBFv 1 2 3\nv 4 5 6\nv 7 8 9\nf 1 2 3\n", Obj);
  ASSERT_EQ(mesh.n_vertices(), 3u);
  EXPECT_EQ(mesh.point(VH(0)), Ge3D(1, 2, 3));
  // faceCycles lists each face's vertex indices followed by -1, as the expected vectors show.
  EXPECT_EQ(faceCycles(mesh), (std::vector<int>{0, 1, 2, -1}));
}

TEST(PreciseTextReader, CarriageReturnLineEnds)
{
  // The carriage return before each line feed must not become part of the last number.
  const GeMeshTemplate mesh = readText("v 0.5 0 0\r\nv 1 0 0\r\nv 0 1 0.25\r\nf 1 2 3\r\n", Obj);
  ASSERT_EQ(mesh.n_vertices(), 3u);
  EXPECT_EQ(mesh.point(VH(0)), Ge3D(0.5, 0, 0));
  EXPECT_EQ(mesh.point(VH(2)), Ge3D(0, 1, 0.25));
  EXPECT_EQ(faceCycles(mesh), (std::vector<int>{0, 1, 2, -1}));
}

TEST(PreciseTextReader, ValuesBelowTheDoubleRangeReadAsStrtodReadsThem)
{
  // Under strtod, 1e-400 and 0.1e-323 round to zero, 2.5e-320 stays a nonzero subnormal, and
  // -1e-330 rounds to negative zero. The reader must match each of these rather than refuse them.
  const GeMeshTemplate mesh = readText("v 1e-400 0.1e-323 2.5e-320\nv -1e-330 1 0\nv 0 0 1\nf 1 2 3\n", Obj);
  ASSERT_EQ(mesh.n_vertices(), 3u);
  EXPECT_EQ(mesh.point(VH(0)), Ge3D(0, 0, std::strtod("2.5e-320", nullptr)));
  EXPECT_GT(mesh.point(VH(0)).z, 0.0);
  EXPECT_EQ(mesh.point(VH(1)).x, 0.0);
  EXPECT_TRUE(std::signbit(mesh.point(VH(1)).x));
}

TEST(PreciseTextReader, ThreeTextureCoordinatesKeepTheirThird)
{
  GeMeshTemplate mesh;
  mesh.request_vertex_texcoords3D();
  Options options(Options::VertexTexCoord);
  PreciseTextReader reader;
  // The third texture coordinate line has two numbers, so that vertex's third component comes out
  // as 0.
  ASSERT_TRUE(reader.read("v 0 0 0\nv 1 0 0\nv 0 1 0\nvt 0.25 0.5 0.75\nvt 1 0 0.125\nvt 0 1\nf 1/1 2/2 3/3\n", Obj, mesh,
                          options))
    << reader.error();
  EXPECT_EQ(mesh.texcoord3D(VH(0)), OpenMesh::Vec3f(0.25f, 0.5f, 0.75f));
  EXPECT_EQ(mesh.texcoord3D(VH(1)), OpenMesh::Vec3f(1, 0, 0.125f));
  EXPECT_EQ(mesh.texcoord3D(VH(2)), OpenMesh::Vec3f(0, 1, 0));
}

TEST(PreciseTextReader, OffFaceWordsAreItsCornersInOrder)
{
  // The first face lists its corners in reverse. The second face's words after its three corners
  // are extra numbers the reader must pass over without taking them as corners.
  const GeMeshTemplate mesh =
    readText("OFF\n5 2 0\n0 0 0\n1 0 0\n1 1 0\n0 1 0\n2 2 0\n4 3 2 1 0\n3 0 1 4 0.5 0.5 0.5\n", Off);
  EXPECT_EQ(faceCycles(mesh), (std::vector<int>{3, 2, 1, 0, -1, 0, 1, 4, -1}));
}

TEST(PreciseTextReader, FacesThatRepeatACornerAreDroppedWithTheirLine)
{
  std::vector<std::string> warnings;
  // The face "f 2 4 2" is on the sixth line of the text and "f 1 1 1" on the eighth, past the
  // comment line; the warnings must name those lines, and the good face is kept.
  const GeMeshTemplate mesh = readText(triangle + "v 1 1 0\nf 1 2 3\nf 2 4 2\n# a comment\nf 1 1 1\n", Obj, Options(), &warnings);
  EXPECT_EQ(faceCycles(mesh), (std::vector<int>{0, 1, 2, -1}));
  EXPECT_EQ(warnings, (std::vector<std::string>{"line 6: face repeats a corner, dropped",
                                                "line 8: face repeats a corner, dropped"}));
}

// As OpenMesh skips them: the rest of the file is read, each dropped face named by its line.
TEST(PreciseTextReader, FacesOfFewerThanThreeCornersAreDroppedWithTheirLine)
{
  std::vector<std::string> warnings;
  // The dropped faces stand on the fourth, sixth and seventh lines of the text, an empty "f" among
  // them, while the full face between them is read.
  const GeMeshTemplate mesh = readText(triangle + "f 1 2\nf 1 2 3\nf\nf 3\n", Obj, Options(), &warnings);
  EXPECT_EQ(faceCycles(mesh), (std::vector<int>{0, 1, 2, -1}));
  EXPECT_EQ(warnings, (std::vector<std::string>{"line 4: face of fewer than three corners, dropped",
                                                "line 6: face of fewer than three corners, dropped",
                                                "line 7: face of fewer than three corners, dropped"}));
}

// "fo", the face of OBJ's first version, is a face like "f".
TEST(PreciseTextReader, OldFaceKeywordReadsAsAFace)
{
  // Both keywords give faces, in file order.
  const GeMeshTemplate mesh = readText(triangle + "v 1 1 0\nfo 1 2 3\nf 2 4 3\n", Obj);
  EXPECT_EQ(faceCycles(mesh), (std::vector<int>{0, 1, 2, -1, 1, 3, 2, -1}));
}

// The bound itself is drawn: only what lies beyond it is refused.
TEST(PreciseTextReader, CoordinatesAtTheBoundAreRead)
{
  // Exactly 1e12 in either sign and in either format is accepted.
  const GeMeshTemplate obj = readText("v 1e12 -1e12 0\nv 1 0 0\nv 0 1 0\nf 1 2 3\n", Obj);
  EXPECT_EQ(obj.point(VH(0)), Ge3D(1e12, -1e12, 0));
  const GeMeshTemplate off = readText("OFF\n3 1 0\n0 0 -1e12\n1 0 0\n0 1 0\n3 0 1 2\n", Off);
  EXPECT_EQ(off.point(VH(0)), Ge3D(0, 0, -1e12));
}

// A face of many corners goes in without comparing every two of them.
TEST(PreciseTextReader, FaceOfManyCorners)
{
  // The polygon's 20000 corners lie on the unit circle, about 3e-4 apart, so the six decimals of
  // to_string keep them distinct. Comparing every pair of corners for repeats would take about 2e8
  // comparisons.
  const int n = 20000;
  std::string text;
  for (int k = 0; k < n; ++k)
    text += "v " + std::to_string(std::cos(k * 2 * M_PI / n)) + " " + std::to_string(std::sin(k * 2 * M_PI / n)) + " 0\n";
  text += "f";
  for (int k = 1; k <= n; ++k)
    text += " " + std::to_string(k);
  const GeMeshTemplate mesh = readText(text + "\n", Obj);
  ASSERT_EQ(mesh.n_faces(), 1u);
  EXPECT_EQ(mesh.valence(GeMeshTemplate::FaceHandle(0)), unsigned(n));
}

TEST(PreciseTextReader, StlTextIsReadAsFloatsWithSharedCorners)
{
  // The second facet uses upper-case keywords, leading spaces and CRLF line ends. Its corners (1,
  // 0, 0) and (0, 1, 0) equal corners of the first facet, so six corners make four vertices.
  const std::string text = "solid part\n" + stlFacet("vertex 0.1 0 0\nvertex 1 0 0\nvertex 0 1 0\n") +
                           "  FACET NORMAL 0 0 1\r\n OUTER LOOP\r\n VERTEX 1 0 0\r\n VERTEX 1 1 1e-3\r\n"
                           " VERTEX 0 1 0\r\n ENDLOOP\r\n ENDFACET\r\nendsolid part\n";
  const GeMeshTemplate mesh = readText(text, Stl);
  ASSERT_EQ(mesh.n_vertices(), 4u);
  // STL text is read as floats, so 0.1 comes back as the float nearest to it, widened to double.
  EXPECT_EQ(mesh.point(VH(0)), Ge3D(double(0.1f), 0, 0));
  EXPECT_EQ(mesh.point(VH(3)), Ge3D(1, 1, double(1e-3f)));
  EXPECT_EQ(faceCycles(mesh), (std::vector<int>{0, 1, 2, -1, 1, 3, 2, -1}));
}

TEST(PreciseTextReader, StlBinaryByExtensionOrBySize)
{
  // The two triangles take 84 + 2·50 = 184 bytes, exactly what the count asks. That is why the
  // plain STL format also reads the bytes as binary and reports Binary in the options.
  const std::string bytes = binaryStl({flatTriangle, {0, 0, 1, 1, 0, 0, 1, 1, 0.5f, 0, 1, 0}}, 2);
  for (auto format : {StlBinary, Stl})
  {
    Options options;
    GeMeshTemplate mesh;
    PreciseTextReader reader;
    ASSERT_TRUE(reader.read(bytes, format, mesh, options)) << reader.error();
    EXPECT_TRUE(options.check(Options::Binary));
    ASSERT_EQ(mesh.n_vertices(), 4u);
    EXPECT_EQ(mesh.point(VH(3)), Ge3D(1, 1, 0.5));
    EXPECT_EQ(faceCycles(mesh), (std::vector<int>{0, 1, 2, -1, 1, 3, 2, -1}));
  }
}

// STL holds floats: a mesh written as STL comes back as its coordinates rounded to float.
TEST(PreciseTextReader, StlRoundTripIsFloatExact)
{
  // STL has no shared vertex list, so each quad comes back as two triangles (9 quads, 18 faces)
  // and vertices are joined by equal coordinates in an order of the reader's own. Both lists are
  // sorted before comparing.
  const GeMeshTemplate original = tiltedQuads();
  for (auto [written, read] : {std::pair{PreciseTextFormat::Stl, Stl}, std::pair{PreciseTextFormat::StlBinary, StlBinary}})
  {
    std::ostringstream bytes;
    ASSERT_TRUE(Orvanta::mtk::writePreciseText(original, written, Options(), bytes));
    const GeMeshTemplate back = readText(bytes.str(), read);
    ASSERT_EQ(back.n_vertices(), original.n_vertices());
    std::vector<Ge3D> expected, got;
    for (auto v : original.vertices())
      expected.emplace_back(float(original.point(v).x), float(original.point(v).y), float(original.point(v).z));
    for (auto v : back.vertices())
      got.push_back(back.point(v));
    auto less = [](const Ge3D& a, const Ge3D& b) { return std::tie(a.x, a.y, a.z) < std::tie(b.x, b.y, b.z); };
    std::sort(expected.begin(), expected.end(), less);
    std::sort(got.begin(), got.end(), less);
    EXPECT_EQ(got, expected);
    EXPECT_EQ(back.n_faces(), 2 * original.n_faces());
  }
}

TEST(PreciseTextReader, OnlyRegularFilesAreRead)
{
  TempFolder folder("precise-reader");
  // The extensions make both names look like mesh files, so only the file type can stop the read.
  const std::string directory = folder.path("folder.obj"), fifo = folder.path("pipe.off");
  std::filesystem::create_directory(directory);
  ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
  GeMeshTemplate mesh;
  Options options;
  PreciseTextReader reader;
  EXPECT_FALSE(reader.read(directory, mesh, options));
  EXPECT_EQ(reader.error(), directory + ": a folder, not a file");
  EXPECT_FALSE(reader.read(fifo, mesh, options)); // would block in the open
  EXPECT_EQ(reader.error(), fifo + ": a pipe, not a regular file");
}

// The header of a PLY triangle: three float vertices, one face of a byte-counted list.
std::string plyTriangleHeader(const std::string& format)
{
  // The header takes nine lines and leaves the body to the caller, so a test can grow the file
  // past the header with holes.
  return "ply\nformat " + format + " 1.0\nelement vertex 3\nproperty float x\nproperty float y\n"
         "property float z\nelement face 1\nproperty list uchar int vertex_indices\nend_header\n";
}

// Files as large as the file system allows that hold nothing: their holes read as NUL
// bytes, which no text holds. The reader refuses such a text file from its first bytes,
// before it asks for room for the rest (a terabyte); one whose text comes first it
// refuses at the line of the first NUL. Binary OFF and STL hold NUL bytes as numbers; a
// binary PLY file no larger than its header says.
TEST(PreciseTextReader, TextFilesWithNulBytesAreRefusedWithoutReadingThemWhole)
{
  // Each file is written and then resized to its size, and the extension picks the reader. In
  // binaryHeader.ply the bytes after the header are the terabyte less the header's own bytes.
  const std::uintmax_t terabyte = std::uintmax_t(1) << 40;
  std::string faces;
  for (int i = 0; i < 10000; ++i)
    faces += "f 1 2 3\n";
  const std::string text = triangle + faces; // beyond the first block the reader looks at
  const std::string binaryOff = binaryOffTriangle(1, 0, 0), binaryStlFile = binaryStl({flatTriangle}, 1);
  struct Case
  {
    const char* name;
    std::string bytes;
    std::uintmax_t size;
    const char* reason; // null: it reads
  };
  const Case cases[] = {
    {"holes.obj", "", terabyte, "line 1: a NUL byte, which no text file holds"},
    {"holes.off", "", terabyte, "line 1: a NUL byte, which no text file holds"},
    {"holes.stl", "", terabyte,
     "binary STL of 0 triangles is 84 bytes long, but the file is 1099511627776 bytes; nor is it text STL: "
     "line 1: a NUL byte, which no text file holds"},
    {"holes.ply", "", terabyte, "line 1: not a PLY file: it does not start with \"ply\""},
    {"header.ply", plyTriangleHeader("ascii"), terabyte, "line 10: a NUL byte, which no text file holds"},
    {"binaryHeader.ply", plyTriangleHeader("binary_little_endian"), terabyte,
     "line 9: the file holds 1099511627607 bytes after the header, more than its elements take (1057 at most)"},
    {"header.off", "OFF\n3 1 0\n", terabyte, "line 3: a NUL byte, which no text file holds"},
    {"late.obj", text, text.size() + 1, "line 10004: a NUL byte, which no text file holds"},
    {"binary.off", binaryOff, binaryOff.size(), nullptr},
    {"binary.stl", binaryStlFile, binaryStlFile.size(), nullptr},
  };
  TempFolder folder("precise-reader");
  for (const Case& c : cases)
  {
    SCOPED_TRACE(c.name);
    const std::string path = folder.path(c.name);
    std::ofstream(path, std::ios::binary) << c.bytes;
    // Growing a file leaves a hole that reads as zero bytes without taking disk space, so a
    // terabyte file costs little.
    std::filesystem::resize_file(path, c.size);
    GeMeshTemplate mesh;
    Options options;
    PreciseTextReader reader;
    // A null reason marks the binary files, whose zero bytes are numbers; they must read.
    if (!c.reason)
    {
      EXPECT_TRUE(reader.read(path, mesh, options)) << reader.error();
      continue;
    }
    EXPECT_FALSE(reader.read(path, mesh, options));
    // The error is prefixed by the path, and nothing may be added to the mesh.
    EXPECT_EQ(reader.error(), path + ": " + c.reason);
    EXPECT_EQ(mesh.n_vertices(), 0u);
  }
}

// Under a memory limit, a text file larger than the memory left is refused for that,
// not stopped by the failed allocation. AddressSanitizer reserves more address space
// than any such limit leaves, so the limit is set in the build without it.
TEST(PreciseTextReader, FileLargerThanTheMemoryLeftIsRefusedSayingSo)
{
#if defined(__SANITIZE_ADDRESS__)
  GTEST_SKIP() << "AddressSanitizer cannot run under an address-space limit";
#else
  TempFolder folder("precise-reader");
  const std::string path = folder.path("large.obj");
  // A 4 GiB file, larger than the 2 GiB address-space limit set in the child process below.
  const std::uintmax_t size = std::uintmax_t(1) << 32;
  {
    // The comment lines come first so the file starts as plain text; the reader must not refuse it
    // early for a NUL byte.
    std::ofstream out(path, std::ios::binary);
    for (int i = 0; i < 10000; ++i)
      out << "# nothing but comments ahead of the holes\n";
  }
  std::filesystem::resize_file(path, size);
  // The limit is set inside a child process so it never constrains the test process itself. When
  // the limit cannot be set, the lambda reports a reason to skip.
  const ChildProcess::Outcome outcome = ChildProcess::detail::run([&]() -> std::pair<char, std::string> {
    const rlimit limit{std::uintmax_t(1) << 31, std::uintmax_t(1) << 31};
    if (::setrlimit(RLIMIT_AS, &limit) != 0)
      return {'S', "no address-space limit could be set"};
    GeMeshTemplate mesh;
    Options options;
    PreciseTextReader reader;
    if (reader.read(path, mesh, options))
      return {'R', "read"};
    return {'R', reader.error()};
  });
  if (!outcome.skipped.empty())
    GTEST_SKIP() << outcome.skipped;
  // The reader must explain the refusal by the file's size, not fail inside an allocation.
  EXPECT_EQ(outcome.text, path + ": reading its 4294967296 bytes needs more memory than there is");
#endif
}

// --- what OpenMesh's readers got wrong ---------------------------------------------------

TEST(PreciseTextReader, NegativeIndicesCountBackFromTheLastVertexReadSoFar)
{
  // After six vertices, the second face's -3 -2 -1 names vertices 4, 5 and 6 (handles 3, 4, 5),
  // not the first three.
  const std::string text = "v 0 0 0\nv 1 0 0\nv 0 1 0\nf -3 -2 -1\n"
                           "v 5 0 0\nv 6 0 0\nv 5 1 0\nf -3 -2 -1\n";
  GeMeshTemplate mesh;
  Options options;
  PreciseTextReader reader;
  ASSERT_TRUE(reader.read(text, Obj, mesh, options)) << reader.error();
  EXPECT_EQ(faceCycles(mesh), (std::vector<int>{0, 1, 2, -1, 3, 4, 5, -1}));
}

TEST(PreciseTextReader, OffWithCommentsAndCountsOnItsFirstLine)
{
  // The counts follow the keyword on the header line; comments, a blank line and comments after
  // numbers must all be passed over.
  const std::string text = "OFF 3 1 0 # counts here\n# the points\n0 0 0\n\n1 0 0 # x\n0 1 0\n3 0 1 2 # a face\n";
  GeMeshTemplate mesh;
  Options options;
  PreciseTextReader reader;
  ASSERT_TRUE(reader.read(text, Off, mesh, options)) << reader.error();
  EXPECT_EQ(mesh.n_vertices(), 3u);
  EXPECT_EQ(faceCycles(mesh), (std::vector<int>{0, 1, 2, -1}));
}

TEST(PreciseTextReader, FilesByExtension)
{
  // Only the last path component's extension counts, in any letter case; a name without a dot has
  // no format.
  EXPECT_EQ(PreciseTextReader::formatOf("dir.off/mesh.OBJ"), Obj);
  EXPECT_EQ(PreciseTextReader::formatOf("mesh.Off"), Off);
  EXPECT_EQ(PreciseTextReader::formatOf("mesh.om"), PreciseTextReader::Format::None);
  EXPECT_EQ(PreciseTextReader::formatOf("mesh.STL"), Stl);
  EXPECT_EQ(PreciseTextReader::formatOf("mesh.stlb"), StlBinary);
  EXPECT_EQ(PreciseTextReader::formatOf("obj"), PreciseTextReader::Format::None);

  GeMeshTemplate mesh;
  Options options;
  PreciseTextReader reader;
  // A missing path is reported as an error with the path, not as an exception.
  EXPECT_FALSE(reader.read(std::string("/no/such/folder/mesh.obj"), mesh, options));
  EXPECT_EQ(reader.error(), "/no/such/folder/mesh.obj: no such file");
}

} // namespace
