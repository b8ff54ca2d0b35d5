/*
 * Tests GeLocalPath, which reduces a path to ./ followed by its last component, and GeOpenFile,
 * which opens an fstream in a given mode or prints an error and returns null. Every result is
 * heap-allocated and held in a unique_ptr.
 */
#include "ge/GeFileUtils.h"

#include "FdCapture.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <memory>
#include <string>

namespace {

TEST(GeLocalPath, KeepsTheLastComponentBehindDotSlash)
{
  const struct
  {
    const char* path;
    const char* expected;
  } cases[] = {
      {"C:\\scenes\\povray\\mesh_0000_pl.inc", "./mesh_0000_pl.inc"},
      {"dir\\file.inc", "./file.inc"},
      {"file.inc", "./file.inc"},
      {"/tmp/out/file.inc", "./file.inc"},
      {"/tmp/a\\b/file.inc", "./file.inc"},
      {"C:\\x/y\\file.inc", "./file.inc"},
      {"trailing\\", "./"},
      {"trailing/", "./"},
      {"", "./"},
      {nullptr, "./"},
  };
  for (const auto& c : cases) {
    // The result is a new[] char array, freed by unique_ptr<char[]>.
    std::unique_ptr<char[]> local(GeLocalPath(c.path));
    EXPECT_STREQ(local.get(), c.expected) << (c.path ? c.path : "(null)");
  }
}

TEST(GeOpenFile, OpensWithTheGivenMode)
{
  // Writes with trunc, then app, then reads, so both output modes must reach the file as given.
  const std::string path = testing::TempDir() + "ge_open_file_test.txt";
  {
    std::unique_ptr<std::fstream> out(GeOpenFile(path.c_str(), std::ios::out | std::ios::trunc));
    ASSERT_NE(out, nullptr);
    *out << "first";
  }
  {
    std::unique_ptr<std::fstream> append(GeOpenFile(path.c_str(), std::ios::out | std::ios::app));
    ASSERT_NE(append, nullptr);
    *append << " second";
  }
  std::unique_ptr<std::fstream> in(GeOpenFile(path.c_str(), std::ios::in));
  ASSERT_NE(in, nullptr);
  std::string text;
  std::getline(*in, text);
  EXPECT_EQ(text, "first second");
  std::remove(path.c_str());
}

TEST(GeOpenFile, FailureIsLoggedAndGivesNull)
{
  const struct
  {
    const char* path;
    int mode;
    std::string stderrText;
  } cases[] = {
      {"/nonexistent-dir/x.inc", std::ios::out,
       "[libtovira/GeOpenFile error] Couldn't open file /nonexistent-dir/x.inc\n"},
      {"missing-input-file.txt", std::ios::in,
       "[libtovira/GeOpenFile error] Couldn't open file missing-input-file.txt\n"},
      {nullptr, std::ios::in, "[libtovira/GeOpenFile error] Couldn't open file \n"},
  };
  for (const auto& c : cases) {
    FdCapture err(2);
    EXPECT_EQ(GeOpenFile(c.path, c.mode), nullptr);
    EXPECT_EQ(err.text(), c.stderrText);
  }
}

} // namespace
