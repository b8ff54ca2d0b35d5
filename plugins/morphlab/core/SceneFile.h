#ifndef MORPHLAB_SCENEFILE_H
#define MORPHLAB_SCENEFILE_H

#include <string>

/// SceneFile is the text file that names a model to explore: three lines
/// "Mesh: <mesh file>", "Ref Mesh: <reference mesh file>" and
/// "Neighborhood: <.gnbh file>", each name relative to the scene file's folder.
/// Lines may end with "\r\n" or "\n"; any white space may separate the items.
/// A name stays inside that folder or below it: an absolute name or one with a
/// ".." part would read another model's files.
struct SceneFile
{
  /// Longest name accepted; a longer one refuses the file.
  static constexpr std::size_t maxNameLength = 255;

  std::string meshName;
  std::string referenceMeshName;
  std::string neighborhoodName;

  /// Reads \p fileName into \p out; false (and \p out unchanged, the cause in
  /// \p reason when given) when the file is not a regular file or cannot be
  /// read, a keyword is missing or a name is empty, too long or leaves the folder.
  static bool read(const std::string& fileName, SceneFile& out, std::string* reason = nullptr);
  /// Parses the text of a scene file; the same rules as read().
  static bool parse(const std::string& text, SceneFile& out, std::string* reason = nullptr);
  /// The file name up to, not including, its last "/"; "." without one.
  static std::string folderOf(const std::string& fileName);
};

#endif
