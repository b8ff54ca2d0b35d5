/*
 * Evaluates the quadratic energy at each pixel's plane point in a first pass, then turns the
 * values into opaque hot-map colours in a second pass. Two passes are needed because each colour
 * depends on the minimum and maximum over the whole view.
 */
#include "ExplorationEnergyImage.h"

#include "ColorMap.h"
#include "Exploration2DMapping.h"

#include <algorithm>

double ExplorationEnergyImage::energy(const std::vector<double>& c, double x, double y)
{
  return c[0] * x * x + c[1] * x * y + c[2] * y * y + c[3] * x + c[4] * y + c[5];
}

std::vector<unsigned int> ExplorationEnergyImage::colors(const std::vector<double>& c,
                                                         const Exploration2DMapping& mapping, int width, int height)
{
  std::vector<unsigned int> image;
  // energy reads c[0] to c[5] without checking, so a wrong coefficient count must stop here.
  if (c.size() != 6 || width <= 0 || height <= 0)
    return image;
  std::vector<double> values(static_cast<size_t>(width) * height);
  // Every pixel updates both bounds, so after the loop they hold the view's own range.
  double minimum = 1e30, maximum = -1e30;
  for (int j = 0; j < height; ++j)
    for (int i = 0; i < width; ++i) {
      double x = 0, y = 0;
      mapping.pixelToWorld(i, j, x, y);
      const double e = energy(c, x, y);
      values[static_cast<size_t>(j) * width + i] = e;
      minimum = std::min(minimum, e);
      maximum = std::max(maximum, e);
    }
  const double range = maximum - minimum;
  image.reserve(values.size());
  for (double e : values) {
    unsigned char r = 0, g = 0, b = 0;
    // For example, with min 2, max 6 and E = 3, the map gets 1 - 0.25 = 0.75. A zero range sends
    // every pixel to 1.
    colorMapValue(1 - (range > 0 ? (e - minimum) / range : 0), COLOR_MAP_HOT, r, g, b);
    // Alpha 0xff in the top byte, then red, green and blue.
    image.push_back(0xff000000u | (unsigned(r) << 16) | (unsigned(g) << 8) | unsigned(b));
  }
  return image;
}
