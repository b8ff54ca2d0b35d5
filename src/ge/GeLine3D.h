#ifndef GE_GELINE3D_H
#define GE_GELINE3D_H

#include "ge/Ge3D.h"
#include "ge/GePC.h"

/// GeLine3D is the line through two points, as a segment or a pick ray from
/// `first` towards `second`.
struct GeLine3D
{
  GeLine3D() = default;
  GeLine3D(const Ge3D& first_, const Ge3D& second_) : first(first_), second(second_) {}

  /// Unit vector from first to second (NaN when the two points coincide).
  Ge3D direction() const;

  /// \p n points evenly spaced from first to second, both included; a single
  /// sample is the first point, none gives an empty cloud.
  GePC<Ge3D> sample(unsigned n) const;

  Ge3D first;
  Ge3D second;
};

#endif
