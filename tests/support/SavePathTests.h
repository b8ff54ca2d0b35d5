#ifndef ZOV_TESTS_SAVE_PATH_TESTS_H
#define ZOV_TESTS_SAVE_PATH_TESTS_H

// The checks every way the program saves a file must pass: a full disk never costs the
// earlier file (it stays byte for byte, nothing is left beside it, and the user is told
// why), and no link or file planted under a name the save may use is written through.
//
// Include this header in one source file of a test program and instantiate the suite
// with that program's table of save paths:
//
//   INSTANTIATE_TEST_SUITE_P(Facetry, SavePathTest, ::testing::ValuesIn(facetrySavePaths()),
//                            SavePathTest::Name);

#include "ChildProcess.h"
#include "DecimalCommaLocale.h"
#include "TempFolder.h"

#include "mtk/ReplacingWrite.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

/// One way of saving: what it writes and how.
struct SavePath {
  std::string name; ///< for the test's name: letters and digits
  /// The name, without folder, of the file the next save writes (a function, since an
  /// export may number its files).
  std::function<std::string()> file;
  /// Saves into `folder`; "" when it says it saved, else what it told the user (its
  /// error text or message).
  std::function<std::string(const std::string& folder)> save;
};

/// Test output names a save path by its name.
inline void PrintTo(const SavePath& path, std::ostream* out) {
  *out << path.name;
}

/// A save path whose file name is always `file`.
inline SavePath savePath(const std::string& name, const std::string& file,
                         std::function<std::string(const std::string& folder)> save) {
  return {name, [file] { return file; }, std::move(save)};
}

class SavePathTest : public ::testing::TestWithParam<SavePath> {
public:
  static std::string Name(const ::testing::TestParamInfo<SavePath>& info) { return info.param.name; }

protected:
  /// The names in `folder`, sorted.
  static std::vector<std::string> filesIn(const std::string& folder) {
    std::vector<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(folder))
      names.push_back(entry.path().filename().string());
    std::sort(names.begin(), names.end());
    return names;
  }

  /// The bytes a save writes, from a save into a folder of its own.
  std::string savedBytes() {
    TempFolder scratch("saved");
    const std::string file = GetParam().file();
    const std::string told = GetParam().save(scratch.folder().string());
    EXPECT_EQ(told, "");
    return contents(scratch.path(file));
  }

  struct SavedFile {
    std::string name;
    std::string bytes;
  };

  /// The name and bytes of a save into a folder of its own.
  SavedFile savedFile() {
    TempFolder scratch("saved");
    SavedFile saved{GetParam().file(), ""};
    EXPECT_EQ(GetParam().save(scratch.folder().string()), "");
    saved.bytes = contents(scratch.path(saved.name));
    return saved;
  }

  /// The bytes of `file` with the number in its name, where it differs from the one in
  /// `other`'s name, put back to that one wherever it occurs.
  static std::string numbered(const SavedFile& file, const SavedFile& other) {
    const std::string& a = file.name;
    const std::string& b = other.name;
    if (a == b || a.size() != b.size())
      return file.bytes;
    std::size_t first = 0, last = a.size();
    while (first < last && a[first] == b[first])
      ++first;
    while (last > first && a[last - 1] == b[last - 1])
      --last;
    const auto digit = [&a](std::size_t i) { return a[i] >= '0' && a[i] <= '9'; };
    while (first > 0 && digit(first - 1))
      --first;
    while (last < a.size() && digit(last))
      ++last;
    std::string bytes = file.bytes;
    const std::string from = a.substr(first, last - first), to = b.substr(first, last - first);
    for (std::size_t at = bytes.find(from); at != std::string::npos; at = bytes.find(from, at + to.size()))
      bytes.replace(at, from.size(), to);
    return bytes;
  }

  /// Bytes of an earlier file that no save writes: text lines and every byte value.
  static std::string earlierBytes() {
    std::string bytes = "earlier file\nkept byte for byte\n";
    for (int i = 0; i < 256; ++i)
      bytes += static_cast<char>(i);
    return bytes;
  }

  static void plant(const std::string& file, const std::string& bytes) {
    std::ofstream out(file, std::ios::binary | std::ios::trunc);
    out << bytes;
  }

  const std::string noSpace = std::strerror(ENOSPC);
};

