#ifndef ZOV_TESTS_SAVE_TEST_FILES_H
#define ZOV_TESTS_SAVE_TEST_FILES_H

// Files the save tests plant and look at.

#include <algorithm>
#include <cstddef>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

inline void writeText(const std::string& fileName, const std::string& text)
{
  std::ofstream out(fileName, std::ios::binary | std::ios::trunc);
  out << text;
}

/// Bytes of a given size that differ from those of any other seed.
inline std::string bytesOf(std::size_t size, int seed)
{
  std::string bytes(size, '\0');
  for (std::size_t i = 0; i < size; ++i)
    bytes[i] = static_cast<char>('a' + (i * 7 + static_cast<std::size_t>(seed) * 13 + i / 4096) % 26);
  return bytes;
}

/// The names in `folder`, sorted, without the "lost+found" of a fresh file system.
inline std::vector<std::string> namesIn(const std::string& folder)
{
  std::vector<std::string> names;
  for (const auto& entry : std::filesystem::directory_iterator(folder))
    if (entry.path().filename() != "lost+found")
      names.push_back(entry.path().filename().string());
  std::sort(names.begin(), names.end());
  return names;
}

#endif
