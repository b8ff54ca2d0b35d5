#ifndef FACETOOLS_PLYFILECHECK_H
#define FACETOOLS_PLYFILECHECK_H

#include "MeshFileCheck.h"

/// PlyFileCheck reads a PLY file, text or binary, before OpenMesh's PLY reader gets it.
/// That reader takes a word that is no number ("nan", "1,5") for 0 and reads on with
/// what follows, so that a vertex lands at the origin and the faces after it are lost,
/// and it takes any coordinate, also one the viewer cannot draw.
///
/// A file passes when its header names the format and elements with properties of the
/// PLY types, every value of every element is there (a text file: a number of the
/// property's type, finite; a binary file: bytes for it), every list has a count of
/// zero or more, and every coordinate x, y, z of a "vertex" element is finite and at
/// most largestCoordinate in magnitude (isDrawableCoordinate), as the other readers
/// take them.
class PlyFileCheck : public MeshFileCheck
{
public:
  /// Reads the file; false with the reason in problem() when OpenMesh must not read it.
  bool check(const std::string& fileName) override;
};

#endif
