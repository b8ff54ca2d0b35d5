#ifndef FACETOOLS_OMFILECHECK_H
#define FACETOOLS_OMFILECHECK_H

#include "MeshFileCheck.h"

/// OmFileCheck walks a binary OM file before OpenMesh reads it and tells whether OpenMesh
/// may trust it. OpenMesh's OM reader believes every count, handle and size in the file:
/// a malformed one stops the program on an assertion, writes out of range, reserves
/// gigabytes or leaves faces whose halfedge loops never close, so that a later walk over
/// the mesh never ends.
///
/// A file passes when
/// - every chunk is of a kind OpenMesh writes (positions of three floats or doubles,
///   normals, two-float texture coordinates, byte colours, status, topology, named custom
///   properties) and fits in the rest of the file;
/// - the chunks that create elements (positions; halfedge, vertex and face topology;
///   the faces of older files) come once each, before any other chunk of their elements;
/// - every handle lies in range, `next` links every halfedge to one that starts where it
///   ends, each face's loop closes on three or more halfedges of that face, and each
///   vertex's halfedge leaves it;
/// - every custom chunk OpenMesh would restore through a value type of variable size
///   (strings, vectors, curvature) holds exactly its elements, with counts and lengths
///   inside the chunk (curvature values hold two or more numbers).
/// Elements of the header are then backed by bytes of the file, so nothing read from it
/// allocates more than a small multiple of its size.
class OmFileCheck : public MeshFileCheck
{
public:
  /// Walks the file; false with the reason in problem() when OpenMesh must not read it.
  bool check(const std::string& fileName) override;
};

#endif
