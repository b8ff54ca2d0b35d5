#include "LapackDecompositions.h"

#include "ge/GeBlasThreads.h"

#include <algorithm>
#include <cstddef>
#include <memory>

extern "C" {
// Fortran LAPACK entry points; the trailing lengths are the hidden lengths of the
// character arguments.
void dgesvd_(const char* jobu, const char* jobvt, const int* m, const int* n, double* a, const int* lda,
             double* s, double* u, const int* ldu, double* vt, const int* ldvt, double* work,
             const int* lwork, int* info, std::size_t jobuLength, std::size_t jobvtLength);
void dsyev_(const char* jobz, const char* uplo, const int* n, double* a, const int* lda, double* w,
            double* work, const int* lwork, int* info, std::size_t jobzLength, std::size_t uploLength);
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
  const GeBlasThreads threads(k);
  const std::unique_ptr<double[]> work(a.copyColMajor());
  std::vector<double> s(k), uData(static_cast<std::size_t>(m) * k), vtData(static_cast<std::size_t>(n) * n);
  int info = 0;
  int lwork = -1;
  double optimal = 0.0;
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
  u = fromColumnMajor(uData.data(), m, k, m);
  vt = fromColumnMajor(vtData.data(), n, n, n);
  return true;
}

bool symmetricEigenDecomposition(const GeMatrix& a, std::vector<double>& values, GeMatrix& vectors)
{
  const int n = a.rows;
  if (n < 1 || a.cols != n)
    return false;
  const GeBlasThreads threads(n);
  const std::unique_ptr<double[]> work(a.copyColMajor());
  std::vector<double> w(n);
  int info = 0;
  int lwork = -1;
  double optimal = 0.0;
  dsyev_("V", "U", &n, work.get(), &n, w.data(), &optimal, &lwork, &info, 1, 1);
  if (info != 0)
    return false;
  lwork = static_cast<int>(optimal);
  std::vector<double> scratch(lwork);
  dsyev_("V", "U", &n, work.get(), &n, w.data(), scratch.data(), &lwork, &info, 1, 1);
  if (info != 0)
    return false;
  values = w;
  vectors = fromColumnMajor(work.get(), n, n, n);
  return true;
}
