/*
 * Finds the generated test cases below a folder named by an environment variable, lists the fixed
 * cases, and loads a model's scene and exploration files with the project's readers.
 * readSceneNames supplies the file names. loadScene reads the mesh with its coordinates as written
 * and loads the neighbourhood on it. loadExploration then reads an exploration file sized to three
 * variables per deformable vertex. The planarity helpers take the largest |phi| over type-1 faces,
 * on a given mesh or on a sample that is added to the neighbourhood and removed again. patchMove
 * scales the largest vertex displacement by the mean quad diagonal.
 */
#include "TestCaseFolder.h"

#include "ExplorationSampling.h"
#include "QuadPlanarity.h"
#include "VertexStar.h"

#include "mtk/PreciseTextReader.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <fstream>
#include <iterator>

std::string testCaseDir()
{
  const char* folder = std::getenv("ZOV_TESTCASE_DIR");
  return folder ? folder : "Tessaly_TestCases";
}

std::string testCasePath(const std::string& relative)
{
  return testCaseDir() + "/" + relative;
}

void PrintTo(const Exploration2DCase& c, std::ostream* os)
{
  *os << c.file;
}

std::string testNameOf(const Exploration2DCase& c)
{
  // The two direction numbers are joined with no separator, so the case with first 5 and second 6
  // is named "Six56".
  return c.model + std::to_string(c.first) + std::to_string(c.second);
}

const std::vector<std::string>& testCaseModels()
{
  static const std::vector<std::string> models = {"Six", "Yas", "TrainStation"};
  return models;
}

const std::vector<Exploration2DCase>& exploration2DCases()
{
  // The first and second numbers are the eigen indices whose directions the file holds in its
  // bases 3 and 4.
  static const std::vector<Exploration2DCase> cases = {
      {"Six", "Six/exploration2D/exploration56.exf", 5, 6},
      {"Six", "Six/exploration2D/exploration34.exf", 3, 4},
      {"Yas", "Yas/exploration2D/exploration01.exf", 0, 1},
      {"Yas", "Yas/exploration2D/exploration23.exf", 2, 3}};
  return cases;
}

const std::vector<Exploration3DCase>& exploration3DCases()
{
  // The three directions are the eigen indices held in bases 6 to 8 of the .exf3 file, and the
  // polyhedron bounds the region sampled in that space.
  static const std::vector<Exploration3DCase> cases = {
      {"Six", "Six/exploration3D/six_eigen0_eigen1_eigen2.exf3",
       "Six/exploration3D/six_polyhedron_eigen0_eigen1_eigen2.obj", {0, 1, 2}},
      {"Six", "Six/exploration3D/six_eigen3_eigen4_eigen5.exf3",
       "Six/exploration3D/six_polyhedron_eigen3_eigen4_eigen5.obj", {3, 4, 5}},
      {"Yas", "Yas/exploration3D/yas_eigen0_eigen1_eigen2.exf3",
       "Yas/exploration3D/yas_polyhedron_eigen0_eigen1_eigen2.obj", {0, 1, 2}},
      {"Yas", "Yas/exploration3D/yas_eigen10_eigen11_eigen12.exf3",
       "Yas/exploration3D/yas_polyhedron_eigen10_eigen11_eigen12.obj", {10, 11, 12}}};
  return cases;
}

const std::vector<std::string>& reducedIntrinsicModels()
{
  static const std::vector<std::string> models = {"TrainStation", "Six"};
  return models;
}

bool readSceneNames(const std::string& model, SceneNames& names)
{
  // The file is read in binary so its CR LF pairs reach the parser unchanged. A missing file gives
  // empty text, which fails the first key check.
  std::ifstream in(testCasePath(model + "/sene.gevs"), std::ios::binary);
  const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  const char* keys[3] = {"Mesh: ", "Ref Mesh: ", "Neighborhood: "};
  std::string* values[3] = {&names.mesh, &names.referenceMesh, &names.neighborhood};
  std::size_t at = 0;
  // Each line must start with its key at position at and end in CR LF, and the value is what lies
  // between. Example: "Mesh: a.obj\r\n" gives end 11, value substr(6, 5) = "a.obj", and the next
  // line starts at 13.
  for (int line = 0; line < 3; ++line) {
    const std::string key = keys[line];
    const std::size_t end = text.find("\r\n", at);
    if (text.compare(at, key.size(), key) != 0 || end == std::string::npos)
      return false;
    *values[line] = text.substr(at + key.size(), end - at - key.size());
    at = end + 2;
  }
  // Anything after the third CR LF, even a blank line, fails the read.
  return at == text.size();
}

std::unique_ptr<GeMeshTemplate> readObjExactly(const std::string& fileName)
{
  auto mesh = std::make_unique<GeMeshTemplate>();
  OpenMesh::IO::Options options;
  Orvanta::mtk::PreciseTextReader reader;
  if (!reader.read(fileName, *mesh, options))
    return nullptr;
  // Face normals come first because OpenMesh derives vertex normals from them.
  mesh->update_face_normals();
  mesh->update_vertex_normals();
  return mesh;
}

