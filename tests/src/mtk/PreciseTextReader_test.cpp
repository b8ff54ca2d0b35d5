#include "mtk/PreciseTextReader.h"
#include "mtk/PreciseTextWriter.h"

#include "FaceCycles.h"
#include "StreamCapture.h"
#include "TempFolder.h"

#include <gtest/gtest.h>

#include <OpenMesh/Core/IO/MeshIO.hh>

#include <cmath>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

using Orvanta::mtk::PreciseTextFormat;
using Orvanta::mtk::PreciseTextReader;
using Options = OpenMesh::IO::Options;
typedef GeMeshTemplate::VertexHandle VH;

namespace {

// Tilted planar quads whose coordinates no float holds.
GeMeshTemplate tiltedQuads()
{
  GeMeshTemplate mesh;
  const int n = 3;
  for (int j = 0; j <= n; ++j)
    for (int i = 0; i <= n; ++i)
    {
      const double x = i / 3.0 + 12345.678901234567, y = j / 7.0;
      mesh.add_vertex(Ge3D(x, y, 0.1 * x - 1e-9 * y));
    }
  for (int j = 0; j < n; ++j)
    for (int i = 0; i < n; ++i)
    {
      const int v = j * (n + 1) + i;
      mesh.add_face(std::vector<VH>{VH(v), VH(v + 1), VH(v + n + 2), VH(v + n + 1)});
    }
  for (auto v : mesh.vertices())
    mesh.set_normal(v, Ge3D(-0.1, 1e-9, 1.0 / 3.0));
  return mesh;
}

struct FormatCase
{
  PreciseTextFormat written;
  PreciseTextReader::Format read;
  Options::value_type options;
};

class PreciseRoundTrip : public ::testing::TestWithParam<FormatCase>
{
};

TEST_P(PreciseRoundTrip, EveryDigitComesBack)
{
  const GeMeshTemplate original = tiltedQuads();
  std::ostringstream text;
  ASSERT_TRUE(Orvanta::mtk::writePreciseText(original, GetParam().written, Options(GetParam().options), text));

  GeMeshTemplate back;
  Options options(GetParam().options);
  PreciseTextReader reader;
  ASSERT_TRUE(reader.read(text.str(), GetParam().read, back, options)) << reader.error();
  ASSERT_EQ(back.n_vertices(), original.n_vertices());
  EXPECT_EQ(faceCycles(back), faceCycles(original));
  const bool normals = GetParam().options & Options::VertexNormal;
  EXPECT_EQ(options.check(Options::VertexNormal), normals);
  for (auto v : original.vertices())
  {
    EXPECT_EQ(back.point(v), original.point(v)) << "vertex " << v.idx();
    if (normals) {
      EXPECT_EQ(back.normal(v), original.normal(v)) << "vertex " << v.idx();
    }
  }
}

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
  std::string content;
  Options::value_type options;
};

std::string binaryOff(bool normals)
{
  // Two triangles as OpenMesh writes binary OFF: native 32-bit numbers.
  std::string bytes = normals ? "NOFF BINARY\n" : "OFF BINARY\n";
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
  for (std::int32_t face : {3, 0, 1, 2, 3, 0, 2, 3})
    put(face);
  return bytes;
}

class SameAsOpenMesh : public ::testing::TestWithParam<SameAsOpenMeshCase>
{
protected:
  static void requestEverything(GeMeshTemplate& mesh)
  {
    mesh.request_vertex_texcoords2D();
    mesh.request_halfedge_texcoords2D();
    mesh.request_face_texture_index();
  }
};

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
    StreamCapture quiet(std::cerr); // OpenMesh's warnings
    ASSERT_TRUE(OpenMesh::IO::read_mesh(theirs, path, theirOptions));
  }
  PreciseTextReader reader;
  ASSERT_TRUE(reader.read(path, ours, ourOptions)) << reader.error();

  EXPECT_EQ(static_cast<unsigned>(ourOptions), static_cast<unsigned>(theirOptions));
  ASSERT_EQ(ours.n_vertices(), theirs.n_vertices());
  ASSERT_EQ(ours.n_edges(), theirs.n_edges());
  EXPECT_EQ(faceCycles(ours), faceCycles(theirs));
  auto near = [](const Ge3D& a, const Ge3D& b) {
    for (int i = 0; i < 3; ++i)
      if (std::abs(a[i] - b[i]) > 1e-7 * std::max(1.0, std::abs(a[i])))
        return false;
    return true;
  };
  for (auto v : ours.vertices())
  {
    EXPECT_TRUE(near(ours.point(v), theirs.point(v))) << "point " << v.idx();
    EXPECT_TRUE(near(ours.normal(v), theirs.normal(v))) << "normal " << v.idx();
    EXPECT_EQ(ours.color(v), theirs.color(v)) << "colour " << v.idx();
    EXPECT_EQ(ours.texcoord2D(v), theirs.texcoord2D(v)) << "texture coordinate " << v.idx();
    EXPECT_EQ(ours.status(v).bits(), theirs.status(v).bits()) << "status " << v.idx();
  }
  for (auto h : ours.halfedges())
    EXPECT_EQ(ours.texcoord2D(h), theirs.texcoord2D(h)) << "halfedge texture coordinate " << h.idx();
  for (auto f : ours.faces())
  {
    EXPECT_EQ(ours.color(f), theirs.color(f)) << "face colour " << f.idx();
    EXPECT_EQ(ours.texture_index(f), theirs.texture_index(f)) << "texture index " << f.idx();
  }
}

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

