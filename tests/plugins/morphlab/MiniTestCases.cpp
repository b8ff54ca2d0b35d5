/*
 * Writes, for each of three models, a folder holding an 8 x 8 saddle grid as mesh and reference
 * OBJ files, a neighbourhood of all its faces, a scene file and binary exploration files. The grid
 * is read back before the neighbourhood is built, so the saved data start from the positions a
 * reader gets. Every vector record has the length of the neighbourhood's base vector, and each
 * direction is a fixed small offset picked by a seed. The first failed write ends the run with an
 * empty result.
 */
#include "MiniTestCases.h"

#include "MeshFixtures.h"
#include "PQMeshNeighborhood.h"

#include <OpenMesh/Core/IO/MeshIO.hh>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <memory>
#include <vector>

namespace {

// Little-endian 32-bit integers, doubles and length-prefixed vector records.
class BinaryWriter
{
public:
  explicit BinaryWriter(const std::string& fileName) : out(fileName, std::ios::binary) {}
  bool ok() const { return static_cast<bool>(out); }

  // The value's in-memory bytes are written as they are, so the file's byte order is the host's.
  void integer(std::int32_t value) { out.write(reinterpret_cast<const char*>(&value), sizeof value); }
  void real(double value) { out.write(reinterpret_cast<const char*>(&value), sizeof value); }
  void record(const GeVector& v)
  {
    // A record is its size as a 4-byte integer followed by that many doubles: 3 variables take 4 +
    // 24 = 28 bytes.
    integer(v.size);
    for (int i = 0; i < v.size; ++i)
      real(v.data[i]);
  }

private:
  std::ofstream out;
};

// A direction that moves every variable by a small amount varying with \p seed.
GeVector direction(int size, int seed)
{
  GeVector v(size);
  for (int i = 0; i < size; ++i)
    v.data[i] = 0.01 * ((i * 7 + seed * 3) % 5 - 2);
  return v;
}

bool writeModel(const std::filesystem::path& folder)
{
  namespace fs = std::filesystem;
  fs::create_directories(folder / "exploration2D");
  fs::create_directories(folder / "exploration3D");
  std::unique_ptr<GeMeshTemplate> grid(
      makeGrid(8, 8, [](int i, int j) { return Ge3D(i, j, 0.04 * (i - 4) * (i - 4) - 0.02 * (j - 4) * (j - 4)); }));
  if (!OpenMesh::IO::write_mesh(*grid, (folder / "mesh.obj").string()) ||
      !OpenMesh::IO::write_mesh(*grid, (folder / "reference.obj").string()))
    return false;
  // The meshes are read back as floats: the bases start from what the reader sees.
  auto* read = new GeMeshTemplate;
  if (!OpenMesh::IO::read_mesh(*read, (folder / "mesh.obj").string())) {
    delete read;
    return false;
  }
  PQMeshNeighborhood nb;
  std::vector<int> faces(64);
  for (int f = 0; f < 64; ++f)
    faces[f] = f;
  nb.buildFromFaces(read, faces);
  std::vector<int> deformable;
  nb.classifyVertices(deformable);
  if (!nb.save((folder / "grid.gnbh").string()))
    return false;
  // The scene file names the mesh, reference and neighbourhood relative to its folder, with each
  // line ending in CR LF.
  std::ofstream(folder / "sene.gevs", std::ios::binary)
      << "Mesh: mesh.obj\r\nRef Mesh: reference.obj\r\nNeighborhood: grid.gnbh\r\n";

  GeVector base;
  // The size n of this base sets the length of every record written below.
  nb.getVariables(-1, base);
  const int n = base.size;
  const std::string model = folder.filename().string();
  std::string lower = model;
  // The lower-case name prefixes the 3-D file names, so TrainStation gives
  // trainstation_eigen0_eigen1_eigen2.exf3.
  for (char& c : lower)
    c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));

  for (const char* name : {"exploration56", "exploration34", "exploration01", "exploration23"}) {
    BinaryWriter exf((folder / "exploration2D" / (std::string(name) + ".exf")).string());
    // Layout: two zero integers, a 4-point square outline as x, y pairs, 6 energy values, then a
    // count of 6 followed by five direction records, the base and two more direction records.
    exf.integer(0);
    exf.integer(0);
    const double outline[][2] = {{-1, -1}, {1, -1}, {1, 1}, {-1, 1}};
    exf.integer(4);
    for (const auto& p : outline) {
      exf.real(p[0]);
      exf.real(p[1]);
    }
    const double energy[] = {1.0, 0.0, 1.0, 0.0, 0.0, 0.0};
    exf.integer(6);
    for (double e : energy)
      exf.real(e);
    exf.integer(6);
    for (int b = 0; b < 5; ++b)
      exf.record(direction(n, b));
    exf.record(base);
    exf.record(direction(n, 7));
    exf.record(direction(n, 8));
    if (!exf.ok())
      return false;
  }

  for (const char* triple : {"eigen0_eigen1_eigen2", "eigen3_eigen4_eigen5", "eigen10_eigen11_eigen12"}) {
    BinaryWriter exf3((folder / "exploration3D" / (lower + "_" + triple + ".exf3")).string());
    for (int i = 0; i < 3; ++i)
      exf3.integer(0);
    // A count of 10 follows three zero integers, then nine direction records, the base and three
    // more with seeds 10 to 12.
    exf3.integer(10);
    for (int b = 0; b < 9; ++b)
      exf3.record(direction(n, b));
    exf3.record(base);
    for (int d = 0; d < 3; ++d)
      exf3.record(direction(n, 10 + d));
    // Six unit points on the axes joined into 8 triangles, written beside each 3-D exploration
    // file.
    std::unique_ptr<GeMeshTemplate> octahedron(
        makeMesh({{1, 0, 0}, {-1, 0, 0}, {0, 1, 0}, {0, -1, 0}, {0, 0, 1}, {0, 0, -1}},
                 {{0, 2, 4}, {2, 1, 4}, {1, 3, 4}, {3, 0, 4}, {2, 0, 5}, {1, 2, 5}, {3, 1, 5}, {0, 3, 5}}));
    const std::string polyhedron = (folder / "exploration3D" / (lower + "_polyhedron_" + triple + ".obj")).string();
    if (!exf3.ok() || !OpenMesh::IO::write_mesh(*octahedron, polyhedron))
      return false;
  }

  // This file has no count or header: only the base, then directions with seeds 1 to 3.
  BinaryWriter reduced((folder / "ReducedIntrinsic.exf").string());
  reduced.record(base);
  for (int b = 1; b < 4; ++b)
    reduced.record(direction(n, b));
  return reduced.ok();
}

} // namespace

std::string writeMiniTestCases(const std::string& parent)
{
  const std::filesystem::path folder = std::filesystem::path(parent) / "Tessaly_TestCases";
  // Stops at the first model that fails, so the empty result tells the caller to give up; models
  // already written stay on disk.
  for (const char* model : {"Six", "Yas", "TrainStation"})
    if (!writeModel(folder / model))
      return std::string();
  return folder.string();
}
