#ifndef MORPHLAB_EXPLORATIONENERGYIMAGE_H
#define MORPHLAB_EXPLORATIONENERGYIMAGE_H

#include <vector>

class Exploration2DMapping;

/// The quadratic fairness energy over the exploration plane,
/// E = c0 x^2 + c1 x y + c2 y^2 + c3 x + c4 y + c5 (the monomials in the order
/// of the 2-D bases), as the colours of a view's pixels.
class ExplorationEnergyImage
{
public:
  /// E at (x, y); \p c needs six entries.
  static double energy(const std::vector<double>& c, double x, double y);

  /// Row-major 0xffRRGGBB colours of a \p width x \p height view: each pixel's
  /// plane point through \p mapping, coloured with the hot map at
  /// 1 - (E - min) / (max - min), so low energy is light. A constant energy is
  /// coloured as the minimum. Empty unless there are exactly six coefficients.
  static std::vector<unsigned int> colors(const std::vector<double>& c, const Exploration2DMapping& mapping,
                                          int width, int height);
};

#endif
