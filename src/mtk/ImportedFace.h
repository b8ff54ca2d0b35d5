#ifndef MTK_IMPORTEDFACE_H
#define MTK_IMPORTEDFACE_H

#include "mtk/GeMeshTemplate.h"

#include <vector>

namespace Orvanta {
namespace mtk {

/// Adds a face read from a file as OpenMesh's importer adds it: a face of fewer than
/// three corners or of a repeated corner is dropped (an invalid handle comes back); a
/// face the mesh cannot take gets fresh copies of its corners and is marked
/// non-manifold, with its corners and edges. The importer compares every two corners;
/// here a face of more than a few corners is sorted, so it costs n log n.
OpenMesh::FaceHandle addImportedFace(GeMeshTemplate& mesh, const std::vector<OpenMesh::VertexHandle>& corners);

/// Whether two corners of the face are one vertex.
bool repeatsACorner(const std::vector<OpenMesh::VertexHandle>& corners);

} // namespace mtk
} // namespace Orvanta

#endif
