#ifndef MORPHLAB_VERTEXSTAR_H
#define MORPHLAB_VERTEXSTAR_H

#include "mtk/GeMeshTemplate.h"

#include <vector>

/// \name Walking round a vertex
/// The exploration numbers the neighbours of a vertex u0, u1, ... in one fixed
/// rotation: start at the vertex's stored outgoing halfedge (a boundary vertex
/// keeps its boundary halfedge there) and step from h to next(opposite(h)).
//@{

/// The outgoing halfedges of \p v in that rotation; empty for an isolated vertex.
std::vector<OpenMesh::HalfedgeHandle> outgoingHalfedges(const GeMeshTemplate& mesh, OpenMesh::VertexHandle v);
/// The first \p room of them into \p out, without allocating: the terms walk
/// round every vertex at every step.
/// @return how many there are, which may be more than \p room
int outgoingHalfedges(const GeMeshTemplate& mesh, OpenMesh::VertexHandle v, OpenMesh::HalfedgeHandle* out, int room);

/// The faces around \p v in the same rotation; the gap at a boundary is skipped.
std::vector<int> facesAroundVertex(const GeMeshTemplate& mesh, OpenMesh::VertexHandle v);

/// The corners of face \p f: the end vertices of its halfedges from its stored one on.
std::vector<int> faceCorners(const GeMeshTemplate& mesh, OpenMesh::FaceHandle f);

//@}

#endif
