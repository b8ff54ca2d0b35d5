#ifndef MTK_PRECISETEXTWRITER_H
#define MTK_PRECISETEXTWRITER_H

// OBJ, OFF, ASCII STL and PLY text with every digit of the double coordinates, binary
// STL, and binary PLY of doubles. OpenMesh's own text writers narrow points to float,
// which moves vertices visibly on large or finely optimised meshes (its PLY writer does
// so in binary too), and its STL writers break on the first face that is not a triangle
// (the binary one counts every face but writes the triangles only); these writers keep
// 17 significant digits in text, write larger faces as triangle fans, and keep the plain
// layout that OpenMesh's readers and other tools read.

#include "mtk/GeMeshTemplate.h"

#include <OpenMesh/Core/IO/Options.hh>

#include <ostream>
#include <string>

namespace Orvanta {
namespace mtk {

enum class PreciseTextFormat { None, Obj, Off, Stl, StlBinary, Ply, PlyBinary };

/// The format to write `fileName` in, by its extension (any case), or None when the
/// extension is another one or `options` ask for more than vertex normals (OBJ, OFF,
/// PLY), vertex texture coordinates (OBJ, PLY), vertex and face colours, binary and byte
/// order (PLY): then OpenMesh's writer is the one. ".stlb", or ".stl" with the binary
/// option, is binary STL; STL ignores the other options, as OpenMesh's writer does.
/// ".ply" with the binary option is binary PLY, big-endian with the MSB option.
PreciseTextFormat preciseTextFormat(const std::string& fileName, const OpenMesh::IO::Options& options);

/// The float an STL reader makes of a coordinate as writePreciseText writes it in STL
/// text: the 17 digits of the double, rounded once to float. It may differ from the
/// double rounded to float (what binary STL holds) where the double lies halfway
/// between two floats and its digits do not.
float stlTextFloat(double value);

/// Writes the mesh; vertex normals, colours and texture coordinates only when `options`
/// ask for them and the mesh has them. STL holds triangles only: a larger face becomes
/// the fan of triangles around its first vertex, each with the unit normal of its
/// corners (zero for a degenerate one); binary STL stores them as floats, little-endian.
/// PLY holds coordinates and normals as doubles, corners as int, colours as uchar and
/// texture coordinates as float; a face's corner count is a uchar unless a face has more
/// than 255 corners. Numbers are formatted without the stream's locale. False when the
/// stream fails.
bool writePreciseText(const GeMeshTemplate& mesh, PreciseTextFormat format, const OpenMesh::IO::Options& options,
                      std::ostream& out);

/// The same into a file, streamed and replaced as writeReplacing does; false when it
/// cannot be written.
bool writePreciseText(const GeMeshTemplate& mesh, PreciseTextFormat format, const OpenMesh::IO::Options& options,
                      const std::string& fileName);

} // namespace mtk
} // namespace Orvanta

#endif
