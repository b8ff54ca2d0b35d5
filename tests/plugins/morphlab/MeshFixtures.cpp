/*
 * Builds test meshes and small file helpers. makeGrid and makeStar compute vertex positions and
 * corner index lists and pass both to makeMesh, which adds all vertices in order, so list indices
 * match vertex handles, then the faces, then normals. A name-only mesh property marks meshes for
 * later recognition, and TemporaryWorkingFolder switches the process's current directory for its
 * lifetime, so relative names given to readFile and writeFile resolve inside it.
 */
#include "MeshFixtures.h"

#include "mtk/PropertyNames.h"

#include <cmath>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <unistd.h>

GeMeshTemplate* makeGrid(int nx, int ny, const std::function<Ge3D(int i, int j)>& position)
{
  std::vector<Ge3D> points;
  for (int j = 0; j <= ny; ++j)
    for (int i = 0; i <= nx; ++i)
      points.push_back(position(i, j));
  std::vector<std::vector<int>> faces;
  for (int j = 0; j < ny; ++j)
    for (int i = 0; i < nx; ++i) {
      // v is the lower-left corner of face (i, j); with nx = 2 the row stride is 3, so face (0, 0)
      // gets corners 0, 1, 4, 3, counter-clockwise seen from +z.
      const int v = j * (nx + 1) + i;
      faces.push_back({v, v + 1, v + nx + 2, v + nx + 1});
    }
  return makeMesh(points, faces);
}

std::vector<unsigned> faceColors(const GeMeshTemplate& mesh)
{
  OpenMesh::FPropHandleT<Orvanta::mtk::ColorValue> color;
  std::vector<unsigned> colors;
  if (mesh.get_property_handle(color, Orvanta::mtk::PropertyName::Color))
    for (OpenMesh::FaceHandle face : mesh.faces())
      colors.push_back(mesh.property(color, face));
  return colors;
}

namespace {
const char* const testTag = "zov test tag";
}

void tagMesh(GeMeshTemplate& mesh)
{
  OpenMesh::MPropHandleT<int> tag;
  // Only the property's existence matters: its value is never set, and isTagged looks it up by the
  // same name.
  mesh.add_property(tag, testTag);
}

bool isTagged(const GeMeshTemplate& mesh)
{
  OpenMesh::MPropHandleT<int> tag;
  return mesh.get_property_handle(tag, testTag);
}

GeMeshTemplate* makeUnitGrid(int nx, int ny)
{
  return makeGrid(nx, ny, [](int i, int j) { return Ge3D(i, j, 0); });
}

GeMeshTemplate* makeMesh(const std::vector<Ge3D>& points, const std::vector<std::vector<int>>& faces)
{
  auto* mesh = new GeMeshTemplate;
  for (const Ge3D& p : points)
    mesh->add_vertex(p);
  for (const std::vector<int>& face : faces) {
    std::vector<OpenMesh::VertexHandle> corners;
    for (int v : face)
      corners.push_back(OpenMesh::VertexHandle(v));
    mesh->add_face(corners);
  }
  mesh->update_normals();
  return mesh;
}

GeMeshTemplate* makeStar(int quads, bool closed)
{
  // Vertex 0 is the centre; spoke k is 1 + 2k, the rim vertex after it 2 + 2k.
  const int spokes = closed ? quads : quads + 1;
  // A closed star spreads its spokes over the full circle; an open fan divides it into quads + 2
  // steps, leaving a gap. For quads = 2 open, spokes sit at 0, 90 and 180 degrees and the faces
  // are {0, 1, 2, 3} and {0, 3, 4, 5}.
  const double step = 2.0 * M_PI / (closed ? quads : quads + 2);
  std::vector<Ge3D> points = {Ge3D(0, 0, 0)};
  for (int k = 0; k < spokes; ++k) {
    points.push_back(Ge3D(std::cos(k * step), std::sin(k * step), 0));
    points.push_back(Ge3D(1.5 * std::cos((k + 0.5) * step), 1.5 * std::sin((k + 0.5) * step), 0));
  }
  std::vector<std::vector<int>> faces;
  for (int k = 0; k < quads; ++k)
    faces.push_back({0, 1 + 2 * k, 2 + 2 * k, 1 + 2 * ((k + 1) % spokes)});
  return makeMesh(points, faces);
}

TemporaryWorkingFolder::TemporaryWorkingFolder()
{
  char pattern[] = "/tmp/zov-morphlab-XXXXXX";
  // mkdtemp replaces the XXXXXX of the pattern in place and creates the folder.
  path_ = mkdtemp(pattern);
  previous_ = std::filesystem::current_path().string();
  std::filesystem::current_path(path_);
}

TemporaryWorkingFolder::~TemporaryWorkingFolder()
{
  // The previous folder is restored before removal, so the process is not left inside a deleted
  // folder.
  std::filesystem::current_path(previous_);
  std::filesystem::remove_all(path_);
}

std::string readFile(const std::string& name)
{
  std::ifstream in(name, std::ios::binary);
  std::ostringstream all;
  all << in.rdbuf();
  return all.str();
}

void writeFile(const std::string& name, const std::string& content)
{
  std::ofstream(name, std::ios::binary) << content;
}
