// libFuzzer harness of the mesh open handler: each input becomes a file with the
// extension this harness was built for (MESH_FILE_EXTENSION) and is opened as the
// program opens it. Crashes, hangs and runaway allocations show up as libFuzzer
// findings; a failed open is an ordinary outcome.

#include "FuzzInputFile.h"
#include "MeshOpenHandler.h"

#include "mtk/GeMeshTemplate.h"

#include <cstddef>
#include <cstdint>
#include <string>

namespace {

// Keeps the walk over the faces from being optimised away.
volatile std::size_t walkedCorners = 0;

} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
  fuzz::prepareInputFile("zov-fuzz", MESH_FILE_EXTENSION);
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
  fuzz::writeInput(data, size);
  std::string error;
  GeMeshTemplate mesh;
  // Without stored normals the handler computes them, walking every face; with them
  // (inputs of odd size) a later walk over the faces must end too.
  const bool storedNormals = size % 2 == 1;
  if (readMeshFile(mesh, fuzz::inputFile().c_str(), storedNormals, error)) {
    std::size_t corners = 0;
    for (auto f : mesh.faces())
      corners += mesh.valence(f);
    walkedCorners = corners;
  }
  return 0;
}
