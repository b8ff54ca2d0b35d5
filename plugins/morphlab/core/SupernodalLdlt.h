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
/// the products go to the BLAS, on one thread, and the columns between them
/// to code built for the processor's widest vector instructions (see
/// usePortablePanels()). Each supernode's update matrix is written where its
/// parent reads it, so nothing but the blocks of L is zeroed or copied.
/// Without pivoting it suits matrices whose every order is stable, such as
/// quasi-definite ones; it gives the factors of Eigen's SimplicialLDLT in the
/// same order, up to rounding (internally the columns follow a postorder of
/// the elimination tree, which changes neither the factors' entries nor the
/// pivots).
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

  /// \name The panels' code
  /// The columns between the BLAS products run in code built for the widest
  /// vector instructions of the processor (x86-64-v4 or v3, with fused
  /// multiply-adds) or in the portable code that processors without them run,
  /// which rounds otherwise. The portable code runs where the environment has
  /// portablePanelsVariable set to 1 (read once, at the first factorisation
  /// or choice), or after usePortablePanels(true): so a test run on one
  /// processor also tries the code of the others.
  //@{
  static constexpr const char* portablePanelsVariable = "ZOV_PORTABLE_PANELS";
  /// Chooses the portable code for the factorisations that start from now on, or the widest.
  static void usePortablePanels(bool portable);
  /// True while the portable code is chosen.
  static bool portablePanels();
  //@}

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
    std::size_t updateBegin = 0; ///< its update matrix in updates_, a square, column-major
    int width() const { return last - first; }
    /// Rows of its update matrix, the rows below its columns.
    int updateRows() const { return rowCount - width(); }
  };

  /// Adds the lower triangle of \p matrix's columns of \p s to its block of L.
  void assembleMatrix(const SparseMatrix& matrix, const Supernode& s, double* block) const;
  /// Adds to \p target the columns of the update matrices of supernode
  /// \p index's children that land in its rows [firstPlace, endPlace), each
  /// from its diagonal down; \p target holds those columns and rows, \p stride apart.
  void assembleChildren(int index, int firstPlace, int endPlace, double* target, int stride) const;
  /// Entries of the update matrix of \p s, the square of the rows below its columns.
  static std::size_t updateSize(const Supernode& s)
  {
    const std::size_t rows = s.updateRows();
    return rows * rows;
  }

  std::vector<Supernode> supernodes_;
  std::vector<int> columnAt_;      ///< the matrix column factored k-th
  std::vector<int> placeOf_;       ///< inverse of columnAt_
  std::vector<int> rows_;          ///< row lists of the supernodes
  std::vector<int> firstChild_;    ///< per supernode, its first child, or -1
  std::vector<int> nextSibling_;   ///< per supernode, the next child of its parent, or -1
  // Written before they are read: new memory is not zeroed first.
  GeWorkingVector<double> factor_;  ///< dense blocks of L (unit diagonal not used)
  GeWorkingVector<double> scratch_; ///< working space of the dense factorisation
  GeWorkingVector<double> updates_; ///< update matrices waiting for their parents, sized for the peak
  std::vector<int> lowerBegin_;    ///< per matrix column, its first entry on or below the diagonal
  std::vector<int> frontPlace_;    ///< per entry of the lower triangle, its row in its supernode's block
  std::vector<int> parentPlace_;   ///< per row below a supernode (as rows_), its row in the parent's rows
  Eigen::VectorXd placedPivots_; ///< D in the order factored
  Eigen::VectorXd pivots_;
  int size_ = 0;
};

#endif
