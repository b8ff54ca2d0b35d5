#ifndef MORPHLAB_EXPLORATIONCAMERA_H
#define MORPHLAB_EXPLORATIONCAMERA_H

#include "ge/Ge3D.h"

/// ExplorationCamera is the 3-D exploration view's look-at camera and what the
/// mouse does to it: framing a box, turning, panning, zooming, and the offset by
/// which a drag moves the current point.
class ExplorationCamera
{
public:
  Ge3D eye{0, 0, 3};
  Ge3D centre{0, 0, 0};
  Ge3D up{0, 1, 0};
  /// Unit vector from the centre to the eye.
  Ge3D viewDirection{0, 0, 1};
  double distance = 3;
  double nearDistance = 0.1;
  double farDistance = 10000;
  /// Vertical field of view of the perspective, in degrees.
  static constexpr double FieldOfView = 20;

  /// Looks at the box centre from 2.5 diagonals away along the current direction.
  void frame(const Ge3D& boxMin, const Ge3D& boxMax);
  /// Turns about the centre for a mouse movement (dx, dy) in pixels.
  void rotate(int dx, int dy);
  /// Moves eye and centre so that the point under the mouse at the centre's
  /// depth follows a mouse movement (dx, dy) on a widget \p height pixels high.
  void pan(int dx, int dy, int height);
  /// Moves the eye along the view direction for a wheel angle delta.
  void zoom(int delta, int width);
  /// How far a drag of (dx, dy) moves the current point, for a box diagonal \p g.
  Ge3D dragOffset(int dx, int dy, double g) const;
};

#endif
