// Opens an OBJ and an OFF file of one face of n distinct corners through the mesh open
// handler, for n and 2n (default n = 100000), and prints the best time of three runs and
// the ratio of the two (goal: at most 2.5, reading time linear in the corners; OpenMesh's
// importer, which compares every two corners of a face, gave 4 and 8 s at 160,000).
//
// Usage: facetools_corner_bench [n]

#include "MeshOpenHandler.h"

#include "BenchClock.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

namespace {

// The n corners of a regular polygon, as OBJ or OFF text.
void writePolygon(int n, const std::string& path, bool obj)
{
  std::ofstream out(path);
  if (!obj)
    out << "OFF\n" << n << " 1 0\n";
  for (int k = 0; k < n; ++k)
    out << (obj ? "v " : "") << std::cos(k * 2 * M_PI / n) << " " << std::sin(k * 2 * M_PI / n) << " 0\n";
  out << (obj ? "f" : std::to_string(n));
  for (int k = 0; k < n; ++k)
    out << " " << (obj ? k + 1 : k);
  out << "\n";
}

double openSeconds(const std::string& path)
{
  return bestSecondsOf(3, [&] {
    GeMeshTemplate mesh;
    std::string error;
    if (!readMeshFile(mesh, path.c_str(), true, error) || mesh.n_faces() != 1) {
      std::fprintf(stderr, "%s: %s\n", path.c_str(), error.c_str());
      std::exit(1);
    }
  });
}

} // namespace

int main(int argc, char** argv)
{
  const int n = argc > 1 ? std::atoi(argv[1]) : 100000;
  const std::filesystem::path folder = std::filesystem::temp_directory_path() / "zov-corner-bench";
  std::filesystem::create_directories(folder);
  for (bool obj : {true, false}) {
    const char* extension = obj ? "obj" : "off";
    double seconds[2];
    for (int i = 0; i < 2; ++i) {
      const std::string path = (folder / ("polygon" + std::to_string(i) + "." + extension)).string();
      writePolygon(n << i, path, obj);
      seconds[i] = openSeconds(path);
    }
    std::printf("%s: one face of %d corners %.3f s, of %d corners %.3f s, ratio %.2f (goal <= 2.5)\n", extension, n,
                seconds[0], 2 * n, seconds[1], seconds[1] / seconds[0]);
  }
  std::filesystem::remove_all(folder);
  return 0;
}
