#ifndef ZOV_FACETRY_TEST_SUPPORT_H
#define ZOV_FACETRY_TEST_SUPPORT_H

#include "Facetry.h"

#include "CoinTestEnvironment.h"
#include "FindNode.h"
#include "HeldNode.h"
#include "StreamCapture.h"
#include "TempFolder.h"

#include <gtest/gtest.h>

#include <memory>

using FacetryPtr = HeldNode<Facetry>;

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

// Earlier names the mesh-tools plug-in tests still use; they can move to the shared ones.
using FacetryCoinEnvironment = CoinTestEnvironment;
class TempDir : public TempFolder
{
public:
  TempDir() : TempFolder("facetry") {}
  std::string file(const std::string& name) const { return path(name); }
};

#endif
