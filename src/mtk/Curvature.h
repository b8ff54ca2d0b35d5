#ifndef MTK_CURVATURE_H
#define MTK_CURVATURE_H

#include "ge/Ge3D.h"

#include <vector>

namespace Orvanta {
namespace mtk {

/// Curvature is the per-element record carried by the "Curvature" vertex and face
/// properties: three 3-vectors and a list of at least two doubles. Nothing computes it
/// here; it is carried, stored, restored and copied only.
class Curvature
{
public:
  typedef Ge3D Vector;

  Curvature();
  /// Note the order: the second argument becomes vector2, the third vector1.
  /// `values` is padded with 0.0 to at least two entries.
  Curvature(const Vector& v0, const Vector& v2, const Vector& v1, const std::vector<double>& values);

  /// values[i], or 0.0 when i is out of range.
  double value(unsigned i) const;
  /// The number of values.
  unsigned size() const;

  Vector vector0;
  Vector vector1;
  Vector vector2;
  std::vector<double> values;
};

} // namespace mtk
} // namespace Orvanta

#include "mtk/CurvatureBinary.h"

#endif
