#include "mtk/ReplacingWrite.h"

#include <cstdio>
#include <filesystem>

namespace Orvanta {
namespace mtk {

bool writeReplacing(const std::string& fileName, const std::function<bool(const std::string&)>& write)
{
  const std::filesystem::path target(fileName);
  const std::string temporary = (target.parent_path() / (".~" + target.filename().string())).string();
  bool written = false;
  try
  {
    written = write(temporary);
  }
  catch (...)
  {
    std::remove(temporary.c_str());
    throw;
  }
  if (written && std::rename(temporary.c_str(), fileName.c_str()) == 0)
    return true;
  std::remove(temporary.c_str());
  return false;
}

} // namespace mtk
} // namespace Orvanta
