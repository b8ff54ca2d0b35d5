#ifndef MTK_TOOLS_APPENDMESHES_H
#define MTK_TOOLS_APPENDMESHES_H

#include "mtk/GeMeshTemplate.h"

#include <vector>

namespace Orvanta {
namespace mtk {

/// Appends copies of the vertex positions and faces of every source to target, in
/// order; no property is copied and no normal computed.
/// @param[in,out] target   gains the copies.
/// @param[in]     sources  meshes to copy; unchanged.
void appendMeshes(GeMeshTemplate& target, const std::vector<GeMeshTemplate*>& sources);

} // namespace mtk
} // namespace Orvanta

#endif
