#ifndef MTK_PLYPARSER_H
#define MTK_PLYPARSER_H

#include "mtk/ParsedTextMesh.h"

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace Orvanta {
namespace mtk {
namespace text {

/// The longest PLY header read, line end of "end_header" included: a real one has a few
/// lines, and a file that names its elements no sooner is refused without being read on.
constexpr std::size_t longestPlyHeader = 64 * 1024;

/// Judges the header of a PLY file from the file's first bytes (`head`, longestPlyHeader
/// of them or the whole file) and its size, before the rest is read: false with the
/// reason naming the line when the header is malformed, does not end within
/// longestPlyHeader bytes, or names more elements than the file can hold. `binary` tells
/// whether the data after the header is binary (and may hold NUL bytes).
bool judgePlyHead(std::string_view head, std::uint64_t fileSize, bool& binary, std::string& error);

/// Parses a PLY file, text ("ascii") or binary of either byte order, into `mesh`, keeping
/// every value as the type the header gives it: a double coordinate comes back whole, an
/// integer one exact, a float one as the float (text is rounded once to it).
///
/// The element "vertex" must have the scalar properties x, y and z; nx, ny, nz are its
/// normal, red, green, blue (or diffuse_red, ...) and alpha its colour, u and v (or s and
/// t) its texture coordinate. The element "face" holds its corners in the list
/// "vertex_indices" (or "vertex_index") of whole numbers, and may have a colour. Other
/// elements and properties are read and left. Text has one element per line.
///
/// Anything else is refused with its line (text) or its element and byte (binary): a
/// header without the format's version, an element without properties, counts the file
/// cannot hold (judged before anything is reserved), a value that is missing, not a
/// number of its type or a coordinate that is not finite or beyond largestCoordinate,
/// a negative list count, a face of fewer than three corners, a corner beyond the
/// vertices or repeated, and bytes left after the last element. Colours become bytes as
/// OpenMesh's PLY reader makes them. `fileOptions` gets what the file holds of what
/// `wanted` asks for (normals, colours, float colours, texture coordinates) and Binary,
/// as OpenMesh's PLY reader reports them.
bool parsePly(std::string_view bytes, ParsedTextMesh& mesh, OpenMesh::IO::Options& fileOptions,
              const OpenMesh::IO::Options& wanted, std::string& error);

} // namespace text
} // namespace mtk
} // namespace Orvanta

#endif
