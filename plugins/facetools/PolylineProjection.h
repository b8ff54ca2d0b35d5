#ifndef FACETOOLS_POLYLINEPROJECTION_H
#define FACETOOLS_POLYLINEPROJECTION_H

// Laying polylines onto a triangle mesh: each point goes to its closest point on the
// mesh and each segment is replaced by the trace that the vertical cut through it
// leaves on the triangles it crosses, with a point at every edge crossing and mesh
// vertex passed.

#include "BarycentricCoordinate.h"

#include "ltk/Polylines.h"
#include "mtk/GeMeshTemplate.h"

namespace facetools {

typedef Orvanta::mtk::BarycentricCoordinate<GeMeshTemplate> MeshPoint;
typedef Orvanta::ltk::Polylines<Ge3D> PolylineSet;

/// Name of the working properties that the projection attaches to the container.
extern const char* const workingPropertyName;

/// How a trace that arrived at mesh vertex m goes on towards direction d: writes
/// "Special case occured: Polyline point on mesh vertex!" to std::cout, then looks at
/// the faces around m in circulation order. When d runs along an edge of one of them
/// (within 0.999 in cosine), m becomes that edge's other end (face stays untouched);
/// when d runs strictly between the two edges of a face at m, that face is given.
/// False when neither happens.
bool passMeshVertex(const GeMeshTemplate& mesh, GeMeshTemplate::VertexHandle& m, const Ge3D& d,
                    GeMeshTemplate::FaceHandle& face);

/// Projects polyline a of `lines` onto the triangle mesh (which needs face and vertex
/// normals): its points move to their closest points, every point within tol of a
/// mesh vertex (strictly) onto that vertex, and each segment gains the points where
/// its trace crosses edges or passes vertices. On success the projected polyline
/// replaces polyline a at the end of the container and true is returned.
///
/// False, with a message, when a is out of range (std::cerr), the mesh has a face that
/// is not a triangle or whose corners lie on a line (MeshPoint::weighsIn), has no face
/// or lacks normals (std::cout), all with nothing changed; or when the trace cannot be
/// followed (std::cerr): then polyline a keeps its points moved so far, and nothing
/// else of the projection stays behind.
bool projectPolyline(GeMeshTemplate& mesh, PolylineSet& lines, unsigned a, double tol);

/// Projects every polyline the container holds, once each and in order, onto the
/// mesh, after computing its face and vertex normals. Successful ones end up, in their
/// former order, behind those that failed. Returns the number that failed.
unsigned projectPolylines(GeMeshTemplate& mesh, PolylineSet& lines, double tol);

} // namespace facetools

#endif
