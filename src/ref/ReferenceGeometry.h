#ifndef REF_REFERENCEGEOMETRY_H
#define REF_REFERENCEGEOMETRY_H

#include <iostream>

namespace Orvanta {
namespace ref {

/// ReferenceGeometry is the closest-point interface of a fixed shape: given a point in
/// space it answers the nearest point of the shape (and where the shape has them, the
/// normal there). Every query returns the SQUARED distance between the query point and
/// the returned point.
template <class Point>
class ReferenceGeometry
{
public:
  virtual ~ReferenceGeometry() = default;

  /// Bit 0 set: queries can return normals.
  virtual int capabilities() = 0;

  /// Rebuilds the search structures from the current shape.
  virtual void update()
  {
    std::cerr << "You called ReferenceGeometry::update() which is not "
              << "implemented for this given instance." << std::endl;
  }

  virtual double closestPointNormal(const Point& p, Point& closest, Point& normal) = 0;
  virtual double closestPoint(const Point& p, Point& closest) = 0;
};

} // namespace ref
} // namespace Orvanta

#endif
