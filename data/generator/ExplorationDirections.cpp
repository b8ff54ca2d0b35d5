#include "ExplorationDirections.h"

#include "LapackDecompositions.h"
#include "RegionPlanarity.h"
#include "TangentSpace.h"

#include <algorithm>
#include <cmath>

namespace {

/// Singular values of the constraints on the next direction below this
/// fraction of the largest count as zero.
const double RankCut = 1e-12;
/// Steps of the search for nu at most; it ends earlier when the interval stops shrinking.
const int Steps = 200;
/// Y(u, u) this small against B counts as on the cone.
const double Settled = 1e-14;
/// Doublings of the interval of nu at most, while looking for both signs of Y(u, u).
const int Expansions = 200;

/// Q^T A Q for Q (m by q) with orthonormal columns.
GeMatrix restricted(const GeMatrix& q, const GeMatrix& a)
{
  return product(q, true, product(a, false, q, false), false);
}

double form(const GeMatrix& b, const std::vector<double>& x, const std::vector<double>& y)
{
  const int n = b.rows;
  double sum = 0.0;
  for (int i = 0; i < n; ++i)
    for (int j = 0; j < n; ++j)
      sum += x[i] * b.data[i * n + j] * y[j];
  return sum;
}

double frobenius(const GeMatrix& a)
{
  double sum = 0.0;
  for (int i = 0; i < a.rows * a.cols; ++i)
    sum += a.data[i] * a.data[i];
  return std::sqrt(sum);
}

/// The lowest eigenvector of A - nu B; empty when the decomposition fails.
std::vector<double> lowest(const GeMatrix& a, const GeMatrix& b, double nu)
{
  const int n = a.rows;
  GeMatrix shifted(n, n);
  for (int i = 0; i < n * n; ++i)
    shifted.data[i] = a.data[i] - nu * b.data[i];
  std::vector<double> value;
  GeMatrix e;
  if (!lowestEigenpairs(shifted, 1, value, e))
    return {};
  return std::vector<double>(e.data, e.data + n);
}

/// An orthonormal basis (columns) of the vectors of R^m orthogonal to every one of \p constraints.
bool complement(const std::vector<std::vector<double>>& constraints, int m, GeMatrix& basis)
{
  if (constraints.empty()) {
    basis = GeMatrix(m, m);
    for (int i = 0; i < m; ++i)
      basis.data[i * m + i] = 1.0;
    return true;
  }
  const int r = static_cast<int>(constraints.size());
  GeMatrix k(r, m);
  for (int i = 0; i < r; ++i)
    std::copy(constraints[i].begin(), constraints[i].end(), k.data + i * m);
  std::vector<double> values;
  GeMatrix u, vt;
  if (!singularValueDecomposition(k, values, u, vt))
    return false;
  const int rank = static_cast<int>(
      std::count_if(values.begin(), values.end(), [&](double s) { return s > RankCut * values[0]; }));
  basis = GeMatrix(m, m - rank);
  for (int j = rank; j < m; ++j)
    for (int i = 0; i < m; ++i)
      basis.data[i * (m - rank) + (j - rank)] = vt.data[j * m + i];
  return m > rank;
}

} // namespace

ExplorationDirections::ExplorationDirections(const TangentSpace& space, const RegionPlanarity& planarity, int count,
                                             const Suitable& suitable)
{
  const int m = space.directionCount();
  const std::vector<GeVector> dependencies = space.dependencies();
  if (m < 1 || dependencies.size() > 1)
    return;
  const int n = space.variableCount();
  fairnessForm_ = GeMatrix(m, m);
  GeMatrix z(m, n);
  for (int k = 0; k < m; ++k) {
    fairnessForm_.data[k * m + k] = space.eigenvalue(k);
    std::copy(space.direction(k).data, space.direction(k).data + n, z.data + static_cast<std::size_t>(k) * n);
  }
  // B = Z M Z^T with M the dependency's weighted sum of the quads' Hessians.
  GeMatrix mz(m, n);
  if (!dependencies.empty()) {
    std::vector<RegionPlanarity::Entry> entries;
    planarity.weightedHessian(dependencies[0], entries);
    for (int k = 0; k < m; ++k) {
      const std::size_t row = static_cast<std::size_t>(k) * n;
      TangentSpace::multiply(entries, z.data + row, n, mz.data + row);
    }
  }
  dependencyForm_ = product(z, false, mz, true);

  std::vector<std::vector<double>> constraints;
  while (count > static_cast<int>(directions_.size())) {
    GeMatrix basis;
    std::vector<double> c;
    if (!complement(constraints, m, basis) || !smoothestOnCone(basis, c))
      return;
    GeVector u(n);
    for (int k = 0; k < m; ++k)
      for (int i = 0; i < n; ++i)
        u.data[i] += c[k] * z.data[static_cast<std::size_t>(k) * n + i];
    u = u.scaled(1.0 / u.norm());
    constraints.push_back(c);
    if (suitable && !suitable(u))
      continue;
    std::vector<double> bc(m, 0.0);
    for (int i = 0; i < m; ++i)
      for (int j = 0; j < m; ++j)
        bc[i] += dependencyForm_.data[i * m + j] * c[j];
    constraints.push_back(bc);
    directions_.push_back(u);
    fairness_.push_back(form(fairnessForm_, c, c));
  }
  valid_ = true;
}

