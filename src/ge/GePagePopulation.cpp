#include "ge/GePagePopulation.h"

#include <cstdint>
#include <new>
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

void* GePagePopulation::allocate(std::size_t bytes, std::size_t alignment)
{
  if (bytes < hugeBlock)
    return ::operator new(bytes, std::align_val_t(alignment));
  // Whole huge pages: the kernel gives a huge page only where all of it is ours.
  const std::size_t size = (bytes + hugePage - 1) / hugePage * hugePage;
  if (size < bytes) // rounding up overflowed
    throw std::bad_alloc();
  void* block = ::operator new(size, std::align_val_t(hugePage));
#ifdef MADV_HUGEPAGE
  madvise(block, size, MADV_HUGEPAGE); // a refusal leaves small pages
#endif
  return block;
}

void GePagePopulation::release(void* block, std::size_t bytes, std::size_t alignment) noexcept
{
  if (bytes < hugeBlock)
    ::operator delete(block, std::align_val_t(alignment));
  else
    ::operator delete(block, std::align_val_t(hugePage));
}
