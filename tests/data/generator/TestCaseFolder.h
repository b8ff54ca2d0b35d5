#ifndef ZOV_TESTS_DATAGEN_TESTCASEFOLDER_H
#define ZOV_TESTS_DATAGEN_TESTCASEFOLDER_H

// The generated exploration test cases as the tests read them: where the folder
// is, which files Tessaly_TestCases must hold, and their contents read back with
// the project's own readers.

#include "ExplorationBases.h"
#include "PQMeshNeighborhood.h"
#include "mtk/GeMeshTemplate.h"

#include <memory>
#include <ostream>
#include <string>
#include <vector>

/// The folder from ZOV_TESTCASE_DIR; "Tessaly_TestCases" when it is not set.
std::string testCaseDir();
/// \p relative (a path below the test-case folder) as a full name.
std::string testCasePath(const std::string& relative);

/// A 2-D exploration file of the layout and the tangent directions it spans.
struct Exploration2DCase
{
  std::string model;
  std::string file; ///< below the test-case folder
  int first;
  int second;
};

/// Names a case by its file in test output.
void PrintTo(const Exploration2DCase& c, std::ostream* os);
/// A name of the case fit for a test's name: the model and its two directions ("Six56").
std::string testNameOf(const Exploration2DCase& c);

/// A 3-D exploration file of the layout, its polyhedron and its directions.
struct Exploration3DCase
{
  std::string model;
  std::string file;
  std::string polyhedron;
  int directions[3];
};

const std::vector<std::string>& testCaseModels();
const std::vector<Exploration2DCase>& exploration2DCases();
const std::vector<Exploration3DCase>& exploration3DCases();
/// Models whose folder holds "ReducedIntrinsic.exf".
const std::vector<std::string>& reducedIntrinsicModels();

/// The three names of a scene file, read by its exact layout: "Mesh: ",
/// "Ref Mesh: " and "Neighborhood: " lines, each ended by CR LF. False when the
/// file differs from that layout.
struct SceneNames
{
  std::string mesh;
  std::string referenceMesh;
  std::string neighborhood;
};
bool readSceneNames(const std::string& model, SceneNames& names);

/// An OBJ file with its coordinates as written, and its normals computed; null when it
/// cannot be read.
std::unique_ptr<GeMeshTemplate> readObjExactly(const std::string& fileName);

/// The model's scene loaded as the panel loads it: the neighbourhood file on the
/// scene's mesh; null when any of it fails.
std::unique_ptr<PQMeshNeighborhood> loadScene(const std::string& model);

/// A model's scene with one of its exploration files, read with the length of
/// the scene's variable vectors; \p nb is null when either cannot be read.
struct LoadedExploration
{
  std::unique_ptr<PQMeshNeighborhood> nb;
  ExplorationBases read;
};
enum class ExplorationKind { Plane, Space, ReducedIntrinsic };
/// \p file is below the test-case folder.
LoadedExploration loadExploration(const std::string& model, const std::string& file, ExplorationKind kind);
/// The tangent or osculant variable vector of point \p p of a loaded 3-D
/// exploration file, as the 3-D view builds it.
GeVector spaceVector(const LoadedExploration& e, const Ge3D& p, bool osculant);

/// Largest |phi| over the faces of the neighbourhood whose type is 1, measured
/// on \p mesh (a mesh with the neighbourhood's vertex numbering).
double regionPlanarity(const PQMeshNeighborhood& nb, const GeMeshTemplate& mesh);

/// regionPlanarity of the mesh of the variable vector \p variables, as the 3-D
/// view and the reduced-intrinsic slider build theirs (a temporary sample of
/// \p nb, read without copying the whole mesh); infinite when \p nb does not
/// take the vector as a sample.
double samplePlanarity(PQMeshNeighborhood& nb, const GeVector& variables);

/// The mean length of the two diagonals over the faces of the neighbourhood
/// whose type is 1, on its base mesh: the patch's mean quad diagonal.
double meanRegionDiagonal(const PQMeshNeighborhood& nb);

/// How far the variable vector \p variables moves the deformable vertex that
/// moves most from the base mesh, in mean quad diagonals of the patch.
double patchMove(const PQMeshNeighborhood& nb, const GeVector& variables);

#endif
