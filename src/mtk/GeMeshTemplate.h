#ifndef MTK_GEMESHTEMPLATE_H
#define MTK_GEMESHTEMPLATE_H

#include "mtk/GeMesh3DTrait.h"
#include "mtk/Curvature.h"

#include <OpenMesh/Core/IO/MeshIO.hh> // must precede the kernel so that its readers and writers see it
#include <OpenMesh/Core/Mesh/PolyMesh_ArrayKernelT.hh>

/// GeMeshTemplateT is the polygon mesh of the whole system: an OpenMesh kernel with the
/// given traits plus three unnamed int properties (vertex, edge, face) added at
/// construction. Its only instance is the type GeMeshTemplate below; the template
/// carries a T so that the concrete type can keep the plain name everyone uses.
template <template <class> class Kernel, class Traits, class PointType>
class GeMeshTemplateT : public Kernel<Traits>
{
public:
  typedef Kernel<Traits> MeshKernel;
  typedef PointType Point;

  GeMeshTemplateT()
  {
    vertexIntProperty_.reset();
    edgeIntProperty_.reset();
    faceIntProperty_.reset();
    this->add_property(vertexIntProperty_);
    this->add_property(edgeIntProperty_);
    this->add_property(faceIntProperty_);
    if (this->has_face_normals())
      this->update_face_normals();
    if (this->has_vertex_normals())
      this->update_vertex_normals();
  }

  /// The unnamed int properties added at construction ("<vprop>", "<eprop>", "<fprop>").
  OpenMesh::VPropHandleT<int> vertexIntProperty() const { return vertexIntProperty_; }
  OpenMesh::EPropHandleT<int> edgeIntProperty() const { return edgeIntProperty_; }
  OpenMesh::FPropHandleT<int> faceIntProperty() const { return faceIntProperty_; }

private:
  OpenMesh::VPropHandleT<int> vertexIntProperty_;
  OpenMesh::EPropHandleT<int> edgeIntProperty_;
  OpenMesh::FPropHandleT<int> faceIntProperty_;
};

/// The mesh type: the array-kernel polygon mesh with Ge3D points. Whoever creates one
/// owns it; it is deleted through a pointer to it.
typedef GeMeshTemplateT<OpenMesh::PolyMesh_ArrayKernelT, GeMesh3DTrait, Ge3D> GeMeshTemplate;

#endif
