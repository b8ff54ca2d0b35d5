#ifndef MTK_DRAWABLECOORDINATE_H
#define MTK_DRAWABLECOORDINATE_H

#include <cmath>

namespace Orvanta {
namespace mtk {

/// The largest magnitude of a vertex coordinate that the mesh readers accept. The viewer
/// draws in single precision (up to about 3.4e38) and multiplies coordinates on the way:
/// bounding spheres and normals square them, some products take three. A mesh beyond
/// about 1e19 makes the scene's bounds infinite and blanks every object in the view;
/// (1e12)^3 still fits. The exploration files keep to the same bound.
constexpr double largestCoordinate = 1e12;

/// How a reader says that a coordinate is beyond largestCoordinate.
constexpr const char* beyondLargestCoordinate = "beyond 1e12 in magnitude";

/// Whether the viewer can draw the coordinate: finite and at most largestCoordinate in
/// magnitude.
inline bool isDrawableCoordinate(double c)
{
  return std::isfinite(c) && std::fabs(c) <= largestCoordinate;
}

} // namespace mtk
} // namespace Orvanta

#endif
