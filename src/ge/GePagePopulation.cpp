#include "ge/GePagePopulation.h"

#include <cstdint>
#include <sys/mman.h>
#include <unistd.h>

void GePagePopulation::populate(void* data, std::size_t bytes)
{
#ifdef MADV_POPULATE_WRITE
  static const std::uintptr_t page = static_cast<std::uintptr_t>(sysconf(_SC_PAGESIZE));
  const std::uintptr_t first = (reinterpret_cast<std::uintptr_t>(data) + page - 1) / page * page;
  const std::uintptr_t last = (reinterpret_cast<std::uintptr_t>(data) + bytes) / page * page;
  if (last > first)
    madvise(reinterpret_cast<void*>(first), last - first, MADV_POPULATE_WRITE); // a refusal leaves the faults
#else
  (void)data;
  (void)bytes;
#endif
}
