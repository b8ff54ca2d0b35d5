#ifndef FACETOOLS_CURVATUREREGISTRATION_H
#define FACETOOLS_CURVATUREREGISTRATION_H

/// Makes sure OpenMesh's OM reader can create "Curvature" properties by type name, so
/// that an OM file restores them even where no such property was added beforehand.
/// Cheap; call it before reading. Returns true once the type is registered.
bool registerCurvaturePropertyType();

#endif
