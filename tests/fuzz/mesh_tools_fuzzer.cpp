// libFuzzer harness of the mesh tools on what the open handler lets through: each input
// is opened as an OM file, the format whose links the file sets itself, and a mesh that
// opens goes through Split Edges and Coarsify as the plug-in's commands call them, then
// through the conversion to curves and joining. A tool that stops on an assertion,
// crashes or never ends is a finding; a refused file is an ordinary outcome.

#include "FuzzInputFile.h"
#include "MeshOpenHandler.h"

#include "ltk/Polylines.h"
#include "mtk/GeMeshTemplate.h"
#include "mtk/tools/appendMeshes.h"
#include "mtk/tools/coarsify_mesh.h"
#include "mtk/tools/meshEdgesToPolylines.h"
#include "mtk/tools/splitMeshEdges.h"

#include <cstddef>
#include <cstdint>
#include <iostream>
#include <memory>
#include <string>

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
  fuzz::prepareInputFile("zov-fuzz-tools", ".om");
  std::cout.setstate(std::ios::failbit); // Coarsify's word on odd boundaries
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
  fuzz::writeInput(data, size);
  std::string error;
  GeMeshTemplate mesh;
  if (!readMeshFile(mesh, fuzz::inputFile().c_str(), false, error))
    return 0;
  const std::unique_ptr<GeMeshTemplate> split(Orvanta::mtk::splitMeshEdges(mesh, 1, false));
  const std::unique_ptr<GeMeshTemplate> coarse(Orvanta::mtk::coarsify_mesh(mesh, -0.9));
  const std::unique_ptr<GeMeshTemplate> coarseSplit(Orvanta::mtk::coarsify_mesh(*split, -0.9));
  Orvanta::ltk::Polylines<Ge3D> curves;
  Orvanta::mtk::meshEdgesToPolylines(mesh, curves);
  GeMeshTemplate joined;
  Orvanta::mtk::appendMeshes(joined, {&mesh, coarse.get()});
  return 0;
}
