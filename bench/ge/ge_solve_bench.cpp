// Times GeMatrix::solve (LAPACK DGESV) against Eigen's partial-pivot LU on the
// same dense square systems and prints the time ratio for each order.
#include "BenchClock.h"

#include "ge/GeMatrix.h"

#include <Eigen/Dense>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <random>

int main()
{
  std::mt19937 random(20240611);
  std::uniform_real_distribution<double> entry(-1.0, 1.0);
  std::printf("%6s %12s %12s %8s %14s\n", "order", "GeMatrix s", "Eigen s", "ratio", "max |x diff|");
  for (int n : {500, 1000, 2000}) {
    GeMatrix a(n, n);
    Eigen::MatrixXd e(n, n);
    GeVector b(n);
    Eigen::VectorXd eb(n);
    for (int i = 0; i < n; ++i) {
      for (int j = 0; j < n; ++j) {
        const double v = entry(random) + (i == j ? n : 0.0); // well conditioned
        a.data[i * n + j] = v;
        e(i, j) = v;
      }
      b.data[i] = eb(i) = entry(random);
    }

    GeVector x;
    Eigen::VectorXd ex;
    // The best of three: the first call of either library also pays for its set-up.
    const double geSeconds = bestSecondsOf(3, [&] { x = a.solve(b); });
    const double eigenSeconds = bestSecondsOf(3, [&] { ex = e.partialPivLu().solve(eb); });
    double difference = 0.0;
    for (int i = 0; i < n; ++i)
      difference = std::max(difference, std::abs(x.data[i] - ex(i)));
    std::printf("%6d %12.4f %12.4f %8.2f %14.3g\n", n, geSeconds, eigenSeconds, geSeconds / eigenSeconds, difference);
  }
  return 0;
}
