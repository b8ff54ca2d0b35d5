#ifndef MORPHLAB_QUADPLANARITY_H
#define MORPHLAB_QUADPLANARITY_H

#include "ge/Ge3D.h"

/// QuadPlanarity measures how far a quad P0 P1 P2 P3 is from planar: the signed
/// distance phi = (nf . m) / |nf| between its diagonal lines, where
/// e1 = P0 - P2 and e2 = P1 - P3 are the diagonals, nf = e1 x e2 and
/// m = (P0 + P2 - P1 - P3) / 2 joins the diagonal midpoints. phi is 0 for a
/// planar quad.
struct QuadPlanarity
{
  QuadPlanarity(const Ge3D& p0, const Ge3D& p1, const Ge3D& p2, const Ge3D& p3);

  /// True when the diagonals are parallel or vanish (nf = 0): phi is undefined.
  bool degenerate() const { return normalLength == 0.0; }
  /// The signed distance of the diagonal lines; only for a quad that is not degenerate.
  double phi() const { return dot(nf, m) / normalLength; }
  /// Derivative of nf . m with respect to corner \p i (0 to 3).
  Ge3D cornerGradient(int i) const;

  Ge3D e1;
  Ge3D e2;
  Ge3D nf;
  Ge3D m;
  double normalLength;
};

#endif
