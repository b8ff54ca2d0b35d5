/*
 * Tests the Ge3D and Ge2D point types and GeMeshTemplate, an OpenMesh mesh that starts with
 * standard normal, color and status properties plus an int property each on vertices, edges and
 * faces. Property lookup goes by name only. Meshes are written and read back in four file formats,
 * comparing counts and, where the reader keeps vertex order, coordinates.
 */
#include "ge/Ge2D.h"
#include "mtk/GeMeshTemplate.h"
#include "mtk/PropertyNames.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

namespace {

TEST(Ge3D, DefaultIsOriginAndOperationsWork)
{
  const Ge3D zero;
  EXPECT_EQ(zero, Ge3D(0, 0, 0));
  Ge3D a(1, 2, 3), b(4, 5, 6);
  EXPECT_EQ(a + b, Ge3D(5, 7, 9));
  EXPECT_EQ(b - a, Ge3D(3, 3, 3));
  EXPECT_EQ(a * 2.0, Ge3D(2, 4, 6));
  EXPECT_EQ(2.0 * a, Ge3D(2, 4, 6));
  EXPECT_EQ(a / 2.0, Ge3D(0.5, 1, 1.5));
  // 1*4 + 2*5 + 3*6 = 32.
  EXPECT_DOUBLE_EQ(dot(a, b), 32.0);
  EXPECT_EQ(cross(Ge3D(1, 0, 0), Ge3D(0, 1, 0)), Ge3D(0, 0, 1));
  EXPECT_DOUBLE_EQ(sqrnorm(a), 14.0);
  Ge3D c(3, 0, 4);
  // (3, 0, 4) has norm 5, so normalizing it gives a unit vector.
  EXPECT_DOUBLE_EQ(norm(c), 5.0);
  normalize(c);
  EXPECT_DOUBLE_EQ(c.norm(), 1.0);
  EXPECT_EQ(a[0], 1.0);
  EXPECT_EQ(a[1], 2.0);
  EXPECT_EQ(a[2], 3.0);
}

TEST(Ge2D, ConvertsFromGe3DDroppingZ)
{
  const Ge2D p(Ge3D(1, 2, 3));
  EXPECT_EQ(p, Ge2D(1, 2));
  EXPECT_EQ(Ge2D(), Ge2D(0, 0));
}

TEST(GeMeshTemplate, NewMeshIsEmptyWithStandardAndDefaultIntProperties)
{
  GeMeshTemplate mesh;
  EXPECT_EQ(mesh.n_vertices(), 0u);
  EXPECT_EQ(mesh.n_edges(), 0u);
  EXPECT_EQ(mesh.n_faces(), 0u);
  EXPECT_TRUE(mesh.has_vertex_normals());
  EXPECT_TRUE(mesh.has_vertex_colors());
  EXPECT_TRUE(mesh.has_vertex_status());
  EXPECT_TRUE(mesh.has_face_normals());
  EXPECT_TRUE(mesh.has_face_colors());
  EXPECT_TRUE(mesh.has_face_status());
  EXPECT_TRUE(mesh.has_edge_status());
  EXPECT_TRUE(mesh.has_halfedge_status());
  EXPECT_FALSE(mesh.has_vertex_texcoords2D());
  EXPECT_TRUE(mesh.vertexIntProperty().is_valid());
  EXPECT_TRUE(mesh.edgeIntProperty().is_valid());
  EXPECT_TRUE(mesh.faceIntProperty().is_valid());
  // The default int properties are registered under these names.
  EXPECT_NE(mesh._get_vprop("<vprop>"), nullptr);
  EXPECT_NE(mesh._get_eprop("<eprop>"), nullptr);
  EXPECT_NE(mesh._get_fprop("<fprop>"), nullptr);
  for (const char* name : {"v:points", "v:normals", "v:colors", "v:status"})
    EXPECT_NE(mesh._get_vprop(name), nullptr) << name;
  for (const char* name : {"f:normals", "f:colors", "f:status"})
    EXPECT_NE(mesh._get_fprop(name), nullptr) << name;
}

TEST(GeMeshTemplate, NameLookupIgnoresTheValueType)
{
  GeMeshTemplate mesh;
  OpenMesh::VPropHandleT<double> other;
  // A double property registered under the color name is still found, because the lookup matches
  // the name whatever the value type.
  mesh.add_property(other, Orvanta::mtk::PropertyName::Color);
  EXPECT_NE(mesh._get_vprop(Orvanta::mtk::PropertyName::Color), nullptr);
}

// A quad and a triangle sharing an edge, with coordinates that need all 17 digits.
GeMeshTemplate* makeQuadAndTriangle()
{
  auto* mesh = new GeMeshTemplate;
  std::vector<GeMeshTemplate::VertexHandle> v;
  const Ge3D points[] = {{0, 0, 0}, {1.0 / 3.0, 0, 0}, {1.0 / 3.0, 1, 0.1}, {0, 1, 1e-7}, {2.0 / 3.0, 0.5, 0.25}};
  for (const Ge3D& p : points)
    v.push_back(mesh->add_vertex(p));
  // The quad and the triangle share the edge between vertices 1 and 2.
  mesh->add_face(std::vector<GeMeshTemplate::VertexHandle>{v[0], v[1], v[2], v[3]});
  mesh->add_face(std::vector<GeMeshTemplate::VertexHandle>{v[1], v[4], v[2]});
  return mesh;
}

class MeshFileRoundTrip : public ::testing::TestWithParam<std::string>
{
};

TEST_P(MeshFileRoundTrip, KeepsTopologyAndPoints)
{
  std::unique_ptr<GeMeshTemplate> mesh(makeQuadAndTriangle());
  // The directory name includes the format and the process id, so parallel runs do not share
  // files.
  const std::filesystem::path dir = std::filesystem::temp_directory_path() / ("mtk_io_" + GetParam() + std::to_string(::getpid()));
  std::filesystem::create_directories(dir);
  const std::string file = (dir / ("mesh." + GetParam())).string();
  OpenMesh::IO::Options options;
  if (GetParam() == "stl")
    mesh->triangulate(); // STL holds triangles only
  // The last argument asks for 17 digits of precision when writing coordinates.
  ASSERT_TRUE(OpenMesh::IO::write_mesh(*mesh, file, options, 17));

  GeMeshTemplate read;
  OpenMesh::IO::Options readOptions;
  ASSERT_TRUE(OpenMesh::IO::read_mesh(read, file, readOptions));
  EXPECT_EQ(read.n_vertices(), mesh->n_vertices());
  // For STL the source was triangulated first, so the quad counts as two triangles and both meshes
  // have three faces.
  EXPECT_EQ(read.n_faces(), mesh->n_faces());
  // OpenMesh's readers parse single precision; STL readers also renumber the vertices.
  if (GetParam() != "stl") {
    // Vertices are matched by index, which holds only for readers that keep the written order.
    for (auto vh : mesh->vertices())
      for (int i = 0; i < 3; ++i)
        EXPECT_NEAR(read.point(read.vertex_handle(vh.idx()))[i], mesh->point(vh)[i], 1e-7) << GetParam() << " vertex " << vh.idx();
  }
  // Deletes the directory and the file written for this format.
  std::filesystem::remove_all(dir);
}

INSTANTIATE_TEST_SUITE_P(Formats, MeshFileRoundTrip, ::testing::Values("obj", "off", "stl", "om"));

} // namespace
