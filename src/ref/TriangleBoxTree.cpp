#include "ref/TriangleBoxTree.h"

namespace Orvanta {
namespace ref {

TriangleBoxTree::TriangleBoxTree(const GeMeshTemplate* mesh) : mesh_(mesh)
{
  std::vector<TrianglePrimitive> triangles;
  std::vector<int> faceIndices;
  triangles.reserve(mesh_->n_faces());
  faceIndices.reserve(mesh_->n_faces());
  for (unsigned i = 0; i < mesh_->n_faces(); ++i)
  {
    GeMeshTemplate::HalfedgeHandle h = mesh_->halfedge_handle(mesh_->face_handle(i));
    TrianglePrimitive t;
    for (Ge3D& corner : t.corner)
    {
      corner = mesh_->point(mesh_->to_vertex_handle(h));
      h = mesh_->next_halfedge_handle(h);
    }
    triangles.push_back(t);
    faceIndices.push_back(static_cast<int>(i));
  }
  tree_.build(std::move(triangles), std::move(faceIndices));
}

} // namespace ref
} // namespace Orvanta
