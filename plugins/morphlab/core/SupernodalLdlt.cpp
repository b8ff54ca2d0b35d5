#include "SupernodalLdlt.h"

#include "ge/GeBlasThreads.h"
#include "ge/GePagePopulation.h"

#include <algorithm>
#include <cassert>
#include <cmath>
#include <numeric>

extern "C" {
void dgemm_(const char* transa, const char* transb, const int* m, const int* n, const int* k, const double* alpha,
            const double* a, const int* lda, const double* b, const int* ldb, const double* beta, double* c,
            const int* ldc, std::size_t transaLength, std::size_t transbLength);
}

namespace {

using Matrix = Eigen::Map<Eigen::MatrixXd, 0, Eigen::OuterStride<>>;

/// Columns factored one at a time before the rest of the front is updated in
/// one matrix product.
constexpr int panelWidth = 16;
/// Products of at least this many multiply-adds go to the BLAS, whose kernels
/// use the processor's widest vector instructions (Eigen's use only those the
/// build targets); below it the call costs more than it saves.
constexpr double blasProduct = 1e5;
/// Column width of the strips in which the BLAS updates a lower triangle.
constexpr int triangleStrip = 64;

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

/// The nodes of the forest \p parent (-1 at a root) in a postorder, children
/// and roots in ascending order.
std::vector<int> treePostorder(const std::vector<int>& parent)
{
  const int n = static_cast<int>(parent.size());
  std::vector<int> firstChild(n, -1), nextSibling(n, -1);
  for (int j = n - 1; j >= 0; --j)
    if (parent[j] >= 0) {
      nextSibling[j] = firstChild[parent[j]];
      firstChild[parent[j]] = j;
    }
  std::vector<int> order, path;
  order.reserve(n);
  for (int root = 0; root < n; ++root) {
    if (parent[root] >= 0)
      continue;
    path.push_back(root);
    while (!path.empty()) {
      const int node = path.back();
      const int child = firstChild[node];
      if (child >= 0) {
        firstChild[node] = nextSibling[child];
        path.push_back(child);
      } else {
        order.push_back(node);
        path.pop_back();
      }
    }
  }
  return order;
}

Matrix block(double* data, int rows, int cols, int stride)
{
  return Matrix(data, rows, cols, Eigen::OuterStride<>(stride));
}

/// Subtracts L D Mᵀ from the block of F at (\p row, \p col) with \p cols columns
/// and all rows below, where L is F's block at (\p row, \p first) with \p count
/// factored columns, M their rows from \p col on and D their pivots. With
/// \p lowerTriangle (row == col) only the block's lower triangle is needed.
void subtractProduct(Matrix& F, const double* pivots, int first, int count, int row, int col, int cols,
                     bool lowerTriangle, GeWorkingVector<double>& scratch)
{
  const int m = static_cast<int>(F.rows());
  const int rows = m - row;
  if (scratch.size() < static_cast<std::size_t>(cols) * count)
    scratch.resize(static_cast<std::size_t>(cols) * count);
  Matrix scaled = block(scratch.data(), cols, count, cols);
  scaled.noalias() = F.block(col, first, cols, count) * Eigen::Map<const Eigen::VectorXd>(pivots + first, count).asDiagonal();
  if (static_cast<double>(rows) * cols * count < blasProduct) {
    const auto L = F.block(row, first, rows, count);
    if (lowerTriangle)
      F.block(row, col, rows, cols).triangularView<Eigen::Lower>() -= L * scaled.transpose();
    else
      F.block(row, col, rows, cols).noalias() -= L * scaled.transpose();
    return;
  }
  // A triangle goes in strips of columns, each from its diagonal down.
  const int strip = lowerTriangle ? triangleStrip : cols;
  const double minusOne = -1.0, one = 1.0;
  for (int c = 0; c < cols; c += strip) {
    const int stripCols = std::min(strip, cols - c);
    const int top = lowerTriangle ? c : 0;
    const int stripRows = rows - top;
    dgemm_("N", "T", &stripRows, &stripCols, &count, &minusOne, &F(row + top, first), &m, scaled.data() + c,
           &cols, &one, &F(row + top, col + c), &m, 1, 1);
  }
}

/// Factors the first \p width columns of the m by m front F (lower triangle,
/// column-major) as L D Lᵀ, leaving L below the diagonal of those columns, D in
/// \p pivots and the Schur complement in the lower triangle of F's trailing block.
/// \p scratch is working space, kept from call to call.
///
/// The columns are factored in panels, each updating only the front's first
/// \p width columns; the trailing block then takes all of them in one product.
bool partialLdlt(double* front, int m, int width, double* pivots, GeWorkingVector<double>& scratch)
{
  Matrix F = block(front, m, m, m);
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
      // diagonal; the entries above it are never read) by the scaled column
      // and the column's own entries in those columns, kept before scaling.
      double entries[panelWidth];
      Eigen::Map<Eigen::RowVectorXd> row(entries, panelRest);
      row = F.col(j).segment(j + 1, panelRest).transpose();
      auto scaled = F.col(j).tail(below);
      scaled /= pivot;
      F.block(j + 1, j + 1, below, panelRest).noalias() -= scaled * row;
    }
    if (end < width) // the rest of the supernode's columns
      subtractProduct(F, pivots, first, panel, end, end, width - end, false, scratch);
  }
  if (width < m) // the Schur complement, in one product
    subtractProduct(F, pivots, 0, width, width, width, m - width, true, scratch);
  return true;
}

} // namespace

