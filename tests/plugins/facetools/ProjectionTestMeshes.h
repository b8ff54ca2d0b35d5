#ifndef TESTS_FACETOOLS_PROJECTIONTESTMESHES_H
#define TESTS_FACETOOLS_PROJECTIONTESTMESHES_H

// Target meshes of the projection tests, and a brute-force closest point to check the
// projections against.

#include "mtk/GeMeshTemplate.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <vector>

namespace projectiontest {

typedef GeMeshTemplate::VertexHandle VH;

/// nx × ny unit squares from the origin in the plane z = 0, each split into the
/// triangles (i,j) (i+1,j) (i+1,j+1) and (i,j) (i+1,j+1) (i,j+1). Vertex (i, j) has
/// index j·(nx + 1) + i.
inline GeMeshTemplate* triangleGrid(int nx, int ny)
{
  auto* mesh = new GeMeshTemplate;
  for (int j = 0; j <= ny; ++j)
    for (int i = 0; i <= nx; ++i)
      mesh->add_vertex(Ge3D(i, j, 0));
  for (int j = 0; j < ny; ++j)
    for (int i = 0; i < nx; ++i) {
      const int v = j * (nx + 1) + i;
      mesh->add_face(VH(v), VH(v + 1), VH(v + nx + 2));
      mesh->add_face(VH(v), VH(v + nx + 2), VH(v + nx + 1));
    }
  mesh->update_normals();
  return mesh;
}

/// A closed unit sphere of triangles: two poles and `rings` rings of `segments`
/// vertices, rotated off the axes so that no face lies in a coordinate plane.
inline GeMeshTemplate* triangleSphere(int rings, int segments)
{
  auto* mesh = new GeMeshTemplate;
  const double pi = std::acos(-1.0);
  auto on = [](double theta, double phi) {
    const Ge3D p(std::sin(theta) * std::cos(phi), std::sin(theta) * std::sin(phi), std::cos(theta));
    // A fixed tilt about the x axis.
    const double c = std::cos(0.3), s = std::sin(0.3);
    return Ge3D(p.x, c * p.y - s * p.z, s * p.y + c * p.z);
  };
  const VH north = mesh->add_vertex(on(0, 0));
  for (int r = 1; r <= rings; ++r)
    for (int k = 0; k < segments; ++k)
      mesh->add_vertex(on(pi * r / (rings + 1), 2 * pi * k / segments));
  const VH south = mesh->add_vertex(on(pi, 0));
  auto ring = [segments](int r, int k) { return VH(1 + (r - 1) * segments + (k % segments)); };
  for (int k = 0; k < segments; ++k) {
    mesh->add_face(north, ring(1, k), ring(1, k + 1));
    for (int r = 1; r < rings; ++r) {
      mesh->add_face(ring(r, k), ring(r + 1, k), ring(r + 1, k + 1));
      mesh->add_face(ring(r, k), ring(r + 1, k + 1), ring(r, k + 1));
    }
    mesh->add_face(ring(rings, k), south, ring(rings, k + 1));
  }
  mesh->update_normals();
  return mesh;
}

/// The closest point of triangle abc to p (Ericson, Real-Time Collision Detection 5.1.5).
inline Ge3D closestOnTriangle(const Ge3D& p, const Ge3D& a, const Ge3D& b, const Ge3D& c)
{
  const Ge3D ab = b - a, ac = c - a, ap = p - a;
  const double d1 = dot(ab, ap), d2 = dot(ac, ap);
  if (d1 <= 0 && d2 <= 0)
    return a;
  const Ge3D bp = p - b;
  const double d3 = dot(ab, bp), d4 = dot(ac, bp);
  if (d3 >= 0 && d4 <= d3)
    return b;
  const double vc = d1 * d4 - d3 * d2;
  if (vc <= 0 && d1 >= 0 && d3 <= 0)
    return a + ab * (d1 / (d1 - d3));
  const Ge3D cp = p - c;
  const double d5 = dot(ab, cp), d6 = dot(ac, cp);
  if (d6 >= 0 && d5 <= d6)
    return c;
  const double vb = d5 * d2 - d1 * d6;
  if (vb <= 0 && d2 >= 0 && d6 <= 0)
    return a + ac * (d2 / (d2 - d6));
  const double va = d3 * d6 - d5 * d4;
  if (va <= 0 && (d4 - d3) >= 0 && (d5 - d6) >= 0)
    return b + (c - b) * ((d4 - d3) / ((d4 - d3) + (d5 - d6)));
  const double denom = 1 / (va + vb + vc);
  return a + ab * (vb * denom) + ac * (vc * denom);
}

/// The smallest distance from p to any face, by trying them all.
inline double bruteForceDistance(const GeMeshTemplate& mesh, const Ge3D& p)
{
  double best = std::numeric_limits<double>::infinity();
  for (auto f : mesh.faces()) {
    std::vector<Ge3D> corner;
    for (auto v : mesh.fv_range(f))
      corner.push_back(mesh.point(v));
    best = std::min(best, (closestOnTriangle(p, corner[0], corner[1], corner[2]) - p).norm());
  }
  return best;
}

/// The closest point of segment ab to p.
inline Ge3D closestOnSegment(const Ge3D& p, const Ge3D& a, const Ge3D& b)
{
  const double t = std::clamp(dot(p - a, b - a) / (b - a).sqrnorm(), 0.0, 1.0);
  return a + (b - a) * t;
}

} // namespace projectiontest

#endif
