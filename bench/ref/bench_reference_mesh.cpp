// Times closest-point queries of ReferenceTriangleMesh on a wavy grid of 2 x 320 x 320
// triangles (204,800) and compares them with a brute-force scan over every triangle on
// a sample of the same queries. Prints queries per second and the speed-up; exits
// non-zero when a sampled answer differs from the brute-force distance.
//
//   bench_reference_mesh [queries]      (default 20000)

#include "ref/ReferenceTriangleMesh.h"

#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <limits>
#include <random>
#include <vector>

namespace {

using Clock = std::chrono::steady_clock;

// Builds a 320 by 320 wavy height grid, builds a ReferenceTriangleMesh over a copy of it, and
// times closest-point queries at random points. A brute-force minimum over every triangle's
// squaredDistance, run on the first queries only, checks the tree's answers. The exit status is
// non-zero when any sampled answer differs.
GeMeshTemplate makeWavyGrid(int n)
{
  GeMeshTemplate mesh;
  std::vector<GeMeshTemplate::VertexHandle> v;
  v.reserve((n + 1) * (n + 1));
  for (int j = 0; j <= n; ++j)
    for (int i = 0; i <= n; ++i)
      v.push_back(mesh.add_vertex(Ge3D(i, j, 3.0 * std::sin(0.05 * i) * std::cos(0.07 * j))));
  // Vertices are stored row by row, so (i, j) sits at j * (n + 1) + i; with n = 320, (1, 1) is
  // index 322.
  auto at = [&](int i, int j) { return v[j * (n + 1) + i]; };
  for (int j = 0; j < n; ++j)
    for (int i = 0; i < n; ++i)
    {
      // Each cell is split along its diagonal from (i, j) to (i + 1, j + 1), giving 2 * n * n
      // faces: 204,800 for n = 320.
      mesh.add_face(at(i, j), at(i + 1, j), at(i + 1, j + 1));
      mesh.add_face(at(i, j), at(i + 1, j + 1), at(i, j + 1));
    }
  return mesh;
}

std::vector<Orvanta::ref::TrianglePrimitive> triangles(const GeMeshTemplate& mesh)
{
  std::vector<Orvanta::ref::TrianglePrimitive> result;
  for (auto f : mesh.faces())
  {
    Orvanta::ref::TrianglePrimitive t;
    int k = 0;
    for (auto v : mesh.fv_range(f))
      t.corner[k++] = mesh.point(v);
    result.push_back(t);
  }
  return result;
}

double seconds(Clock::time_point from) { return std::chrono::duration<double>(Clock::now() - from).count(); }

} // namespace

int main(int argc, char** argv)
{
  const int queryCount = argc > 1 ? std::atoi(argv[1]) : 20000;
  const int gridSize = 320;
  // The brute-force sample is held between 1 and 200 queries; the default of 20000 samples 200.
  const int sampleCount = std::max(1, std::min(queryCount, 200));

  const GeMeshTemplate mesh = makeWavyGrid(gridSize);
  GeMeshTemplate copy = mesh;
  Clock::time_point start = Clock::now();
  // The reference mesh keeps the address of copy, so copy must outlive reference.
  Orvanta::ref::ReferenceTriangleMesh<GeMeshTemplate> reference(&copy);
  const double buildTime = seconds(start);

  // The fixed seed gives the same queries on every run. Points reach 10 units past the grid's
  // edges and 8 above or below it, while grid heights stay within 3.
  std::mt19937 rng(42);
  std::uniform_real_distribution<double> xy(-10, gridSize + 10), z(-8, 8);
  std::vector<Ge3D> queries;
  for (int i = 0; i < queryCount; ++i)
    queries.emplace_back(xy(rng), xy(rng), z(rng));

  std::vector<double> treeDistances(queries.size());
  start = Clock::now();
  for (std::size_t i = 0; i < queries.size(); ++i)
  {
    Ge3D closest;
    treeDistances[i] = reference.closestPoint(queries[i], closest);
  }
  const double treeTime = seconds(start);

  const auto all = triangles(mesh);
  int mismatches = 0;
  start = Clock::now();
  for (int i = 0; i < sampleCount; ++i)
  {
    double best = std::numeric_limits<double>::infinity();
    for (const auto& t : all)
    {
      Ge3D closest;
      best = std::min(best, t.squaredDistance(queries[i], closest));
    }
    // Exact equality is required, so any difference in the last bit counts as a mismatch.
    if (best != treeDistances[i])
      ++mismatches;
  }
  const double bruteTime = seconds(start);

  const double treeRate = queryCount / treeTime;
  const double bruteRate = sampleCount / bruteTime;
  std::printf("triangles: %zu\n", static_cast<std::size_t>(mesh.n_faces()));
  std::printf("build: %.3f s\n", buildTime);
  std::printf("box tree: %d queries in %.3f s = %.0f queries/s\n", queryCount, treeTime, treeRate);
  std::printf("brute force: %d queries in %.3f s = %.1f queries/s\n", sampleCount, bruteTime, bruteRate);
  // Both rates are per query, so their ratio compares the two methods despite their different
  // query counts.
  std::printf("speed-up: %.0fx\n", treeRate / bruteRate);
  std::printf("mismatches on the sample: %d\n", mismatches);
  return mismatches == 0 ? 0 : 1;
}
