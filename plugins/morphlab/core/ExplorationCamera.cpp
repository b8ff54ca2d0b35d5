#include "ExplorationCamera.h"

#include <cmath>

void ExplorationCamera::frame(const Ge3D& boxMin, const Ge3D& boxMax)
{
  const Ge3D middle = (boxMin + boxMax) / 2;
  const double g = norm(boxMax - boxMin);
  // After a box of no size the eye sits on the centre: keep looking the same way.
  const Ge3D towardsEye = eye - centre;
  if (towardsEye.sqrnorm() > 0)
    viewDirection = towardsEye.normalized();
  centre = middle;
  distance = 2.5 * g;
  eye = centre + distance * viewDirection;
  nearDistance = 0.01;
  farDistance = distance + 2 * g;
}

void ExplorationCamera::rotate(int dx, int dy)
{
  const float first = -dx / 300.0f;
  const float second = dy / 300.0f;
  const Ge3D right = cross(up, viewDirection).normalized();
  const Ge3D turned = std::sin(first) * right + std::cos(first) * viewDirection;
  const Ge3D newRight = cross(up, turned).normalized();
  const Ge3D tilted = std::sin(second) * up + std::cos(second) * turned;
  up = cross(tilted, newRight);
  viewDirection = tilted;
  eye = centre + distance * viewDirection;
}

void ExplorationCamera::pan(int dx, int dy, int height)
{
  if (height <= 0)
    return;
  // One pixel spans this much of the plane through the centre, facing the eye.
  const double pixel = 2 * distance * std::tan(FieldOfView / 2 * M_PI / 180) / height;
  const Ge3D shift = pixel * (-dx * cross(up, viewDirection) + dy * up);
  eye += shift;
  centre += shift;
}

void ExplorationCamera::zoom(int delta, int width)
{
  if (width <= 0)
    return;
  distance *= 1 + (delta / 10.0) / width;
  eye = centre + distance * viewDirection;
}

Ge3D ExplorationCamera::dragOffset(int dx, int dy, double g) const
{
  return (g / 500) * (dx * cross(up, viewDirection) - dy * up);
}
