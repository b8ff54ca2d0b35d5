#ifndef TESTS_FUZZ_FUZZINPUTFILE_H
#define TESTS_FUZZ_FUZZINPUTFILE_H

// The file a harness writes each input to, for the open handler to read by name.

#include <OpenMesh/Core/System/omstream.hh>

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <string>
#include <unistd.h>

namespace fuzz {

inline std::string& inputFile()
{
  static std::string name;
  return name;
}

/// Names the input file of this process, `stem` and `extension` in memory where the
/// system has such a folder (a file is written per run), removed at exit; and quiets
/// OpenMesh, whose readers' messages would drown libFuzzer's.
inline void prepareInputFile(const std::string& stem, const std::string& extension)
{
  const char* folder = ::access("/dev/shm", W_OK) == 0 ? "/dev/shm" : "/tmp";
  inputFile() = std::string(folder) + "/" + stem + "-" + std::to_string(::getpid()) + extension;
  std::atexit([] { std::remove(inputFile().c_str()); });
  omerr().disable();
  omlog().disable();
}

inline void writeInput(const std::uint8_t* data, std::size_t size)
{
  std::ofstream out(inputFile(), std::ios::binary | std::ios::trunc);
  out.write(reinterpret_cast<const char*>(data), std::streamsize(size));
}

} // namespace fuzz

#endif
