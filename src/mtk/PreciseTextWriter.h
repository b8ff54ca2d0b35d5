#ifndef MTK_PRECISETEXTWRITER_H
#define MTK_PRECISETEXTWRITER_H

// OBJ and OFF text with every digit of the double coordinates. OpenMesh's own OBJ and
// OFF writers narrow points to float, which moves vertices visibly on large or finely
// optimised meshes; these writers keep 17 significant digits and the plain layout that
// OpenMesh's readers and other tools read.

#include "mtk/GeMeshTemplate.h"

#include <OpenMesh/Core/IO/Options.hh>

#include <ostream>
#include <string>

namespace Orvanta {
namespace mtk {

enum class PreciseTextFormat { None, Obj, Off };

/// The format to write `fileName` in, by its extension (any case), or None when the
/// extension is another one or `options` ask for more than vertex normals (both
/// formats) and vertex texture coordinates (OBJ): then OpenMesh's writer is the one.
PreciseTextFormat preciseTextFormat(const std::string& fileName, const OpenMesh::IO::Options& options);

/// Writes the mesh; vertex normals and texture coordinates only when `options` ask for
/// them and the mesh has them. False when the stream fails.
bool writePreciseText(const GeMeshTemplate& mesh, PreciseTextFormat format, const OpenMesh::IO::Options& options,
                      std::ostream& out);

/// The same into a file (replaced); false when it cannot be written.
bool writePreciseText(const GeMeshTemplate& mesh, PreciseTextFormat format, const OpenMesh::IO::Options& options,
                      const std::string& fileName);

} // namespace mtk
} // namespace Orvanta

#endif
