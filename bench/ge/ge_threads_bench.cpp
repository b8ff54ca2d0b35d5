// Times GeMatrix::solve, with the OpenBLAS threads GeBlasThreads gives it, right
// after a burst of load starts: the benchmark starts busy processes itself
// (itself again, spinning), waits until each spins, then alternates a solve
// with the chosen threads and a bare dgesv_ on one thread for a second, and ends
// them. No solve should take more than 1.3 times the one-thread solve beside it.
#include "BenchChild.h"
#include "BenchClock.h"
#include "BenchDenseSystem.h"

#include "ge/GeBlasThreads.h"
#include "ge/GeMatrix.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <memory>
#include <random>
#include <string>
#include <unistd.h>
#include <vector>

extern "C" {
void openblas_set_num_threads(int count);
int openblas_get_num_threads();
}

namespace {

/// \p count processes that spin until they are ended; each has begun when the constructor returns.
class BusyProcesses
{
public:
  explicit BusyProcesses(int count)
  {
    for (int i = 0; i < count; ++i)
      children_.push_back(std::make_unique<BenchChild>(std::vector<std::string>{spinArgument}));
    for (const auto& child : children_)
      child->read(1);
  }

  static constexpr const char* spinArgument = "--spin";

  /// The child's part: says it has begun, then spins.
  [[noreturn]] static void spin()
  {
    const char begun = 1;
    if (write(STDOUT_FILENO, &begun, 1) != 1)
      _exit(1);
    for (volatile unsigned long turn = 0;; turn = turn + 1) {
    }
  }

private:
  std::vector<std::unique_ptr<BenchChild>> children_;
};

/// The value below which \p share of \p values lie.
double quantile(std::vector<double> values, double share)
{
  std::sort(values.begin(), values.end());
  return values[static_cast<size_t>(share * (values.size() - 1) + 0.5)];
}

} // namespace

int main(int argc, char** argv)
{
  if (argc > 1 && std::strcmp(argv[1], BusyProcesses::spinArgument) == 0)
    BusyProcesses::spin();
  const int cores = static_cast<int>(sysconf(_SC_NPROCESSORS_ONLN));
  const double window = 1.0; // seconds after the burst starts; a load average has hardly moved by then
  const int startupThreads = openblas_get_num_threads();
  std::mt19937 random(20240611);
  std::printf("Solves in the first second after busy processes start, against a bare dgesv_ on one thread beside\n"
              "each (ratios of the pairs; on a shared machine the other programs' load adds its own spread), and one\n"
              "dgesv_ on all of OpenBLAS's threads at the end of the second against the median one-thread time\n");
  std::printf("%5s %6s %7s %9s %13s %13s %12s %10s %10s %10s\n", "busy", "order", "solves", "threads",
              "one thread ms", "chosen ms", "median ratio", "90% ratio", "worst", "all/one");
  for (int busy : {0, cores / 2, cores - 2, cores}) {
    for (int n : {500, 1000}) {
      BenchDenseSystem system(n, random);
      // A bare dgesv_ on \p threads threads.
      const auto bareSeconds = [&](int threads) {
        openblas_set_num_threads(threads);
        const double seconds = system.bareSeconds();
        openblas_set_num_threads(startupThreads);
        return seconds;
      };
      GeVector x = system.a.solve(system.b); // OpenBLAS starts its threads on the first call
      bareSeconds(1);

      std::vector<double> ratios, single, chosen;
      double allSeconds = 0.0;
      int fewest = cores, most = 0;
      {
        const BusyProcesses burst(busy);
        double elapsed = 0.0;
        while (elapsed < window) {
          {
            const GeBlasThreads scope(n); // what the solve chooses a moment later, near enough
            fewest = std::min(fewest, scope.count());
            most = std::max(most, scope.count());
          }
          const double chosenSeconds = secondsOf([&] { x = system.a.solve(system.b); });
          const double singleSeconds = bareSeconds(1);
          ratios.push_back(chosenSeconds / singleSeconds);
          single.push_back(singleSeconds);
          chosen.push_back(chosenSeconds);
          elapsed += chosenSeconds + singleSeconds;
        }
        // Last, since OpenBLAS's threads go on spinning after it.
        allSeconds = bareSeconds(startupThreads);
      }
      char threadRange[32];
      std::snprintf(threadRange, sizeof threadRange, fewest == most ? "%d" : "%d-%d", fewest, most);
      std::printf("%5d %6d %7zu %9s %13.2f %13.2f %12.2f %10.2f %10.2f %10.2f\n", busy, n, ratios.size(),
                  threadRange, 1e3 * quantile(single, 0.5), 1e3 * quantile(chosen, 0.5), quantile(ratios, 0.5),
                  quantile(ratios, 0.9), quantile(ratios, 1.0), allSeconds / quantile(single, 0.5));
    }
  }
  std::printf("%d cores, OpenBLAS threads at start %d\n", cores, startupThreads);
  return 0;
}
