// Opens a quad mesh of n x n faces (default 1000 x 1000) through the mesh open handler
// and by plain OpenMesh reading of the same file, for OBJ and for binary OM, and prints
// the best time of three runs of each and their ratio (goal: at most 1.5). The handler
// adds a Facetry, the stored-property set-up and the normals; an OM file that names its
// property types is read once. Then the exact OBJ reader alone against OpenMesh's OBJ
// reader on the same file, written with every digit as zov saves it (goal: at most 1).
//
// Usage: facetools_open_bench [n]

#include "MeshOpenHandler.h"

#include "BenchClock.h"

#include "Facetry.h"
#include "mtk/PreciseTextReader.h"
#include "mtk/PreciseTextWriter.h"

#include <Inventor/SoDB.h>
#include <Inventor/nodekits/SoNodeKit.h>

#include <OpenMesh/Core/IO/MeshIO.hh>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <string>

namespace {

GeMeshTemplate grid(int n)
{
  GeMeshTemplate mesh;
  for (int j = 0; j <= n; ++j)
    for (int i = 0; i <= n; ++i)
      mesh.add_vertex(Ge3D(i, j, 0.001 * ((i * 7 + j * 13) % 17)));
  for (int j = 0; j < n; ++j)
    for (int i = 0; i < n; ++i) {
      const int v = j * (n + 1) + i;
      mesh.add_face({GeMeshTemplate::VertexHandle(v), GeMeshTemplate::VertexHandle(v + 1),
                     GeMeshTemplate::VertexHandle(v + n + 2), GeMeshTemplate::VertexHandle(v + n + 1)});
    }
  return mesh;
}

bool writeGrid(int n, const std::string& path, OpenMesh::IO::Options options)
{
  return OpenMesh::IO::write_mesh(grid(n), path, options);
}

// OpenMesh's own reading of the file; ok turns false when a read fails.
double openMeshSeconds(const std::string& path, size_t faces, bool& ok)
{
  return bestSecondsOf(3, [&] {
    GeMeshTemplate mesh;
    OpenMesh::IO::Options options;
    ok = OpenMesh::IO::read_mesh(mesh, path, options) && mesh.n_faces() == faces && ok;
  });
}

// Returns false when a read fails.
bool compareReaders(const std::string& path, size_t faces)
{
  bool ok = true;
  const double openMesh = openMeshSeconds(path, faces, ok);
  const double exact = bestSecondsOf(3, [&] {
    GeMeshTemplate mesh;
    OpenMesh::IO::Options options;
    Orvanta::mtk::PreciseTextReader reader;
    ok = reader.read(path, mesh, options) && mesh.n_faces() == faces && ok;
  });
  std::printf("OBJ  %zu faces, every digit: OpenMesh's reader %.3f s, exact reader %.3f s, ratio %.2f\n", faces,
              openMesh, exact, exact / openMesh);
  return ok;
}

// Returns false when a read fails.
bool compare(const char* label, const std::string& path, size_t faces)
{
  bool ok = true;
  const double plain = openMeshSeconds(path, faces, ok);
  const double handler = bestSecondsOf(3, [&] {
    std::string error;
    Facetry* object = openMeshFile(path.c_str(), false, error);
    ok = object && object->mesh()->n_faces() == faces && ok;
    if (object) {
      object->ref();
      object->unref();
    }
  });
  std::printf("%-4s %zu faces: OpenMesh %.3f s, open handler %.3f s, ratio %.2f\n", label, faces, plain, handler,
              handler / plain);
  return ok;
}

} // namespace

int main(int argc, char** argv)
{
  const int n = argc > 1 ? std::max(1, std::atoi(argv[1])) : 1000;
  SoDB::init();
  SoNodeKit::init();
  Scenelet::initClass();

  const std::filesystem::path folder = std::filesystem::temp_directory_path() / "facetools_open_bench";
  std::filesystem::create_directories(folder);
  const std::string obj = (folder / "grid.obj").string();
  const std::string om = (folder / "grid.om").string();
  if (!writeGrid(n, obj, OpenMesh::IO::Options()) || !writeGrid(n, om, OpenMesh::IO::Options::Binary)) {
    std::fprintf(stderr, "facetools_open_bench: cannot write the test meshes in %s\n", folder.string().c_str());
    return 1;
  }
  const size_t faces = size_t(n) * size_t(n);
  const std::string precise = (folder / "grid_precise.obj").string();
  if (!Orvanta::mtk::writePreciseText(grid(n), Orvanta::mtk::PreciseTextFormat::Obj, OpenMesh::IO::Options(), precise)) {
    std::fprintf(stderr, "facetools_open_bench: cannot write %s\n", precise.c_str());
    return 1;
  }
  const bool ok = compare("OBJ", obj, faces) && compare("OM", om, faces) && compareReaders(precise, faces);
  std::filesystem::remove_all(folder);
  return ok ? 0 : 1;
}
