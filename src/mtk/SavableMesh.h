#ifndef MTK_SAVABLEMESH_H
#define MTK_SAVABLEMESH_H

#include "mtk/GeMeshTemplate.h"

#include <OpenMesh/Core/IO/Options.hh>

#include <string>

namespace Orvanta {
namespace mtk {

/// What the mesh holds that a mesh file named `fileName` could not hold so that it opens
/// again, as a short text ("vertex 3 is (nan, 0, 1)"), or "" when nothing. Every format
/// is held to the readers' rule: a vertex position must be finite and at most
/// largestCoordinate in magnitude. A vertex normal, vertex texture coordinate or face
/// normal that `options` ask the file to hold must be finite. STL holds positions only,
/// as the float corners of triangles, which a reader joins where they are equal: a mesh
/// without faces, or with two vertices of faces that are one point in the floats a
/// reader makes of the file (stlTextFloat for text), is refused. (Isolated vertices are not written, and a larger face comes back as the
/// triangles of its fan.)
std::string unsavableValue(const GeMeshTemplate& mesh, const std::string& fileName,
                           const OpenMesh::IO::Options& options);

} // namespace mtk
} // namespace Orvanta

#endif
