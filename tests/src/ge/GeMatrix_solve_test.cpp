#include "ge/GeBlasThreads.h"
#include "ge/GeMatrix.h"

#include "FdCapture.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

namespace {

enum class Expect { Exact, LeastSquares, MinimumNorm, AnyValues };

struct SolveCase
{
  const char* label;
  int rows, cols;
  std::vector<double> a; // row-major
  std::vector<double> b;
  Expect expect;
  int solutionSize;
  std::string stderrText;
};

GeMatrix toMatrix(const SolveCase& c)
{
  GeMatrix m(c.rows, c.cols);
  for (size_t k = 0; k < c.a.size(); ++k)
    m.data[k] = c.a[k];
  return m;
}

GeVector toVector(const std::vector<double>& values)
{
  GeVector v(static_cast<int>(values.size()));
  for (size_t k = 0; k < values.size(); ++k)
    v.data[k] = values[k];
  return v;
}

// A^T r, the gradient of |A x - b|^2 / 2 at the residual r = A x - b.
std::vector<double> transposedTimes(const GeMatrix& a, const GeVector& r)
{
  std::vector<double> out(a.cols, 0.0);
  for (int i = 0; i < a.rows; ++i)
    for (int j = 0; j < a.cols; ++j)
      out[j] += a.get(i, j) * r.data[i];
  return out;
}

// Minimum-norm solution of a 2 by n system through the pseudo-inverse A^T (A A^T)^-1 b.
std::vector<double> pseudoInverseSolution(const GeMatrix& a, const GeVector& b)
{
  double g[2][2] = {};
  for (int i = 0; i < 2; ++i)
    for (int k = 0; k < 2; ++k)
      for (int j = 0; j < a.cols; ++j)
        g[i][k] += a.get(i, j) * a.get(k, j);
  const double det = g[0][0] * g[1][1] - g[0][1] * g[1][0];
  const double y0 = (g[1][1] * b.data[0] - g[0][1] * b.data[1]) / det;
  const double y1 = (g[0][0] * b.data[1] - g[1][0] * b.data[0]) / det;
  std::vector<double> x(a.cols);
  for (int j = 0; j < a.cols; ++j)
    x[j] = a.get(0, j) * y0 + a.get(1, j) * y1;
  return x;
}

} // namespace

