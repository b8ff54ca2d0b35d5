#ifndef GE_GEDEFAULTINITALLOCATOR_H
#define GE_GEDEFAULTINITALLOCATOR_H

#include <memory>
#include <new>
#include <type_traits>
#include <utility>
#include <vector>

/// GeDefaultInitAllocator is std::allocator, except that a vector's new
/// elements are default-initialised: numbers stay as the memory holds them.
///
/// For working memory that is written before it is read, such as the blocks
/// of a factorisation, value-initialising a new vector is a pass over all of
/// it that serves nothing; on a large vector's first run it costs as much as
/// populating its fresh pages.
template <typename T>
class GeDefaultInitAllocator : public std::allocator<T>
{
public:
  template <typename U>
  struct rebind
  {
    using other = GeDefaultInitAllocator<U>;
  };

  GeDefaultInitAllocator() noexcept = default;
  template <typename U>
  GeDefaultInitAllocator(const GeDefaultInitAllocator<U>&) noexcept
  {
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
};

/// A vector whose new elements are not initialised: see GeDefaultInitAllocator.
template <typename T>
using GeUninitializedVector = std::vector<T, GeDefaultInitAllocator<T>>;

#endif
