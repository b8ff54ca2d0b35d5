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

  /// The next run of non-blank characters; false when empty, too long or
  /// leaving the scene's folder.
  bool name(std::string& out)
  {
    skipSpace();
    const std::size_t start = pos_;
    while (pos_ < text_.size() && !std::isspace(static_cast<unsigned char>(text_[pos_])))
      ++pos_;
    const std::size_t length = pos_ - start;
    if (length == 0)
      return fail("a name is missing");
    if (length > SceneFile::maxNameLength)
      return fail("a name is longer than 255 characters");
    const std::string name = text_.substr(start, length);
    if (leavesFolder(name))
      return fail("the name " + name + " leaves the scene's folder");
    out = name;
    return true;
  }

  bool fail(const std::string& fault)
  {
    fault_ = fault;
    return false;
  }

  const std::string& fault() const { return fault_; }

private:
  void skipSpace()
  {
    while (pos_ < text_.size() && std::isspace(static_cast<unsigned char>(text_[pos_])))
      ++pos_;
  }

  // Absolute, or with a ".." part: another model's files may lie there.
  static bool leavesFolder(const std::string& name)
  {
    const std::filesystem::path path(name);
    if (path.is_absolute())
      return true;
    for (const std::filesystem::path& part : path)
      if (part == "..")
        return true;
    return false;
  }

  const std::string& text_;
  std::size_t pos_ = 0;
  std::string fault_;
};

} // namespace

bool SceneFile::parse(const std::string& text, SceneFile& out, std::string* reason)
{
  SceneScanner scanner(text);
  SceneFile scene;
  const std::pair<const char*, std::string*> lines[] = {
    {"Mesh: ", &scene.meshName}, {"Ref Mesh: ", &scene.referenceMeshName}, {"Neighborhood: ", &scene.neighborhoodName}};
  for (const auto& line : lines) {
    if (!scanner.keyword(line.first))
      scanner.fail("no line \"" + std::string(line.first) + "...\" where it belongs");
    else if (scanner.name(*line.second))
      continue;
    if (reason)
      *reason = scanner.fault();
    return false;
  }
  out = scene;
  return true;
}

bool SceneFile::read(const std::string& fileName, SceneFile& out, std::string* reason)
{
  std::string text;
  return readFileContent(fileName.c_str(), text, reason) && parse(text, out, reason);
}

std::string SceneFile::folderOf(const std::string& fileName)
{
  // A bare file name lies in the current folder (not in a folder of its own name).
  const std::size_t slash = fileName.rfind('/');
  return slash == std::string::npos ? std::string(".") : fileName.substr(0, slash);
}
