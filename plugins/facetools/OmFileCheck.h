#ifndef FACETOOLS_OMFILECHECK_H
#define FACETOOLS_OMFILECHECK_H

#include "MeshFileCheck.h"

#include "mtk/GeMeshTemplate.h"

/// OmFileCheck walks a binary OM file before OpenMesh reads it into a given mesh and tells
/// whether OpenMesh may trust it. OpenMesh's OM reader believes every count, handle and
/// size in the file: a malformed one stops the program on an assertion, writes out of
/// range, reserves gigabytes or leaves faces whose halfedge loops never close, so that a
/// later walk over the mesh never ends.
///
/// A file passes when
/// - every chunk is of a kind OpenMesh writes (positions of three floats or doubles,
///   normals, two-float texture coordinates, byte colours, status, topology, named custom
///   properties) and fits in the rest of the file;
/// - the chunks that create elements (positions; halfedge, vertex and face topology;
///   the faces of older files) come once each, before any other chunk of their elements,
///   the faces of older files after the positions, and every chunk of values finds as
///   many elements in the mesh as the header counts;
/// - every position is one the viewer can draw (isDrawableCoordinate);
/// - every handle lies in range, `next` links every halfedge to one that starts where it
///   ends, each face's loop closes on three or more halfedges of that face, and each
///   vertex's halfedge leaves it; a face of an older file has at most
///   maximumLegacyFaceCorners corners (OpenMesh compares every two of them);
/// - every custom chunk that OpenMesh restores holds exactly what the property it lands
///   in restores from it. OpenMesh restores a chunk into the first property of its name
///   on the mesh, whatever its type, or else (format 2.2) into one it creates from the
///   chunk's type name; it restores when the chunk has the size the header's count asks
///   and then requires the size of what the mesh's elements hold: the two must agree,
///   values of variable size (strings, vectors, curvature) must fill the chunk exactly,
///   and no chunk may land in a property of a type OpenMesh cannot restore (the kernel's
///   points, normals and links).
/// Elements of the header are then backed by bytes of the file, so nothing read from it
/// allocates more than a small multiple of its size.
class OmFileCheck : public MeshFileCheck
{
public:
  /// The most corners a face of the format before 2.0 may have.
  static constexpr unsigned maximumLegacyFaceCorners = 1024;

  /// Checks files for reading into `target`, with the properties it has when check runs.
  explicit OmFileCheck(const GeMeshTemplate& target) : target_(target) {}

  /// Walks the file; false with the reason in problem() when OpenMesh must not read it.
  bool check(const std::string& fileName) override;

private:
  const GeMeshTemplate& target_;
};

#endif
