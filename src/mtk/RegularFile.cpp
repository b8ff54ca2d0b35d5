/*
 * Maps the type that std::filesystem::status reports for a path, with links followed, to a reason
 * a reader refuses it, or "" for a regular file.
 */
#include "mtk/RegularFile.h"

#include <filesystem>

namespace Orvanta {
namespace mtk {

std::string notARegularFile(const std::string& fileName)
{
  namespace fs = std::filesystem;
  std::error_code error;
  // The error_code form reports a failed lookup in `error` instead of throwing.
  const fs::file_status status = fs::status(fileName, error);
  switch (status.type())
  {
  case fs::file_type::regular: return "";
  case fs::file_type::not_found: return "no such file";
  case fs::file_type::directory: return "a folder, not a file";
  case fs::file_type::fifo: return "a pipe, not a regular file";
  // Devices, sockets and failed lookups land here; the system's message is added only when status
  // itself failed.
  default: return error ? "cannot be read (" + error.message() + ")" : "not a regular file";
  }
}

} // namespace mtk
} // namespace Orvanta
