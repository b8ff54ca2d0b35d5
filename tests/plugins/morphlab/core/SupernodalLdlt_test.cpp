#include "SupernodalLdlt.h"

#include <Eigen/OrderingMethods>
#include <Eigen/SparseCholesky>

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <limits>
#include <numeric>
#include <random>
#include <string>
#include <utility>
#include <vector>

namespace {

using SparseMatrix = SupernodalLdlt::SparseMatrix;
using Triplets = std::vector<Eigen::Triplet<double>>;

/// A symmetric quasi-definite matrix [H Aᵀ; A -δI] with H positive definite,
/// its rows and columns shuffled so that constraints sit among the variables.
struct QuasiDefiniteCase
{
  const char* label;
  int variables;
  int constraints;
  double density; ///< chance of an entry off the diagonal
  unsigned seed;
};

SparseMatrix quasiDefinite(const QuasiDefiniteCase& c)
{
  std::mt19937 random(c.seed);
  std::uniform_real_distribution<double> value(-1.0, 1.0), chance(0.0, 1.0);
  const int n = c.variables + c.constraints;
  std::vector<int> place(n);
  std::iota(place.begin(), place.end(), 0);
  std::shuffle(place.begin(), place.end(), random);
  Triplets entries;
  const auto add = [&](int i, int j, double v) {
    entries.emplace_back(place[i], place[j], v);
    if (i != j)
      entries.emplace_back(place[j], place[i], v);
  };
  for (int i = 0; i < c.variables; ++i) {
    add(i, i, c.variables * c.density + 2.0 + chance(random));
    for (int j = 0; j < i; ++j)
      if (chance(random) < c.density)
        add(i, j, value(random));
  }
  for (int r = 0; r < c.constraints; ++r) {
    add(c.variables + r, c.variables + r, -1e-3);
    for (int j = 0; j < c.variables; ++j)
      if (chance(random) < c.density)
        add(c.variables + r, j, value(random));
  }
  SparseMatrix m(n, n);
  m.setFromTriplets(entries.begin(), entries.end());
  return m;
}

const QuasiDefiniteCase cases[] = {
  {"one variable", 1, 0, 0.0, 1},
  {"diagonal only (a forest of single columns)", 40, 10, 0.0, 2},
  {"sparse", 200, 60, 0.02, 3},
  {"sparse, more constraints", 150, 120, 0.03, 4},
  // Fronts large enough for the BLAS products.
  {"dense", 180, 40, 0.6, 5},
};

/// A step system's shape: a grid's vertices, three variables each, coupled to
/// their neighbours, and one constraint per cell on its four corners, in the
/// minimum degree order, so that supernodes pass updates to parents whose rows
/// are partly consecutive and partly not.
SparseMatrix gridSystem(int side)
{
  const int vertices = side * side, variables = 3 * vertices, cells = (side - 1) * (side - 1);
  Triplets entries;
  const auto add = [&](int i, int j, double v) {
    entries.emplace_back(i, j, v);
    if (i != j)
      entries.emplace_back(j, i, v);
  };
  for (int v = 0; v < vertices; ++v)
    for (int c = 0; c < 3; ++c) {
      add(3 * v + c, 3 * v + c, 5.0 + c);
      if (v % side + 1 < side)
        add(3 * (v + 1) + c, 3 * v + c, -1.0);
      if (v + side < vertices)
        add(3 * (v + side) + c, 3 * v + c, -1.0);
    }
  for (int cell = 0; cell < cells; ++cell) {
    const int corner = cell / (side - 1) * side + cell % (side - 1);
    const int row = variables + cell;
    add(row, row, -1e-3);
    for (int v : {corner, corner + 1, corner + side, corner + side + 1})
      add(row, 3 * v + cell % 3, 0.5 + 0.1 * (v % 4));
  }
  SparseMatrix m(variables + cells, variables + cells);
  m.setFromTriplets(entries.begin(), entries.end());
  Eigen::AMDOrdering<int> amd;
  Eigen::PermutationMatrix<Eigen::Dynamic, Eigen::Dynamic, int> order;
  amd(m, order);
  SparseMatrix ordered(m.rows(), m.cols());
  ordered = m.selfadjointView<Eigen::Lower>().twistedBy(order.inverse());
  return ordered;
}

/// \p a and \p b on the diagonal: an elimination forest of two deep trees.
SparseMatrix blockDiagonal(const SparseMatrix& a, const SparseMatrix& b)
{
  Triplets entries;
  for (int j = 0; j < a.outerSize(); ++j)
    for (SparseMatrix::InnerIterator it(a, j); it; ++it)
      entries.emplace_back(it.row(), it.col(), it.value());
  for (int j = 0; j < b.outerSize(); ++j)
    for (SparseMatrix::InnerIterator it(b, j); it; ++it)
      entries.emplace_back(a.rows() + it.row(), a.cols() + it.col(), it.value());
  SparseMatrix m(a.rows() + b.rows(), a.cols() + b.cols());
  m.setFromTriplets(entries.begin(), entries.end());
  return m;
}

using Simplicial = Eigen::SimplicialLDLT<SparseMatrix, Eigen::Lower, Eigen::NaturalOrdering<int>>;

/// The largest share of its bound that the residual b - \p m x of a solve
/// by LDLᵀ factors takes in any row; a backward-stable solve leaves at most 1.
/// The bound is γ(3n) (|m| |x| + |L| |D| |Lᵀ| |x|), γ(k) = k u / (1 - k u)
/// with u the unit roundoff (Higham 2002, Theorem 9.4, for L U; its proof
/// holds for L D Lᵀ): every entry of the factors and of the triangular solves
/// is a sum of at most n products, rounded in any order, fused or not. The
/// factors are \p reference's, the same up to rounding.
double residualShare(const SparseMatrix& m, const Simplicial& reference, const Eigen::VectorXd& x,
                     const Eigen::VectorXd& b)
{
  const double n = static_cast<double>(m.rows());
  const double u = std::numeric_limits<double>::epsilon() / 2.0;
  const double gamma = 3.0 * n * u / (1.0 - 3.0 * n * u);
  const SparseMatrix belowDiagonal =
      SparseMatrix(reference.matrixL().nestedExpression()).triangularView<Eigen::StrictlyLower>();
  const SparseMatrix absBelow = belowDiagonal.cwiseAbs();
  const Eigen::VectorXd absX = x.cwiseAbs();
  const Eigen::VectorXd ltx = absX + absBelow.transpose() * absX;
  const Eigen::VectorXd dltx = reference.vectorD().cwiseAbs().cwiseProduct(ltx);
  const Eigen::VectorXd ldltx = dltx + absBelow * dltx;
  const Eigen::VectorXd bound = gamma * (SparseMatrix(m.cwiseAbs()) * absX + ldltx);
  return (m * x - b).cwiseAbs().cwiseQuotient(bound).maxCoeff();
}

/// Chooses the panels' code for a scope, and gives back the choice it found.
class PanelCode
{
public:
  explicit PanelCode(bool portable) : before_(SupernodalLdlt::portablePanels())
  {
    SupernodalLdlt::usePortablePanels(portable);
  }
  ~PanelCode() { SupernodalLdlt::usePortablePanels(before_); }
  PanelCode(const PanelCode&) = delete;
  PanelCode& operator=(const PanelCode&) = delete;

private:
  bool before_;
};

TEST(SupernodalLdlt, FactorsAsTheSimplicialFactorisationInTheSameOrder)
{
  std::vector<std::pair<std::string, SparseMatrix>> matrices;
  for (const QuasiDefiniteCase& c : cases)
    matrices.emplace_back(c.label, quasiDefinite(c));
  matrices.emplace_back("grid step system", gridSystem(24));
  matrices.emplace_back("two unconnected grid step systems", blockDiagonal(gridSystem(9), gridSystem(14)));
  // The code this processor picks and the code of processors without wide vectors.
  for (const bool portable : {false, true}) {
    const PanelCode code(portable);
    for (const auto& [label, m] : matrices) {
      SCOPED_TRACE(label + (portable ? ", portable panels" : ", widest panels"));
      Simplicial reference(m);
      ASSERT_EQ(reference.info(), Eigen::Success);

      SupernodalLdlt ldlt;
      ldlt.analyzePattern(m);
      ASSERT_TRUE(ldlt.factorize(m));
      EXPECT_LE(ldlt.supernodeCount(), m.cols());
      const Eigen::VectorXd& d = reference.vectorD();
      EXPECT_LT((ldlt.pivots() - d).norm(), 1e-12 * d.norm());

      const Eigen::VectorXd b = Eigen::VectorXd::LinSpaced(m.rows(), -1.0, 2.0);
      const Eigen::VectorXd x = ldlt.solve(b);
      EXPECT_LE(residualShare(m, reference, x, b), 1.0);
      const Eigen::VectorXd expected = reference.solve(b);
      EXPECT_LT((x - expected).norm(), 1e-10 * expected.norm());
    }
  }
}

TEST(SupernodalLdlt, ThePortablePanelsAreTheCodeOfOtherProcessors)
{
  // A test run sets the environment to try the portable code everywhere.
  const char* asked = std::getenv(SupernodalLdlt::portablePanelsVariable);
  EXPECT_EQ(SupernodalLdlt::portablePanels(), asked != nullptr && std::string(asked) == "1");

  // Where the processor has fused multiply-adds, the code it picks rounds
  // otherwise: the choice does change the code that runs. Unoptimised builds
  // (this test's and the factorisation's flags are the same) contract no
  // multiply-adds.
#ifndef __OPTIMIZE__
  GTEST_SKIP() << "an unoptimised build compiles every clone to the same code";
#endif
  __builtin_cpu_init();
  if (!__builtin_cpu_supports("x86-64-v3"))
    GTEST_SKIP() << "the portable code is the widest this processor runs";
  const SparseMatrix m = quasiDefinite(cases[4]);
  Eigen::VectorXd pivots[2];
  for (const bool portable : {false, true}) {
    const PanelCode code(portable);
    SupernodalLdlt ldlt;
    ldlt.analyzePattern(m);
    ASSERT_TRUE(ldlt.factorize(m));
    pivots[portable] = ldlt.pivots();
  }
  EXPECT_NE(pivots[0], pivots[1]);
}

TEST(SupernodalLdlt, NewValuesOfTheSamePatternNeedNoNewAnalysis)
{
  SparseMatrix m = quasiDefinite(cases[3]);
  SupernodalLdlt ldlt;
  ldlt.analyzePattern(m);
  const Eigen::VectorXd b = Eigen::VectorXd::Ones(m.rows());
  for (double scale : {1.0, 3.0, -0.5}) {
    SparseMatrix scaled = m * scale;
    ASSERT_TRUE(ldlt.factorize(scaled));
    EXPECT_LE(residualShare(scaled, Simplicial(scaled), ldlt.solve(b), b), 1.0) << scale;
  }
}

TEST(SupernodalLdlt, ZeroPivotFails)
{
  // [0 1; 1 0] has no LDLᵀ without pivoting; an explicit zero keeps the diagonal in the pattern.
  const Triplets entries = {{0, 0, 0.0}, {1, 0, 1.0}, {0, 1, 1.0}, {1, 1, 0.0}};
  SparseMatrix m(2, 2);
  m.setFromTriplets(entries.begin(), entries.end());
  SupernodalLdlt ldlt;
  ldlt.analyzePattern(m);
  EXPECT_FALSE(ldlt.factorize(m));

  // A zero pivot within a large front fails as well: row and column 7 zeroed,
  // their entries kept in the pattern.
  SparseMatrix dense = quasiDefinite(cases[4]);
  SparseMatrix singular = dense;
  for (int j = 0; j < singular.outerSize(); ++j)
    for (SparseMatrix::InnerIterator it(singular, j); it; ++it)
      if (it.row() == 7 || it.col() == 7)
        it.valueRef() = 0.0;
  ldlt.analyzePattern(dense);
  ASSERT_TRUE(ldlt.factorize(dense));
  EXPECT_FALSE(ldlt.factorize(singular));
}

TEST(SupernodalLdlt, AMatrixOfAnotherPatternIsRefused)
{
  const SparseMatrix m = quasiDefinite(cases[2]);
  SupernodalLdlt ldlt;
  ldlt.analyzePattern(m);
  // One more pair of entries, and another size.
  SparseMatrix more = m;
  more.coeffRef(m.rows() - 1, 0) += 0.5;
  more.coeffRef(0, m.rows() - 1) += 0.5;
  ASSERT_EQ(more.nonZeros(), m.nonZeros() + 2);
  EXPECT_FALSE(ldlt.factorize(more));
  EXPECT_FALSE(ldlt.factorize(quasiDefinite(cases[3])));
  EXPECT_TRUE(ldlt.factorize(m));
}

TEST(SupernodalLdlt, EmptyMatrix)
{
  SparseMatrix m(0, 0);
  SupernodalLdlt ldlt;
  ldlt.analyzePattern(m);
  EXPECT_TRUE(ldlt.factorize(m));
  EXPECT_EQ(ldlt.solve(Eigen::VectorXd()).size(), 0);
}

} // namespace
