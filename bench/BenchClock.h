#ifndef ZOV_BENCH_BENCHCLOCK_H
#define ZOV_BENCH_BENCHCLOCK_H

#include <algorithm>
#include <chrono>
#include <functional>
#include <vector>

/// \name Timing of the benchmarks
/// Seconds of the steady clock that calls of \p run take.
//@{

/// One call.
inline double secondsOf(const std::function<void()>& run)
{
  const auto start = std::chrono::steady_clock::now();
  run();
  return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

/// The shortest of \p runs calls, so that neither a first call that also pays
/// for a library's set-up nor a busy moment of the machine counts.
inline double bestSecondsOf(int runs, const std::function<void()>& run)
{
  double best = 1e300;
  for (int i = 0; i < runs; ++i)
    best = std::min(best, secondsOf(run));
  return best;
}

/// The median of \p runs calls.
inline double medianSecondsOf(int runs, const std::function<void()>& run)
{
  std::vector<double> seconds;
  for (int i = 0; i < runs; ++i)
    seconds.push_back(secondsOf(run));
  std::sort(seconds.begin(), seconds.end());
  return seconds[seconds.size() / 2];
}

//@}

#endif
