/*
 * Builds a box tree of line segments from a mesh's edges, skipping interior edges when
 * boundaryOnly is set, and tags each segment with its edge index so closest-point queries name an
 * edge.
 */
#include "ref/SegmentBoxTree.h"

namespace Orvanta {
namespace ref {

SegmentBoxTree::SegmentBoxTree(const GeMeshTemplate* mesh, bool boundaryOnly) : mesh_(mesh), boundaryOnly_(boundaryOnly)
{
  std::vector<SegmentPrimitive> segments;
  std::vector<int> edgeIndices;
  for (unsigned i = 0; i < mesh_->n_edges(); ++i)
  {
    const GeMeshTemplate::EdgeHandle e = mesh_->edge_handle(i);
    if (boundaryOnly_ && !mesh_->is_boundary(e))
      continue;
    const Ge3D& p0 = mesh_->point(mesh_->to_vertex_handle(mesh_->halfedge_handle(e, 1)));
    const Ge3D& p1 = mesh_->point(mesh_->to_vertex_handle(mesh_->halfedge_handle(e, 0)));
    segments.push_back(SegmentPrimitive::fromEndPoints(p0, p1));
    // The tag is the position in the mesh's edge list, not in segments, so skipped interior edges
    // leave gaps in the indices.
    edgeIndices.push_back(static_cast<int>(i));
  }
  tree_.build(std::move(segments), std::move(edgeIndices));
}

} // namespace ref
} // namespace Orvanta
