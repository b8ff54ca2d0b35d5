#ifndef MTK_OFFTEXTPARSER_H
#define MTK_OFFTEXTPARSER_H

#include "mtk/ParsedTextMesh.h"

#include <string>
#include <string_view>

namespace Orvanta {
namespace mtk {
namespace text {

/// Whether an OFF file that begins with `head` says on its header line that it is
/// binary ("OFF BINARY", with any of the prefixes ST, C, N).
bool offIsBinary(std::string_view head);

/// Parses an OFF file, text or binary, into `mesh`. Counts that the file cannot hold are
/// refused before anything is reserved. False with `error` on anything malformed.
/// `fileOptions` gets what the file holds of what `wanted` asks for, and Binary.
bool parseOff(std::string_view bytes, ParsedTextMesh& mesh, OpenMesh::IO::Options& fileOptions,
              const OpenMesh::IO::Options& wanted, std::string& error);

} // namespace text
} // namespace mtk
} // namespace Orvanta

#endif
