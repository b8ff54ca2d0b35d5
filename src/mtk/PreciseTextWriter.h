#ifndef MTK_PRECISETEXTWRITER_H
#define MTK_PRECISETEXTWRITER_H

// OBJ, OFF and ASCII STL text with every digit of the double coordinates. OpenMesh's own
// text writers narrow points to float, which moves vertices visibly on large or finely
// optimised meshes, and its STL writer breaks the file at the first face that is not a
// triangle; these writers keep 17 significant digits and the plain layout that
// OpenMesh's readers and other tools read.

#include "mtk/GeMeshTemplate.h"

#include <OpenMesh/Core/IO/Options.hh>

#include <ostream>
#include <string>

namespace Orvanta {
namespace mtk {

enum class PreciseTextFormat { None, Obj, Off, Stl };

/// The format to write `fileName` in, by its extension (any case), or None when the
/// extension is another one or `options` ask for more than vertex normals (OBJ, OFF)
/// and vertex texture coordinates (OBJ), or for binary STL: then OpenMesh's writer is
/// the one. STL text ignores the other options, as OpenMesh's does.
PreciseTextFormat preciseTextFormat(const std::string& fileName, const OpenMesh::IO::Options& options);

/// Writes the mesh; vertex normals and texture coordinates only when `options` ask for
/// them and the mesh has them. STL holds triangles only: a larger face becomes the fan
/// of triangles around its first vertex, each with the unit normal of its corners
/// (zero for a degenerate one). False when the stream fails.
bool writePreciseText(const GeMeshTemplate& mesh, PreciseTextFormat format, const OpenMesh::IO::Options& options,
                      std::ostream& out);

/// The same into a file (replaced); false when it cannot be written.
bool writePreciseText(const GeMeshTemplate& mesh, PreciseTextFormat format, const OpenMesh::IO::Options& options,
                      const std::string& fileName);

} // namespace mtk
} // namespace Orvanta

#endif
