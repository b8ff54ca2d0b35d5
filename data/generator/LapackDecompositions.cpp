/*
 * Wraps the LAPACK singular value decomposition and symmetric eigensolver, and the BLAS matrix
 * product, for row-major GeMatrix values. Both decompositions copy their input into a column-major
 * array. They call the routine first with a workspace size of -1 to learn the size it needs, then
 * call it again with that workspace. They convert the results back to row-major with
 * fromColumnMajor. The product needs no copy, because it lets the column-major routine read
 * row-major data as transposed.
 */
#include "LapackDecompositions.h"

#include <algorithm>
#include <cstddef>
#include <memory>

extern "C" {
// Fortran LAPACK entry points; the trailing lengths are the hidden lengths of the
// character arguments.
void dgesvd_(const char* jobu, const char* jobvt, const int* m, const int* n, double* a, const int* lda,
             double* s, double* u, const int* ldu, double* vt, const int* ldvt, double* work,
             const int* lwork, int* info, std::size_t jobuLength, std::size_t jobvtLength);
void dgemm_(const char* transa, const char* transb, const int* m, const int* n, const int* k, const double* alpha,
            const double* a, const int* lda, const double* b, const int* ldb, const double* beta, double* c,
            const int* ldc, std::size_t transaLength, std::size_t transbLength);
void dsyevr_(const char* jobz, const char* range, const char* uplo, const int* n, double* a, const int* lda,
             const double* vl, const double* vu, const int* il, const int* iu, const double* abstol, int* m,
             double* w, double* z, const int* ldz, int* isuppz, double* work, const int* lwork, int* iwork,
             const int* liwork, int* info, std::size_t jobzLength, std::size_t rangeLength, std::size_t uploLength);
}

namespace {

/// A row-major matrix from a column-major array with leading dimension \p ld.
GeMatrix fromColumnMajor(const double* columnMajor, int rows, int cols, int ld)
{
  GeMatrix m(rows, cols);
  for (int i = 0; i < rows; ++i)
    for (int j = 0; j < cols; ++j)
      m.data[i * cols + j] = columnMajor[i + static_cast<std::size_t>(j) * ld];
  return m;
}

} // namespace

bool singularValueDecomposition(const GeMatrix& a, std::vector<double>& values, GeMatrix& u, GeMatrix& vt)
{
  const int m = a.rows;
  const int n = a.cols;
  if (m < 1 || n < 1)
    return false;
  const int k = std::min(m, n);
  // dgesvd overwrites its input matrix, so it works on a column-major copy, and the same copy goes
  // to both calls.
  const std::unique_ptr<double[]> work(a.copyColMajor());
  std::vector<double> s(k), uData(static_cast<std::size_t>(m) * k), vtData(static_cast<std::size_t>(n) * n);
  int info = 0;
  int lwork = -1;
  double optimal = 0.0;
  // Job S asks for the first min(m, n) left vectors and job A for all n right ones. A workspace
  // size of -1 only writes the optimal size into optimal.
  dgesvd_("S", "A", &m, &n, work.get(), &m, s.data(), uData.data(), &m, vtData.data(), &n, &optimal, &lwork,
          &info, 1, 1);
  if (info != 0)
    return false;
  lwork = static_cast<int>(optimal);
  std::vector<double> scratch(lwork);
  dgesvd_("S", "A", &m, &n, work.get(), &m, s.data(), uData.data(), &m, vtData.data(), &n, scratch.data(), &lwork,
          &info, 1, 1);
  if (info != 0)
    return false;
  values = s;
  // For a 3 by 5 matrix this gives 3 values, u 3 by 3, and vt 5 by 5, whose last two rows span the
  // null space when the rank is 3.
  u = fromColumnMajor(uData.data(), m, k, m);
  vt = fromColumnMajor(vtData.data(), n, n, n);
  return true;
}

bool lowestEigenpairs(const GeMatrix& a, int count, std::vector<double>& values, GeMatrix& vectors)
{
  const int n = a.rows;
  if (n < 1 || a.cols != n || count < 1 || count > n)
    return false;
  const std::unique_ptr<double[]> work(a.copyColMajor());
  const int first = 1;
  const double unused = 0.0, tolerance = 0.0;
  int found = 0, info = 0;
  std::vector<double> w(n), z(static_cast<std::size_t>(n) * count);
  // isuppz needs two entries for each eigenvector found.
  std::vector<int> support(2 * static_cast<std::size_t>(count));
  int lwork = -1, liwork = -1;
  double optimal = 0.0;
  int optimalInts = 0;
  dsyevr_("V", "I", "U", &n, work.get(), &n, &unused, &unused, &first, &count, &tolerance, &found, w.data(), z.data(),
          &n, support.data(), &optimal, &lwork, &optimalInts, &liwork, &info, 1, 1, 1);
  if (info != 0)
    return false;
  lwork = static_cast<int>(optimal);
  // The workspace query also reports the integer workspace size, through optimalInts.
  liwork = optimalInts;
  std::vector<double> scratch(lwork);
  std::vector<int> ints(liwork);
  dsyevr_("V", "I", "U", &n, work.get(), &n, &unused, &unused, &first, &count, &tolerance, &found, w.data(), z.data(),
          &n, support.data(), scratch.data(), &lwork, ints.data(), &liwork, &info, 1, 1, 1);
  // A run that finds fewer than count eigenvalues counts as a failure too.
  if (info != 0 || found != count)
    return false;
  values.assign(w.begin(), w.begin() + count);
  vectors = fromColumnMajor(z.data(), n, count, n);
  return true;
}

GeMatrix product(const GeMatrix& a, bool transposeA, const GeMatrix& b, bool transposeB)
{
  // Row-major data read as column-major is the transpose: C^T = op(B)^T op(A)^T.
  const int m = transposeA ? a.cols : a.rows;
  const int k = transposeA ? a.rows : a.cols;
  const int n = transposeB ? b.rows : b.cols;
  GeMatrix c(m, n);
  // When a size is zero, c is returned as constructed and dgemm is never called.
  if (m < 1 || n < 1 || k < 1)
    return c;
  const double one = 1.0, zero = 0.0;
  const int lda = a.cols, ldb = b.cols;
  dgemm_(transposeB ? "T" : "N", transposeA ? "T" : "N", &n, &m, &k, &one, b.data, &ldb, a.data, &lda, &zero, c.data,
         &n, 1, 1);
  return c;
}
