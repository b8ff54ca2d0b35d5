#ifndef MORPHLAB_EXPLORATIONDATACHECK_H
#define MORPHLAB_EXPLORATIONDATACHECK_H

#include "ge/GeVector.h"
#include "mtk/DrawableCoordinate.h"
#include "mtk/GeMeshTemplate.h"

class PQMeshNeighborhood;

#include <cstddef>
#include <initializer_list>
#include <string>
#include <utility>
#include <vector>

/// ExplorationDataCheck says whether exploration data read from files can make
/// the meshes of a view, and if not, why. The loaders refuse what fails here
/// instead of drawing it.
class ExplorationDataCheck
{
public:
  /// The largest magnitude a value of the files may have: the bound of the mesh
  /// readers. The views multiply up to three values (a coordinate squared times a
  /// basis entry) and the scene is drawn in single precision: (1e12)^3 still fits.
  static constexpr double largestValue = Orvanta::mtk::largestCoordinate;
  /// The 2-D view needs at least six bases, the 3-D view exactly ten.
  static constexpr std::size_t bases2DView = 6;
  static constexpr std::size_t bases3DView = 10;

  /// A finite number of at most largestValue in magnitude.
  static bool isReasonable(double value);

  /// The outline of a 2-D region: at least three vertices that span an area,
  /// joined by edges that neither cross nor touch each other but at their
  /// shared ends, so that inside and outside are told apart.
  static bool checkOutline(const std::vector<std::pair<double, double>>& outline, std::string& reason);
  /// Enough bases for the 2-D view; its base point (basis 5) and first-order
  /// terms (3 and 4) not all 0, or the view would move nothing.
  static bool check2DBases(const std::vector<GeVector>& bases, std::string& reason);
  /// The ten bases of the 3-D view; its base point (basis 9) and first-order
  /// terms (6 to 8) not all 0.
  static bool check3DBases(const std::vector<GeVector>& bases, std::string& reason);
  /// The four bases of a reduced-intrinsic model; its base point (basis 0),
  /// first-order direction (1) and reduced tangent direction (3) not all 0.
  static bool checkReducedIntrinsicBases(const std::vector<GeVector>& bases, std::string& reason);
  /// The region of the 3-D view: faces that span an area, at reasonable
  /// coordinates, closing a surface around a volume.
  static bool checkPolyhedron(const GeMeshTemplate& polyhedron, std::string& reason);
  /// Whether the faces a loaded neighbourhood lists are quads of its base mesh
  /// whose corners it lists: the mesh is the quad mesh that its file indexes.
  static bool checkQuadNeighborhood(const PQMeshNeighborhood& neighborhood, std::string& reason);
  /// Whether \p mesh and its \p reference have the same faces: face by face the
  /// same corners in the same turn, starting at any of them.
  static bool checkSameFaces(const GeMeshTemplate& mesh, const GeMeshTemplate& reference, std::string& reason);

private:
  /// The bases named by index and role must not be all 0.
  static bool checkMovingBases(const std::vector<GeVector>& bases,
                               std::initializer_list<std::pair<std::size_t, const char*>> roles,
                               std::string& reason);
  /// Whether two edges of the outline cross or touch beyond a shared end.
  static bool outlineCrossesItself(const std::vector<std::pair<double, double>>& outline);
};

#endif
