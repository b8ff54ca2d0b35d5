// Adding vertices instantiates OpenMesh's property push_back, which copies a
// default-constructed colour vector that is uninitialised by design; GCC's
// optimiser flags that copy in the system header.
#pragma GCC diagnostic ignored "-Wmaybe-uninitialized"

#include "ExplorationRegion.h"

#include "RayLimit.h"

#include <array>
#include <cmath>
#include <map>

double ExplorationRegion::limit(const GeVector& origin, const GeVector& ahead, const GeVector& behind,
                                const Acceptable& acceptable, double cap)
{
  // With p + L + Q at t = 1 and p - L + Q at t = -1, half their difference is L and half their sum
  // minus p is Q. For example, ahead 5, behind 1 and origin 2 give L = 2 and Q = 1.
  const GeVector linear = (ahead - behind).scaled(0.5);
  const GeVector quadratic = (ahead + behind).scaled(0.5) - origin;
  // One buffer serves every t the lambda is asked about, so probing a ray allocates nothing.
  GeVector x(origin.size);
  return rayLimit(
      [&](double t) {
        for (int i = 0; i < x.size; ++i)
          x.data[i] = origin.data[i] + t * (linear.data[i] + t * quadratic.data[i]);
        return acceptable(x);
      },
      cap);
}

std::vector<std::pair<double, double>> ExplorationRegion::outline(const PlaneMap& map, const Acceptable& acceptable,
                                                                  double cap, int rays)
{
  // The origin is evaluated once and shared by all rays, so each ray costs two more map calls.
  const GeVector origin = map(0.0, 0.0);
  std::vector<std::pair<double, double>> points;
  for (int k = 0; k < rays; ++k) {
    // Ray k lies at angle 2 pi k / rays; the default 64 rays put 16 in each quarter turn.
    const double angle = 2.0 * M_PI * k / rays;
    const double c = std::cos(angle);
    const double s = std::sin(angle);
    const double r = limit(origin, map(c, s), map(-c, -s), acceptable, cap);
    // The limit is a distance along the unit direction (c, s), so scaling that direction by it
    // gives the outline point.
    points.emplace_back(r * c, r * s);
  }
  return points;
}

GeMeshTemplate ExplorationRegion::polyhedron(const SpaceMap& map, const Acceptable& acceptable, double cap,
                                             int subdivisions)
{
  const GeVector origin = map(Ge3D(0.0, 0.0, 0.0));
  GeMeshTemplate mesh = subdividedIcosahedron(subdivisions);
  for (const auto vertex : mesh.vertices()) {
    // Every vertex of the subdivided icosahedron lies on the unit sphere, so its point is both the
    // ray's unit direction and the map's argument at t = 1.
    const Ge3D direction = mesh.point(vertex);
    mesh.set_point(vertex, limit(origin, map(direction), map(-direction), acceptable, cap) * direction);
  }
  // The vertices have moved, so the normals are recomputed.
  mesh.update_face_normals();
  mesh.update_vertex_normals();
  return mesh;
}

GeMeshTemplate ExplorationRegion::subdividedIcosahedron(int subdivisions)
{
  // g is the golden ratio; the twelve points are cyclic permutations of (0, ±1, ±g), normalised
  // onto the unit sphere below.
  const double g = (1.0 + std::sqrt(5.0)) / 2.0;
  std::vector<Ge3D> points = {{-1, g, 0}, {1, g, 0},  {-1, -g, 0}, {1, -g, 0}, {0, -1, g},  {0, 1, g},
                              {0, -1, -g}, {0, 1, -g}, {g, 0, -1},  {g, 0, 1},  {-g, 0, -1}, {-g, 0, 1}};
  std::vector<std::array<int, 3>> triangles = {
      {0, 11, 5}, {0, 5, 1},  {0, 1, 7},   {0, 7, 10}, {0, 10, 11}, {1, 5, 9}, {5, 11, 4},
      {11, 10, 2}, {10, 7, 6}, {7, 1, 8},  {3, 9, 4},  {3, 4, 2},   {3, 2, 6}, {3, 6, 8},
      {3, 8, 9},  {4, 9, 5},  {2, 4, 11}, {6, 2, 10}, {8, 6, 7},   {9, 8, 1}};
  for (Ge3D& p : points)
    p.normalize();

  for (int level = 0; level < subdivisions; ++level) {
    std::map<std::pair<int, int>, int> midpoints;
    // Each edge is shared by two triangles, and keying by the sorted index pair gives both the
    // same new vertex, so the mesh stays closed. Each level quadruples the faces: 20, 80, 320 for
    // two levels.
    auto midpoint = [&](int a, int b) {
      const std::pair<int, int> key(std::min(a, b), std::max(a, b));
      auto found = midpoints.find(key);
      if (found != midpoints.end())
        return found->second;
      // The sum of two unit points is normalised back onto the sphere.
      Ge3D m = points[a] + points[b];
      points.push_back(m.normalize());
      return midpoints[key] = static_cast<int>(points.size()) - 1;
    };
    std::vector<std::array<int, 3>> finer;
    for (const auto& t : triangles) {
      const int ab = midpoint(t[0], t[1]), bc = midpoint(t[1], t[2]), ca = midpoint(t[2], t[0]);
      // Each corner triangle keeps the vertex order of its parent, so all faces keep turning the
      // same way.
      finer.push_back({t[0], ab, ca});
      finer.push_back({t[1], bc, ab});
      finer.push_back({t[2], ca, bc});
      finer.push_back({ab, bc, ca});
    }
    triangles = finer;
  }

  GeMeshTemplate mesh;
  for (const Ge3D& p : points)
    mesh.add_vertex(p);
  for (const auto& t : triangles)
    mesh.add_face(GeMeshTemplate::VertexHandle(t[0]), GeMeshTemplate::VertexHandle(t[1]),
                  GeMeshTemplate::VertexHandle(t[2]));
  mesh.update_face_normals();
  mesh.update_vertex_normals();
  return mesh;
}
