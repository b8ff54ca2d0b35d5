#ifndef ZOV_BENCH_BENCHDENSESYSTEM_H
#define ZOV_BENCH_BENCHDENSESYSTEM_H

#include "BenchClock.h"

#include "ge/GeMatrix.h"
#include "ge/GeVector.h"

#include <algorithm>
#include <cstring>
#include <random>
#include <vector>

extern "C" void dgesv_(const int* n, const int* nrhs, double* a, const int* lda, int* ipiv, double* b,
                       const int* ldb, int* info);

/// A well-conditioned dense system of order n with random entries, for timing
/// GeMatrix::solve against a bare dgesv_ on the same matrix.
class BenchDenseSystem
{
public:
  BenchDenseSystem(int n, std::mt19937& random)
    : a(n, n), b(n), columnMajor_(static_cast<std::size_t>(n) * n), work_(columnMajor_.size()), solution_(n),
      pivots_(n)
  {
    std::uniform_real_distribution<double> entry(-1.0, 1.0);
    for (int i = 0; i < n; ++i) {
      for (int j = 0; j < n; ++j)
        a.data[i * n + j] = entry(random) + (i == j ? n : 0.0); // diagonally dominant
      b.data[i] = entry(random);
    }
    for (int i = 0; i < n; ++i)
      for (int j = 0; j < n; ++j)
        columnMajor_[static_cast<std::size_t>(j) * n + i] = a.data[i * n + j];
  }

  /// Seconds of one bare dgesv_ on OpenBLAS's threads as they are set; the
  /// copies it works on are made outside the clock.
  double bareSeconds()
  {
    prepareBare();
    return secondsOf([&] { solveBare(); });
  }
  /// The copies a bare dgesv_ works on, for a caller that times solveBare() with a clock of its own.
  void prepareBare()
  {
    std::memcpy(work_.data(), columnMajor_.data(), work_.size() * sizeof(double));
    std::copy(b.data, b.data + b.size, solution_.begin());
  }
  /// One bare dgesv_ on the copies prepareBare() made.
  void solveBare()
  {
    const int n = b.size, one = 1;
    int info = 0;
    dgesv_(&n, &one, work_.data(), &n, pivots_.data(), solution_.data(), &n, &info);
  }

  /// The median of \p runs bareSeconds().
  double bareMedianSeconds(int runs)
  {
    std::vector<double> seconds;
    for (int r = 0; r < runs; ++r)
      seconds.push_back(bareSeconds());
    std::sort(seconds.begin(), seconds.end());
    return seconds[seconds.size() / 2];
  }

  /// Entry \p i of the last bare solution.
  double solution(int i) const { return solution_[i]; }

  GeMatrix a;
  GeVector b;

private:
  std::vector<double> columnMajor_, work_, solution_;
  std::vector<int> pivots_;
};

#endif
