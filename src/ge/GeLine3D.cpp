#include "ge/GeLine3D.h"

Ge3D GeLine3D::direction() const
{
  const Ge3D e = second - first;
  return e / e.norm();
}
