#ifndef MTK_FILEEXTENSION_H
#define MTK_FILEEXTENSION_H

#include <algorithm>
#include <cctype>
#include <string>

namespace Orvanta {
namespace mtk {

/// The extension of a file name in lower case, without its dot ("" when the last part of
/// the name has none): the readers and writers pick a format by it in any case.
inline std::string lowerExtension(const std::string& fileName)
{
  const std::size_t dot = fileName.find_last_of('.');
  const std::size_t slash = fileName.find_last_of('/');
  if (dot == std::string::npos || (slash != std::string::npos && dot < slash))
    return "";
  std::string ext = fileName.substr(dot + 1);
  std::transform(ext.begin(), ext.end(), ext.begin(), [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  return ext;
}

} // namespace mtk
} // namespace Orvanta

#endif