const std::string objColoured =
  "v 0 0 0 1 0 0\nv 1 0 0 0 0.5 0\nv 0 1 0 0 0 1 1\nv 1 1 0\nv 1 1 1 0.25 0.25 0.25\nf 1 2 3\nf 2 4 3\n";
const std::string triangleWithColourLines = "v 0 0 0\nv 1 0 0\nv 0 1 0\nvc 1 0 0\nvc 0 1 0\nvc 0 0 1\nf 1 2 3\n";

// Three triangles on one edge: the importer gives the third fresh vertices.
const std::string objNonManifold = "v 0 0 0\nv 1 0 0\nv 0 1 0\nv 0 -1 0\nv 0 0 1\nf 1 2 3\nf 2 1 4\nf 1 2 5\n";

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
    SameAsOpenMeshCase{"OffBinaryNormals", "a.off", binaryOff(true), Options::VertexNormal}),
  [](const ::testing::TestParamInfo<SameAsOpenMeshCase>& info) { return std::string(info.param.name); });

// --- malformed files ---------------------------------------------------------------------

struct MalformedCase
{
  const char* name;
  PreciseTextReader::Format format;
  std::string content;
  const char* message; // a part of the error
};

class MalformedText : public ::testing::TestWithParam<MalformedCase>
{
};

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

const auto Obj = PreciseTextReader::Format::Obj;
const auto Off = PreciseTextReader::Format::Off;
const std::string triangle = "v 0 0 0\nv 1 0 0\nv 0 1 0\n";

std::string hugeBinaryOff()
{
  std::string bytes = "OFF BINARY\n";
  for (std::int32_t count : {200000000, 200000000, 0})
    bytes.append(reinterpret_cast<const char*>(&count), 4);
  return bytes + std::string(64, '\0');
}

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
    MalformedCase{"TwoCorners", Obj, triangle + "f 1 2\n", "fewer than three corners"},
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
    MalformedCase{"BinaryFaceIndexBeyond", Off,
                  [] {
                    std::string b = "OFF BINARY\n";
                    for (std::int32_t n : {3, 1, 0})
                      b.append(reinterpret_cast<const char*>(&n), 4);
                    b += std::string(36, '\0');
                    for (std::int32_t n : {3, 0, 1, 7})
                      b.append(reinterpret_cast<const char*>(&n), 4);
                    return b;
                  }(),
                  "names vertex 7"}),
  [](const ::testing::TestParamInfo<MalformedCase>& info) { return std::string(info.param.name); });

// --- what OpenMesh's readers got wrong ---------------------------------------------------

TEST(PreciseTextReader, NegativeIndicesCountBackFromTheLastVertexReadSoFar)
{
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
  EXPECT_EQ(PreciseTextReader::formatOf("dir.off/mesh.OBJ"), Obj);
  EXPECT_EQ(PreciseTextReader::formatOf("mesh.Off"), Off);
  EXPECT_EQ(PreciseTextReader::formatOf("mesh.om"), PreciseTextReader::Format::None);
  EXPECT_EQ(PreciseTextReader::formatOf("obj"), PreciseTextReader::Format::None);

  GeMeshTemplate mesh;
  Options options;
  PreciseTextReader reader;
  EXPECT_FALSE(reader.read(std::string("/no/such/folder/mesh.obj"), mesh, options));
  EXPECT_EQ(reader.error(), "/no/such/folder/mesh.obj: cannot be read");
}

} // namespace
