#ifndef DATAGEN_TESTCASEGENERATOR_H
#define DATAGEN_TESTCASEGENERATOR_H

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
/// Exploration coordinates are scaled per direction: one unit of a 2-D or 3-D
/// coordinate moves some vertex by 0.5 % of the mesh's bounding-box diagonal;
/// one unit of the reduced-intrinsic slider by 2.2 % / 18 of it, so its ends
/// (-20 and 18) move the mesh by at least 2.2 %.
///
/// Header integers of the files (the readers skip them): ".exf" holds the
/// format number 1 and the deformable vertex count; ".exf3" the format number
/// 1, the deformable vertex count and the number of direction records, 3.
class TestCaseGenerator
{
public:
  /// Builds the neighbourhood and its tangent space; see ready().
  TestCaseGenerator(const TestCaseModel& model, const std::string& testCaseFolder, std::ostream& log);
  ~TestCaseGenerator();

  /// False, with the reason in the log, when the mesh is not planar-quad or the
  /// tangent space could not be computed.
  bool ready() const { return ready_; }
  /// The model folder: "sene.gevs", the mesh, the reference mesh (a copy) and the ".gnbh" file.
  bool writeScene();
  /// An ".exf" file under \p name in "exploration2D" for directions \p i and \p j.
  bool writeExploration2D(const std::string& name, int i, int j);
  /// "exploration3D/<stem>_eigenI_eigenJ_eigenK.exf3" and its polyhedron
  /// "<stem>_polyhedron_eigenI_eigenJ_eigenK.obj".
  bool writeExploration3D(int i, int j, int k);
  /// "ReducedIntrinsic.exf" along direction 0.
  bool writeReducedIntrinsic();

private:
  /// Tangent direction \p i, scaled so that one unit moves some vertex by \p move
  /// times the bounding-box diagonal.
  GeVector scaledDirection(int i, double move) const;
  bool makeFolder(const std::string& name) const;

  const TestCaseModel& model_;
  std::string folder_;
  std::ostream& log_;
  std::unique_ptr<PQMeshNeighborhood> nb_;
  std::unique_ptr<RegionPlanarity> planarity_;
  std::unique_ptr<TangentSpace> space_;
  std::unique_ptr<OsculantBases> bases_;
  double diagonal_ = 0.0;
  bool ready_ = false;
};

#endif
