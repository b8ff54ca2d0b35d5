#ifndef MTK_TOOLS_SCALEPOINTS_H
#define MTK_TOOLS_SCALEPOINTS_H

#include "mtk/GeMeshTemplate.h"

namespace Orvanta {
namespace mtk {

/// Multiplies every vertex position component-wise by the factors; normals stay.
void scalePoints(GeMeshTemplate& mesh, const Ge3D& factors);

} // namespace mtk
} // namespace Orvanta

#endif