TEST(GeMatrixSolve, Table)
{
  const std::string warning = "[libtovira/GeMatrix::solve warning] Make sure that code works for n > m.\n";
  const SolveCase cases[] = {
    {"square", 3, 3, {4, -2, 1, -2, 4, -2, 1, -2, 4}, {11, -16, 17}, Expect::Exact, 3, ""},
    {"square needing a row swap", 2, 2, {0, 1, 1, 0}, {2, 3}, Expect::Exact, 2, ""},
    // A mixed-up A and A^T solves the symmetric cases but not these.
    {"square, not symmetric", 3, 3, {2, 1, 0, 0, 3, 1, 1, 0, 4}, {3, 5, 9}, Expect::Exact, 3, ""},
    {"square, not symmetric, needing row swaps", 3, 3, {0, 2, 1, 1, 0, 0, 3, 1, 5}, {1, 2, 3}, Expect::Exact, 3,
     ""},
    {"3x2 least squares", 3, 2, {1, 1, 1, 2, 1, 3}, {1, 2, 2}, Expect::LeastSquares, 2, ""},
    {"2x3 minimum norm", 2, 3, {1, 2, 3, 0, 1, -1}, {4, 1}, Expect::MinimumNorm, 3, warning},
    {"singular", 2, 2, {1, 2, 2, 4}, {1, 2}, Expect::AnyValues, 2,
     "[libtovira/GeMatrix::solve error] LAPACK returned 2.\n"},
    {"wrong right-hand side", 3, 3, {1, 0, 0, 0, 1, 0, 0, 0, 1}, {1, 2}, Expect::AnyValues, 0,
     "[libtovira/GeMatrix::solve error] Input vector b needs to be of dimension 3x1 but is 2x1.\n"},
    {"wrong right-hand side, wide", 2, 3, {1, 0, 0, 0, 1, 0}, {1, 2, 3}, Expect::AnyValues, 0,
     warning + "[libtovira/GeMatrix::solve error] Input vector b needs to be of dimension 2x1 but is 3x1.\n"},
    {"empty", 0, 0, {}, {}, Expect::AnyValues, 0,
     "[libtovira/GeMatrix::solve error] Cannot solve an empty 0x0 system.\n"},
  };

  for (const SolveCase& c : cases) {
    SCOPED_TRACE(c.label);
    const GeMatrix a = toMatrix(c);
    const GeVector b = toVector(c.b);
    FdCapture err(2);
    const GeVector x = a.solve(b);
    EXPECT_EQ(err.text(), c.stderrText);
    ASSERT_EQ(x.size, c.solutionSize);

    // LAPACK's LU and QR are backward stable: the residuals and normal
    // equations below hold to about n u times the entries (at most 5) and
    // the solutions (at most 5) of these 3 by 3 systems, a few 1e-15 on any
    // processor; 1e-12 leaves room, and still fails any solution that is not one.
    switch (c.expect) {
    case Expect::Exact: {
      const GeVector residual = a * x - b;
      EXPECT_LT(residual.norm(), 1e-12);
      break;
    }
    case Expect::LeastSquares: {
      // Normal equations: A^T (A x - b) = 0.
      for (double entry : transposedTimes(a, a * x - b))
        EXPECT_NEAR(entry, 0.0, 1e-12);
      break;
    }
    case Expect::MinimumNorm: {
      const std::vector<double> expected = pseudoInverseSolution(a, b);
      for (int j = 0; j < x.size; ++j)
        EXPECT_NEAR(x.data[j], expected[j], 1e-12);
      break;
    }
    case Expect::AnyValues:
      break;
    }
  }
}

TEST(GeMatrixSolve, LargeSystemOnSeveralThreads)
{
  // Large enough for OpenBLAS to be given threads on an idle machine, and for
  // the copy it factors to be made by as many.
  const int n = 1100;
  ASSERT_GT(n, GeBlasThreads::minimumThreadedOrder);
  GeMatrix a(n, n);
  GeVector b(n);
  for (int i = 0; i < n; ++i) {
    for (int j = 0; j < n; ++j)
      a.data[i * n + j] = std::sin(0.37 * i + 1.3 * j * j) + (i == j ? n : 0.0) + (j == i + 1 ? 7.0 : 0.0);
    b.data[i] = std::cos(0.1 * i);
  }
  FdCapture err(2);
  const GeVector x = a.solve(b);
  EXPECT_EQ(err.text(), "");
  ASSERT_EQ(x.size, n);
  // An LU with partial pivoting leaves |b - A x| <= 3 n u |L| |U| |x| (Higham
  // 2002, Theorem 9.4); A is diagonally dominant, so |L| |U| stays near |A|,
  // whose rows sum to about 1800 against |x| about |b| / 1100: at most about
  // 1e-12 of |b| on any processor.
  EXPECT_LT((a * x - b).norm(), 1e-12 * b.norm());
}

TEST(GeMatrixSolve, LeavesMatrixAndRightHandSideUnchanged)
{
  GeMatrix a(2, 2);
  a.set(0, 0, 2);
  a.set(0, 1, 1);
  a.set(1, 0, 1);
  a.set(1, 1, 3);
  GeVector b(2);
  b.data[0] = 3;
  b.data[1] = 5;
  const GeMatrix aBefore(a);
  a.solve(b);
  for (int k = 0; k < 4; ++k)
    EXPECT_EQ(a.data[k], aBefore.data[k]);
  EXPECT_EQ(b.data[0], 3);
  EXPECT_EQ(b.data[1], 5);
}
