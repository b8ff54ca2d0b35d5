#ifndef MORPHLAB_EXPLORATIONDATACHECK_H
#define MORPHLAB_EXPLORATIONDATACHECK_H

#include "ge/GeVector.h"
#include "mtk/DrawableCoordinate.h"
#include "mtk/GeMeshTemplate.h"

#include <cstddef>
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

  /// The outline of a 2-D region: at least three vertices that span an area.
  static bool checkOutline(const std::vector<std::pair<double, double>>& outline, std::string& reason);
  /// Enough bases for the 2-D view.
  static bool check2DBases(const std::vector<GeVector>& bases, std::string& reason);
  /// The ten bases of the 3-D view.
  static bool check3DBases(const std::vector<GeVector>& bases, std::string& reason);
  /// The region of the 3-D view: faces that span an area, at reasonable coordinates.
  static bool checkPolyhedron(const GeMeshTemplate& polyhedron, std::string& reason);
};

#endif
