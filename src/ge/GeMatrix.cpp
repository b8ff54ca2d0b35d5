#include "ge/GeMatrix.h"

#include "ge/GeBlasThreads.h"

#include <algorithm>
#include <cstddef>
#include <system_error>
#include <thread>
#include <vector>

extern "C" {
// Fortran LAPACK entry points; the trailing lengths are the hidden lengths of TRANS.
void dgetrf_(const int* m, const int* n, double* a, const int* lda, int* ipiv, int* info);
void dgetrs_(const char* trans, const int* n, const int* nrhs, const double* a, const int* lda,
             const int* ipiv, double* b, const int* ldb, int* info, std::size_t transLength);
void dgels_(const char* trans, const int* m, const int* n, const int* nrhs, double* a,
            const int* lda, double* b, const int* ldb, double* work, const int* lwork,
            int* info, std::size_t transLength);
}

namespace {

/// Below this many entries (8 MB) a copy is faster than starting threads.
constexpr std::size_t parallelCopyEntries = std::size_t(1) << 20;

/// A new[]-allocated copy of \p count entries, made by \p threads threads when
/// it is large. The copy for a threaded factorisation is split as the
/// factorisation is: copying (and touching the fresh pages) on one thread took
/// an eighth of the time of an 8-thread LU of order 2000.
double* parallelCopy(const double* from, std::size_t count, int threads)
{
  double* to = new double[count];
  const std::size_t chunk = count < parallelCopyEntries ? count : (count + threads - 1) / threads;
  std::vector<std::thread> helpers;
  for (std::size_t first = chunk; first < count; first += chunk) {
    const std::size_t last = std::min(count, first + chunk);
    try {
      helpers.emplace_back([=] { std::copy(from + first, from + last, to + first); });
    } catch (const std::system_error&) {
      std::copy(from + first, from + last, to + first); // no thread to be had: copy here
    }
  }
  std::copy(from, from + std::min(chunk, count), to);
  for (std::thread& helper : helpers)
    helper.join();
  return to;
}

} // namespace

GeMatrix::GeMatrix() : rows(0), cols(0), data(nullptr) {}

GeMatrix::GeMatrix(int rowCount, int colCount) : rows(0), cols(0), data(nullptr)
{
  if (rowCount > 0 && colCount > 0) {
    rows = rowCount;
    cols = colCount;
    data = new double[static_cast<std::size_t>(rows) * cols]();
  }
}

GeMatrix::GeMatrix(const GeMatrix& other)
    : rows(other.rows), cols(other.cols), data(other.copyRowMajor())
{
}

GeMatrix::GeMatrix(GeMatrix&& other) noexcept
    : rows(other.rows), cols(other.cols), data(other.data)
{
  other.rows = 0;
  other.cols = 0;
  other.data = nullptr;
}

GeMatrix::~GeMatrix()
{
  delete[] data;
}

GeMatrix& GeMatrix::operator=(const GeMatrix& other)
{
  if (this != &other) {
    double* copy = other.copyRowMajor();
    delete[] data;
    data = copy;
    rows = other.rows;
    cols = other.cols;
  }
  return *this;
}

GeMatrix& GeMatrix::operator=(GeMatrix&& other) noexcept
{
  if (this != &other) {
    delete[] data;
    rows = other.rows;
    cols = other.cols;
    data = other.data;
    other.rows = 0;
    other.cols = 0;
    other.data = nullptr;
  }
  return *this;
}

void GeMatrix::fill(double value)
{
  std::fill(data, data + static_cast<std::size_t>(rows) * cols, value);
}

GeMatrix GeMatrix::operator+(const GeMatrix& other) const
{
  if (rows != other.rows || cols != other.cols) {
    GeError("GeMatrix::operator +", "matrix dimensions do not agree");
    return GeMatrix();
  }
  GeMatrix sum(rows, cols);
  const std::size_t count = static_cast<std::size_t>(rows) * cols;
  for (std::size_t k = 0; k < count; ++k)
    sum.data[k] = data[k] + other.data[k];
  return sum;
}