void SupernodalLdlt::analyzePattern(const SparseMatrix& matrix)
{
  const int n = static_cast<int>(matrix.cols());
  size_ = n;

  // Per row i, the columns k < i of its entries: the lower triangle by rows,
  // each index i numbered as place[i].
  std::vector<int> rowStart, rowColumns;
  const auto lowerByRows = [&](const std::vector<int>& place) {
    rowStart.assign(n + 1, 0);
    for (int j = 0; j < n; ++j)
      for (SparseMatrix::InnerIterator it(matrix, j); it; ++it)
        if (it.row() > j)
          ++rowStart[place[it.row()] + 1];
    for (int i = 0; i < n; ++i)
      rowStart[i + 1] += rowStart[i];
    rowColumns.resize(rowStart[n]);
    std::vector<int> next(rowStart.begin(), rowStart.end() - 1);
    for (int j = 0; j < n; ++j)
      for (SparseMatrix::InnerIterator it(matrix, j); it; ++it)
        if (it.row() > j)
          rowColumns[next[place[it.row()]]++] = place[j];
  };

  // The elimination tree by Liu's algorithm: for each row, the columns of its
  // entries climb to their current roots, with the paths compressed.
  std::vector<int> parent, ancestor;
  const auto eliminationTree = [&] {
    parent.assign(n, -1);
    ancestor.assign(n, -1);
    for (int i = 0; i < n; ++i)
      for (int r = rowStart[i]; r < rowStart[i + 1]; ++r)
        for (int j = rowColumns[r]; j != -1 && j < i;) {
          const int next = ancestor[j];
          ancestor[j] = i;
          if (next == -1)
            parent[j] = i;
          j = next;
        }
  };

  // The columns are renumbered in a postorder of the tree, an order with the
  // same factors up to rounding in which every column with children follows
  // one of them directly, so that chains of columns can form supernodes.
  placeOf_.resize(n);
  std::iota(placeOf_.begin(), placeOf_.end(), 0);
  lowerByRows(placeOf_);
  eliminationTree();
  columnAt_ = treePostorder(parent);
  for (int k = 0; k < n; ++k)
    placeOf_[columnAt_[k]] = k;
  {
    std::vector<int> renumbered(n, -1);
    for (int j = 0; j < n; ++j)
      if (parent[j] >= 0)
        renumbered[placeOf_[j]] = placeOf_[parent[j]];
    parent.swap(renumbered);
  }
  lowerByRows(placeOf_);

  // The column counts of L: row i of L is the union of the tree paths from
  // each entry of row i of the matrix up to i.
  std::vector<int> mark(n, -1), count(n, 0);
  for (int i = 0; i < n; ++i) {
    mark[i] = i;
    for (int r = rowStart[i]; r < rowStart[i + 1]; ++r)
      for (int j = rowColumns[r]; mark[j] != i; j = parent[j]) {
        mark[j] = i;
        ++count[j];
      }
  }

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
    const double width = last - first, rows = width + count[last - 1];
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
  // The rows below a supernode are those of the matrix's entries in its
  // columns and those below its children, from its last column on; the
  // supernodes come in a postorder, children first.
  std::vector<int> firstChild(supernodes_.size(), -1), nextSibling(supernodes_.size(), -1);
  for (int index = static_cast<int>(supernodes_.size()) - 1; index >= 0; --index) {
    const int p = parent[supernodes_[index].last - 1];
    if (p >= 0) {
      nextSibling[index] = firstChild[supernodeOf[p]];
      firstChild[supernodeOf[p]] = index;
    }
  }
  rows_.assign(rowTotal, 0);
  std::fill(mark.begin(), mark.end(), -1);
  for (size_t index = 0; index < supernodes_.size(); ++index) {
    const Supernode& s = supernodes_[index];
    int* own = rows_.data() + s.rowBegin;
    for (int j = s.first; j < s.last; ++j)
      own[j - s.first] = j;
    int* below = own + s.width();
    const int room = s.updateRows();
    int filled = 0;
    const auto take = [&](int row) {
      if (row >= s.last && mark[row] != static_cast<int>(index)) {
        mark[row] = static_cast<int>(index);
        if (filled < room)
          below[filled] = row;
        ++filled;
      }
    };
    for (int k = s.first; k < s.last; ++k)
      for (SparseMatrix::InnerIterator it(matrix, columnAt_[k]); it; ++it)
        take(placeOf_[it.row()]);
    for (int c = firstChild[index]; c >= 0; c = nextSibling[c])
      for (int r = supernodes_[c].width(); r < supernodes_[c].rowCount; ++r)
        take(rows_[supernodes_[c].rowBegin + r]);
    assert(filled == room); // the structure of the supernode's last column
    std::sort(below, below + room);
  }
  // Each front is factored in place, its first columns being the supernode's
  // block of L; the rest of it, the update matrix until it is stacked, runs
  // over the blocks of supernodes not factored yet, and past the last one.
  std::size_t factorRoom = factorTotal;
  for (const Supernode& s : supernodes_)
    factorRoom = std::max(factorRoom, s.factorBegin + static_cast<std::size_t>(s.rowCount) * s.rowCount);
  GePagePopulation::resize(factor_, factorRoom);

  // Columns in postorder put the supernodes in a postorder of their tree: the
  // children of a supernode leave their updates on the top of the stack just
  // before it is factored.
  for (Supernode& node : supernodes_) {
    const int p = parent[node.last - 1];
    if (p >= 0)
      ++supernodes_[supernodeOf[p]].childCount;
  }

  // The stack's peak, so that factorize() never grows it.
  std::size_t top = 0, peak = 0;
  std::vector<std::size_t> sizes;
  for (size_t index = 0; index < supernodes_.size(); ++index) {
    const Supernode& node = supernodes_[index];
    for (int c = 0; c < node.childCount; ++c) {
      top -= sizes.back();
      sizes.pop_back();
    }
    if (node.updateRows() == 0) // a root: nothing for a parent
      continue;
    sizes.push_back(updateSize(static_cast<int>(index)));
    top += sizes.back();
    peak = std::max(peak, top);
  }
  GePagePopulation::resize(stack_, peak);

  // Where each entry of the matrix's lower triangle and each row of an update
  // matrix lands in the front it is added to, so that factorize() only adds.
  std::vector<int> relative(n, 0);
  lowerBegin_.resize(n);
  frontPlace_.assign(matrix.nonZeros(), 0);
  parentPlace_.assign(rowTotal, 0);
  std::size_t largestScratch = 0;
  for (size_t index = 0; index < supernodes_.size(); ++index) {
    const Supernode& s = supernodes_[index];
    for (int p = 0; p < s.rowCount; ++p)
      relative[rows_[s.rowBegin + p]] = p;
    for (int k = s.first; k < s.last; ++k) {
      const int j = columnAt_[k];
      const int* first = matrix.innerIndexPtr() + matrix.outerIndexPtr()[j];
      const int* last = matrix.innerIndexPtr() + matrix.outerIndexPtr()[j + 1];
      lowerBegin_[j] = static_cast<int>(std::lower_bound(first, last, j) - matrix.innerIndexPtr());
      for (int e = lowerBegin_[j]; e < matrix.outerIndexPtr()[j + 1]; ++e)
        frontPlace_[e] = relative[placeOf_[matrix.innerIndexPtr()[e]]];
    }
    for (int c = firstChild[index]; c >= 0; c = nextSibling[c])
      for (int r = supernodes_[c].width(); r < supernodes_[c].rowCount; ++r)
        parentPlace_[supernodes_[c].rowBegin + r] = relative[rows_[supernodes_[c].rowBegin + r]];
    const std::size_t m = s.rowCount, width = s.width();
    largestScratch = std::max({largestScratch, (m - width) * width, width * panelWidth});
  }
  GePagePopulation::resize(scratch_, largestScratch);
  placedPivots_.resize(n);
  pivots_.resize(n);
}

