#ifndef GE_GEPRINTSALIKE_H
#define GE_GEPRINTSALIKE_H

#include "ge/Ge3D.h"

#include <ostream>
#include <sstream>
#include <string>

/// Whether \p a and \p b print alike in the number format of \p out. A program that
/// reads the text, such as POV-Ray, sees one point then: the writers leave out a
/// cylinder between two such points, which POV-Ray refuses as of zero length.
inline bool GePrintsAlike(const std::ostream& out, const Ge3D& a, const Ge3D& b)
{
  auto printed = [&out](const Ge3D& p) {
    std::ostringstream text;
    text.copyfmt(out);
    text << p.x << ' ' << p.y << ' ' << p.z;
    return text.str();
  };
  return printed(a) == printed(b);
}

#endif
