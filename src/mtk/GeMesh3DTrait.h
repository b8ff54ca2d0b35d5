#ifndef MTK_GEMESH3DTRAIT_H
#define MTK_GEMESH3DTRAIT_H

#include "ge/Ge3D.h"
#include "mtk/ZeroedVectorProperties.h"

#include <OpenMesh/Core/Geometry/VectorT.hh>
#include <OpenMesh/Core/Mesh/Attributes.hh>
#include <OpenMesh/Core/Mesh/Traits.hh>

/// GeMesh3DTrait is the traits record of the mesh kernel: Ge3D points and normals,
/// byte colours, normals/colours/status on vertices and faces, status on edges and
/// halfedges, and previous-halfedge links. Texture coordinates keep the kernel default
/// and exist only after a caller requests them.
struct GeMesh3DTrait : public OpenMesh::DefaultTraits
{
  typedef Ge3D Point;
  typedef Ge3D Normal;
  typedef OpenMesh::VectorT<unsigned char, 3> Color;

  enum
  {
    VertexAttributes = OpenMesh::Attributes::Normal | OpenMesh::Attributes::Color | OpenMesh::Attributes::Status,
    HalfedgeAttributes = OpenMesh::Attributes::Status | OpenMesh::Attributes::PrevHalfedge,
    EdgeAttributes = OpenMesh::Attributes::Status,
    FaceAttributes = OpenMesh::Attributes::Normal | OpenMesh::Attributes::Color | OpenMesh::Attributes::Status
  };
};

#endif
