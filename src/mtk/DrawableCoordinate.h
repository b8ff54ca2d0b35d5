#ifndef MTK_DRAWABLECOORDINATE_H
#define MTK_DRAWABLECOORDINATE_H

#include <cmath>

namespace Orvanta {
namespace mtk {

/// The largest magnitude of a vertex coordinate that the mesh readers accept and the
/// writers write, so that every file of the program opens again. The viewer draws in
/// single precision (up to about 3.4e38) and multiplies coordinates on the way: under
/// Coin and Mesa a mesh reaching about 5.6e14 no longer has its vertices picked, and one
/// reaching 1e19 makes the scene's bounds infinite and blanks every object in the view.
/// The exploration views multiply three values, a coordinate squared times a basis entry:
/// (1e12)^3 still fits, (1e13)^3 does not. The exploration files keep to the same bound.
constexpr double largestCoordinate = 1e12;

/// How a reader or writer says that a coordinate is beyond largestCoordinate.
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
