#ifndef REF_VERTEXKDSEARCH_H
#define REF_VERTEXKDSEARCH_H

#include "mtk/GeMeshTemplate.h"

class ANNkd_tree;

namespace Orvanta {
namespace ref {

/// VertexKdSearch finds the mesh vertex nearest to a point with an ANN kd-tree over a
/// copy of the vertex points, in index order.
class VertexKdSearch
{
public:
  explicit VertexKdSearch(const GeMeshTemplate* mesh);
  ~VertexKdSearch();
  VertexKdSearch(const VertexKdSearch&) = delete;
  VertexKdSearch& operator=(const VertexKdSearch&) = delete;

  /// Index of the nearest vertex, or -1 when the mesh has no vertices.
  int nearest(const Ge3D& p);

private:
  const GeMeshTemplate* mesh_;
  int vertexCount_;
  double** points_ = nullptr; // ANNpointArray
  ANNkd_tree* tree_ = nullptr;
  double* queryPoint_ = nullptr; // ANNpoint
};

} // namespace ref
} // namespace Orvanta

#endif
