/*
 * Walks the ray in equal steps. At the first failing step it bisects between the last passing
 * distance and the failing one.
 */
#include "RayLimit.h"

namespace {

/// Bisections of the failing step: its length shrinks by 2^-16.
const int Bisections = 16;

} // namespace

double rayLimit(const std::function<bool(double r)>& holds, double cap, int steps)
{
  const double step = cap / steps;
  double good = 0.0;
  for (int i = 1; i <= steps; ++i) {
    const double r = i * step;
    if (!holds(r)) {
      double bad = r;
      for (int b = 0; b < Bisections; ++b) {
        const double middle = 0.5 * (good + bad);
        (holds(middle) ? good : bad) = middle;
      }
      // The passing end is returned, so the result is a distance found to hold, or 0.
      return good;
    }
    good = r;
  }
  return cap;
}
