/*
 * Copies the mesh's vertex positions into an ANN point array and builds one kd-tree over them at
 * construction. Each query copies its point into one reused buffer and asks for a single neighbour
 * with an error bound of 0, so the search is exact.
 */
#include "ref/VertexKdSearch.h"

#include <ANN/ANN.h>

namespace Orvanta {
namespace ref {

VertexKdSearch::VertexKdSearch(const GeMeshTemplate* mesh)
  : mesh_(mesh), vertexCount_(static_cast<int>(mesh->n_vertices()))
{
  queryPoint_ = annAllocPt(3);
  if (vertexCount_ == 0)
    return; // ANN cannot search an empty set
  points_ = annAllocPts(vertexCount_, 3);
  for (int i = 0; i < vertexCount_; ++i)
  {
    const Ge3D& p = mesh_->point(mesh_->vertex_handle(i));
    for (int k = 0; k < 3; ++k)
      points_[i][k] = p[k];
  }
  tree_ = new ANNkd_tree(points_, vertexCount_, 3, 1, ANN_KD_SUGGEST);
}

VertexKdSearch::~VertexKdSearch()
{
  delete tree_;
  if (points_)
    annDeallocPts(points_);
  annDeallocPt(queryPoint_);
}

int VertexKdSearch::nearest(const Ge3D& p)
{
  // With no vertices the constructor built no tree, so the query ends here with -1.
  if (!tree_)
    return -1;
  for (int k = 0; k < 3; ++k)
    queryPoint_[k] = p[k];
  ANNidx index = -1;
  ANNdist distance = 0;
  tree_->annkSearch(queryPoint_, 1, &index, &distance, 0.0); // k = 1 never exceeds the point count here
  return index;
}

} // namespace ref
} // namespace Orvanta
