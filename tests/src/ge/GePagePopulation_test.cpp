// Working memory: blocks of half a megabyte or more on whole huge pages, smaller
// ones as the type needs, every block freed the way it was allocated (the
// sanitizer build reports a mismatch), and new elements left unwritten.

#include "ge/GePagePopulation.h"
#include "ge/GeWorkingAllocator.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <limits>
#include <new>

namespace {

constexpr std::size_t megabyte = std::size_t(1) << 20;
constexpr std::size_t halfMegabyte = megabyte / 2;

struct BlockCase
{
  std::size_t bytes;
  std::size_t alignment;
  bool onHugePage;
};

class WorkingBlocks : public ::testing::TestWithParam<BlockCase>
{
};

TEST_P(WorkingBlocks, AreAlignedWholeAndFreedAsAllocated)
{
  const BlockCase c = GetParam();
  void* block = GePagePopulation::allocate(c.bytes, c.alignment);
  ASSERT_NE(block, nullptr);
  const std::uintptr_t address = reinterpret_cast<std::uintptr_t>(block);
  EXPECT_EQ(address % c.alignment, 0u);
  if (c.onHugePage) {
    EXPECT_EQ(address % (2 * megabyte), 0u);
  }
  GePagePopulation::populate(block, c.bytes);
  std::memset(block, 0x5a, c.bytes); // all of it is ours
  EXPECT_EQ(static_cast<unsigned char*>(block)[c.bytes - 1], 0x5a);
  GePagePopulation::release(block, c.bytes, c.alignment);
}

INSTANTIATE_TEST_SUITE_P(Sizes, WorkingBlocks,
                         ::testing::Values(BlockCase{8, 8, false}, BlockCase{4096, 64, false},
                                           BlockCase{halfMegabyte - 8, 8, false}, BlockCase{halfMegabyte, 8, true},
                                           BlockCase{halfMegabyte + 8, 16, true}, BlockCase{2 * megabyte, 8, true},
                                           BlockCase{5 * megabyte + 24, 8, true}));

TEST(WorkingBlocks, AnImpossibleSizeIsRefused)
{
  EXPECT_THROW(GePagePopulation::allocate(std::numeric_limits<std::size_t>::max() - 100, 8), std::bad_alloc);
  GeWorkingAllocator<double> allocator;
  EXPECT_THROW(allocator.allocate(std::numeric_limits<std::size_t>::max() / 4), std::bad_array_new_length);
}

TEST(WorkingVector, LeavesNewElementsAsTheMemoryHoldsThem)
{
  GeWorkingVector<double> v;
  GePagePopulation::resize(v, 3 * megabyte / sizeof(double));
  for (std::size_t i = 0; i < v.size(); ++i)
    v[i] = static_cast<double>(i);
  v.resize(10);
  v.resize(v.capacity()); // within the capacity: the same memory, not written again
  EXPECT_EQ(v.back(), static_cast<double>(v.size() - 1));
  // Growing past the capacity keeps the elements.
  GePagePopulation::reserve(v, 2 * v.capacity());
  EXPECT_EQ(v[12345], 12345.0);
}

} // namespace
