// Saves a quad mesh of n x n faces (default 1000 x 1000) through Facetry::saveAs and
// through OpenMesh's own writer at 17 digits, in every format Facetry writes, and prints
// per format the CPU time of each (best of three runs, in this process) and the peak
// memory each save adds to the mesh's (each in a child process of its own). The same
// save over a file of two names, which is rewritten in place (behind a copy of its
// earlier content), is timed too. Goals: at most 1.3 times OpenMesh's CPU time, in place
// as well, and at most a tenth of the mesh's memory added.
// OpenMesh's STL writers break on the first face that is not a triangle, so they get the
// same triangles as Facetry's fans.
//
// Usage: facetry_save_bench [n]

#include "BenchChild.h"
#include "BenchClock.h"
#include "BenchMemory.h"

#include "Facetry.h"

#include <Inventor/SoDB.h>
#include <Inventor/nodekits/SoNodeKit.h>

#include <OpenMesh/Core/IO/MeshIO.hh>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>

#include <unistd.h>

namespace {

const char* const extensions[] = {"obj", "off", "stl", "stlb", "om", "ply"};

GeMeshTemplate* grid(int n, bool triangles)
{
  auto* mesh = new GeMeshTemplate;
  for (int j = 0; j <= n; ++j)
    for (int i = 0; i <= n; ++i)
      mesh->add_vertex(Ge3D(i / 3.0, j / 7.0, 0.001 * ((i * 7 + j * 13) % 17) + 1.0 / 9.0));
  for (int j = 0; j < n; ++j)
    for (int i = 0; i < n; ++i) {
      const GeMeshTemplate::VertexHandle a(j * (n + 1) + i), b(j * (n + 1) + i + 1), c(j * (n + 1) + i + n + 2),
        d(j * (n + 1) + i + n + 1);
      if (triangles) {
        mesh->add_face(a, b, c);
        mesh->add_face(a, c, d);
      } else
        mesh->add_face(std::vector<GeMeshTemplate::VertexHandle>{a, b, c, d});
    }
  return mesh;
}

double cpuSeconds()
{
  timespec now;
  clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &now);
  return now.tv_sec + now.tv_nsec * 1e-9;
}

/// The least CPU time of three calls.
double bestCpuSecondsOf(const std::function<void()>& run)
{
  double best = 1e300;
  for (int i = 0; i < 3; ++i) {
    const double start = cpuSeconds();
    run();
    best = std::min(best, cpuSeconds() - start);
  }
  return best;
}

bool saveOurs(const Facetry& object, const std::string& file)
{
  std::string error;
  const bool saved = object.saveAs(file.c_str(), Scenelet::OBJ_FORMAT, error);
  if (!saved)
    std::fprintf(stderr, "facetry_save_bench: %s\n", error.c_str());
  return saved;
}

bool saveOpenMesh(const GeMeshTemplate& mesh, const std::string& file)
{
  const bool binary = file.size() > 5 && file.compare(file.size() - 5, 5, ".stlb") == 0;
  const bool saved = OpenMesh::IO::write_mesh(mesh, file, binary ? OpenMesh::IO::Options::Binary : OpenMesh::IO::Options(), 17);
  if (!saved)
    std::fprintf(stderr, "facetry_save_bench: OpenMesh cannot write %s\n", file.c_str());
  return saved;
}

bool isStl(const std::string& extension)
{
  return extension == "stl" || extension == "stlb";
}

/// The child's part: builds the mesh, saves it once with `writer` ("ours" or "openmesh")
/// and prints the mesh's kilobytes and those the save added to the peak.
int measureMemory(const std::string& extension, const std::string& writer, int n, const std::string& file)
{
  const long start = statusKilobytes("VmRSS");
  Facetry& object = *new Facetry(grid(n, writer == "openmesh" && isStl(extension)));
  object.ref();
  const long meshKilobytes = statusKilobytes("VmRSS") - start;
  // From here the peak is the present size.
  std::ofstream("/proc/self/clear_refs") << "5";
  const long before = statusKilobytes("VmHWM");
  const bool saved = writer == "ours" ? saveOurs(object, file) : saveOpenMesh(*object.mesh(), file);
  std::printf("%ld %ld\n", meshKilobytes, statusKilobytes("VmHWM") - before);
  object.unref();
  return saved ? 0 : 1;
}

/// Runs the memory measurement in a child: the mesh's and the added kilobytes.
std::pair<long, long> memoryOf(const std::string& extension, const std::string& writer, int n, const std::string& file)
{
  BenchChild child({"--memory", extension, writer, std::to_string(n), file});
  long mesh = -1, added = -1;
  std::sscanf(child.readAll().c_str(), "%ld %ld", &mesh, &added);
  return {mesh, added};
}

} // namespace

int main(int argc, char** argv)
{
  SoDB::init();
  SoNodeKit::init();
  Scenelet::initClass();
  if (argc == 6 && std::string(argv[1]) == "--memory")
    return measureMemory(argv[2], argv[3], std::atoi(argv[4]), argv[5]);

  const int n = argc > 1 ? std::max(1, std::atoi(argv[1])) : 1000;
  // A folder of this run's own: two runs at once must not remove each other's files.
  const std::filesystem::path folder =
    std::filesystem::temp_directory_path() / ("facetry_save_bench-" + std::to_string(::getpid()));
  std::filesystem::create_directories(folder);
  Facetry& quads = *new Facetry(grid(n, false));
  quads.ref();
  const GeMeshTemplate* triangles = grid(n, true);
  std::printf("%d x %d quads; CPU seconds best of 3, memory added to the mesh's at the peak\n", n, n);
  std::printf("%-5s %9s %9s %6s %9s %6s | %9s %9s %9s %7s\n", "", "OpenMesh", "Facetry", "ratio", "in place",
              "ratio", "mesh MB", "OpenMesh", "Facetry", "share");
  bool ok = true;
  for (const std::string extension : extensions) {
    const std::string ours = (folder / ("ours." + extension)).string();
    const std::string theirs = (folder / ("theirs." + extension)).string();
    const GeMeshTemplate& baseline = isStl(extension) ? *triangles : *quads.mesh();
    const double openMesh = bestCpuSecondsOf([&] { ok = saveOpenMesh(baseline, theirs) && ok; });
    const double facetry = bestCpuSecondsOf([&] { ok = saveOurs(quads, ours) && ok; });
    const std::string secondName = ours + ".second";
    std::filesystem::remove(secondName);
    std::filesystem::create_hard_link(ours, secondName);
    const double inPlace = bestCpuSecondsOf([&] { ok = saveOurs(quads, ours) && ok; });
    std::filesystem::remove(secondName);
    const std::pair<long, long> theirMemory = memoryOf(extension, "openmesh", n, theirs);
    const std::pair<long, long> ourMemory = memoryOf(extension, "ours", n, ours);
    std::printf("%-5s %9.3f %9.3f %6.2f %9.3f %6.2f | %9.1f %9.1f %9.1f %7.3f\n", extension.c_str(), openMesh, facetry,
                facetry / openMesh, inPlace, inPlace / openMesh, ourMemory.first / 1024.0, theirMemory.second / 1024.0, ourMemory.second / 1024.0,
                double(ourMemory.second) / ourMemory.first);
    std::fflush(stdout);
  }
  delete triangles;
  quads.unref();
  std::filesystem::remove_all(folder);
  return ok ? 0 : 1;
}