std::unique_ptr<PQMeshNeighborhood> loadScene(const std::string& model)
{
  SceneNames names;
  if (!readSceneNames(model, names))
    return nullptr;
  // The reference mesh name is read but not loaded here.
  std::unique_ptr<GeMeshTemplate> mesh = readObjExactly(testCasePath(model + "/" + names.mesh));
  auto nb = std::make_unique<PQMeshNeighborhood>();
  // The null check short-circuits before release. Once load is called, this function no longer
  // deletes the mesh, whatever load returns.
  if (!mesh || !nb->load(mesh.release(), testCasePath(model + "/" + names.neighborhood)))
    return nullptr;
  return nb;
}

LoadedExploration loadExploration(const std::string& model, const std::string& file, ExplorationKind kind)
{
  LoadedExploration loaded;
  loaded.nb = loadScene(model);
  if (!loaded.nb)
    return loaded;
  const std::string path = testCasePath(file);
  // Three variables (x, y, z) per deformable vertex, the layout patchMove indexes as 3k to 3k+2.
  const int length = 3 * loaded.nb->deformableCount();
  // Any kind other than Plane or Space takes the reduced-intrinsic reader.
  const bool read = kind == ExplorationKind::Plane   ? loaded.read.readExploration2DFile(path.c_str(), length)
                    : kind == ExplorationKind::Space ? loaded.read.readExploration3DFile(path.c_str(), length)
                                                     : loaded.read.readReducedIntrinsicFile(path.c_str(), length);
  if (!read)
    loaded.nb.reset();
  return loaded;
}

GeVector spaceVector(const LoadedExploration& e, const Ge3D& p, bool osculant)
{
  return ExplorationSampling::explorationVector(e.read.explorationBases, p.x, p.y, p.z, osculant,
                                                3 * e.nb->deformableCount());
}

namespace {

/// Largest |phi| over the faces of \p nb whose type is 1, their corners read
/// from \p mesh and placed by \p position (a vertex index to its point).
template <class Position>
double largestPhi(const PQMeshNeighborhood& nb, const GeMeshTemplate& mesh, const Position& position)
{
  double largest = 0.0;
  for (int i = 0; i < nb.faceCount(); ++i) {
    if (nb.faceType(i) != 1)
      continue;
    const std::vector<int> c = faceCorners(mesh, OpenMesh::FaceHandle(nb.faces[i]));
    const QuadPlanarity quad(position(c[0]), position(c[1]), position(c[2]), position(c[3]));
    // The loop starts from 0, so a neighbourhood with no type-1 faces gives 0. A degenerate quad
    // also counts as 0 and never raises the result. Only the first four corners are used.
    largest = std::max(largest, quad.degenerate() ? 0.0 : std::fabs(quad.phi()));
  }
  return largest;
}

} // namespace

double regionPlanarity(const PQMeshNeighborhood& nb, const GeMeshTemplate& mesh)
{
  return largestPhi(nb, mesh, [&mesh](int vertex) { return mesh.point(OpenMesh::VertexHandle(vertex)); });
}

double samplePlanarity(PQMeshNeighborhood& nb, const GeVector& variables)
{
  // addSample may refuse the vector. This shows up as an unchanged sample count, and the infinite
  // result then never reads as a small planarity.
  const int before = nb.sampleCount();
  nb.addSample(variables);
  if (nb.sampleCount() == before)
    return HUGE_VAL;
  const int sample = nb.sampleCount() - 1;
  const double largest =
      largestPhi(nb, *nb.mesh(), [&nb, sample](int vertex) { return nb.vertexPosition(vertex, sample); });
  // The sample is removed after measuring, so nb's sample count ends as it began.
  nb.removeSample(sample);
  return largest;
}

double meanRegionDiagonal(const PQMeshNeighborhood& nb)
{
  const GeMeshTemplate& mesh = *nb.mesh();
  double sum = 0.0;
  int count = 0;
  for (int i = 0; i < nb.faceCount(); ++i) {
    if (nb.faceType(i) != 1)
      continue;
    const std::vector<int> c = faceCorners(mesh, OpenMesh::FaceHandle(nb.faces[i]));
    auto point = [&](int k) { return mesh.point(OpenMesh::VertexHandle(c[k])); };
    // Each type-1 quad gives both diagonals, corner 0 to 2 and corner 1 to 3, so count grows by
    // two per face.
    sum += norm(point(0) - point(2)) + norm(point(1) - point(3));
    count += 2;
  }
  return count ? sum / count : 0.0;
}

double patchMove(const PQMeshNeighborhood& nb, const GeVector& variables)
{
  GeVector base;
  nb.getVariables(-1, base);
  double largest = 0.0;
  // Three-argument hypot gives each deformable vertex's distance from the base. Example: a move of
  // (3, 4, 0) is 5, and with a mean diagonal of 2.5 the result is 2.
  for (int k = 0; k < nb.deformableCount(); ++k)
    largest = std::max(largest, std::hypot(variables.data[3 * k] - base.data[3 * k],
                                           variables.data[3 * k + 1] - base.data[3 * k + 1],
                                           variables.data[3 * k + 2] - base.data[3 * k + 2]));
  // With no type-1 faces the divisor is 0, so the result is infinite, or NaN when nothing moves.
  return largest / meanRegionDiagonal(nb);
}
