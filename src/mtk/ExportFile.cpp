/*
 * Writes one export file through writeReplacing unless a refusal is given, and records the name
 * only when the write succeeds.
 */
#include "mtk/ExportFile.h"

#include "mtk/ReplacingWrite.h"

#include <iostream>

namespace Orvanta {
namespace mtk {

bool writeExportFile(const std::string& name, const std::string& refusal,
                     const std::function<void(std::ostream&)>& write, std::vector<std::string>& files,
                     const std::string& origin)
{
  std::string reason = refusal;
  if (reason.empty())
  {
    const ReplacingWriteResult result = writeReplacing(name, write);
    if (result.written)
    {
      files.push_back(name);
      return true;
    }
    // The writer's own cause replaces the empty refusal, so the error line says why the write
    // failed.
    reason = result.reason;
  }
  std::cerr << origin << ": ERROR -- Could not write " << name << ": " << reason << std::endl;
  return false;
}

} // namespace mtk
} // namespace Orvanta
