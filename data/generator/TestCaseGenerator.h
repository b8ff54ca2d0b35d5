#ifndef DATAGEN_TESTCASEGENERATOR_H
#define DATAGEN_TESTCASEGENERATOR_H

#include "ExplorationDirections.h"
#include "ExplorationQuality.h"
#include "OsculantBases.h"
#include "RegionPlanarity.h"
#include "TangentSpace.h"

#include <memory>
#include <ostream>
#include <string>

class PQMeshNeighborhood;
class TestCaseModel;

/// TestCaseGenerator writes the test case of one model below the test-case
/// folder: the model folder with its scene, meshes and neighbourhood, and on
/// request its exploration files, from the tangent space and osculating
/// quadric of the planar-quad shape space at the model's mesh.
///
/// The cases are made to be seen. One unit of a 2-D or 3-D coordinate moves
/// the patch by a quarter of its mean quad diagonal at most; a region ends
/// where the osculant mesh's worst quad has its diagonal lines 0.008 apart, in
/// the upper part of the planarity colours (0 to 0.01 run through the colour
/// map). Every exploration file is checked before it is written, and a case
/// that shows too little fails the generation (see the checks in the source).
///
/// Header integers of the files (the readers skip them): ".exf" holds the
/// format number 1 and the deformable vertex count; ".exf3" the format number
/// 1, the deformable vertex count and the number of direction records, 3.
class TestCaseGenerator
{
public:
  /// Builds the neighbourhood, its tangent space and \p directions exploration
  /// directions (numbered from 0 in the files' names); see ready().
  TestCaseGenerator(const TestCaseModel& model, const std::string& testCaseFolder, int directions, std::ostream& log);
  ~TestCaseGenerator();

  /// False, with the reason in the log, when the mesh is not planar-quad or the
  /// tangent space or the exploration directions could not be computed.
  bool ready() const { return ready_; }
  /// The model folder: "sene.gevs", the mesh, the reference mesh (a copy) and the ".gnbh" file.
  bool writeScene();
  /// An ".exf" file under \p name in "exploration2D" for directions \p i and \p j.
  bool writeExploration2D(const std::string& name, int i, int j);
  /// "exploration3D/<stem>_eigenI_eigenJ_eigenK.exf3" and its polyhedron
  /// "<stem>_polyhedron_eigenI_eigenJ_eigenK.obj".
  bool writeExploration3D(int i, int j, int k);
  /// "ReducedIntrinsic.exf" along the first direction that shows the reduced
  /// tangent and the intrinsic osculant apart: at the slider's ends (-20 and
  /// 18) the reduced tangent's worst quad 0.01 apart or more and the intrinsic
  /// osculant clearly more planar, and all along the slider more planar.
  bool writeReducedIntrinsic();

private:
  /// "ReducedIntrinsic.exf" along direction \p i; false (with the reason in
  /// the log) when it does not show the two models apart.
  bool writeReducedIntrinsic(int i);
  /// Exploration direction \p i, scaled so that one unit moves some vertex by \p move
  /// mean quad diagonals of the region.
  GeVector scaledDirection(int i, double move) const;
  bool makeFolder(const std::string& name) const;
  /// Whether the unit tangent direction \p u may be an exploration direction.
  bool suitable(const GeVector& u) const;
  /// The osculant along the direction \p u, one unit moving some vertex by a
  /// mean quad diagonal.
  ExplorationPolynomial line(const GeVector& u) const;
  /// How far the osculant along the direction \p u stays within the boundary
  /// planarity, in mean quad diagonals of move; \p cap when farther.
  double reach(const GeVector& u, double cap) const;
  /// Logs what the region with boundary \p points shows and checks it; false
  /// (with the reason in the log) when it shows too little.
  bool checkRegion(const std::string& name, const ExplorationQuality& quality, const std::vector<Ge3D>& points,
                   int dimensions);
  /// False, with a line in the log, when \p holds is false.
  bool check(bool holds, const std::string& name, const std::string& what);

  const TestCaseModel& model_;
  std::string folder_;
  std::ostream& log_;
  std::unique_ptr<PQMeshNeighborhood> nb_;
  std::unique_ptr<RegionPlanarity> planarity_;
  std::unique_ptr<TangentSpace> space_;
  std::unique_ptr<OsculantBases> bases_;
  std::unique_ptr<ExplorationDirections> directions_;
  std::vector<double> signs_; ///< per direction, 1 or -1: the half that reaches farther is positive
  bool ready_ = false;
};

#endif
