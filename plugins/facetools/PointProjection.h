#ifndef FACETOOLS_POINTPROJECTION_H
#define FACETOOLS_POINTPROJECTION_H

// Moving points onto a reference geometry: each point is replaced by the closest point
// the reference answers. A reference with nothing to search (no faces, no boundary)
// answers nothing, and the point then stays where it is.

#include "mtk/GeMeshTemplate.h"
#include "ref/ReferenceGeometry.h"
#include "ref/ReferenceTriangleMesh.h"

#include <list>
#include <vector>

namespace facetools {

typedef Orvanta::ref::ReferenceGeometry<Ge3D> ReferenceShape;
typedef Orvanta::ref::ReferenceTriangleMesh<GeMeshTemplate> ReferenceMesh;

/// Whether v lies on the boundary: its outgoing halfedge has no face, or it has none.
bool isBoundaryVertex(const GeMeshTemplate& mesh, GeMeshTemplate::VertexHandle v);

/// Every vertex onto the surface, in index order.
void projectAllVertices(GeMeshTemplate& mesh, ReferenceShape& target);

/// Boundary vertices onto the target's boundary, the others onto its surface.
void projectVerticesBoundaryToBoundary(GeMeshTemplate& mesh, ReferenceMesh& target);

/// The listed vertices onto the surface, in list order; indices that name no vertex
/// are skipped.
void projectListedVertices(GeMeshTemplate& mesh, const std::list<int>& vertices, ReferenceShape& target);

/// Every point onto the surface, in order.
void projectAllPoints(std::vector<Ge3D>& points, ReferenceShape& target);

/// The listed points onto the surface, in list order; indices that name no point are
/// skipped.
void projectListedPoints(std::vector<Ge3D>& points, const std::list<int>& indices, ReferenceShape& target);

} // namespace facetools

#endif
