#ifndef ZOV_FACETRY_TEST_SUPPORT_H
#define ZOV_FACETRY_TEST_SUPPORT_H

#include "Facetry.h"
#include "StreamCapture.h"

#include <Inventor/SoDB.h>
#include <Inventor/nodekits/SoNodeKit.h>

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iostream>
#include <iterator>
#include <memory>
#include <sstream>
#include <unistd.h>

// Coin and the node type are set up once per test program.
class FacetryCoinEnvironment : public ::testing::Environment
{
public:
  void SetUp() override
  {
    SoDB::init();
    SoNodeKit::init();
    Scenelet::initClass();
  }
};

// Render objects are reference-counted nodes: hold one reference for the test.
struct UnrefFacetry
{
  void operator()(Facetry* f) const { f->unref(); }
};
using FacetryPtr = std::unique_ptr<Facetry, UnrefFacetry>;

inline FacetryPtr hold(Facetry* object)
{
  object->ref();
  return FacetryPtr(object);
}

// Builds a mesh from points and faces (vertex index lists).
inline GeMeshTemplate* makeMesh(const std::vector<Ge3D>& points, const std::vector<std::vector<int>>& faces)
{
  auto* mesh = new GeMeshTemplate;
  for (const Ge3D& p : points)
    mesh->add_vertex(p);
  for (const auto& face : faces)
  {
    std::vector<GeMeshTemplate::VertexHandle> handles;
    for (int v : face)
      handles.push_back(mesh->vertex_handle(v));
    mesh->add_face(handles);
  }
  mesh->update_normals();
  return mesh;
}

// A quad (0 1 2 3) and a triangle (1 4 2) beside it.
inline GeMeshTemplate* makeQuadAndTriangle()
{
  return makeMesh({{0, 0, 0}, {1, 0, 0}, {1, 1, 0}, {0, 1, 0}, {2, 0.5, 0}}, {{0, 1, 2, 3}, {1, 4, 2}});
}

// A fresh folder per test, removed afterwards.
class TempDir
{
public:
  TempDir()
  {
    std::string pattern = (std::filesystem::temp_directory_path() / "facetry_XXXXXX").string();
    path_ = ::mkdtemp(pattern.data());
  }
  ~TempDir() { std::filesystem::remove_all(path_); }
  std::string file(const std::string& name) const { return (path_ / name).string(); }
  const std::filesystem::path& path() const { return path_; }

private:
  std::filesystem::path path_;
};

inline std::string readFile(const std::string& name)
{
  std::ifstream in(name, std::ios::binary);
  return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

#endif