TEST_P(SavePathTest, WritesItsFileAndNothingBeside) {
  TempFolder folder("save");
  const std::string file = GetParam().file();
  EXPECT_EQ(GetParam().save(folder.folder().string()), "");
  EXPECT_EQ(filesIn(folder.folder().string()), std::vector<std::string>{file});
  EXPECT_FALSE(contents(folder.path(file)).empty());
}

// A disk that fills up at any byte of the file: before the first, in the middle, at the last.
TEST_P(SavePathTest, AFullDiskKeepsTheEarlierFileAndSaysSo) {
  const std::size_t size = savedBytes().size();
  ASSERT_GT(size, 0u);
  for (std::size_t space : {std::size_t(0), size / 2, size - 1}) {
    SCOPED_TRACE("space for " + std::to_string(space) + " of " + std::to_string(size) + " bytes");
    TempFolder folder("fulldisk");
    const std::string file = GetParam().file();
    plant(folder.path(file), earlierBytes());
    std::string told;
    {
      Orvanta::mtk::SimulatedDiskSpace full(space);
      told = GetParam().save(folder.folder().string());
    }
    EXPECT_NE(told.find(noSpace), std::string::npos) << "the save told \"" << told.substr(0, 200) << "\"";
    const std::string now = contents(folder.path(file));
    EXPECT_TRUE(now == earlierBytes()) << "the earlier file now holds " << now.size() << " bytes";
    EXPECT_EQ(filesIn(folder.folder().string()), std::vector<std::string>{file});
  }
}

// The same on a real file system that is full, where one can be mounted.
TEST_P(SavePathTest, AFullFileSystemKeepsTheEarlierFileAndSaysSo) {
  const std::string expected = savedBytes();
  // Larger than a page: a write in place would free the earlier file's page and cut the new file there.
  ASSERT_GT(expected.size(), 4096u);
  TempFolder folder("fulltmpfs");
  const std::string disk = folder.path("disk");
  std::filesystem::create_directory(disk);
  const std::string file = GetParam().file();
  const ChildProcess::Outcome outcome = ChildProcess::inPrivateTmpfs(disk, 256 * 1024, [&]() -> std::string {
    plant(disk + "/" + file, earlierBytes());
    ChildProcess::fillUp(disk);
    std::string failures;
    const std::string told = GetParam().save(disk);
    if (told.find(noSpace) == std::string::npos)
      failures += "the save on a full disk told \"" + told + "\"\n";
    if (contents(disk + "/" + file) != earlierBytes())
      failures += "the earlier file changed to " + std::to_string(contents(disk + "/" + file).size()) + " bytes\n";
    std::vector<std::string> expectedNames{file, "filler"};
    std::sort(expectedNames.begin(), expectedNames.end());
    if (filesIn(disk) != expectedNames)
      failures += "the folder holds " + std::to_string(filesIn(disk).size()) + " names\n";
    // With space again, the same save goes through.
    std::filesystem::remove(disk + "/filler");
    const std::string againFile = GetParam().file();
    const std::string again = GetParam().save(disk);
    if (!again.empty() || contents(disk + "/" + againFile).size() != expected.size())
      failures += "with space again the save told \"" + again + "\"\n";
    return failures;
  });
  if (!outcome.ran && outcome.text.empty())
    GTEST_SKIP() << "no private tmpfs here (" << outcome.skipped << "); the simulated full disk covers this save";
  EXPECT_TRUE(outcome.ran);
  EXPECT_EQ(outcome.text, "");
}

