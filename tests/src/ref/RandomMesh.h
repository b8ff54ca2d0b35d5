/*
 * Builds a seeded test mesh of (n+1)² jittered grid points on a wavy height field, splits each
 * quad into two triangles and computes normals; the caller owns the returned mesh.
 */
#ifndef TESTS_REF_RANDOMMESH_H
#define TESTS_REF_RANDOMMESH_H

#include "mtk/GeMeshTemplate.h"

#include <random>

namespace reftest {

/// A wavy triangulated grid of n x n quads with a jittered, open boundary.
inline GeMeshTemplate* makeWavyGrid(int n, unsigned seed)
{
  std::mt19937 rng(seed);
  std::uniform_real_distribution<double> jitter(-0.3, 0.3);
  auto* mesh = new GeMeshTemplate;
  std::vector<GeMeshTemplate::VertexHandle> v;
  for (int j = 0; j <= n; ++j)
    for (int i = 0; i <= n; ++i)
    {
      // A jitter of at most 0.3 leaves neighbouring grid points at least 0.4 apart, so the quads
      // keep their order.
      const double x = i + jitter(rng), y = j + jitter(rng);
      v.push_back(mesh->add_vertex(Ge3D(x, y, std::sin(0.7 * x) * std::cos(0.5 * y) + 0.2 * jitter(rng))));
    }
  // Vertex (i, j) is at index j*(n+1)+i, the push order of the loops above.
  auto at = [&](int i, int j) { return v[j * (n + 1) + i]; };
  for (int j = 0; j < n; ++j)
    for (int i = 0; i < n; ++i)
    {
      mesh->add_face(at(i, j), at(i + 1, j), at(i + 1, j + 1));
      mesh->add_face(at(i, j), at(i + 1, j + 1), at(i, j + 1));
    }
  mesh->update_normals();
  return mesh;
}

} // namespace reftest

#endif
