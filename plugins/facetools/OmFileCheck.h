#ifndef FACETOOLS_OMFILECHECK_H
#define FACETOOLS_OMFILECHECK_H

#include <string>

/// Checks the curvature chunks of a binary OM file before OpenMesh reads it (chunks of the
/// curvature type, and a vertex or face "Curvature" of a type OpenMesh cannot create): every
/// element's value count must fit in its chunk and be at least two (a restored value is
/// padded to two), and the elements must fill the chunk exactly. OpenMesh trusts these
/// counts and stops the whole program on a mismatch, so a file that fails here must not
/// reach it.
///
/// Files this check cannot walk (other format versions, text OM files, a chunk of an
/// unknown kind) count as fitting and are left to OpenMesh's own checks.
/// @return false only when a curvature chunk is inconsistent or runs past the file.
bool omCurvatureChunksFit(const std::string& fileName);

#endif
