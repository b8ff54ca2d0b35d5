#ifndef ZOV_BENCH_BENCHMEMORY_H
#define ZOV_BENCH_BENCHMEMORY_H

#include <cstdlib>
#include <fstream>
#include <string>

/// Kilobytes of a memory field of /proc/self/status ("VmRSS", "VmHWM"), -1 when the
/// field is not there. The peak (VmHWM) says what a run added only in a fresh process:
/// in one that ran before, the run reuses pages freed earlier.
inline long statusKilobytes(const char* field)
{
  std::ifstream status("/proc/self/status");
  const std::string prefix = std::string(field) + ":";
  std::string line;
  while (std::getline(status, line))
    if (line.compare(0, prefix.size(), prefix) == 0)
      return std::atol(line.c_str() + prefix.size());
  return -1;
}

#endif
