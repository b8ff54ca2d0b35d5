#ifndef DATAGEN_LAPACKDECOMPOSITIONS_H
#define DATAGEN_LAPACKDECOMPOSITIONS_H

#include "ge/GeMatrix.h"

#include <vector>

/// The dense decompositions and products the generator needs, on copies of
/// GeMatrix values, through LAPACK and BLAS on the caller's OpenBLAS threads
/// (the generator runs on one, so that its results do not depend on how
/// sums were split between threads). Results are row-major GeMatrix values.

/// Singular values and vectors of \p a (m by n): a = u diag(values) vt, values
/// descending, u m by min(m, n) with the left singular vectors as columns, vt
/// n by n with the right singular vectors as rows (all n of them, so the rows
/// past the rank span the null space). False when LAPACK fails.
bool singularValueDecomposition(const GeMatrix& a, std::vector<double>& values, GeMatrix& u, GeMatrix& vt);

/// The \p count lowest eigenvalues (ascending) of the symmetric matrix \p a
/// and orthonormal eigenvectors (the columns of \p vectors, n by count);
/// cheaper than the whole decomposition. False when LAPACK fails.
bool lowestEigenpairs(const GeMatrix& a, int count, std::vector<double>& values, GeMatrix& vectors);

/// op(\p a) op(\p b), op transposing when asked; the inner sizes must agree.
GeMatrix product(const GeMatrix& a, bool transposeA, const GeMatrix& b, bool transposeB);

#endif
