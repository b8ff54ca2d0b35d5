#include "mtk/ExportFile.h"

#include "mtk/ReplacingWrite.h"

#include <iostream>
#include <sstream>

namespace Orvanta {
namespace mtk {

bool writeExportFile(const std::string& name, const std::string& refusal,
                     const std::function<void(std::ostream&)>& write, std::vector<std::string>& files,
                     const std::string& origin)
{
  std::string reason = refusal;
  if (reason.empty())
  {
    std::ostringstream content;
    write(content);
    const ReplacingWriteResult result = writeReplacing(name, content.str());
    if (result.written)
    {
      files.push_back(name);
      return true;
    }
    reason = result.reason;
  }
  std::cerr << origin << ": ERROR -- Could not write " << name << ": " << reason << std::endl;
  return false;
}

} // namespace mtk
} // namespace Orvanta
