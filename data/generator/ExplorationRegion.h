#ifndef DATAGEN_EXPLORATIONREGION_H
#define DATAGEN_EXPLORATIONREGION_H

#include "ge/Ge3D.h"
#include "ge/GeVector.h"
#include "mtk/GeMeshTemplate.h"

#include <functional>
#include <utility>
#include <vector>

/// ExplorationRegion traces the part of an exploration plane or space around the
/// origin whose variable vectors are acceptable (there: the osculant mesh stays
/// planar and unfolded), along rays from the origin, up to a cap.
///
/// The exploration maps are polynomials of degree two at most, so along a ray
/// the map is p + t L + t^2 Q; the maps are asked only for the three vectors
/// at t = 0, 1 and -1 of each ray.
class ExplorationRegion
{
public:
  using PlaneMap = std::function<GeVector(double x, double y)>;
  using SpaceMap = std::function<GeVector(const Ge3D& p)>;
  using Acceptable = std::function<bool(const GeVector& variables)>;

  /// The outline of the 2-D region: the limit on each of \p rays rays at equal
  /// angles from the x axis, counter-clockwise, so a star-shaped polygon.
  static std::vector<std::pair<double, double>> outline(const PlaneMap& map, const Acceptable& acceptable,
                                                        double cap, int rays = 64);

  /// The 3-D region as a closed triangle mesh: an icosahedron subdivided
  /// \p subdivisions times, each vertex moved along its ray to the limit there;
  /// faces turn outwards.
  static GeMeshTemplate polyhedron(const SpaceMap& map, const Acceptable& acceptable, double cap,
                                   int subdivisions = 2);

  /// The unit sphere as that subdivided icosahedron.
  static GeMeshTemplate subdividedIcosahedron(int subdivisions);

private:
  /// The limit on the ray whose map gives \p origin, \p ahead at t = 1 and \p behind at t = -1.
  static double limit(const GeVector& origin, const GeVector& ahead, const GeVector& behind,
                      const Acceptable& acceptable, double cap);
};

#endif
