#ifndef DATAGEN_TESTCASEMODEL_H
#define DATAGEN_TESTCASEMODEL_H

#include "QuadGrid.h"

#include <memory>
#include <string>
#include <vector>

class PQMeshNeighborhood;

/// TestCaseModel is one model of the exploration test cases: a planar-quad mesh
/// and the middle region of 14 x 14 faces that its neighbourhood covers, placed
/// so that it faces the camera of a fresh view (which looks along -z).
///
/// The three models are nets whose quads are planar by construction:
///  - "Six": a tower along y of rings, each the same six-lobed flower curve
///    scaled to the ring's waisted radius and lifted to its height, 72
///    meridians (edges of two neighbouring rings are parallel, so every quad is
///    a trapezoid); the region lies on the lobe that faces +z;
///  - "Yas": a translational net z = f(x) + g(y) over a rounded outline;
///  - "TrainStation": an arch profile translated along a gently curved path;
///    the region lies on the crown.
class TestCaseModel
{
public:
  static TestCaseModel six();
  static TestCaseModel yas();
  static TestCaseModel trainStation();

  /// Folder name below the test-case folder ("Six", "Yas", "TrainStation").
  const std::string& folder() const { return folder_; }
  /// Lower-case stem of the model's file names ("six", ...).
  const std::string& stem() const { return stem_; }
  const GeMeshTemplate& mesh() const { return grid_->mesh(); }
  const std::vector<int>& regionFaces() const { return regionFaces_; }

  /// A neighbourhood of the region on a copy of the mesh, the region's border
  /// vertices fixed and its inner vertices deformable.
  std::unique_ptr<PQMeshNeighborhood> makeNeighborhood() const;

private:
  TestCaseModel(const std::string& folder, const std::string& stem, std::unique_ptr<QuadGrid> grid,
                int regionColumn, int regionRow);

  std::string folder_;
  std::string stem_;
  std::unique_ptr<QuadGrid> grid_;
  std::vector<int> regionFaces_;
};

#endif
