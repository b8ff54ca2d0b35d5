#ifndef MTK_MESHCONNECTIVITY_H
#define MTK_MESHCONNECTIVITY_H

#include "mtk/GeMeshTemplate.h"

#include <string>
#include <vector>

namespace Orvanta {
namespace mtk {

/// Whether a mesh read from a file has the connectivity that OpenMesh's own operations
/// keep, which the mesh tools (edge splitting, coarsening, add_face, delete_edge,
/// garbage collection) take for granted: on anything else they stop on OpenMesh's
/// assertions or walk forever. A reader that builds its faces with add_face always
/// passes; an OM file sets the links itself.
///
/// The mesh passes when
/// - every handle of a vertex, halfedge or face lies in range;
/// - no vertex, edge, halfedge or face is flagged deleted;
/// - no edge joins a vertex to itself, and no two edges join the same two vertices;
/// - every edge lies on a face, on one side at least (a lone edge, a path of edges or
///   an edge left dangling from a face would stop edge splitting);
/// - each halfedge's next starts where it ends, lies on the same face and has it as
///   its previous one, so every loop closes;
/// - each face names a halfedge on it whose loop holds all of the face's halfedges,
///   three or more, through as many different vertices (a figure-eight face does not);
/// - the halfedges leaving each vertex form one ring around it, which the vertex names.
/// A boundary vertex whose halfedge is an inner one is mended as OpenMesh's
/// adjust_outgoing_halfedge mends it, and said so in `mended`.
///
/// @param[in,out] mesh    checked, and mended as above
/// @param[out]    reason  why the mesh does not pass, naming the element ("face 2 ...")
/// @param[out]    mended  one line per mended vertex
/// @return whether the mesh passes
bool connectivityHolds(GeMeshTemplate& mesh, std::string& reason, std::vector<std::string>& mended);

} // namespace mtk
} // namespace Orvanta

#endif
