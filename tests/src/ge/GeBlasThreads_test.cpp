#include "ge/GeBlasThreads.h"

#include <gtest/gtest.h>

extern "C" {
void openblas_set_num_threads(int count);
int openblas_get_num_threads();
}

namespace {

TEST(GeBlasThreads, RuleTakesTheIdleCoresForLargeSystemsOnly)
{
  const int large = 2000;
  const int small = GeBlasThreads::minimumThreadedOrder - 1;
  struct Case
  {
    const char* label;
    int order;
    int cores;
    double load;
    int threads;
  };
  const Case cases[] = {
    {"small system, idle machine", small, 8, 0.0, 1},
    {"large system, idle machine", large, 8, 0.0, 8},
    {"threshold order", GeBlasThreads::minimumThreadedOrder, 8, 0.0, 8},
    {"partly busy: a started core counts as busy", large, 8, 3.2, 4},
    {"busy machine", large, 8, 8.0, 1},
    {"overloaded machine", large, 8, 27.5, 1},
    {"one core", large, 1, 0.0, 1},
  };
  for (const Case& c : cases)
    EXPECT_EQ(GeBlasThreads::threadsFor(c.order, c.cores, c.load), c.threads) << c.label;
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
