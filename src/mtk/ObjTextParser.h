#ifndef MTK_OBJTEXTPARSER_H
#define MTK_OBJTEXTPARSER_H

#include "mtk/ParsedTextMesh.h"

#include <string>
#include <string_view>

namespace Orvanta {
namespace mtk {
namespace text {

/// Parses OBJ text into `mesh`: vertices, texture coordinates, normals, vertex colours and
/// faces; other statements are skipped. False with `error` naming the line on anything
/// malformed. `fileOptions` gets what the file holds of what `wanted` asks for.
bool parseObj(std::string_view text, ParsedTextMesh& mesh, OpenMesh::IO::Options& fileOptions,
              const OpenMesh::IO::Options& wanted, std::string& error);

} // namespace text
} // namespace mtk
} // namespace Orvanta

#endif
