#ifndef MTK_TOOLS_MESHEDGESTOPOLYLINES_H
#define MTK_TOOLS_MESHEDGESTOPOLYLINES_H

#include "ltk/Polylines.h"
#include "mtk/GeMeshTemplate.h"

namespace Orvanta {
namespace mtk {

/// Traces the chains of edges that run straight through a mesh (across valence-2 and
/// valence-4 vertices) and adds each chain as one polyline of new vertices. Boundary
/// edges never start a chain and a chain stops at the boundary, so no curve runs along
/// the boundary; on a regular quad grid each interior grid line becomes one curve.
/// @param[in]  mesh  unchanged (its status flags included).
/// @param[out] out   gains one polyline per chain.
void meshEdgesToPolylines(const GeMeshTemplate& mesh, Orvanta::ltk::Polylines<Ge3D>& out);

} // namespace mtk
} // namespace Orvanta

#endif
