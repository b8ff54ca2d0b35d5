#ifndef MORPHLAB_CONSTRAINEDSTEPREFINEMENT_H
#define MORPHLAB_CONSTRAINEDSTEPREFINEMENT_H

#include "CompensatedResidual.h"

#include <Eigen/Core>
#include <Eigen/SparseCore>

#include <functional>
#include <vector>

/// ConstrainedStepRefinement refines a solution of a step's system K z = b by
/// corrections that GMRES finds with an approximate solver of K as its
/// preconditioner (iterative refinement with Krylov corrections, Carson and
/// Higham 2017): the sparse method's shifted factors, or the dense method's
/// factors where they leave a direction out as singular to rounding.
///
/// Residuals, and GMRES's products with K, are computed in twice the working
/// precision (CompensatedResidual): along a direction that K nearly
/// annihilates, and that the solution goes far along, a product in working
/// precision is only its terms' rounding, and the refined solution would be
/// that of a system rounded differently, not of the one given.
///
/// A solution is judged by its backward error: every row of K z = b holds to
/// a few units of rounding of its own terms, with a floor per row made of its
/// entries on the variables times the largest variable (Arioli, Demmel and
/// Duff 1989), or times the length of the step the model itself would take
/// where that is longer (a step far shorter, as near a fair shape, is known
/// only to the rounding of that length). Neither large multipliers nor a row
/// much smaller than the others hide a row that does not hold, since the floor
/// leaves the multipliers out; and a pin row whose right side is rounding
/// noise (a drag along a normal with a zero component) is not asked to hold to
/// its own noise. Refinement takes no correction that grows the residual,
/// however it lowers the backward error: along the multipliers of a row that
/// depends on others exactly, a correction can grow the terms the error is
/// measured against faster than the residual, while the step drifts away.
///
/// An object keeps GMRES's working memory from one system to the next.
class ConstrainedStepRefinement
{
public:
  using SparseMatrix = Eigen::SparseMatrix<double>;
  /// \p out becomes an approximate solution of K out = \p v.
  using Preconditioner = std::function<void(const Eigen::VectorXd& v, Eigen::VectorXd& out)>;

  /// Refinement stops below this backward error, a few units of rounding.
  static constexpr double refinedBackwardError = 1e-15;
  /// Largest dimension of a correction's Krylov space: each eigenvalue of the
  /// preconditioned K away from the others (a constraint row that depends on
  /// others, or nearly, or a motion the model hardly penalises) takes one more.
  /// The test cases' models take a few; a nearly flat net with a free border
  /// took 26 to 28 with the narrow shift, where 20 left its step 1e-7 off.
  static constexpr int krylovDimension = 50;

  /// The system K z = \p b to refine against: \p K square, by columns, both
  /// triangles; \p variableSign[i] positive where row i belongs to a variable,
  /// negative where to a constraint; \p modelStepScale as
  /// ConstrainedStepSystem::modelStepScale(). The objects must outlive the use.
  void setSystem(const SparseMatrix& K, const Eigen::VectorXd& b, const std::vector<double>& variableSign,
                 double modelStepScale);

  /// The backward error of \p x (see the class), with \p residual = b - K x;
  /// infinite for a NaN.
  double backwardError(const Eigen::VectorXd& x, Eigen::VectorXd& residual);

  /// Refines \p x, whose backward error is \p error and residual \p residual,
  /// by corrections, each of which must halve the error, until it is a stable
  /// solve's; then by corrections that must each be half the last, until one
  /// moves no variable by 1e-12 of the step's scale: where K is
  /// ill-conditioned a stable solve's step can still be far from the solution.
  /// @return the backward error of \p x after refinement; \p residual is its residual
  double refine(Eigen::VectorXd& x, Eigen::VectorXd& residual, double error, const Preconditioner& precondition);
  /// How far the step of the last refine() may be from the solution, relative
  /// to its scale, where refinement stopped before a correction settled the
  /// step: the last correction taken below refinedBackwardError, or the one
  /// after it that did not shrink, whichever is larger; 0 where one settled
  /// it, or none was taken.
  double uncertainty() const { return uncertainty_; }
  /// True when every correction of the last refine() reached the share of its
  /// residual asked for: where one does not, the preconditioner is poor, and
  /// a backward error it reaches says little about the step.
  bool converged() const { return converged_; }

  /// \p correction approximately solving K correction = \p residual, by GMRES
  /// preconditioned on the right by \p precondition, in at most \p dimension
  /// iterations, until it leaves \p tolerance of the residual.
  /// @return false, \p correction unusable, when the first iteration leaves more
  ///         than \p firstReduction of the residual
  bool krylovCorrection(const Eigen::VectorXd& residual, Eigen::VectorXd& correction, int dimension,
                        double tolerance, double firstReduction, const Preconditioner& precondition);

private:
  /// The largest of \p v's variables' entries.
  double variableSize(const Eigen::VectorXd& v) const;
  /// The step's scale: variableSize() of \p x or the model's step, whichever is larger.
  double variableScale(const Eigen::VectorXd& x) const;

  const SparseMatrix* K_ = nullptr;
  const Eigen::VectorXd* b_ = nullptr;
  const std::vector<double>* variableSign_ = nullptr;
  double modelStepScale_ = 0.0;
  double uncertainty_ = 0.0;
  bool converged_ = true;
  bool reached_ = true; ///< the last krylovCorrection() reached its tolerance
  CompensatedResidual compensated_;
  Eigen::MatrixXd basis_, preconditioned_, hessenberg_, rotations_;
  Eigen::VectorXd candidate_, correction_, candidateResidual_, scale_, floor_, product_;
};

#endif
