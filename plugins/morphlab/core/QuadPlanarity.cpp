/*
 * Caches a quad's diagonal quantities for its planarity value and gradients.
 */
#include "QuadPlanarity.h"

QuadPlanarity::QuadPlanarity(const Ge3D& p0, const Ge3D& p1, const Ge3D& p2, const Ge3D& p3)
    : e1(p0 - p2), e2(p1 - p3), nf(cross(e1, e2)), m((p0 + p2 - p1 - p3) / 2.0), normalLength(nf.norm())
{
}

Ge3D QuadPlanarity::cornerGradient(int i) const
{
  // Opposite corners share the nf / 2 term and differ only in the sign of the cross term.
  switch (i) {
  case 0: return nf / 2.0 - cross(m, e2);
  case 1: return cross(m, e1) - nf / 2.0;
  case 2: return nf / 2.0 + cross(m, e2);
  default: return -nf / 2.0 - cross(m, e1);
  }
}
