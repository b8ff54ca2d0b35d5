// libFuzzer harness of the mesh tools on what the open handler lets through: each input
// is opened as an OM file, the format whose links the file sets itself, and a mesh that
// opens goes through every tool of the plug-in as its commands call them: Split Edges
// and Coarsify (of the mesh and of the split mesh), the conversion to curves, joining,
// merging and scaling, then the projections onto the split mesh (which a quad mesh
// turns into faces whose first three corners lie on a line) and the curves laid onto
// the mesh. A tool that stops on an assertion, crashes or never ends is a finding, and
// so is a projection that moves a point to where no coordinate is finite; a refused
// file is an ordinary outcome.

#include "FuzzInputFile.h"
#include "MeshOpenHandler.h"
#include "PointProjection.h"
#include "PolylineProjection.h"

#include "ltk/Polylines.h"
#include "mtk/GeMeshTemplate.h"
#include "mtk/misc/MeshMerge.h"
#include "mtk/tools/appendMeshes.h"
#include "mtk/tools/coarsify_mesh.h"
#include "mtk/tools/meshEdgesToPolylines.h"
#include "mtk/tools/scalePoints.h"
#include "mtk/tools/splitMeshEdges.h"

#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <iostream>
#include <memory>
#include <string>
#include <vector>

namespace {

bool finite(const Ge3D& p)
{
  return std::isfinite(p.x) && std::isfinite(p.y) && std::isfinite(p.z);
}

// A non-finite coordinate out of a projection stops the run as a finding.
void requireFinite(const GeMeshTemplate& mesh)
{
  for (auto v : mesh.vertices())
    if (!finite(mesh.point(v)))
      std::abort();
}

void requireFinite(const std::vector<Ge3D>& points)
{
  for (const Ge3D& p : points)
    if (!finite(p))
      std::abort();
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
  fuzz::prepareInputFile("zov-fuzz-tools", ".om");
  // The tools' words on odd boundaries, merges and traces.
  std::cout.setstate(std::ios::failbit);
  std::cerr.setstate(std::ios::failbit);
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
  GeMeshTemplate merged;
  Orvanta::mtk::misc::MeshMerge<GeMeshTemplate>(&mesh).merge(&merged, 1e-3);
  GeMeshTemplate scaled = mesh;
  Orvanta::mtk::scalePoints(scaled, Ge3D(-2, 0.5, 3));

  facetools::ReferenceMesh target(split.get());
  GeMeshTemplate projected = mesh;
  facetools::projectAllVertices(projected, target);
  requireFinite(projected);
  facetools::projectVerticesBoundaryToBoundary(*coarse, target);
  requireFinite(*coarse);
  std::vector<Ge3D> points = curves.vertices;
  facetools::projectAllPoints(points, target);
  requireFinite(points);
  facetools::projectPolylines(mesh, curves, 1e-3);
  requireFinite(curves.vertices);
  return 0;
}
