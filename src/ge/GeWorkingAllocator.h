#ifndef GE_GEWORKINGALLOCATOR_H
#define GE_GEWORKINGALLOCATOR_H

#include "ge/GePagePopulation.h"

#include <cstddef>
#include <new>
#include <type_traits>
#include <utility>
#include <vector>

/// GeWorkingAllocator allocates the working memory of a numerical method:
/// buffers that are written before they are read, such as the blocks of a
/// factorisation, and are populated whole (GePagePopulation).
///
/// A vector's new elements are default-initialised, so numbers stay as the
/// memory holds them: value-initialising them would be a pass over all of
/// the memory that serves nothing, as costly on a first run as populating
/// it. Blocks of half a megabyte or more come from
/// GePagePopulation::allocate(), on huge pages.
template <typename T>
class GeWorkingAllocator
{
public:
  using value_type = T;

  GeWorkingAllocator() noexcept = default;
  template <typename U>
  GeWorkingAllocator(const GeWorkingAllocator<U>&) noexcept
  {
  }

  T* allocate(std::size_t count)
  {
    if (count > static_cast<std::size_t>(-1) / sizeof(T))
      throw std::bad_array_new_length();
    return static_cast<T*>(GePagePopulation::allocate(count * sizeof(T), alignof(T)));
  }
  void deallocate(T* block, std::size_t count) noexcept
  {
    GePagePopulation::release(block, count * sizeof(T), alignof(T));
  }

  template <typename U>
  void construct(U* place) noexcept(std::is_nothrow_default_constructible<U>::value)
  {
    ::new (static_cast<void*>(place)) U;
  }
  template <typename U, typename... Args>
  void construct(U* place, Args&&... args)
  {
    ::new (static_cast<void*>(place)) U(std::forward<Args>(args)...);
  }

  template <typename U>
  bool operator==(const GeWorkingAllocator<U>&) const noexcept
  {
    return true;
  }
  template <typename U>
  bool operator!=(const GeWorkingAllocator<U>&) const noexcept
  {
    return false;
  }
};

/// A vector of working memory: see GeWorkingAllocator.
template <typename T>
using GeWorkingVector = std::vector<T, GeWorkingAllocator<T>>;

#endif
