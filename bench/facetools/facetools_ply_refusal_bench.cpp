// Opens, through the mesh open handler, the PLY files that OpenMesh's reader hung on, ran
// away on or read wrong, and prints for each the time and the memory its opening added
// at the peak, each in a child process of its own, with the handler's verdict. Goal:
// each refused (or opened right) within a second and 50 MB.
//
// Usage: facetools_ply_refusal_bench

#include "MeshOpenHandler.h"

#include "BenchChild.h"
#include "BenchClock.h"
#include "BenchMemory.h"

#include "Facetry.h"

#include <Inventor/SoDB.h>
#include <Inventor/nodekits/SoNodeKit.h>

#include <OpenMesh/Core/System/omstream.hh>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace {

const std::string triangleHeader = "ply\nformat ascii 1.0\nelement vertex 3\nproperty float x\nproperty float y\n"
                                   "property float z\nelement face 1\nproperty list uchar int vertex_indices\n"
                                   "end_header\n";
const std::string triangleValues = "0 0 0\n1 0 0\n0 1 0\n";

// A PLY triangle whose face line is `face`, its indices of `indexType`.
std::string triangleWithFace(const std::string& face, const std::string& indexType = "int")
{
  return "ply\nformat ascii 1.0\nelement vertex 3\nproperty float x\nproperty float y\nproperty float z\n"
         "element face 1\nproperty list uchar " + indexType + " vertex_indices\nend_header\n" + triangleValues + face;
}

// Binary PLY of three vertices of char coordinates.
std::string charCoordinates()
{
  std::string bytes = "ply\nformat binary_little_endian 1.0\nelement vertex 3\nproperty char x\nproperty char y\n"
                      "property char z\nelement face 1\nproperty list uchar int vertex_indices\nend_header\n";
  const char values[9] = {0, 0, 0, 1, 0, 0, 0, 1, 0};
  bytes.append(values, sizeof values);
  const unsigned char face[13] = {3, 0, 0, 0, 0, 1, 0, 0, 0, 2, 0, 0, 0};
  bytes.append(reinterpret_cast<const char*>(face), sizeof face);
  return bytes;
}

struct Case
{
  const char* name;
  std::string bytes;
  std::uintmax_t size = 0;     // larger: the rest is holes, which read as NUL bytes
  std::size_t commentMiB = 0;  // a comment of so many MiB follows `bytes`, then the header's end
};

std::vector<Case> cases()
{
  const std::string noVersion = "ply\nformat ascii\n" + triangleHeader.substr(triangleHeader.find("element")) + triangleValues + "3 0 1 2\n";
  return {
    {"format without version", noVersion},
    {"format ascii x", "ply\nformat ascii x\n" + triangleHeader.substr(triangleHeader.find("element")) + triangleValues},
    {"element of 2^32 without property",
     triangleHeader.substr(0, triangleHeader.find("end_header")) + "element extra 4294967296\nend_header\n" + triangleValues + "3 0 1 2\n"},
    {"element of 9e18", triangleHeader.substr(0, triangleHeader.find("end_header")) +
                          "element extra 9000000000000000000\nproperty char c\nend_header\n" + triangleValues + "3 0 1 2\n"},
    {"2e9 faces without property",
     "ply\nformat ascii 1.0\nelement vertex 3\nproperty float x\nproperty float y\nproperty float z\n"
     "element face 2000000000\nend_header\n" + triangleValues},
    {"3 GB of NUL bytes", "", std::uintmax_t(3) << 30},
    {"300 MB comment line", "ply\nformat ascii 1.0\ncomment ", 0, 300},
    {"char coordinates", charCoordinates()},
    {"index out of range", triangleWithFace("3 0 1 7\n")},
    {"negative index", triangleWithFace("3 0 -1 2\n")},
    {"index 4294967295", triangleWithFace("3 0 1 4294967295\n", "uint")},
    {"list count 2", triangleWithFace("2 0 1\n        ")},
    {"float indices", triangleWithFace("3 0 1 2\n", "float")},
    {"repeated corner", triangleWithFace("3 0 1 0\n")},
    {"face colour before the corners",
     "ply\nformat ascii 1.0\nelement vertex 3\nproperty float x\nproperty float y\nproperty float z\n"
     "element face 1\nproperty uchar red\nproperty list uchar int vertex_indices\nend_header\n" + triangleValues +
       "200 3 0 1 2\n"},
  };
}

/// The child's part: opens the file once and prints seconds, kilobytes added at the
/// peak, and the verdict's reason line.
int openOnce(const std::string& file)
{
  std::ofstream("/proc/self/clear_refs") << "5";
  const long before = statusKilobytes("VmHWM");
  std::string error;
  Facetry* object = nullptr;
  const double seconds = secondsOf([&] { object = openMeshFile(file.c_str(), false, error); });
  const long added = statusKilobytes("VmHWM") - before;
  const std::string verdict = object ? "opened, " + std::to_string(object->mesh()->n_faces()) + " face(s)"
                                     : error.substr(error.find('\n') + 1);
  std::printf("%.4f %ld %s\n", seconds, added, verdict.c_str());
  return 0;
}

} // namespace

int main(int argc, char** argv)
{
  SoDB::init();
  SoNodeKit::init();
  Scenelet::initClass();
  omerr().disable();
  if (argc == 3 && std::string(argv[1]) == "--open")
    return openOnce(argv[2]);

  const std::filesystem::path folder = std::filesystem::temp_directory_path() / "facetools_ply_refusal_bench";
  std::filesystem::create_directories(folder);
  std::printf("%-32s %9s %9s  %s\n", "PLY file", "seconds", "MB added", "verdict");
  bool ok = true;
  for (const Case& c : cases())
  {
    const std::string file = (folder / "case.ply").string();
    {
      std::ofstream out(file, std::ios::binary | std::ios::trunc);
      out << c.bytes;
      const std::string mebibyte(1 << 20, 'x');
      for (std::size_t i = 0; i < c.commentMiB; ++i)
        out << mebibyte;
      if (c.commentMiB > 0)
        out << "\nend_header\n";
    }
    if (c.size > c.bytes.size())
      std::filesystem::resize_file(file, c.size);
    BenchChild child({"--open", file});
    double seconds = -1;
    long added = -1;
    char verdict[512] = "";
    const std::string report = child.readAll();
    std::sscanf(report.c_str(), "%lf %ld %511[^\n]", &seconds, &added, verdict);
    std::printf("%-32s %9.4f %9.1f  %s\n", c.name, seconds, added / 1024.0, verdict);
    ok = ok && seconds >= 0 && seconds < 1 && added < 50 * 1024;
  }
  std::filesystem::remove_all(folder);
  return ok ? 0 : 1;
}