// A file-size limit (RLIMIT_FSIZE) below the file's size is a failure like a full disk:
// the program goes on (no SIGXFSZ ends it), says why and keeps the earlier file.
TEST_P(SavePathTest, AFileSizeLimitKeepsTheEarlierFileAndSaysSo) {
  const std::size_t size = savedBytes().size();
  ASSERT_GT(size, 1u);
  TempFolder folder("filesize");
  const std::string file = GetParam().file();
  plant(folder.path(file), earlierBytes());
  const ChildProcess::Outcome outcome = ChildProcess::withFileSizeLimit(size / 2, [&]() -> std::string {
    std::string failures;
    const std::string told = GetParam().save(folder.folder().string());
    if (told.find(std::strerror(EFBIG)) == std::string::npos)
      failures += "the save told \"" + told + "\"\n";
    if (contents(folder.path(file)) != earlierBytes())
      failures += "the earlier file changed\n";
    if (filesIn(folder.folder().string()) != std::vector<std::string>{file})
      failures += "the folder holds " + std::to_string(filesIn(folder.folder().string()).size()) + " names\n";
    return failures;
  });
  ASSERT_TRUE(outcome.ran) << outcome.skipped << outcome.text;
  EXPECT_EQ(outcome.text, "");
}

// The files read alike whatever the user's language: a locale that writes "0,5" and
// groups thousands as "1.234" changes no byte of them. Files that hold the second of
// their save are compared as saved within one second; files that hold their own number
// (a numbered export) with the number of the one put in the other.
TEST_P(SavePathTest, ADecimalCommaLocaleChangesNoByte) {
  for (int attempt = 1;; ++attempt) {
    const SavedFile before = savedFile();
    SavedFile underComma;
    {
      const DecimalCommaLocale comma;
      ASSERT_TRUE(comma.active()) << comma.problem();
      underComma = savedFile();
    }
    const SavedFile after = savedFile();
    if (before.bytes != numbered(after, before) && attempt < 3)
      continue; // a second passed
    const std::string expected = before.bytes, saved = numbered(underComma, before);
    const auto differ = std::mismatch(expected.begin(), expected.end(), saved.begin(), saved.end());
    EXPECT_TRUE(saved == expected) << "the bytes differ from byte " << (differ.first - expected.begin()) << ": \""
                                   << std::string(differ.second, saved.end()).substr(0, 40) << "\"";
    return;
  }
}

// Links and files planted under the names a save may take for its temporary file (and
// under the fixed name saves once used) are passed over, never written through.
TEST_P(SavePathTest, PlantedLinksAndFilesAreNeverWrittenThrough) {
  TempFolder folder("planted");
  TempFolder elsewhere("victim");
  const std::string victim = elsewhere.path("victim");
  plant(victim, "another user's file");
  const std::string file = GetParam().file();
  plant(folder.path(file), earlierBytes());
  std::filesystem::create_symlink(victim, folder.path(".~" + file));
  std::filesystem::create_symlink(victim, folder.path("t0"));
  plant(folder.path("t1"), "planted");
  std::filesystem::create_symlink(folder.path("missing"), folder.path("t2"));
  {
    Orvanta::mtk::ChosenTemporaryNames names({"t0", "t1", "t2", "t3"});
    EXPECT_EQ(GetParam().save(folder.folder().string()), "");
  }
  EXPECT_NE(contents(folder.path(file)), earlierBytes());
  EXPECT_EQ(contents(victim), "another user's file");
  EXPECT_EQ(contents(folder.path("t1")), "planted");
  EXPECT_TRUE(std::filesystem::is_symlink(folder.path("t0")));
  EXPECT_FALSE(std::filesystem::exists(folder.path("missing")));

  // Every name taken: the save fails and says why, and still nothing is followed.
  const std::string next = GetParam().file(); // a numbered export writes a new file
  if (next != file)
    plant(folder.path(next), earlierBytes());
  const std::string before = contents(folder.path(next));
  {
    Orvanta::mtk::ChosenTemporaryNames names({"t0", "t1", "t2"});
    const std::string told = GetParam().save(folder.folder().string());
    EXPECT_NE(told.find(std::strerror(EEXIST)), std::string::npos) << told;
  }
  EXPECT_EQ(contents(folder.path(next)), before);
  EXPECT_EQ(contents(victim), "another user's file");
  std::vector<std::string> names{file, ".~" + file, "t0", "t1", "t2"};
  if (next != file)
    names.push_back(next);
  std::sort(names.begin(), names.end());
  EXPECT_EQ(filesIn(folder.folder().string()), names);
}

#endif
