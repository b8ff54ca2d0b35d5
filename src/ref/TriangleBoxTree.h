#ifndef REF_TRIANGLEBOXTREE_H
#define REF_TRIANGLEBOXTREE_H

#include "mtk/GeMeshTemplate.h"
#include "ref/BoxTree.h"
#include "ref/Primitives.h"

namespace Orvanta {
namespace ref {

/// TriangleBoxTree is the box tree over the triangles of the faces, in face order: each
/// face is the fan from the to-vertex of its halfedge h, so a triangle is the to-vertices
/// of h, of next(h) and of next(next(h)), and a face of more corners adds one triangle
/// per further corner. Every triangle is indexed by its face. It copies the
/// coordinates, so moving mesh points leaves it stale until it is built anew.
class TriangleBoxTree
{
public:
  explicit TriangleBoxTree(const GeMeshTemplate* mesh);

  /// The closest surface point; its index is the face index (invalid when there are no faces).
  ClosestPrimitive closest(const Ge3D& p) { return tree_.closest(p); }
  const BoxTree<TrianglePrimitive>& tree() const { return tree_; }

private:
  const GeMeshTemplate* mesh_;
  BoxTree<TrianglePrimitive> tree_;
};

} // namespace ref
} // namespace Orvanta

#endif
