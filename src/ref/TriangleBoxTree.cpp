/*
 * Builds a box tree of triangles by fanning each mesh face out from one corner. Every triangle is
 * tagged with the index of its face, so closest-point queries report faces, not triangles. Both
 * vectors are reserved for one triangle per face, the count for an all-triangle mesh.
 */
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
    // The fan from the face's first corner: a triangle gives itself.
    const GeMeshTemplate::HalfedgeHandle first = mesh_->halfedge_handle(mesh_->face_handle(i));
    const Ge3D apex = mesh_->point(mesh_->to_vertex_handle(first));
    // The loop stops when the halfedge after h is back at first, so a face of n corners yields n -
    // 2 triangles: a triangle gives one, a quad gives two that share the face's index.
    for (GeMeshTemplate::HalfedgeHandle h = mesh_->next_halfedge_handle(first); mesh_->next_halfedge_handle(h) != first;
         h = mesh_->next_halfedge_handle(h))
    {
      TrianglePrimitive t;
      t.corner[0] = apex;
      t.corner[1] = mesh_->point(mesh_->to_vertex_handle(h));
      t.corner[2] = mesh_->point(mesh_->to_vertex_handle(mesh_->next_halfedge_handle(h)));
      triangles.push_back(t);
      faceIndices.push_back(static_cast<int>(i));
    }
  }
  tree_.build(std::move(triangles), std::move(faceIndices));
}

} // namespace ref
} // namespace Orvanta
