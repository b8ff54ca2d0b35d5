#ifndef DATAGEN_LAPACKDECOMPOSITIONS_H
#define DATAGEN_LAPACKDECOMPOSITIONS_H

#include "ge/GeMatrix.h"

#include <vector>

/// The two dense decompositions the generator needs, on copies of GeMatrix
/// values, through LAPACK with the OpenBLAS threads that GeBlasThreads gives
/// their order. Results are row-major GeMatrix values.

/// Singular values and vectors of \p a (m by n): a = u diag(values) vt, values
/// descending, u m by min(m, n) with the left singular vectors as columns, vt
/// n by n with the right singular vectors as rows (all n of them, so the rows
/// past the rank span the null space). False when LAPACK fails.
bool singularValueDecomposition(const GeMatrix& a, std::vector<double>& values, GeMatrix& u, GeMatrix& vt);

/// Eigenvalues (ascending) and orthonormal eigenvectors (the columns of
/// \p vectors) of the symmetric matrix \p a. False when LAPACK fails.
bool symmetricEigenDecomposition(const GeMatrix& a, std::vector<double>& values, GeMatrix& vectors);

#endif
