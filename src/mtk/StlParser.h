#ifndef MTK_STLPARSER_H
#define MTK_STLPARSER_H

#include "mtk/ParsedTextMesh.h"

#include <cstdint>
#include <string>
#include <string_view>

namespace Orvanta {
namespace mtk {
namespace text {

/// The header and triangle count of binary STL, the least a binary STL file holds.
constexpr std::size_t stlBinaryHeaderBytes = 84;

/// Why a file that begins with `head` (its header and count at least) and is `fileSize`
/// bytes long is no binary STL: its count asks for another size.
std::string stlSizeMismatch(std::string_view head, std::uint64_t fileSize);

/// Whether the bytes of a ".stl" file are binary STL: as OpenMesh decides it, when the
/// file is exactly as long as the triangle count after its 80-byte header asks.
bool stlIsBinary(std::string_view bytes);

/// The same from the first bytes of a file (its header and count at least, when it has
/// them) and the file's size.
bool stlIsBinary(std::string_view head, std::uint64_t fileSize);

/// Parses STL, text or binary, into `mesh`: one face per facet, corners of equal
/// coordinates made one vertex. Coordinates are floats, as the format holds them (text is
/// rounded once to float); a number that is not finite or beyond float range, a corner
/// the viewer cannot draw (isDrawableCoordinate), a facet of other than three corners, a
/// record or a solid cut short is refused with its line (text) or triangle (binary).
/// `fileOptions` gets Binary for binary STL.
bool parseStl(std::string_view bytes, bool binary, ParsedTextMesh& mesh, OpenMesh::IO::Options& fileOptions,
              std::string& error);

} // namespace text
} // namespace mtk
} // namespace Orvanta

#endif
