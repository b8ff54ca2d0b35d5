#ifndef REF_SEGMENTBOXTREE_H
#define REF_SEGMENTBOXTREE_H

#include "mtk/GeMeshTemplate.h"
#include "ref/BoxTree.h"
#include "ref/Primitives.h"

namespace Orvanta {
namespace ref {

/// SegmentBoxTree is the box tree over the edges of a mesh (or, with `boundaryOnly`,
/// only its boundary edges), in edge order. Each segment runs from the to-vertex of the
/// edge's second halfedge to that of its first halfedge.
class SegmentBoxTree
{
public:
  SegmentBoxTree(const GeMeshTemplate* mesh, bool boundaryOnly);

  /// The closest point on a segment; its index is the edge index (invalid when there are none).
  ClosestPrimitive closest(const Ge3D& p) { return tree_.closest(p); }
  bool boundaryOnly() const { return boundaryOnly_; }
  const BoxTree<SegmentPrimitive>& tree() const { return tree_; }

private:
  const GeMeshTemplate* mesh_;
  bool boundaryOnly_;
  BoxTree<SegmentPrimitive> tree_;
};

} // namespace ref
} // namespace Orvanta

#endif