void SupernodalLdlt::assembleMatrix(const SparseMatrix& matrix, const Supernode& s, double* front) const
{
  const int m = s.rowCount;
  const double* values = matrix.valuePtr();
  for (int k = s.first; k < s.last; ++k) {
    double* column = front + static_cast<std::size_t>(k - s.first) * m;
    const int j = columnAt_[k];
    for (int e = lowerBegin_[j]; e < matrix.outerIndexPtr()[j + 1]; ++e)
      column[frontPlace_[e]] += values[e];
  }
}

void SupernodalLdlt::assembleChildren(const Supernode& s, double* front)
{
  const int m = s.rowCount;
  for (int c = 0; c < s.childCount; ++c) {
    const Supernode& child = supernodes_[updateOf_.back()];
    const int width = child.width();
    const int size = child.updateRows();
    const int* places = parentPlace_.data() + child.rowBegin + width;
    // Column q of the packed triangle starts at its diagonal; source[p] is row p.
    const double* source = stack_.data() + stackOffsets_.back();
    for (int q = 0; q < size; source += size - q - 1, ++q) {
      double* column = front + static_cast<std::size_t>(places[q]) * m;
      // Places ascend: where the last is as far from the first as in the
      // update, the rows between are consecutive in the front too.
      if (places[size - 1] - places[q] == size - 1 - q) {
        double* target = column + places[q] - q;
        for (int p = q; p < size; ++p)
          target[p] += source[p];
        continue;
      }
      for (int p = q; p < size; ++p)
        column[places[p]] += source[p];
    }
    stackOffsets_.pop_back();
    updateOf_.pop_back();
  }
}

