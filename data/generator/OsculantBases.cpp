/*
 * Builds the polynomial bases of exploration maps around one base mesh. The constructor stores the
 * base variables and the fairness value, gradient and Hessian there. For given tangent directions,
 * the base builders solve for second-order terms from the faces' second derivatives. secondOrder
 * keeps the largest relative residual it sees; takeWorstResidual returns that value and resets it,
 * so a caller reads it after each batch of bases.
 */
#include "OsculantBases.h"

#include "PQMeshNeighborhood.h"
#include "RegionPlanarity.h"
#include "Singularity_ImplicitFuncAbsFairness.h"
#include "TangentSpace.h"

#include <algorithm>

OsculantBases::OsculantBases(const PQMeshNeighborhood& nb, const RegionPlanarity& planarity,
                             const TangentSpace& space)
    : planarity_(planarity), space_(space)
{
  nb.getVariables(-1, basePoint_);
  const Singularity_ImplicitFuncAbsFairness fairness;
  fairness.value(nb, -1, &fairnessValue_);
  fairness.gradient(nb, -1, fairnessGradient_);
  fairnessHessian_ = TangentSpace::fairnessHessian(nb);
}

GeVector OsculantBases::hessianForms(const GeVector& u, const GeVector& v) const
{
  GeVector forms(planarity_.faceCount());
  for (int f = 0; f < planarity_.faceCount(); ++f)
    forms.data[f] = planarity_.secondDerivative(f, u, v);
  return forms;
}

GeVector OsculantBases::secondOrder(const GeVector& u, const GeVector& v)
{
  // The faces' mixed second derivatives, negated, form the right side that minimumNormSolution is
  // asked to meet.
  const GeVector rhs = hessianForms(u, v).scaled(-1.0);
  const GeVector w = space_.minimumNormSolution(rhs);
  worstResidual_ = std::max(worstResidual_, space_.relativeResidual(w, rhs));
  return w;
}

double OsculantBases::takeWorstResidual()
{
  const double worst = worstResidual_;
  worstResidual_ = 0.0;
  return worst;
}

std::vector<GeVector> OsculantBases::planeBases(const GeVector& u, const GeVector& v)
{
  // Squares take half their solution because the Taylor term is x^2 w / 2, while the mixed x y
  // term appears once; the order follows the files' second-order, first-order, constant layout.
  return {secondOrder(u, u).scaled(0.5), secondOrder(u, v), secondOrder(v, v).scaled(0.5), u, v, basePoint_};
}

std::vector<GeVector> OsculantBases::spaceBases(const GeVector& a, const GeVector& b, const GeVector& c)
{
  return {secondOrder(a, a).scaled(0.5), secondOrder(a, b), secondOrder(a, c),
          secondOrder(b, b).scaled(0.5), secondOrder(b, c), secondOrder(c, c).scaled(0.5),
          a,                             b,                 c,
          basePoint_};
}

std::vector<double> OsculantBases::fairnessCoefficients(const GeVector& u, const GeVector& v) const
{
  GeVector hu(u.size), hv(v.size);
  TangentSpace::multiply(fairnessHessian_, u.data, u.size, hu.data);
  TangentSpace::multiply(fairnessHessian_, v.data, v.size, hv.data);
  // Uses the same layout as planeBases for the fairness of the map up to second order, so the x^2
  // coefficient is u^T H u / 2.
  return {0.5 * (u * hu), u * hv, 0.5 * (v * hv), fairnessGradient_ * u, fairnessGradient_ * v, fairnessValue_};
}
