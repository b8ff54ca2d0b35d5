#ifndef MTK_EXPORTFILE_H
#define MTK_EXPORTFILE_H

#include <functional>
#include <ostream>
#include <string>
#include <vector>

namespace Orvanta {
namespace mtk {

/// Writes one include file of a render object's POV-Ray export through writeReplacing:
/// what `write` puts into the stream, unless `refusal` names a value the file cannot
/// hold (then `write` is not called and nothing is written).
/// Only a written file is appended to `files`, so that a scene never includes a file
/// that is not there; otherwise the line
/// "<origin>: ERROR -- Could not write <name>: <refusal or cause>" goes to the error stream.
/// @return whether the file was written.
bool writeExportFile(const std::string& name, const std::string& refusal,
                     const std::function<void(std::ostream&)>& write, std::vector<std::string>& files,
                     const std::string& origin);

} // namespace mtk
} // namespace Orvanta

#endif
