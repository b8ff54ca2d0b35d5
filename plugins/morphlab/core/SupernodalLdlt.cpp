#include "SupernodalLdlt.h"

#include <algorithm>
#include <cmath>

namespace {

using Matrix = Eigen::Map<Eigen::MatrixXd, 0, Eigen::OuterStride<>>;

/// Columns factored one at a time before the rest of the front is updated in
/// one matrix product.
constexpr int panelWidth = 16;

/// The zeros a relaxed supernode of \p width columns may store, as a share of
/// its entries: any for narrow ones, fewer the wider it gets.
bool relaxedMergeAllowed(int width, double zeroShare)
{
  if (width <= 4)
    return true;
  if (width <= 16)
    return zeroShare < 0.8;
  if (width <= 48)
    return zeroShare < 0.1;
  return zeroShare < 0.05;
}

Matrix block(double* data, int rows, int cols, int stride)
{
  return Matrix(data, rows, cols, Eigen::OuterStride<>(stride));
}

/// Factors the first \p width columns of the m by m front F (lower triangle,
/// column-major) as L D Lᵀ, leaving L below the diagonal of those columns, D in
/// \p pivots and the Schur complement in the lower triangle of F's trailing block.
bool partialLdlt(double* front, int m, int width, double* pivots)
{
  Matrix F = block(front, m, m, m);
  Eigen::MatrixXd scaled;
  for (int first = 0; first < width; first += panelWidth) {
    const int panel = std::min(panelWidth, width - first);
    const int end = first + panel;
    for (int j = first; j < end; ++j) {
      const double pivot = F(j, j);
      if (pivot == 0.0 || std::isnan(pivot))
        return false;
      pivots[j] = pivot;
      const int below = m - j - 1;
      const int panelRest = end - j - 1;
      // Rank-one update of the panel's remaining columns (their rows below the
      // diagonal; the entries above it are never read).
      F.block(j + 1, j + 1, below, panelRest).noalias() -=
          (F.col(j).tail(below) / pivot) * F.col(j).segment(j + 1, panelRest).transpose();
      F.col(j).tail(below) /= pivot;
    }
    const int trailing = m - end;
    if (trailing == 0)
      continue;
    const auto L = F.block(end, first, trailing, panel);
    scaled.noalias() = L * Eigen::Map<const Eigen::VectorXd>(pivots + first, panel).asDiagonal();
    F.block(end, end, trailing, trailing).triangularView<Eigen::Lower>() -= scaled * L.transpose();
  }
  return true;
}

} // namespace

