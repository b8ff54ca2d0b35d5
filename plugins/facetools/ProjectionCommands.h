#ifndef FACETOOLS_PROJECTIONCOMMANDS_H
#define FACETOOLS_PROJECTIONCOMMANDS_H

// The projection commands of the mesh-tools plug-in: they move points of the selected
// objects onto a target mesh. The target is the one the plug-in remembers, else the
// first selected mesh; with neither a command does nothing. Objects are taken in
// selection order, each one's shape is rebuilt after its points moved, and the target
// itself is never moved.

class Facetry;
class ZovApplicationInterface;

namespace facetools {

/// The first selected mesh, or null.
Facetry* firstSelectedMesh(ZovApplicationInterface& host);

/// `stored` when set, else the first selected mesh; null when there is neither.
Facetry* projectionTarget(ZovApplicationInterface& host, Facetry* stored);

/// Which points of a selected mesh move, and where to.
enum class MeshProjection
{
  AllVertices,      ///< every vertex onto the surface
  BoundaryToBoundary, ///< boundary vertices onto the boundary, the others onto the surface
  SelectedVertices  ///< the object's selected vertices onto the surface
};

/// Moves vertices of every selected mesh but the target.
void projectMeshes(ZovApplicationInterface& host, Facetry* storedTarget, MeshProjection what);

/// Moves the selected vertices of every selected line set onto the target's surface.
void projectLineVertices(ZovApplicationInterface& host, Facetry* storedTarget);

/// Which points of a selected point cloud move onto the target's surface.
enum class CloudProjection
{
  AllPoints,     ///< every point
  SelectedPoints ///< the object's selected points
};

/// Moves points of every selected point cloud.
void projectPointClouds(ZovApplicationInterface& host, Facetry* storedTarget, CloudProjection what);

/// Lays the polylines of every selected line set onto the target (see
/// projectPolylines) with the given absolute tolerance.
void projectLines(ZovApplicationInterface& host, Facetry& target, double tolerance);

} // namespace facetools

#endif
