#ifndef FACETOOLS_SCENELETKINDS_H
#define FACETOOLS_SCENELETKINDS_H

class Scenelet;

/// Whether the object is a point cloud: its Coin type derives from the one registered as
/// "Dotswarm", or its C++ class is `Dotswarm`. Decided by name, so the plug-in needs no
/// link to the point-cloud library; false while that library is not loaded.
bool isDotswarm(const Scenelet* object);

#endif