void SupernodalLdlt::analyzePattern(const SparseMatrix& matrix)
{
  const int n = static_cast<int>(matrix.cols());
  size_ = n;

  // Per row i, the columns k < i of its entries: the lower triangle by rows.
  std::vector<int> rowStart(n + 1, 0);
  for (int j = 0; j < n; ++j)
    for (SparseMatrix::InnerIterator it(matrix, j); it; ++it)
      if (it.row() > j)
        ++rowStart[it.row() + 1];
  for (int i = 0; i < n; ++i)
    rowStart[i + 1] += rowStart[i];
  std::vector<int> rowColumns(rowStart[n]);
  {
    std::vector<int> next(rowStart.begin(), rowStart.end() - 1);
    for (int j = 0; j < n; ++j)
      for (SparseMatrix::InnerIterator it(matrix, j); it; ++it)
        if (it.row() > j)
          rowColumns[next[it.row()]++] = j;
  }

  // The elimination tree and the structure of L, row by row: row i of L is the
  // union of the tree paths from each entry of row i of the matrix up to i.
  std::vector<int> parent(n, -1), mark(n, -1), count(n, 0);
  const auto forEachEntryOfRow = [&](int i, auto&& visit) {
    mark[i] = i;
    for (int r = rowStart[i]; r < rowStart[i + 1]; ++r)
      for (int j = rowColumns[r]; mark[j] != i; j = parent[j]) {
        if (parent[j] == -1)
          parent[j] = i;
        mark[j] = i;
        visit(j);
      }
  };
  for (int i = 0; i < n; ++i)
    forEachEntryOfRow(i, [&](int j) { ++count[j]; });

  // Fundamental supernodes: column j + 1 joins j's when it is j's parent and
  // j's structure below the diagonal is column j + 1 with its own.
  std::vector<Supernode> fundamental;
  std::vector<double> trueEntries; // of L in each supernode's columns
  for (int j = 0; j < n; ++j) {
    const bool joins = j > 0 && parent[j - 1] == j && count[j - 1] == count[j] + 1;
    if (!joins) {
      fundamental.emplace_back();
      fundamental.back().first = j;
      trueEntries.push_back(0.0);
    }
    fundamental.back().last = j + 1;
    trueEntries.back() += count[j] + 1;
  }

  // Relaxed supernodes: a supernode also takes in the next one when that holds
  // its parent and the zeros this stores in L stay few. Fewer, larger fronts
  // save more assembly than the zeros cost in arithmetic.
  supernodes_.clear();
  double merged = 0.0;
  const auto entriesOf = [&](int first, int last) {
    const double width = last - first, rows = count[last - 1] + 1.0 + width - 1.0;
    return width * rows - width * (width - 1.0) / 2.0;
  };
  for (size_t f = 0; f < fundamental.size(); ++f) {
    const Supernode& next = fundamental[f];
    if (!supernodes_.empty()) {
      Supernode& current = supernodes_.back();
      const int p = parent[current.last - 1];
      const double entries = entriesOf(current.first, next.last);
      const double zeros = entries - merged - trueEntries[f];
      if (p >= next.first && p < next.last && relaxedMergeAllowed(next.last - current.first, zeros / entries)) {
        current.last = next.last;
        merged += trueEntries[f];
        continue;
      }
    }
    supernodes_.push_back(next);
    merged = trueEntries[f];
  }
  std::vector<int> supernodeOf(n);
  for (size_t s = 0; s < supernodes_.size(); ++s)
    for (int j = supernodes_[s].first; j < supernodes_[s].last; ++j)
      supernodeOf[j] = static_cast<int>(s);

  // Row lists: a supernode's own columns, then the structure of its last
  // column below the diagonal.
  int rowTotal = 0;
  std::size_t factorTotal = 0;
  for (Supernode& s : supernodes_) {
    s.rowBegin = rowTotal;
    s.rowCount = s.width() + count[s.last - 1];
    s.factorBegin = factorTotal;
    rowTotal += s.rowCount;
    factorTotal += static_cast<std::size_t>(s.rowCount) * s.width();
  }
  rows_.assign(rowTotal, 0);
  std::vector<int> fill(n, -1); // per last column, where its next row goes
  for (const Supernode& s : supernodes_) {
    for (int j = s.first; j < s.last; ++j)
      rows_[s.rowBegin + j - s.first] = j;
    fill[s.last - 1] = s.rowBegin + s.width();
  }
  std::fill(mark.begin(), mark.end(), -1);
  for (int i = 0; i < n; ++i)
    forEachEntryOfRow(i, [&](int j) {
      if (fill[j] >= 0)
        rows_[fill[j]++] = i; // rows come in ascending order
    });
  factor_.assign(factorTotal, 0.0);

  // The supernodal tree in postorder, so that a supernode's children leave
  // their updates on the top of the stack just before it is factored.
  const int count_s = static_cast<int>(supernodes_.size());
  std::vector<int> supernodeParent(count_s, -1);
  std::vector<int> firstChild(count_s, -1), nextSibling(count_s, -1);
  for (int s = count_s - 1; s >= 0; --s) {
    Supernode& node = supernodes_[s];
    node.childCount = 0;
    const int p = parent[node.last - 1];
    if (p < 0)
      continue;
    supernodeParent[s] = supernodeOf[p];
    nextSibling[s] = firstChild[supernodeParent[s]];
    firstChild[supernodeParent[s]] = s;
  }
  postorder_.clear();
  std::vector<int> path;
  for (int root = 0; root < count_s; ++root) {
    if (supernodeParent[root] >= 0)
      continue;
    path.push_back(root);
    while (!path.empty()) {
      const int s = path.back();
      if (firstChild[s] >= 0) {
        const int child = firstChild[s];
        firstChild[s] = nextSibling[child]; // each child is visited once
        ++supernodes_[s].childCount;
        path.push_back(child);
      } else {
        postorder_.push_back(s);
        path.pop_back();
      }
    }
  }

  // The stack's peak, so that factorize() never grows it.
  std::size_t top = 0, peak = 0;
  std::vector<std::size_t> sizes;
  for (int index : postorder_) {
    const Supernode& node = supernodes_[index];
    for (int c = 0; c < node.childCount; ++c) {
      top -= sizes.back();
      sizes.pop_back();
    }
    sizes.push_back(updateSize(index));
    top += sizes.back();
    peak = std::max(peak, top);
  }
  stack_.resize(peak);

  relative_.assign(n, 0);
  pivots_.resize(n);
}

