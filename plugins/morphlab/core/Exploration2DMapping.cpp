/*
 * Maps exploration-plane points to view pixels and back. include() grows a symmetric extent from
 * the outline's points. The two conversions then scale the square of half-side s, the larger of
 * maxX and maxY, into the view less a margin.
 */
#include "Exploration2DMapping.h"

#include <algorithm>
#include <cmath>

void Exploration2DMapping::include(double x, double y)
{
  // Absolute values keep the extent symmetric about the origin. The constructor's -1e30 means the
  // first point sets both maxima.
  maxX = std::max(maxX, std::fabs(x));
  maxY = std::max(maxY, std::fabs(y));
}

void Exploration2DMapping::include(const std::vector<std::pair<double, double>>& points)
{
  for (const auto& p : points)
    include(p.first, p.second);
}

int Exploration2DMapping::margin() const
{
  // Integer division: a 600 x 400 view gives a margin of 66.
  return std::min(width, height) / 6;
}

bool Exploration2DMapping::hasArea() const
{
  const int m = margin();
  // Until include() has run, the maxima stay at -1e30 and there is no area.
  return width - 2 * m > 0 && height - 2 * m > 0 && std::max(maxX, maxY) > 0;
}

void Exploration2DMapping::worldToPixel(double x, double y, int& px, int& py) const
{
  if (!hasArea()) {
    px = width / 2;
    py = height / 2;
    return;
  }
  const int m = margin();
  const int W = width - 2 * m;
  const int H = height - 2 * m;
  const double s = std::max(maxX, maxY);
  // x and y get separate scales, W/(2s) and H/(2s). For a 600 x 400 view with s = 2, m = 66, W =
  // 468 and H = 268; x = 2 maps to 66 + 468 = 534, and y = 2 to 400 - 268 - 66 = 66, as y grows
  // upwards.
  px = m + static_cast<int>(x * W / (2 * s) + W / 2 + 0.5);
  py = height - static_cast<int>(y * H / (2 * s) + H / 2 + 0.5) - m;
}

void Exploration2DMapping::pixelToWorld(int px, int py, double& x, double& y) const
{
  if (!hasArea()) {
    x = 0;
    y = 0;
    return;
  }
  const int m = margin();
  const int W = width - 2 * m;
  const int H = height - 2 * m;
  const double s = std::max(maxX, maxY);
  // Undoes the forward mapping with the same integer W/2 and H/2, but without the rounding.
  x = s * (px - W / 2 - m) * 2 / W;
  y = s * (height - H / 2 - py - m) * 2 / H;
}
