#ifndef MTK_TOOLS_SPLITMESHEDGES_H
#define MTK_TOOLS_SPLITMESHEDGES_H

#include "mtk/GeMeshTemplate.h"

namespace Orvanta {
namespace mtk {

/// The most subdivision levels splitMeshEdges applies (2^16 - 1 new points per edge).
const int maxSplitLevels = 16;

/// A copy of a mesh (all properties included) whose edges carry 2^levels - 1 evenly
/// spaced new vertices each; the faces on both sides of an edge take them in.
///
/// @param[in] source       unchanged.
/// @param[in] levels       1 gives one midpoint per edge; 0 or less splits nothing;
///                         more than maxSplitLevels counts as maxSplitLevels.
/// @param[in] interiorOnly when true, edges with a side without a face stay whole.
/// @return a new mesh, owned by the caller. Rebuilt faces are new faces whose face
///         properties take default values; no normal is computed.
GeMeshTemplate* splitMeshEdges(const GeMeshTemplate& source, int levels, bool interiorOnly);

} // namespace mtk
} // namespace Orvanta

#endif
