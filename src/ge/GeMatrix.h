#ifndef GE_GEMATRIX_H
#define GE_GEMATRIX_H

#include "ge/GeLog.h"
#include "ge/GeVector.h"

/// GeMatrix is a dense row-major matrix of doubles that owns its storage.
///
/// Entry (i, j) sits at data[i * cols + j]. The fields are public; every copy
/// is deep. Dimension mismatches log one GeError line and return an empty
/// matrix or vector (counts 0, data null) instead of stopping the program.
class GeMatrix
{
public:
  /// Empty matrix: 0 by 0, data null.
  GeMatrix();
  /// \p rows by \p cols zeros; a count below 1 gives the empty matrix.
  GeMatrix(int rows, int cols);
  GeMatrix(const GeMatrix& other);
  GeMatrix(GeMatrix&& other) noexcept;
  ~GeMatrix();

  GeMatrix& operator=(const GeMatrix& other);
  GeMatrix& operator=(GeMatrix&& other) noexcept;

  /// Sets every entry to \p value.
  void fill(double value);

  /// Entry (i, j); -1.0 and a logged error when an index is out of range.
  double get(int i, int j) const
  {
    if (static_cast<unsigned>(i) >= static_cast<unsigned>(rows) ||
        static_cast<unsigned>(j) >= static_cast<unsigned>(cols)) {
      GeError("GeMatrix::get", "Index out of bounds");
      return -1.0;
    }
    return data[i * cols + j];
  }

  /// Stores \p value at (i, j); logs an error and stores nothing when out of range.
  void set(int i, int j, double value)
  {
    if (static_cast<unsigned>(i) >= static_cast<unsigned>(rows) ||
        static_cast<unsigned>(j) >= static_cast<unsigned>(cols)) {
      GeError("GeMatrix::set", "index out of bounds");
      return;
    }
    data[i * cols + j] = value;
  }

  GeMatrix operator+(const GeMatrix& other) const;
  /// Matrix-vector product, each entry summed in column order.
  GeVector operator*(const GeVector& v) const;
  GeMatrix scaled(double factor) const;
  GeMatrix divided(double divisor) const;

  /// A new[]-allocated row-major copy; the caller deletes it with delete[].
  double* copyRowMajor() const;
  /// A new[]-allocated column-major copy (leading dimension rows).
  double* copyColMajor() const;

  /// Solves A x = b with LAPACK on copies of A and b.
  ///
  /// Square A by LU with partial pivoting (DGETRF and DGETRS, as DGESV); more
  /// rows than columns in the least-squares sense and fewer in the
  /// minimum-norm sense (DGELS). OpenBLAS gets as many threads as pay for the
  /// order on this machine's idle cores (GeBlasThreads). A LAPACK failure is
  /// only logged: the result still has cols entries, so callers that must be
  /// sure check the residual. An empty matrix or a b whose size is not rows
  /// gives the empty vector.
  /// @param[in] b  right-hand side of rows entries
  /// @return x of cols entries, or the empty vector
  GeVector solve(const GeVector& b) const;

  int rows;
  int cols;
  double* data;
};

#endif
