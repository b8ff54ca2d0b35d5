/*
 * Evaluates the exploration map as constant plus first-order terms, adding the second-order terms
 * only for the osculant; evaluate fills the caller's vector, and operator() wraps it with a fresh
 * one.
 */
#include "ExplorationPolynomial.h"

#include <algorithm>

ExplorationPolynomial::ExplorationPolynomial(const std::vector<GeVector>& bases, int dimensions)
    : bases_(bases), dimensions_(dimensions)
{
}

void ExplorationPolynomial::evaluate(const Ge3D& point, bool osculant, GeVector& out) const
{
  const int d = dimensions_;
  // For d = 3 there are 6 second-order bases, so the first-order ones start at index 6 and the
  // constant sits at index 9.
  const int quadratic = d * (d + 1) / 2;
  const GeVector& constant = bases_[quadratic + d];
  if (out.size != constant.size)
    out = GeVector(constant.size);
  std::copy(constant.data, constant.data + constant.size, out.data);
  auto add = [&out](const GeVector& basis, double weight) {
    for (int k = 0; k < out.size; ++k)
      out.data[k] += weight * basis.data[k];
  };
  for (int i = 0; i < d; ++i)
    add(bases_[quadratic + i], point[i]);
  if (!osculant)
    return;
  int term = 0;
  for (int i = 0; i < d; ++i)
    for (int j = i; j < d; ++j)
      add(bases_[term++], point[i] * point[j]);
}

GeVector ExplorationPolynomial::operator()(const Ge3D& point, bool osculant) const
{
  GeVector out;
  evaluate(point, osculant, out);
  return out;
}
