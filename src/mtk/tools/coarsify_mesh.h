#ifndef MTK_TOOLS_COARSIFY_MESH_H
#define MTK_TOOLS_COARSIFY_MESH_H

#include "mtk/GeMeshTemplate.h"

#include <map>

namespace Orvanta {
namespace mtk {

/// Index of one mesh element to the index of another.
typedef std::map<int, int> IndexMap;

/// A coarser copy of a mesh that keeps its corner vertices and drops the vertices that
/// only continue a line: valence-2 vertices inside the mesh, and valence-2 boundary
/// vertices whose two boundary edges run on nearly straight.
///
/// @param[in,out] source  read; its vertex status gets TAGGED exactly on the kept
///                        vertices (the status stays requested).
/// @param[in] threshold   a valence-2 boundary vertex is kept when the dot product of
///                        its two normalised outgoing boundary edges exceeds it
///                        (-0.9 keeps corners below about 154 degrees).
/// @param[out] oldToNewVertex, newToOldVertex, oldToNewFace, newToOldFace
///                        index maps, each filled when not null.
/// @return a new mesh, owned by the caller. Faces left with fewer than three kept
///         vertices are skipped; no normal is computed.
GeMeshTemplate* coarsify_mesh(GeMeshTemplate& source, double threshold, IndexMap* oldToNewVertex = nullptr,
                              IndexMap* newToOldVertex = nullptr, IndexMap* oldToNewFace = nullptr,
                              IndexMap* newToOldFace = nullptr);

} // namespace mtk
} // namespace Orvanta

#endif
