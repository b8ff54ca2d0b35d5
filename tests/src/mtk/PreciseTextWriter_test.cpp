/*
 * Tests writePreciseText and preciseTextFormat: choosing a format from a file name and OpenMesh
 * options, the exact text written for OBJ, OFF, PLY and STL, the byte layout of binary PLY and
 * STL, and number formatting across many output blocks. Most tests write the five-vertex
 * quad-and-triangle mesh from makeQuadAndTriangle, either to a string stream or to a file. The
 * file tests run in TextFileTest's temporary folder, which is removed when each test ends. The
 * read-back tests check that OpenMesh reads the same mesh from this writer's file as from its own
 * writer's file.
 */
#include "mtk/PreciseTextWriter.h"

#include "FaceCycles.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>
#include <sstream>
#include <unistd.h>

using Orvanta::mtk::PreciseTextFormat;
using Orvanta::mtk::preciseTextFormat;
using Orvanta::mtk::writePreciseText;
using Options = OpenMesh::IO::Options;

namespace {

// Coordinates chosen to stress the digits: 1/3 has no short decimal form, 1e-9 forces exponent
// notation, and 12345.678901234567 needs all 17 significant digits. Vertices 1 and 2 are shared by
// the quad and the triangle, so the face index lists overlap.
GeMeshTemplate makeQuadAndTriangle()
{
  GeMeshTemplate mesh;
  std::vector<GeMeshTemplate::VertexHandle> v;
  for (const Ge3D& p : {Ge3D(0, 0, 0), Ge3D(1.0 / 3.0, 0, 0), Ge3D(1.0 / 3.0, 1, 0), Ge3D(0, 1, 1e-9), Ge3D(12345.678901234567, 0.5, 0)})
    v.push_back(mesh.add_vertex(p));
  mesh.add_face(std::vector<GeMeshTemplate::VertexHandle>{v[0], v[1], v[2], v[3]});
  mesh.add_face(std::vector<GeMeshTemplate::VertexHandle>{v[1], v[4], v[2]});
  return mesh;
}

// One format-choice case: the file name, the raw OpenMesh option bits, and the format
// preciseTextFormat must return for them.
struct FormatCase
{
  const char* name;
  Options::value_type options;
  PreciseTextFormat format;
};

class PreciseTextFormatChoice : public ::testing::TestWithParam<FormatCase>
{
};

TEST_P(PreciseTextFormatChoice, ByExtensionAndOptions)
{
  EXPECT_EQ(preciseTextFormat(GetParam().name, Options(GetParam().options)), GetParam().format) << GetParam().name;
}

// The cases show that the extension is matched case-insensitively and a dot in a folder name is
// ignored. An option the format cannot hold gives None: texture coordinates or Binary for OFF,
// face colour for OBJ, face normals or Custom for PLY. Binary turns stl and ply into their binary
// variants, while .stlb is binary even without the flag. An unknown extension, or a bare "obj"
// with no dot, gives None.
INSTANTIATE_TEST_SUITE_P(
  Cases, PreciseTextFormatChoice,
  ::testing::Values(FormatCase{"a.obj", Options::Default, PreciseTextFormat::Obj},
                    FormatCase{"dir.x/A.OBJ", Options::VertexNormal | Options::VertexTexCoord, PreciseTextFormat::Obj},
                    FormatCase{"a.off", Options::VertexNormal, PreciseTextFormat::Off},
                    FormatCase{"a.off", Options::VertexTexCoord, PreciseTextFormat::None},
                    FormatCase{"a.off", Options::Binary, PreciseTextFormat::None},
                    FormatCase{"a.obj", Options::FaceColor, PreciseTextFormat::None},
                    FormatCase{"a.stl", Options::Default, PreciseTextFormat::Stl},
                    FormatCase{"a.STL", Options::VertexNormal | Options::FaceColor, PreciseTextFormat::Stl},
                    FormatCase{"a.stl", Options::Binary, PreciseTextFormat::StlBinary},
                    FormatCase{"a.stlb", Options::Default, PreciseTextFormat::StlBinary},
                    FormatCase{"a.STLB", Options::Binary | Options::VertexNormal, PreciseTextFormat::StlBinary},
                    FormatCase{"a.ply", Options::Default, PreciseTextFormat::Ply},
                    FormatCase{"a.PLY", Options::VertexNormal | Options::VertexColor | Options::FaceColor |
                                          Options::VertexTexCoord, PreciseTextFormat::Ply},
                    FormatCase{"a.ply", Options::Binary | Options::MSB, PreciseTextFormat::PlyBinary},
                    FormatCase{"a.ply", Options::FaceNormal, PreciseTextFormat::None},
                    FormatCase{"a.ply", Options::Binary | Options::Custom, PreciseTextFormat::None},
                    FormatCase{"a.om", Options::Default, PreciseTextFormat::None},
                    FormatCase{"obj", Options::Default, PreciseTextFormat::None}));

// OBJ starts with a comment counting vertices and faces, and its face indices are 1-based. Each
// number matches printf's %.17g, so 1/3 prints as 0.33333333333333331 and 1e-9 as
// 1.0000000000000001e-09.
TEST(PreciseTextWriter, ObjText)
{
  const GeMeshTemplate mesh = makeQuadAndTriangle();
  std::ostringstream out;
  ASSERT_TRUE(writePreciseText(mesh, PreciseTextFormat::Obj, Options(), out));
  EXPECT_EQ(out.str(), "# 5 vertices, 2 faces\n"
                       "v 0 0 0\n"
                       "v 0.33333333333333331 0 0\n"
                       "v 0.33333333333333331 1 0\n"
                       "v 0 1 1.0000000000000001e-09\n"
                       "v 12345.678901234567 0.5 0\n"
                       "f 1 2 3 4\n"
                       "f 2 5 3\n");
}

// With VertexNormal the OFF header becomes NOFF, and each vertex row holds the position followed
// by the normal. The count line gives vertices, faces and a zero edge count. Each face row starts
// with its corner count and uses 0-based indices.
TEST(PreciseTextWriter, OffTextWithNormals)
{
  GeMeshTemplate mesh = makeQuadAndTriangle();
  for (auto v : mesh.vertices())
    mesh.set_normal(v, Ge3D(0, 0, 1));
  std::ostringstream out;
  ASSERT_TRUE(writePreciseText(mesh, PreciseTextFormat::Off, Options(Options::VertexNormal), out));
  EXPECT_EQ(out.str(), "NOFF\n"
                       "5 2 0\n"
                       "0 0 0 0 0 1\n"
                       "0.33333333333333331 0 0 0 0 1\n"
                       "0.33333333333333331 1 0 0 0 1\n"
                       "0 1 1.0000000000000001e-09 0 0 1\n"
                       "12345.678901234567 0.5 0 0 0 1\n"
                       "4 0 1 2 3\n"
                       "3 1 4 2\n");
}

// In ASCII PLY, positions and normals are declared as double, so -0.6 prints with 17 digits as
// -0.59999999999999998. Face colours follow each face's index list as three uchar values.
TEST(PreciseTextWriter, PlyTextOfDoubles)
{
  GeMeshTemplate mesh = makeQuadAndTriangle();
  for (auto v : mesh.vertices())
    mesh.set_normal(v, Ge3D(0, -0.6, 0.8));
  mesh.set_color(GeMeshTemplate::FaceHandle(0), GeMesh3DTrait::Color(0, 128, 1));
  mesh.set_color(GeMeshTemplate::FaceHandle(1), GeMesh3DTrait::Color(255, 0, 7));
  std::ostringstream out;
  ASSERT_TRUE(writePreciseText(mesh, PreciseTextFormat::Ply, Options(Options::VertexNormal | Options::FaceColor), out));
  EXPECT_EQ(out.str(), "ply\n"
                       "format ascii 1.0\n"
                       "element vertex 5\n"
                       "property double x\nproperty double y\nproperty double z\n"
                       "property double nx\nproperty double ny\nproperty double nz\n"
                       "element face 2\n"
                       "property list uchar int vertex_indices\n"
                       "property uchar red\nproperty uchar green\nproperty uchar blue\n"
                       "end_header\n"
                       "0 0 0 0 -0.59999999999999998 0.80000000000000004\n"
                       "0.33333333333333331 0 0 0 -0.59999999999999998 0.80000000000000004\n"
                       "0.33333333333333331 1 0 0 -0.59999999999999998 0.80000000000000004\n"
                       "0 1 1.0000000000000001e-09 0 -0.59999999999999998 0.80000000000000004\n"
                       "12345.678901234567 0.5 0 0 -0.59999999999999998 0.80000000000000004\n"
                       "4 0 1 2 3 0 128 1\n"
                       "3 1 4 2 255 0 7\n");
}

// Binary PLY holds each double's eight bytes in the order the header names.
TEST(PreciseTextWriter, PlyBinaryInEitherByteOrder)
{
  const GeMeshTemplate mesh = makeQuadAndTriangle();
  // Both byte orders are checked against the same expected values, so any byte swap that depends
  // on the order shows up.
  for (bool bigEndian : {false, true})
  {
    std::ostringstream out;
    const Options options(Options::Binary | (bigEndian ? Options::MSB : Options::Default));
    ASSERT_TRUE(writePreciseText(mesh, PreciseTextFormat::PlyBinary, options, out));
    const std::string bytes = out.str();
    const std::string header = std::string("ply\nformat ") + (bigEndian ? "binary_big_endian" : "binary_little_endian") +
                               " 1.0\nelement vertex 5\nproperty double x\nproperty double y\nproperty double z\n"
                               "element face 2\nproperty list uchar int vertex_indices\nend_header\n";
    ASSERT_EQ(bytes.substr(0, header.size()), header);
    // Each vertex takes 3 doubles of 8 bytes, which is 24 bytes. Each face takes a 1-byte count
    // plus 4 bytes per index: 17 bytes for the quad and 13 for the triangle.
    ASSERT_EQ(bytes.size(), header.size() + 5 * 24 + (1 + 4 * 4) + (1 + 3 * 4));
    // Assembles size bytes starting at offset at into an integer, most significant byte first.
    // Big-endian data is read forward, and little-endian data is read from the last byte back.
    auto number = [&](std::size_t at, int size) {
      std::uint64_t bits = 0;
      for (int i = 0; i < size; ++i)
        bits = (bits << 8) | static_cast<unsigned char>(bytes[at + (bigEndian ? i : size - 1 - i)]);
      return bits;
    };
    for (int v = 0; v < 5; ++v)
      for (int k = 0; k < 3; ++k)
      {
        const std::uint64_t bits = number(header.size() + 24 * v + 8 * k, 8);
        double value = 0;
        // The bits are copied into a double, so the comparison is exact: binary output must keep
        // every bit of each coordinate.
        std::memcpy(&value, &bits, sizeof value);
        EXPECT_EQ(value, mesh.point(mesh.vertex_handle(v))[k]) << "vertex " << v;
      }
    const std::size_t faces = header.size() + 5 * 24;
    // The quad's count byte is 4, and its last index, at 1 + 3×4 bytes in, is 3. The triangle
    // starts 17 bytes later with count 3, and its second index is 4.
    EXPECT_EQ(number(faces, 1), 4u);
    EXPECT_EQ(number(faces + 1 + 4 * 3, 4), 3u);
    EXPECT_EQ(number(faces + 17, 1), 3u);
    EXPECT_EQ(number(faces + 17 + 1 + 4, 4), 4u);
  }
}

// Numbers are formatted into a block of 64 KiB: one that reaches past its end must go
// whole into the next block. A megabyte of numbers of every length, each digit compared
// with printf's.
TEST(PreciseTextWriter, EveryDigitOfManyBlocks)
{
  GeMeshTemplate mesh;
  std::uint64_t state = 12345;
  // A fixed-seed 64-bit linear congruential generator, so every run tests the same numbers.
  // Shifting right by 11 keeps the high 53 bits.
  auto next = [&state]() {
    state = state * 6364136223846793005ULL + 1442695040888963407ULL;
    return state >> 11;
  };
  std::string obj = "# 20000 vertices, 0 faces\n", ply;
  char number[40];
  for (int i = 0; i < 20000; ++i)
  {
    Ge3D p;
    obj += "v";
    for (int k = 0; k < 3; ++k)
    {
      // Mantissas of every length, exponents from 1e-307 to 1e307, either sign.
      const double mantissa = double(next() % 100000000000000000ULL) / 1e16;
      // 615 values offset by 307 give exponents from -307 to 307.
      const int exponent = int(next() % 615) - 307;
      p[k] = (next() % 2 ? -1 : 1) * mantissa * std::pow(10.0, exponent);
      // The expected text is produced by printf itself, so each number the writer formats is
      // compared digit for digit.
      std::snprintf(number, sizeof number, "%.17g", p[k]);
      obj += std::string(" ") + number;
      ply += std::string(k ? " " : "") + number;
    }
    obj += "\n";
    ply += "\n";
    mesh.add_vertex(p);
  }
  // Guarantees the output crosses more than 16 blocks of 64 KiB, so many numbers land on a block
  // boundary.
  ASSERT_GT(obj.size(), 16u * 64 * 1024);
  std::ostringstream objOut, plyOut;
  ASSERT_TRUE(writePreciseText(mesh, PreciseTextFormat::Obj, Options(), objOut));
  // On failure, std::mismatch reports the offset of the first differing byte instead of dumping
  // megabytes of text.
  EXPECT_TRUE(objOut.str() == obj) << "the OBJ text differs first at byte "
                                   << std::mismatch(obj.begin(), obj.end(), objOut.str().begin()).first - obj.begin();
  ASSERT_TRUE(writePreciseText(mesh, PreciseTextFormat::Ply, Options(), plyOut));
  const std::string header = "ply\nformat ascii 1.0\nelement vertex 20000\nproperty double x\nproperty double y\n"
                             "property double z\nelement face 0\nproperty list uchar int vertex_indices\nend_header\n";
  // The same numbers as PLY rows, with no leading space and an empty face element, check the PLY
  // path across block boundaries too.
  EXPECT_TRUE(plyOut.str() == header + ply) << "the PLY text differs";
}

// The quad is written as the fan (0 1 2), (0 2 3) with normal 0 0 1. The degenerate triangle,
// whose corners lie on one line, gets the normal 0 0 0. Faces keep their order in the mesh.
TEST(PreciseTextWriter, StlTextSplitsLargerFacesIntoFans)
{
  // A quad in the plane z = 0 and a degenerate triangle on a line.
  GeMeshTemplate mesh;
  std::vector<GeMeshTemplate::VertexHandle> v;
  for (const Ge3D& p : {Ge3D(0, 0, 0), Ge3D(1.0 / 3.0, 0, 0), Ge3D(1.0 / 3.0, 1, 0), Ge3D(0, 1, 0), Ge3D(2, 0, 0)})
    v.push_back(mesh.add_vertex(p));
  mesh.add_face(std::vector<GeMeshTemplate::VertexHandle>{v[0], v[1], v[2], v[3]});
  mesh.add_face(std::vector<GeMeshTemplate::VertexHandle>{v[0], v[4], v[1]});
  std::ostringstream out;
  ASSERT_TRUE(writePreciseText(mesh, PreciseTextFormat::Stl, Options(Options::VertexNormal), out));
  EXPECT_EQ(out.str(), "solid\n"
                       "facet normal 0 0 1\nouter loop\n"
                       "vertex 0 0 0\nvertex 0.33333333333333331 0 0\nvertex 0.33333333333333331 1 0\n"
                       "endloop\nendfacet\n"
                       "facet normal 0 0 1\nouter loop\n"
                       "vertex 0 0 0\nvertex 0.33333333333333331 1 0\nvertex 0 1 0\n"
                       "endloop\nendfacet\n"
                       "facet normal 0 0 0\nouter loop\n"
                       "vertex 0 0 0\nvertex 2 0 0\nvertex 0.33333333333333331 0 0\n"
                       "endloop\nendfacet\n"
                       "endsolid\n");
}

// Writes into a fresh folder per test.
class TextFileTest : public ::testing::Test
{
protected:
  // mkdtemp replaces XXXXXX in place and creates the folder, which is why it is given the string's
  // writable buffer.
  TextFileTest()
  {
    std::string pattern = (std::filesystem::temp_directory_path() / "precise_XXXXXX").string();
    dir_ = ::mkdtemp(pattern.data());
  }
  // remove_all deletes the folder together with every file a test wrote into it.
  ~TextFileTest() override { std::filesystem::remove_all(dir_); }
  std::string file(const std::string& name) const { return (dir_ / name).string(); }

