#include "ge/GeBlasThreads.h"

#include <gtest/gtest.h>

extern "C" {
void openblas_set_num_threads(int count);
int openblas_get_num_threads();
}

namespace {

TEST(GeBlasThreads, RuleTakesTheIdleCoresLessOneForLargeSystemsOnly)
{
  const int large = 2000;
  const int small = GeBlasThreads::minimumThreadedOrder - 1;
  struct Case
  {
    const char* label;
    int order;
    int cores;
    int busy;
    int threads;
  };
  const Case cases[] = {
    {"small system, idle machine", small, 8, 0, 1},
    {"large system, idle machine: one core spare", large, 8, 0, 7},
    {"threshold order", GeBlasThreads::minimumThreadedOrder, 8, 0, 7},
    {"six busy processes just started", large, 8, 6, 1},
    {"three busy", large, 8, 3, 4},
    {"busy machine", large, 8, 8, 1},
    {"overloaded machine", large, 8, 27, 1},
    {"unknown load", large, 8, -1, 1},
    {"one core", large, 1, 0, 1},
    {"two cores", large, 2, 0, 1},
  };
  for (const Case& c : cases)
    EXPECT_EQ(GeBlasThreads::threadsFor(c.order, c.cores, c.busy), c.threads) << c.label;
}

TEST(GeBlasThreads, BusyThreadsAreTheRunnableOnesOfOthers)
{
  struct Case
  {
    const char* loadavg;
    int own;
    int busy;
  };
  const Case cases[] = {
    {"0.52 0.58 0.59 3/467 12345\n", 1, 2},
    {"7.90 5.10 2.30 9/310 999\n", 3, 6},
    {"0.00 0.00 0.00 1/80 1\n", 1, 0},
    {"0.00 0.00 0.00 1/80 1\n", 4, 0}, // our spinning threads seen after the count was taken
    {"", 1, -1},
    {"0.52 0.58 0.59\n", 1, -1},
    {"0.52 0.58 0.59 x/467 12345\n", 1, -1},
    {"0.52 0.58 0.59 /467 12345\n", 1, -1},
    {"0.52 0.58 0.59 3 12345\n", 1, -1},
  };
  for (const Case& c : cases)
    EXPECT_EQ(GeBlasThreads::busyThreads(c.loadavg, c.own), c.busy) << c.loadavg;
}

TEST(GeBlasThreads, ScopeSetsAndRestoresTheCount)
{
  const int before = openblas_get_num_threads();
  {
    const GeBlasThreads threads(10);
    EXPECT_EQ(threads.count(), 1);
    EXPECT_EQ(openblas_get_num_threads(), 1);
    {
      const GeBlasThreads inner(5000);
      EXPECT_GE(inner.count(), 1);
      EXPECT_EQ(openblas_get_num_threads(), inner.count());
    }
    EXPECT_EQ(openblas_get_num_threads(), 1);
  }
  EXPECT_EQ(openblas_get_num_threads(), before);
}

} // namespace
