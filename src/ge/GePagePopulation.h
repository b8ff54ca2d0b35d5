#ifndef GE_GEPAGEPOPULATION_H
#define GE_GEPAGEPOPULATION_H

#include <cstddef>
#include <vector>

/// GePagePopulation makes fresh memory that is about to be written whole
/// present at once, instead of one page fault per page as it is first touched.
///
/// In a virtual machine a page fault costs about ten times the zeroing of its
/// page: the first evolve of a large neighbourhood spent a quarter of its time
/// faulting in the pages of its factors. Linux populates a range in one call
/// (MADV_POPULATE_WRITE); elsewhere, and for ranges shorter than a page,
/// nothing happens and the pages come as they are touched.
class GePagePopulation
{
public:
  /// Populates the whole pages of [\p data, \p data + \p bytes) for writing.
  static void populate(void* data, std::size_t bytes);

  /// \p bytes of memory aligned for \p alignment, to be populated. A block of
  /// hugeBlock bytes or more starts on a huge page and fills whole ones, which
  /// the kernel is asked to use: a virtual machine took 1.3 to 1.8 ms per MB
  /// to populate small pages and 0.4 ms in huge ones. Throws std::bad_alloc.
  static void* allocate(std::size_t bytes, std::size_t alignment);
  /// Frees a block of allocate() with the same \p bytes and \p alignment.
  static void release(void* block, std::size_t bytes, std::size_t alignment) noexcept;
  /// The size of a huge page, and the least block given huge pages: from a
  /// quarter of one, the whole page comes quicker than the small ones would.
  static constexpr std::size_t hugePage = std::size_t(2) << 20;
  static constexpr std::size_t hugeBlock = std::size_t(1) << 19;

  /// Gives \p v room for \p count elements, its new memory populated; its
  /// elements stay as they are.
  template <typename T, typename Allocator>
  static void reserve(std::vector<T, Allocator>& v, std::size_t count)
  {
    if (count <= v.capacity())
      return;
    std::vector<T, Allocator> grown;
    grown.reserve(count);
    populate(grown.data(), count * sizeof(T));
    grown.assign(v.begin(), v.end());
    v.swap(grown);
  }

  /// reserve(), then makes \p count its size (new elements initialised as
  /// the vector's allocator does: GeWorkingVector leaves them as they are).
  template <typename T, typename Allocator>
  static void resize(std::vector<T, Allocator>& v, std::size_t count)
  {
    reserve(v, count);
    v.resize(count);
  }
};

#endif