void SupernodalLdlt::assembleMatrix(const SparseMatrix& matrix, const Supernode& s, double* front) const
{
  const int m = s.rowCount;
  for (int j = s.first; j < s.last; ++j) {
    double* column = front + static_cast<std::size_t>(j - s.first) * m;
    for (SparseMatrix::InnerIterator it(matrix, j); it; ++it)
      if (it.row() >= j)
        column[relative_[it.row()]] += it.value();
  }
}

void SupernodalLdlt::assembleChildren(const Supernode& s, double* front)
{
  const int m = s.rowCount;
  for (int c = 0; c < s.childCount; ++c) {
    const Supernode& child = supernodes_[updateOf_.back()];
    const int width = child.width();
    const int size = child.updateRows();
    const int* childRows = rows_.data() + child.rowBegin + width;
    const double* update = stack_.data() + stackOffsets_.back();
    for (int q = 0; q < size; ++q) {
      double* column = front + static_cast<std::size_t>(relative_[childRows[q]]) * m;
      const double* source = update + static_cast<std::size_t>(q) * size;
      for (int p = q; p < size; ++p)
        column[relative_[childRows[p]]] += source[p];
    }
    stackOffsets_.pop_back();
    updateOf_.pop_back();
  }
}

bool SupernodalLdlt::factorize(const SparseMatrix& matrix)
{
  stackOffsets_.clear();
  updateOf_.clear();
  for (int index : postorder_) {
    const Supernode& s = supernodes_[index];
    const int m = s.rowCount;
    const int width = s.width();
    for (int p = 0; p < m; ++p)
      relative_[rows_[s.rowBegin + p]] = p;
    if (front_.size() < static_cast<std::size_t>(m) * m)
      front_.resize(static_cast<std::size_t>(m) * m);
    for (int j = 0; j < m; ++j) // only the lower triangle is read
      std::fill_n(front_.data() + static_cast<std::size_t>(j) * m + j, m - j, 0.0);
    assembleMatrix(matrix, s, front_.data());
    assembleChildren(s, front_.data());
    if (!partialLdlt(front_.data(), m, width, pivots_.data() + s.first))
      return false;

    std::copy(front_.begin(), front_.begin() + static_cast<std::ptrdiff_t>(m) * width,
              factor_.begin() + static_cast<std::ptrdiff_t>(s.factorBegin));
    const int size = m - width;
    if (size == 0)
      continue;
    const std::size_t offset = stackOffsets_.empty() ? 0 : stackOffsets_.back() + updateSize(updateOf_.back());
    stackOffsets_.push_back(offset);
    updateOf_.push_back(index);
    const double* schur = front_.data() + static_cast<std::size_t>(width) * (m + 1);
    for (int q = 0; q < size; ++q) // its lower triangle
      std::copy_n(schur + static_cast<std::size_t>(q) * (m + 1), size - q,
                  stack_.data() + offset + static_cast<std::size_t>(q) * (size + 1));
  }
  return true;
}

Eigen::VectorXd SupernodalLdlt::solve(const Eigen::VectorXd& b) const
{
  Eigen::VectorXd x = b;
  Eigen::VectorXd below;
  const auto factorOf = [this](const Supernode& s) {
    return Eigen::Map<const Eigen::MatrixXd>(factor_.data() + s.factorBegin, s.rowCount, s.width());
  };
  // L y = b, then D, then Lᵀ x = y; supernodes in column order have their
  // descendants before them.
  for (const Supernode& s : supernodes_) {
    const auto L = factorOf(s);
    const int width = s.width();
    const int size = s.updateRows();
    auto own = x.segment(s.first, width);
    L.topRows(width).triangularView<Eigen::UnitLower>().solveInPlace(own);
    if (size == 0)
      continue;
    below.noalias() = L.bottomRows(size) * own;
    const int* rows = rows_.data() + s.rowBegin + width;
    for (int p = 0; p < size; ++p)
      x[rows[p]] -= below[p];
  }
  x.array() /= pivots_.array();
  for (auto s = supernodes_.rbegin(); s != supernodes_.rend(); ++s) {
    const auto L = factorOf(*s);
    const int width = s->width();
    const int size = s->updateRows();
    auto own = x.segment(s->first, width);
    if (size > 0) {
      below.resize(size);
      const int* rows = rows_.data() + s->rowBegin + width;
      for (int p = 0; p < size; ++p)
        below[p] = x[rows[p]];
      own.noalias() -= L.bottomRows(size).transpose() * below;
    }
    L.topRows(width).triangularView<Eigen::UnitLower>().transpose().solveInPlace(own);
  }
  return x;
}
