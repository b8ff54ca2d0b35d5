#ifndef GE_GELINE3D_H
#define GE_GELINE3D_H

#include "ge/Ge3D.h"

/// GeLine3D is the line through two points, as a segment or a pick ray from
/// `first` towards `second`.
struct GeLine3D
{
  GeLine3D() = default;
  GeLine3D(const Ge3D& first_, const Ge3D& second_) : first(first_), second(second_) {}

  /// Unit vector from first to second (NaN when the two points coincide).
  Ge3D direction() const;

  Ge3D first;
  Ge3D second;
};

#endif
