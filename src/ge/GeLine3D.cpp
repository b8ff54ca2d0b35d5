/*
 * Derives a unit direction and evenly spaced samples from the line's two points.
 */
#include "ge/GeLine3D.h"

Ge3D GeLine3D::direction() const
{
  const Ge3D e = second - first;
  return e / e.norm();
}

GePC<Ge3D> GeLine3D::sample(unsigned n) const
{
  GePC<Ge3D> points(n);
  const Ge3D e = second - first;
  for (unsigned i = 0; i < n; ++i)
    points[i] = n > 1 ? first + (double(i) / (n - 1)) * e : first;
  return points;
}