GeVector GeMatrix::operator*(const GeVector& v) const
{
  if (v.size != cols) {
    GeError("GeMatrix::operator *", "matrix/vector dimension mismatch");
    return GeVector();
  }
  GeVector product(rows);
  for (int i = 0; i < rows; ++i) {
    const double* row = data + static_cast<std::size_t>(i) * cols;
    double entry = 0.0;
    for (int j = 0; j < cols; ++j)
      entry += row[j] * v.data[j];
    product.data[i] = entry;
  }
  return product;
}

GeMatrix GeMatrix::scaled(double factor) const
{
  GeMatrix result(rows, cols);
  const std::size_t count = static_cast<std::size_t>(rows) * cols;
  for (std::size_t k = 0; k < count; ++k)
    result.data[k] = factor * data[k];
  return result;
}

GeMatrix GeMatrix::divided(double divisor) const
{
  GeMatrix result(rows, cols);
  const std::size_t count = static_cast<std::size_t>(rows) * cols;
  for (std::size_t k = 0; k < count; ++k)
    result.data[k] = data[k] / divisor;
  return result;
}

double* GeMatrix::copyRowMajor() const
{
  if (!data)
    return nullptr;
  const std::size_t count = static_cast<std::size_t>(rows) * cols;
  double* copy = new double[count];
  std::copy(data, data + count, copy);
  return copy;
}

double* GeMatrix::copyColMajor() const
{
  if (!data)
    return nullptr;
  double* copy = new double[static_cast<std::size_t>(rows) * cols];
  for (int i = 0; i < rows; ++i)
    for (int j = 0; j < cols; ++j)
      copy[static_cast<std::size_t>(j) * rows + i] = data[static_cast<std::size_t>(i) * cols + j];
  return copy;
}

GeVector GeMatrix::solve(const GeVector& b) const
{
  const int m = rows;
  const int n = cols;
  // LAPACK rejects zero leading dimensions; an empty system has no answer to give.
  if (m <= 0 || n <= 0) {
    GeError("GeMatrix::solve", "Cannot solve an empty %ix%i system.", m, n);
    return GeVector();
  }
  if (m < n)
    GeWarning("GeMatrix::solve", "Make sure that code works for n > m.");
  if (b.size != m) {
    GeError("GeMatrix::solve", "Input vector b needs to be of dimension %ix1 but is %ix1.", m, b.size);
    return GeVector();
  }

  const int oneColumn = 1;
  int info = 0;
  double* rhs = nullptr;
  const GeBlasThreads threads(std::min(m, n));
  const char transpose = 'T';
  if (m == n) {
    // The row-major copy is A^T to LAPACK: factor that (what DGESV does to A)
    // and solve the transposed system, which is A x = b. A plain copy instead
    // of a transposing one; as with DGESV, a singular factor leaves x = b.
    double* a = parallelCopy(data, static_cast<std::size_t>(m) * n, threads.count());
    int* pivots = new int[m];
    rhs = b.copyData();
    dgetrf_(&n, &n, a, &n, pivots, &info);
    if (info == 0)
      dgetrs_(&transpose, &n, &oneColumn, a, &n, pivots, rhs, &n, &info, 1);
    delete[] pivots;
    delete[] a;
  } else {
    // The row-major copy of A is the column-major A^T (n by m), so solving
    // with TRANS = 'T' works on A itself.
    double* a = copyRowMajor();
    const int ldb = std::max(m, n);
    rhs = new double[ldb]();
    std::copy(b.data, b.data + m, rhs);
    const int workSize = 2 * std::min(m, n);
    double* work = new double[workSize];
    dgels_(&transpose, &n, &m, &oneColumn, a, &n, rhs, &ldb, work, &workSize, &info, 1);
    delete[] work;
    delete[] a;
  }
  if (info != 0)
    GeError("GeMatrix::solve", "LAPACK returned %i.", info);

  GeVector x(n);
  std::copy(rhs, rhs + n, x.data);
  delete[] rhs;
  return x;
}
