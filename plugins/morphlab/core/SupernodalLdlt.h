#ifndef MORPHLAB_SUPERNODALLDLT_H
#define MORPHLAB_SUPERNODALLDLT_H

#include "ge/GeWorkingAllocator.h"

#include <Eigen/Core>
#include <Eigen/SparseCore>

#include <vector>

/// SupernodalLdlt is the LDLᵀ factorisation of a sparse symmetric matrix in
/// the order it is given, without pivoting, from its lower triangle.
///
/// Columns of L with the same structure below their diagonal block are
/// grouped into supernodes and factored as dense blocks (multifrontal), so the
/// arithmetic runs in dense matrix products instead of one entry at a time;
/// the large products go to the BLAS, on one thread. Without pivoting it suits
/// matrices whose every order is stable, such as quasi-definite ones; it gives
/// the factors of Eigen's SimplicialLDLT in the same order, up to rounding
/// (internally the columns follow a postorder of the elimination tree, which
/// changes neither the factors' entries nor the pivots).
///
/// The symbolic analysis depends on the pattern only: analyzePattern() once,
/// then factorize() for every matrix of that pattern.
class SupernodalLdlt
{
public:
  using SparseMatrix = Eigen::SparseMatrix<double>;

  /// The elimination tree, the structure of L and its supernodes for the
  /// pattern of \p matrix's lower triangle (entries above the diagonal are ignored).
  void analyzePattern(const SparseMatrix& matrix);
  /// Factors \p matrix, whose pattern must be the analysed one (explicit zeros
  /// count as entries).
  /// @return false at a pivot that is exactly zero (or not a number), or for a
  ///         matrix of another size or entry count; the factors are then unusable
  bool factorize(const SparseMatrix& matrix);

  /// D, one pivot per column.
  const Eigen::VectorXd& pivots() const { return pivots_; }
  /// Solves L D Lᵀ x = b.
  Eigen::VectorXd solve(const Eigen::VectorXd& b) const;

  int supernodeCount() const { return static_cast<int>(supernodes_.size()); }

private:
  /// Columns first to last - 1 of the factored order, with the rows rows_[rowBegin .. rowBegin + rowCount):
  /// the supernode's own columns, then the rows below them, ascending.
  struct Supernode
  {
    int first = 0;
    int last = 0;
    int rowBegin = 0;
    int rowCount = 0;
    std::size_t factorBegin = 0; ///< its rowCount by width block of factor_, column-major
    int childCount = 0;          ///< supernodes whose update it assembles
    int width() const { return last - first; }
    /// Rows of its update matrix, the rows below its columns.
    int updateRows() const { return rowCount - width(); }
  };

  /// Adds the lower triangle of \p matrix's columns of \p s to the front.
  void assembleMatrix(const SparseMatrix& matrix, const Supernode& s, double* front) const;
  /// Adds the update matrices of \p s's children, the top of the stack, to the front and pops them.
  void assembleChildren(const Supernode& s, double* front);
  /// Entries of the lower triangle of the update matrix of supernode \p index,
  /// as the stack keeps it: column by column, each from its diagonal down.
  std::size_t updateSize(int index) const
  {
    const std::size_t rows = supernodes_[index].updateRows();
    return rows * (rows + 1) / 2;
  }

  std::vector<Supernode> supernodes_;
  std::vector<int> columnAt_;      ///< the matrix column factored k-th
  std::vector<int> placeOf_;       ///< inverse of columnAt_
  std::vector<int> rows_;          ///< row lists of the supernodes
  std::vector<int> updateOf_;      ///< per stacked update, its supernode
  // Written before they are read: new memory is not zeroed first.
  GeWorkingVector<double> factor_;  ///< dense blocks of L (unit diagonal not used), and room for the fronts
  GeWorkingVector<double> scratch_; ///< working space of the dense factorisation
  GeWorkingVector<double> stack_;   ///< update matrices waiting for their parents, sized for the peak
  std::vector<std::size_t> stackOffsets_;
  std::vector<int> lowerBegin_;    ///< per matrix column, its first entry on or below the diagonal
  std::vector<int> frontPlace_;    ///< per entry of the lower triangle, its row in its supernode's front
  std::vector<int> parentPlace_;   ///< per row below a supernode (as rows_), its row in the parent's front
  Eigen::VectorXd placedPivots_; ///< D in the order factored
  Eigen::VectorXd pivots_;
  int size_ = 0;
};

#endif
