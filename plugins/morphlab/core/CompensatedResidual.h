#ifndef MORPHLAB_COMPENSATEDRESIDUAL_H
#define MORPHLAB_COMPENSATEDRESIDUAL_H

#include <Eigen/Core>
#include <Eigen/SparseCore>

#include <vector>

/// CompensatedResidual computes b - K x for a sparse K as if in twice the
/// working precision and rounds it once: each product is split exactly into
/// its rounded value and its rounding error (by an FMA), and each row's sum
/// carries the errors of its additions along (Ogita, Rump and Oishi 2005).
///
/// A residual in working precision is only known to the rounding of its
/// terms, |K| |x|: where K is nearly singular along a direction in which x is
/// long, the residual along it drowns in that rounding, and no refinement
/// from it finds the solution of the system as given. The nearly flat patches
/// of a free border are such systems: the model hardly penalises moving the
/// whole patch along its normal, and the fairest step goes a long way along
/// motions of that kind.
///
/// An object keeps the working memory of its row sums' errors.
class CompensatedResidual
{
public:
  using SparseMatrix = Eigen::SparseMatrix<double>;

  /// \p out = \p b - \p K \p x; \p K is stored by columns, square.
  void residual(const SparseMatrix& K, const Eigen::VectorXd& x, const Eigen::VectorXd& b, Eigen::VectorXd& out);
  /// \p out = \p K \p x, as accurately.
  void product(const SparseMatrix& K, const Eigen::VectorXd& x, Eigen::VectorXd& out);

private:
  /// \p out holds the first terms of its rows' sums; adds -sign K x to them.
  void accumulate(const SparseMatrix& K, const Eigen::VectorXd& x, double sign, Eigen::VectorXd& out);

  std::vector<double> errors_;
};

#endif
