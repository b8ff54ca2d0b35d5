#ifndef MTK_MISC_MESHMERGE_H
#define MTK_MISC_MESHMERGE_H

#include "mtk/GeMeshTemplate.h"

#include <map>
#include <utility>
#include <vector>

class ANNkd_tree;

namespace Orvanta {
namespace mtk {
namespace misc {

/// MeshMerge is a welder that rebuilds a polygon mesh whose faces share positions but
/// not vertices (a triangle soup, say): vertices within an absolute tolerance of each
/// other become one vertex at their centroid, and the faces are oriented consistently
/// across the welded edges.
///
/// Only positions and faces reach the target; no property of the source is carried
/// over and no normal is computed. While a MeshMerge exists, its source carries two
/// unnamed temporary properties.
///
/// \code
/// MeshMerge<GeMeshTemplate> merger(&soup);
/// if (!merger.merge(&welded, 1e-6)) { /* not manifold: discard welded */ }
/// \endcode
///
/// Every message is one line on std::cerr, prefixed by this file's path and line.
template <class MeshT>
class MeshMerge
{
public:
  /// @param[in] source  the mesh to merge; not owned, must not be null.
  explicit MeshMerge(MeshT* source);
  virtual ~MeshMerge();

  MeshMerge(const MeshMerge&) = delete;
  MeshMerge& operator=(const MeshMerge&) = delete;

  /// Clears target and fills it with the welded mesh.
  /// @param[out] target     cleared (its property list stays), then filled.
  /// @param[in]  tolerance  absolute distance; its square is the search radius, so a
  ///                        negative value acts as its absolute value.
  /// @return false when a component cannot be oriented (non-manifold edge without a
  ///         same-direction face, or an edge without any face); target is then partial.
  bool merge(MeshT* target, double tolerance);

protected:
  /// Called once at the start of merge, after the target is set.
  virtual void hook1() {}
  /// Called after each face added to the target.
  virtual void hook2(int sourceFace, typename MeshT::FaceHandle newFace) {}

private:
  typedef std::pair<int, int> EdgeKey;

  void weldVertices(double squaredRadius);
  void indexEdges();
  bool orientComponent(typename MeshT::FaceHandle start);
  void buildFaces();

  MeshT* source;
  MeshT* target;
  ANNkd_tree* kdTree;
  double** points;
  int pointCount;
  std::vector<unsigned> pointVertex;
  OpenMesh::VPropHandleT<typename MeshT::VertexHandle> weldedVertex;
  OpenMesh::FPropHandleT<unsigned char> faceState;
  std::multimap<EdgeKey, int> edgeFaces;
};

} // namespace misc
} // namespace mtk
} // namespace Orvanta

#endif
