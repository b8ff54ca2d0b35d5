#ifndef DATAGEN_REDUCEDINTRINSICCHECK_H
#define DATAGEN_REDUCEDINTRINSICCHECK_H

#include <string>
#include <vector>

/// The worst quads (distance of the diagonal lines) of the reduced tangent and
/// the intrinsic osculant at one position x of the reduced-intrinsic slider.
struct SliderPosition
{
  double x;
  double tangent;
  double intrinsic;
};

/// Why a reduced-intrinsic file would not show its two models apart along the
/// panel's slider, or an empty text when it does. It does when the intrinsic
/// osculant (the parabola) is more planar than the reduced tangent at every
/// position, and at both ends of the slider the patch moves at least a mean
/// quad diagonal, the reduced tangent's worst quad is near the colour map's end
/// (0.008 or more, the map ending at 0.01) and the intrinsic osculant's at
/// most 0.7 of it, a clearly different colour.
/// @param[in] positions  every slider position but 0, in order; the first and the last are the ends
/// @param[in] endMove    the patch's move at the nearer end, in mean quad diagonals
std::string reducedIntrinsicFault(const std::vector<SliderPosition>& positions, double endMove);

#endif
