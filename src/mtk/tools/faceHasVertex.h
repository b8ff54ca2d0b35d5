#ifndef MTK_TOOLS_FACEHASVERTEX_H
#define MTK_TOOLS_FACEHASVERTEX_H

#include "mtk/GeMeshTemplate.h"

namespace Orvanta {
namespace mtk {

/// Whether vertex v is a corner of face f (both indices must exist in the mesh).
bool faceHasVertex(const GeMeshTemplate& mesh, int f, int v);

} // namespace mtk
} // namespace Orvanta

#endif
