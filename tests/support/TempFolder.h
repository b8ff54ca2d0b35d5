#ifndef ZOV_TESTS_TEMP_FOLDER_H
#define ZOV_TESTS_TEMP_FOLDER_H

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <stdexcept>
#include <string>

/// A fresh folder for the files one test writes, removed with everything in it when the
/// folder object goes, so that files of different tests never meet.
class TempFolder {
public:
  /// `stem` starts the folder's name, so that a left-over folder tells which test made it.
  explicit TempFolder(const std::string& stem = "zov") {
    std::string pattern = (std::filesystem::temp_directory_path() / (stem + "-XXXXXX")).string();
    if (!::mkdtemp(pattern.data()))
      throw std::runtime_error("cannot create a temporary folder from " + pattern);
    folder_ = pattern;
  }
  ~TempFolder() {
    std::error_code ignored;
    std::filesystem::remove_all(folder_, ignored);
  }
  TempFolder(const TempFolder&) = delete;
  TempFolder& operator=(const TempFolder&) = delete;

  const std::filesystem::path& folder() const { return folder_; }
  /// The full name of `name` inside the folder (`name` may hold subfolders).
  std::string path(const std::string& name) const { return (folder_ / name).string(); }

private:
  std::filesystem::path folder_;
};

/// The whole text of a file, byte for byte; empty when it cannot be read.
inline std::string contents(const std::string& file) {
  std::ifstream in(file, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

#endif
