#include "ge/GeBlasThreads.h"

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <dirent.h>
#include <fcntl.h>
#include <limits>
#include <sched.h>
#include <sstream>
#include <unistd.h>

// OpenBLAS's own controls; weak, so that another BLAS links too (and is left alone).
extern "C" {
void openblas_set_num_threads(int count) __attribute__((weak));
int openblas_get_num_threads() __attribute__((weak));
}

namespace {

int usableCores()
{
  cpu_set_t set;
  if (sched_getaffinity(0, sizeof set, &set) == 0)
    return CPU_COUNT(&set);
  return static_cast<int>(std::max(1L, sysconf(_SC_NPROCESSORS_ONLN)));
}

// OpenBLAS's count before any solve changed it: one per core, or what
// OPENBLAS_NUM_THREADS asked for. Read as the program starts, after OpenBLAS,
// which this library links, has set itself up: read at the first large solve
// it would be whatever count a scope around that solve had set.
const int startupThreads = openblas_get_num_threads ? openblas_get_num_threads() : 1;

// The head of a /proc file, through plain system calls: this runs before
// every large solve.
std::string fileHead(const char* name)
{
  char buffer[128];
  const int file = open(name, O_RDONLY | O_CLOEXEC);
  if (file < 0)
    return std::string();
  const ssize_t length = read(file, buffer, sizeof buffer);
  close(file);
  return std::string(buffer, length > 0 ? static_cast<std::size_t>(length) : 0);
}

// When this process last solved on more than one thread (steady clock, ns).
std::atomic<long long> lastThreadedSolve{std::numeric_limits<long long>::min() / 2};

long long now()
{
  return std::chrono::duration_cast<std::chrono::nanoseconds>(std::chrono::steady_clock::now().time_since_epoch())
      .count();
}

// This process's threads that are runnable now: the calling one, and OpenBLAS's
// workers while they still spin after a threaded solve (a fraction of a
// second). The kernel counts them with the others' and they must not count as
// load. Counting them reads a file per thread, so it is done only when they
// may spin.
int ownRunnableThreads()
{
  const long long workersSpin = 2'000'000'000; // ns, well beyond OpenBLAS's spin
  if (now() - lastThreadedSolve.load() > workersSpin)
    return 1;
  DIR* tasks = opendir("/proc/self/task");
  if (!tasks)
    return 1;
  int running = 0;
  while (const dirent* entry = readdir(tasks)) {
    if (entry->d_name[0] == '.')
      continue;
    const std::string stat = fileHead(("/proc/self/task/" + std::string(entry->d_name) + "/stat").c_str());
    // The state follows the name in parentheses, which may hold blanks and parentheses itself.
    const std::size_t nameEnd = stat.rfind(')');
    if (nameEnd != std::string::npos && nameEnd + 2 < stat.size() && stat[nameEnd + 2] == 'R')
      ++running;
  }
  closedir(tasks);
  return std::max(running, 1);
}

} // namespace

int GeBlasThreads::threadsFor(int order, int cores, int busy)
{
  if (order < minimumThreadedOrder || cores <= 1 || busy < 0)
    return 1;
  return std::clamp(cores - busy - 1, 1, cores);
}

int GeBlasThreads::busyThreads(const std::string& loadavg, int ownRunnable)
{
  std::istringstream in(loadavg);
  std::string average, runnable;
  for (int field = 0; field < 3; ++field)
    in >> average;
  in >> runnable;
  const std::size_t slash = runnable.find('/');
  if (!in || slash == std::string::npos || slash == 0)
    return -1;
  char* end = nullptr;
  const long count = std::strtol(runnable.c_str(), &end, 10);
  if (end != runnable.c_str() + slash || count < 0)
    return -1;
  return std::max(0L, count - ownRunnable);
}

int GeBlasThreads::availableCores()
{
  return std::max(1, std::min(usableCores(), startupThreads));
}

GeBlasThreads::GeBlasThreads(int order, const char* loadFile) : previous_(1), count_(1)
{
  if (!openblas_set_num_threads || !openblas_get_num_threads)
    return;
  previous_ = openblas_get_num_threads();
  // Small systems need neither the cores nor the load: they always get one thread.
  if (order >= minimumThreadedOrder)
    count_ = threadsFor(order, availableCores(), busyThreads(fileHead(loadFile), ownRunnableThreads()));
  if (count_ != previous_)
    openblas_set_num_threads(count_);
}

GeBlasThreads::~GeBlasThreads()
{
  if (count_ > 1)
    lastThreadedSolve = now();
  if (count_ != previous_)
    openblas_set_num_threads(previous_);
}
