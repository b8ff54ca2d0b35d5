#include "ge/GeBlasThreads.h"

#include "TempFolder.h"

#include <gtest/gtest.h>

#include <fstream>
#include <string>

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

/// The name of a file \p name in \p folder that holds \p text, as /proc/loadavg would.
std::string loadFile(const TempFolder& folder, const std::string& name, const std::string& text)
{
  const std::string path = folder.path(name);
  std::ofstream(path) << text;
  return path;
}

// The load is read where the count is set: a large solve takes the cores that
// the moment's runnable threads leave idle, less one.
TEST(GeBlasThreads, ConstructorTakesWhatTheMomentsLoadLeaves)
{
  const int cores = GeBlasThreads::availableCores();
  if (cores < 3)
    GTEST_SKIP() << "one or two cores: the load changes nothing";
  const TempFolder folder("zov-loadavg");
  const std::string busy = loadFile(folder, "busy", "7.90 7.10 6.30 40/400 999\n");
  const std::string idle = loadFile(folder, "idle", "0.00 0.00 0.00 1/80 1\n");
  {
    const GeBlasThreads threads(5000, busy.c_str());
    EXPECT_EQ(threads.count(), 1);
    EXPECT_EQ(openblas_get_num_threads(), 1);
  }
  {
    const GeBlasThreads threads(5000, idle.c_str());
    EXPECT_EQ(threads.count(), cores - 1);
    EXPECT_EQ(openblas_get_num_threads(), cores - 1);
  }
  // Without a readable load the machine counts as busy.
  const GeBlasThreads unknown(5000, "/nonexistent/loadavg");
  EXPECT_EQ(unknown.count(), 1);
}

TEST(GeBlasThreads, ScopeRestoresTheCountBeforeIt)
{
  const int before = openblas_get_num_threads();
  const int cores = GeBlasThreads::availableCores();
  if (cores < 3)
    GTEST_SKIP() << "OpenBLAS has fewer than three threads to set";
  const TempFolder folder("zov-loadavg");
  const std::string idle = loadFile(folder, "idle", "0.00 0.00 0.00 1/80 1\n");
  // A count above one before the scopes, other than any scope sets.
  const int outside = cores == 3 ? 3 : 2;
  openblas_set_num_threads(outside);
  ASSERT_EQ(openblas_get_num_threads(), outside);
  {
    const GeBlasThreads small(10, idle.c_str());
    EXPECT_EQ(small.count(), 1);
    EXPECT_EQ(openblas_get_num_threads(), 1);
    {
      const GeBlasThreads large(5000, idle.c_str());
      EXPECT_EQ(large.count(), cores - 1);
      EXPECT_EQ(openblas_get_num_threads(), cores - 1);
    }
    EXPECT_EQ(openblas_get_num_threads(), 1);
  }
  EXPECT_EQ(openblas_get_num_threads(), outside);
  openblas_set_num_threads(before);
}

} // namespace
