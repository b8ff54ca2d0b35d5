#include "ge/GeBlasThreads.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <sched.h>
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
// OPENBLAS_NUM_THREADS asked for.
int startupThreads()
{
  static const int count = openblas_get_num_threads();
  return count;
}

} // namespace

int GeBlasThreads::threadsFor(int order, int cores, double load)
{
  if (order < minimumThreadedOrder || cores <= 1)
    return 1;
  const int idle = cores - static_cast<int>(std::ceil(load));
  return std::clamp(idle, 1, cores);
}

GeBlasThreads::GeBlasThreads(int order) : previous_(1), count_(1)
{
  if (!openblas_set_num_threads || !openblas_get_num_threads)
    return;
  previous_ = openblas_get_num_threads();
  // Small systems need neither the cores nor the load: they always get one thread.
  if (order >= minimumThreadedOrder) {
    const int cores = std::min(usableCores(), startupThreads());
    double load = cores; // an unknown load counts as a busy machine
    getloadavg(&load, 1);
    count_ = threadsFor(order, cores, load);
  }
  if (count_ != previous_)
    openblas_set_num_threads(count_);
}

GeBlasThreads::~GeBlasThreads()
{
  if (count_ != previous_)
    openblas_set_num_threads(previous_);
}
