#include "CompensatedResidual.h"

#include <cmath>

void CompensatedResidual::residual(const SparseMatrix& K, const Eigen::VectorXd& x, const Eigen::VectorXd& b,
                                   Eigen::VectorXd& out)
{
  out = b;
  accumulate(K, x, -1.0, out);
}

void CompensatedResidual::product(const SparseMatrix& K, const Eigen::VectorXd& x, Eigen::VectorXd& out)
{
  out.setZero(K.rows());
  accumulate(K, x, 1.0, out);
}

// Built also for processors with a fused multiply-add, which then splits a
// product in one instruction instead of a call; every clone gives the same sums.
__attribute__((target_clones("arch=x86-64-v3", "default"))) void
CompensatedResidual::accumulate(const SparseMatrix& K, const Eigen::VectorXd& x, double sign, Eigen::VectorXd& out)
{
  const int n = static_cast<int>(K.cols());
  errors_.assign(K.rows(), 0.0);
  const int* outer = K.outerIndexPtr();
  const int* inner = K.innerIndexPtr();
  const double* values = K.valuePtr();
  double* sums = out.data();
  double* errors = errors_.data();
  for (int j = 0; j < n; ++j) {
    const double xj = sign * x[j];
    if (xj == 0.0)
      continue;
    for (int k = outer[j]; k < outer[j + 1]; ++k) {
      const int i = inner[k];
      // The product and its rounding error, exactly.
      const double product = values[k] * xj;
      const double productError = std::fma(values[k], xj, -product);
      // The sum and its rounding error, exactly (Knuth's two-sum).
      const double sum = sums[i] + product;
      const double back = sum - sums[i];
      const double sumError = (sums[i] - (sum - back)) + (product - back);
      sums[i] = sum;
      errors[i] += sumError + productError;
    }
  }
  for (int i = 0; i < static_cast<int>(out.size()); ++i)
    sums[i] += errors[i];
}