bool ExplorationDirections::smoothestOnCone(const GeMatrix& basis, std::vector<double>& c) const
{
  const GeMatrix a = restricted(basis, fairnessForm_);
  const GeMatrix b = restricted(basis, dependencyForm_);
  const double scale = frobenius(b);
  std::vector<double> low = lowest(a, b, 0.0);
  if (low.empty())
    return false;
  if (scale > 0.0) {
    // The lowest eigenvector's Y grows with nu: find nu with Y of both signs, then close in.
    auto sign = [&b](const std::vector<double>& e) { return e.empty() ? 0.0 : form(b, e, e); };
    double nuLow = 0.0, nuHigh = 0.0;
    std::vector<double> high = low;
    double step = frobenius(a) / scale;
    for (int e = 0; e < Expansions && sign(low) > 0.0; ++e, step *= 2.0)
      low = lowest(a, b, nuLow -= step);
    step = frobenius(a) / scale;
    for (int e = 0; e < Expansions && sign(high) < 0.0; ++e, step *= 2.0)
      high = lowest(a, b, nuHigh += step);
    if (low.empty() || high.empty() || sign(low) > 0.0 || sign(high) < 0.0)
      return false;
    // Regula falsi on Y(u, u) of nu (Illinois: a side kept twice has its value halved).
    double yLow = sign(low), yHigh = sign(high);
    int kept = 0;
    for (int i = 0; i < Steps && yLow < 0.0 && yHigh > 0.0; ++i) {
      double nu = (nuLow * yHigh - nuHigh * yLow) / (yHigh - yLow);
      if (!(nu > nuLow && nu < nuHigh))
        nu = 0.5 * (nuLow + nuHigh);
      if (nu <= nuLow || nu >= nuHigh)
        break;
      std::vector<double> middle = lowest(a, b, nu);
      if (middle.empty())
        return false;
      const double y = sign(middle);
      if (std::fabs(y) <= Settled * scale) {
        low = std::move(middle);
        high.clear();
        break;
      }
      if (y > 0.0) {
        nuHigh = nu;
        yHigh = y;
        high = std::move(middle);
        kept = kept > 0 ? kept + 1 : 1;
        if (kept >= 2)
          yLow *= 0.5;
      } else {
        nuLow = nu;
        yLow = y;
        low = std::move(middle);
        kept = kept < 0 ? kept - 1 : -1;
        if (kept <= -2)
          yHigh *= 0.5;
      }
      if (nuHigh - nuLow <= 1e-15 * std::max(std::fabs(nuLow), std::fabs(nuHigh)))
        break;
    }
    // Unless the search settled on the cone, the two ends are the same
    // eigenvector or two of one eigenvalue: the mix low + t high with Y = 0 is
    // an eigenvector too (low and high turned the same way, so that they do
    // not cancel).
    if (!high.empty() && sign(low) < 0.0 && sign(high) > 0.0) {
      double dot = 0.0;
      for (std::size_t i = 0; i < low.size(); ++i)
        dot += low[i] * high[i];
      if (dot < 0.0)
        for (double& x : high)
          x = -x;
      const double ll = sign(low), lh = form(b, low, high), hh = sign(high);
      const double t = (-lh + std::sqrt(lh * lh - ll * hh)) / hh;
      for (std::size_t i = 0; i < low.size(); ++i)
        low[i] += t * high[i];
    } else if (!high.empty() && sign(high) == 0.0)
      low = high;
  }
  double length = 0.0;
  for (double x : low)
    length += x * x;
  length = std::sqrt(length);
  const int n = basis.cols;
  c.assign(basis.rows, 0.0);
  for (int i = 0; i < basis.rows; ++i)
    for (int j = 0; j < n; ++j)
      c[i] += basis.data[i * n + j] * low[j] / length;
  return true;
}
