#include "mtk/ReplacingWrite.h"

#include <cstdio>
#include <filesystem>

namespace Orvanta {
namespace mtk {

namespace {

/// The file a write to `fileName` is meant for: through a link, the file the link names,
/// so that saving over a link updates what it points to instead of replacing the link.
std::filesystem::path writtenFile(const std::string& fileName)
{
  std::error_code error;
  const std::filesystem::path resolved = std::filesystem::weakly_canonical(fileName, error);
  return error ? std::filesystem::path(fileName) : resolved;
}

} // namespace

bool writeReplacing(const std::string& fileName, const std::function<bool(const std::string&)>& write)
{
  const std::filesystem::path target = writtenFile(fileName);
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
  if (written)
  {
    // A file written anew would take the default permissions; the one it replaces keeps its own.
    std::error_code error;
    const std::filesystem::file_status earlier = std::filesystem::status(target, error);
    if (!error && std::filesystem::is_regular_file(earlier))
      std::filesystem::permissions(temporary, earlier.permissions(), error);
  }
  if (written && std::rename(temporary.c_str(), target.c_str()) == 0)
    return true;
  std::remove(temporary.c_str());
  return false;
}

} // namespace mtk
} // namespace Orvanta
