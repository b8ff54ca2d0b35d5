#include "SceneFile.h"

#include "FileContent.h"

#include <cctype>
#include <filesystem>

namespace {

// A cursor over the text that reads keywords and names as the scene's lines hold them.
class SceneScanner
{
public:
  explicit SceneScanner(const std::string& text) : text_(text) {}

  /// Skips white space, then the words of \p keyword, each word after any white space.
  bool keyword(const char* keyword)
  {
    skipSpace();
    for (const char* p = keyword; *p; ++p) {
      if (std::isspace(static_cast<unsigned char>(*p))) {
        skipSpace();
        continue;
      }
      if (pos_ >= text_.size() || text_[pos_] != *p)
        return false;
      ++pos_;
    }
    return true;
  }

  /// The next run of non-blank characters; false when empty or too long.
  bool name(std::string& out)
  {
    skipSpace();
    const std::size_t start = pos_;
    while (pos_ < text_.size() && !std::isspace(static_cast<unsigned char>(text_[pos_])))
      ++pos_;
    const std::size_t length = pos_ - start;
    if (length == 0 || length > SceneFile::maxNameLength)
      return false;
    out = text_.substr(start, length);
    return true;
  }

private:
  void skipSpace()
  {
    while (pos_ < text_.size() && std::isspace(static_cast<unsigned char>(text_[pos_])))
      ++pos_;
  }

  const std::string& text_;
  std::size_t pos_ = 0;
};

} // namespace

bool SceneFile::parse(const std::string& text, SceneFile& out)
{
  SceneScanner scanner(text);
  SceneFile scene;
  if (!scanner.keyword("Mesh: ") || !scanner.name(scene.meshName) || !scanner.keyword("Ref Mesh: ") ||
      !scanner.name(scene.referenceMeshName) || !scanner.keyword("Neighborhood: ") ||
      !scanner.name(scene.neighborhoodName))
    return false;
  out = scene;
  return true;
}

bool SceneFile::read(const std::string& fileName, SceneFile& out)
{
  // A folder opens as a stream but cannot be read: only regular files are scenes.
  std::error_code error;
  if (!std::filesystem::is_regular_file(fileName, error))
    return false;
  std::string text;
  return readFileContent(fileName.c_str(), text) && parse(text, out);
}

std::string SceneFile::folderOf(const std::string& fileName)
{
  // A bare file name lies in the current folder (not in a folder of its own name).
  const std::size_t slash = fileName.rfind('/');
  return slash == std::string::npos ? std::string(".") : fileName.substr(0, slash);
}