  std::filesystem::path dir_;
};

struct ReadBackCase
{
  const char* extension;
  Options::value_type options;
};

class PreciseTextReadBack : public TextFileTest, public ::testing::WithParamInterface<ReadBackCase>
{
protected:
  // Texture coordinates are requested before reading so the reader has somewhere to store them
  // when the options ask for them.
  static GeMeshTemplate readBack(const std::string& file, Options options)
  {
    GeMeshTemplate mesh;
    mesh.request_vertex_texcoords2D();
    EXPECT_TRUE(OpenMesh::IO::read_mesh(mesh, file, options)) << file;
    return mesh;
  }
};

// OpenMesh reads our text into exactly the mesh it reads from its own writer's text:
// the same vertices (at its single precision), faces, normals and texture coordinates.
TEST_P(PreciseTextReadBack, OpenMeshReadsTheSameMeshAsFromItsOwnWriter)
{
  const std::string extension = GetParam().extension;
  const Options options(GetParam().options);
  GeMeshTemplate mesh = makeQuadAndTriangle();
  if (extension == "stl")
    mesh.triangulate(); // OpenMesh's own STL writer breaks on larger faces
  mesh.update_normals();
  mesh.request_vertex_texcoords2D();
  for (auto v : mesh.vertices())
    mesh.set_texcoord2D(v, OpenMesh::Vec2f(0.125f * v.idx(), 1.0f / 3.0f));

  const std::string ours = file("ours." + extension), theirs = file("theirs." + extension);
  ASSERT_TRUE(writePreciseText(mesh, preciseTextFormat(ours, options), options, ours));
  // OpenMesh's own writer is given a precision of 17 to match the precise writer.
  ASSERT_TRUE(OpenMesh::IO::write_mesh(mesh, theirs, options, 17));
  const GeMeshTemplate a = readBack(ours, options), b = readBack(theirs, options);

  ASSERT_EQ(a.n_vertices(), mesh.n_vertices());
  ASSERT_EQ(b.n_vertices(), a.n_vertices());
  EXPECT_EQ(faceCycles(a), faceCycles(b));
  if (extension != "stl") // STL readers number the vertices as they meet them
  {
    EXPECT_EQ(faceCycles(a), faceCycles(mesh));
  }
  // Vertices are paired by index, which relies on both files being read in the same vertex order.
  for (auto v : a.all_vertices())
  {
    const auto w = b.vertex_handle(v.idx());
    EXPECT_EQ(a.point(v), b.point(w)) << extension << " vertex " << v.idx();
    if (options.check(Options::VertexNormal))
    {
      EXPECT_EQ(a.normal(v), b.normal(w)) << extension << " vertex " << v.idx();
    }
    if (options.check(Options::VertexTexCoord))
    {
      EXPECT_EQ(a.texcoord2D(v), b.texcoord2D(w)) << extension << " vertex " << v.idx();
    }
  }
}

// The cases cover each format with the normal, texture-coordinate and binary options it accepts,
// including big-endian binary PLY with normals.
INSTANTIATE_TEST_SUITE_P(Formats, PreciseTextReadBack,
                         ::testing::Values(ReadBackCase{"obj", Options::Default}, ReadBackCase{"obj", Options::VertexNormal},
                                           ReadBackCase{"obj", Options::VertexTexCoord},
                                           ReadBackCase{"obj", Options::VertexNormal | Options::VertexTexCoord},
                                           ReadBackCase{"off", Options::Default}, ReadBackCase{"off", Options::VertexNormal},
                                           ReadBackCase{"stl", Options::Default}, ReadBackCase{"ply", Options::Default},
                                           ReadBackCase{"ply", Options::VertexNormal | Options::VertexTexCoord},
                                           ReadBackCase{"ply", Options::Binary},
                                           ReadBackCase{"ply", Options::Binary | Options::MSB | Options::VertexNormal}));

using PreciseStlFile = TextFileTest;

// The quad comes back as two triangles, giving 3 faces. The reader rejoins the shared corners, so
// there are still 5 vertices.
TEST_F(PreciseStlFile, LargerFacesReadBackAsTriangles)
{
  const GeMeshTemplate mesh = makeQuadAndTriangle();
  ASSERT_TRUE(writePreciseText(mesh, PreciseTextFormat::Stl, Options(), file("m.stl")));
  GeMeshTemplate read;
  ASSERT_TRUE(OpenMesh::IO::read_mesh(read, file("m.stl")));
  EXPECT_EQ(read.n_vertices(), 5u);
  EXPECT_EQ(read.n_faces(), 3u);
}

// The fan of each face, counted in the header exactly as written: 84 bytes of header
// and count, then 50 per triangle.
TEST(PreciseTextWriter, BinaryStlSplitsLargerFacesIntoFans)
{
  const GeMeshTemplate mesh = makeQuadAndTriangle();
  std::ostringstream out;
  ASSERT_TRUE(writePreciseText(mesh, PreciseTextFormat::StlBinary, Options(Options::Binary), out));
  const std::string bytes = out.str();
  // 80 header bytes plus a 4-byte triangle count, then 3 records of 50 bytes: the quad's two fan
  // triangles plus the triangle.
  ASSERT_EQ(bytes.size(), 84u + 3u * 50u);
  // The binary header must not begin with "solid", since STL readers take files starting that way
  // as ASCII.
  EXPECT_NE(bytes.compare(0, 5, "solid"), 0);
  // Binary STL is little-endian, so the bytes are assembled from the highest offset down.
  auto u32 = [&bytes](std::size_t at) {
    std::uint32_t value = 0;
    for (int i = 3; i >= 0; --i)
      value = (value << 8) | static_cast<unsigned char>(bytes[at + i]);
    return value;
  };
  auto f32 = [&u32](std::size_t at) {
    const std::uint32_t bits = u32(at);
    float value = 0;
    std::memcpy(&value, &bits, sizeof value);
    return value;
  };
  EXPECT_EQ(u32(80), 3u);
  // Corners of the three triangles: the quad's fan (0 1 2), (0 2 3), then the triangle.
  const int corners[3][3] = {{0, 1, 2}, {0, 2, 3}, {1, 4, 2}};
  for (int t = 0; t < 3; ++t)
  {
    // Each record is a 12-byte normal, then three 12-byte float corners, then a 2-byte attribute
    // at offset 48.
    const std::size_t record = 84 + 50 * t;
    for (int c = 0; c < 3; ++c)
    {
      const Ge3D p = mesh.point(mesh.vertex_handle(corners[t][c]));
      for (int k = 0; k < 3; ++k)
        EXPECT_EQ(f32(record + 12 + 12 * c + 4 * k), static_cast<float>(p[k])) << "triangle " << t << " corner " << c;
    }
    EXPECT_EQ(bytes[record + 48], 0);
    EXPECT_EQ(bytes[record + 49], 0);
  }
}

TEST_F(PreciseStlFile, BinaryFansReadBackAsTriangles)
{
  const GeMeshTemplate mesh = makeQuadAndTriangle();
  // Picking the format from the name ".stlb" with default options must give the binary STL writer.
  ASSERT_TRUE(writePreciseText(mesh, preciseTextFormat(file("m.stlb"), Options()), Options(), file("m.stlb")));
  GeMeshTemplate read;
  ASSERT_TRUE(OpenMesh::IO::read_mesh(read, file("m.stlb")));
  EXPECT_EQ(read.n_vertices(), 5u);
  EXPECT_EQ(read.n_faces(), 3u);
}

TEST(PreciseTextWriter, UnwritableFileFails)
{
  const GeMeshTemplate mesh = makeQuadAndTriangle();
  // Writing into a folder that does not exist must return false.
  EXPECT_FALSE(writePreciseText(mesh, PreciseTextFormat::Obj, Options(), "/nonexistent-folder/x.obj"));
}

} // namespace
