// libFuzzer harness of the mesh open handler: each input becomes a file with the
// extension this harness was built for (MESH_FILE_EXTENSION) and is opened as the
// program opens it. Crashes, hangs and runaway allocations show up as libFuzzer
// findings; a failed open is an ordinary outcome.

#include "MeshOpenHandler.h"

#include "mtk/GeMeshTemplate.h"

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <string>
#include <unistd.h>

namespace {

std::string inputFile;
// Keeps the walk over the faces from being optimised away.
volatile std::size_t walkedCorners = 0;

} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
  // In memory where the system has such a folder: the harness writes a file per run.
  const char* folder = ::access("/dev/shm", W_OK) == 0 ? "/dev/shm" : "/tmp";
  inputFile = std::string(folder) + "/zov-fuzz-" + std::to_string(::getpid()) + MESH_FILE_EXTENSION;
  std::atexit([] { std::remove(inputFile.c_str()); });
  // The readers' own messages would drown libFuzzer's.
  omerr().disable();
  omlog().disable();
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
  {
    std::ofstream out(inputFile, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(data), std::streamsize(size));
  }
  std::string error;
  GeMeshTemplate mesh;
  // Without stored normals the handler computes them, walking every face; with them
  // (inputs of odd size) a later walk over the faces must end too.
  const bool storedNormals = size % 2 == 1;
  if (readMeshFile(mesh, inputFile.c_str(), storedNormals, error)) {
    std::size_t corners = 0;
    for (auto f : mesh.faces())
      corners += mesh.valence(f);
    walkedCorners = corners;
  }
  return 0;
}
