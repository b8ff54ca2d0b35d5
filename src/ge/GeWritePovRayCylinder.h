#ifndef GE_GEWRITEPOVRAYCYLINDER_H
#define GE_GEWRITEPOVRAYCYLINDER_H

#include "ge/Ge3D.h"
#include "ge/GePovRayReading.h"

#include <ostream>

/// Writes "cylinder{<a>,<b>,r}" and a line end in the number format of \p out, for a
/// POV-Ray union that declares the radius r; nothing when POV-Ray would refuse the
/// cylinder as it reads the ends (GePovRayCylinderIsSound).
inline void GeWritePovRayCylinder(std::ostream& out, const Ge3D& a, const Ge3D& b)
{
  if (!GePovRayCylinderIsSound(GePovRayRead(out, a), GePovRayRead(out, b)))
    return;
  out << "cylinder{<" << a.x << "," << a.y << "," << a.z << ">,<" << b.x << "," << b.y << "," << b.z << ">,r}\n";
}

#endif
