#ifndef GE_GEFINITEVALUE_H
#define GE_GEFINITEVALUE_H

#include "ge/Ge3D.h"

#include <cmath>
#include <locale>
#include <sstream>
#include <string>

/// \name Values a writer refuses
/// No file of ours holds a number that is not finite: a reader, POV-Ray included, takes
/// "nan" or "inf" for no number at all. The writers name the first such value they meet.
//@{

/// Whether every coordinate of \p p is a finite number.
inline bool GeIsFinite(const Ge3D& p)
{
  return std::isfinite(p.x) && std::isfinite(p.y) && std::isfinite(p.z);
}

/// "<what> <index> is (x, y, z)", in the C locale: how a writer names a value it refuses.
inline std::string GeDescribeValue(const std::string& what, long index, const Ge3D& p)
{
  std::ostringstream text;
  text.imbue(std::locale::classic());
  text << what << " " << index << " is (" << p.x << ", " << p.y << ", " << p.z << ")";
  return text.str();
}

/// GeDescribeValue of the first element of \p points (Ge3D values, in order) that is not
/// finite; "" when they all are.
template <class Points>
std::string GeFirstNonFinite(const std::string& what, const Points& points)
{
  long index = 0;
  for (const Ge3D& p : points)
  {
    if (!GeIsFinite(p))
      return GeDescribeValue(what, index, p);
    ++index;
  }
  return "";
}

//@}

#endif
