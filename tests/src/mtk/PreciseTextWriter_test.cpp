#include "mtk/PreciseTextWriter.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <sstream>
#include <unistd.h>

using Orvanta::mtk::PreciseTextFormat;
using Orvanta::mtk::preciseTextFormat;
using Orvanta::mtk::writePreciseText;
using Options = OpenMesh::IO::Options;

namespace {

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

INSTANTIATE_TEST_SUITE_P(
  Cases, PreciseTextFormatChoice,
  ::testing::Values(FormatCase{"a.obj", Options::Default, PreciseTextFormat::Obj},
                    FormatCase{"dir.x/A.OBJ", Options::VertexNormal | Options::VertexTexCoord, PreciseTextFormat::Obj},
                    FormatCase{"a.off", Options::VertexNormal, PreciseTextFormat::Off},
                    FormatCase{"a.off", Options::VertexTexCoord, PreciseTextFormat::None},
                    FormatCase{"a.off", Options::Binary, PreciseTextFormat::None},
                    FormatCase{"a.obj", Options::FaceColor, PreciseTextFormat::None},
                    FormatCase{"a.stl", Options::Default, PreciseTextFormat::None},
                    FormatCase{"a.om", Options::Default, PreciseTextFormat::None},
                    FormatCase{"obj", Options::Default, PreciseTextFormat::None}));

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

TEST(PreciseTextWriter, ObjWithNormalsAndTextureCoordinatesReadsBack)
{
  GeMeshTemplate mesh = makeQuadAndTriangle();
  mesh.request_vertex_texcoords2D();
  for (auto v : mesh.vertices())
  {
    mesh.set_normal(v, Ge3D(0, 0, 1));
    mesh.set_texcoord2D(v, OpenMesh::Vec2f(0.25f * v.idx(), 0.5f));
  }
  const std::string file =
    (std::filesystem::temp_directory_path() / ("precise_" + std::to_string(::getpid()) + ".obj")).string();
  const Options options(Options::VertexNormal | Options::VertexTexCoord);
  ASSERT_TRUE(writePreciseText(mesh, PreciseTextFormat::Obj, options, file));
  GeMeshTemplate read;
  read.request_vertex_texcoords2D();
  Options readOptions(options);
  ASSERT_TRUE(OpenMesh::IO::read_mesh(read, file, readOptions));
  EXPECT_EQ(read.n_vertices(), 5u);
  EXPECT_EQ(read.n_faces(), 2u);
  EXPECT_EQ(read.valence(read.face_handle(0)), 4u);
  EXPECT_NEAR(read.point(read.vertex_handle(4))[0], 12345.678901234567, 1e-3); // OpenMesh reads float
  EXPECT_FLOAT_EQ(read.texcoord2D(read.vertex_handle(2))[0], 0.5f);
  std::filesystem::remove(file);
}

TEST(PreciseTextWriter, UnwritableFileFails)
{
  const GeMeshTemplate mesh = makeQuadAndTriangle();
  EXPECT_FALSE(writePreciseText(mesh, PreciseTextFormat::Obj, Options(), "/nonexistent-folder/x.obj"));
}

} // namespace
