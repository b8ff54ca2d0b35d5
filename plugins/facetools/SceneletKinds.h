#ifndef FACETOOLS_SCENELETKINDS_H
#define FACETOOLS_SCENELETKINDS_H

#include "ge/Ge3D.h"

#include <vector>

class Scenelet;

/// Whether the object is a point cloud: its Coin type derives from the one registered as
/// "Dotswarm", or its C++ class is `Dotswarm`. Decided by name, so the plug-in needs no
/// link to the point-cloud library; false while that library is not loaded.
bool isDotswarm(const Scenelet* object);

/// The points of a point cloud, to read and move in place: those of the public member
/// `pointCloud` when the object's C++ class is `Dotswarm` or derives from it; null for
/// any other object. Reached through the class's layout alone, so this too needs no
/// link to the point-cloud library.
std::vector<Ge3D>* pointCloudPoints(Scenelet* object);

#endif
