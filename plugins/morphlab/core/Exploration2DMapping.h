#ifndef MORPHLAB_EXPLORATION2DMAPPING_H
#define MORPHLAB_EXPLORATION2DMAPPING_H

#include <utility>
#include <vector>

/// Exploration2DMapping maps the exploration plane to the pixels of a view and
/// back. The square [-s, s] x [-s, s], s the larger of maxX and maxY, fills the
/// view less a margin m = min(w, h) / 6 on every side; x grows to the right, y
/// upwards. The extent only grows, with the outline vertices given to include().
class Exploration2DMapping
{
public:
  Exploration2DMapping() : maxX(-1e30), maxY(-1e30), width(0), height(0) {}

  /// Raises maxX to at least |x| and maxY to at least |y|.
  void include(double x, double y);
  void include(const std::vector<std::pair<double, double>>& points);
  void setViewSize(int w, int h) { width = w; height = h; }

  /// Pixel of a plane point, rounded. The view centre when the view or the
  /// extent is empty, so no division by zero reaches the painter.
  void worldToPixel(double x, double y, int& px, int& py) const;
  /// Plane point of a pixel, the inverse without rounding; the origin when the
  /// view or the extent is empty.
  void pixelToWorld(int px, int py, double& x, double& y) const;

  double maxX;
  double maxY;

private:
  /// False when there is no square to map: a view narrower than its margins or
  /// an extent that is not positive.
  bool hasArea() const;
  int margin() const;
  int width;
  int height;
};

#endif