bool SupernodalLdlt::factorize(const SparseMatrix& matrix)
{
  // The places of the entries hold for the analysed pattern only.
  if (matrix.cols() != size_ || static_cast<std::size_t>(matrix.nonZeros()) != frontPlace_.size())
    return false;
  const GeBlasThreads oneThread(0);
  stackOffsets_.clear();
  updateOf_.clear();
  for (size_t index = 0; index < supernodes_.size(); ++index) {
    const Supernode& s = supernodes_[index];
    const int m = s.rowCount;
    const int width = s.width();
    double* front = factor_.data() + s.factorBegin;
    for (int j = 0; j < m; ++j) // only the lower triangle is read
      std::fill_n(front + static_cast<std::size_t>(j) * m + j, m - j, 0.0);
    assembleMatrix(matrix, s, front);
    assembleChildren(s, front);
    if (!partialLdlt(front, m, width, placedPivots_.data() + s.first, scratch_))
      return false;
    const int size = m - width;
    if (size == 0)
      continue;
    const std::size_t offset = stackOffsets_.empty() ? 0 : stackOffsets_.back() + updateSize(updateOf_.back());
    stackOffsets_.push_back(offset);
    updateOf_.push_back(static_cast<int>(index));
    const double* schur = front + static_cast<std::size_t>(width) * (m + 1);
    double* packed = stack_.data() + offset;
    for (int q = 0; q < size; packed += size - q, ++q) // its lower triangle
      std::copy_n(schur + static_cast<std::size_t>(q) * (m + 1), size - q, packed);
  }
  for (int k = 0; k < size_; ++k)
    pivots_[columnAt_[k]] = placedPivots_[k];
  return true;
}

Eigen::VectorXd SupernodalLdlt::solve(const Eigen::VectorXd& b) const
{
  Eigen::VectorXd x(size_), below;
  for (int k = 0; k < size_; ++k)
    x[k] = b[columnAt_[k]];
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
  x.array() /= placedPivots_.array();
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
  Eigen::VectorXd out(size_);
  for (int k = 0; k < size_; ++k)
    out[columnAt_[k]] = x[k];
  return out;
}
