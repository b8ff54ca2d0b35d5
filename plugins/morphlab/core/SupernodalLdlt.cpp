#include "SupernodalLdlt.h"

#include "ge/GeBlasThreads.h"
#include "ge/GePagePopulation.h"

#include <algorithm>
#include <atomic>
#include <cassert>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <numeric>

extern "C" {
void dgemm_(const char* transa, const char* transb, const int* m, const int* n, const int* k, const double* alpha,
            const double* a, const int* lda, const double* b, const int* ldb, const double* beta, double* c,
            const int* ldc, std::size_t transaLength, std::size_t transbLength);
}

namespace {

using Matrix = Eigen::Map<Eigen::MatrixXd, 0, Eigen::OuterStride<>>;

/// Columns factored one at a time before the rest of the supernode's columns
/// are updated in one matrix product.
constexpr int panelWidth = 16;
/// Column width of the strips in which a lower triangle is updated: narrow, as
/// the entries above the diagonal a strip computes for nothing cost more than
/// the calls.
constexpr int triangleStrip = 24;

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

/// Per column j of a matrix whose lower triangle has in column j the rows
/// \p rows [\p start [j], \p start [j + 1]), all below j, and whose elimination
/// tree \p parent has its nodes in a postorder: the entries of L below the
/// diagonal. From the leaves of the row subtrees (Gilbert, Ng and Peyton
/// 1994), in time near the matrix's entries, where walking every row subtree
/// takes time in L's.
std::vector<int> columnCountsBelowDiagonal(const std::vector<int>& parent, const std::vector<int>& start,
                                          const std::vector<int>& rows)
{
  const int n = static_cast<int>(parent.size());
  // delta[j] first holds the count of j less those of its children; first[j]
  // is the first node of j's subtree, j itself at a leaf.
  std::vector<int> delta(n, 0), first(n, -1), maxFirst(n, -1), previousLeaf(n, -1), ancestor(n);
  for (int k = 0; k < n; ++k) {
    delta[k] = first[k] == -1 ? 1 : 0;
    for (int j = k; j != -1 && first[j] == -1; j = parent[j])
      first[j] = k;
  }
  std::iota(ancestor.begin(), ancestor.end(), 0);
  for (int j = 0; j < n; ++j) {
    if (parent[j] != -1)
      --delta[parent[j]];
    for (int p = start[j]; p < start[j + 1]; ++p) {
      const int i = rows[p];
      // j is a leaf of row i's subtree unless a node of j's subtree came up in row i before.
      if (first[j] <= maxFirst[i])
        continue;
      maxFirst[i] = first[j];
      const int previous = previousLeaf[i];
      previousLeaf[i] = j;
      ++delta[j];
      if (previous == -1)
        continue;
      // The row's path from the previous leaf and j's meet at their least
      // common ancestor, counted twice: the ancestors' paths are compressed.
      int q = previous;
      while (q != ancestor[q])
        q = ancestor[q];
      for (int s = previous; s != q;) {
        const int next = ancestor[s];
        ancestor[s] = q;
        s = next;
      }
      --delta[q];
    }
    if (parent[j] != -1)
      ancestor[j] = parent[j];
  }
  for (int j = 0; j < n; ++j)
    if (parent[j] != -1)
      delta[parent[j]] += delta[j];
  for (int& d : delta)
    --d; // the diagonal
  return delta;
}

Matrix block(double* data, int rows, int cols, int stride)
{
  return Matrix(data, rows, cols, Eigen::OuterStride<>(stride));
}

/// Subtracts L D Mᵀ from the \p rows by \p cols block at \p target (columns
/// \p targetStride apart), or with \p overwrite writes -L D Mᵀ there whatever
/// it held. L is the \p rows by \p count block at \p left, M the \p cols by
/// \p count block at \p right (both with columns \p stride apart) and D the
/// \p count \p pivots. With \p lowerTriangle (rows == cols) only the block's
/// lower triangle is needed. The products go to the BLAS, whose kernels use
/// the processor's widest vector instructions, small ones included.
void subtractProduct(const double* left, const double* right, int stride, const double* pivots, int rows, int cols,
                     int count, double* target, int targetStride, bool lowerTriangle, bool overwrite,
                     GeWorkingVector<double>& scratch)
{
  if (scratch.size() < static_cast<std::size_t>(cols) * count)
    scratch.resize(static_cast<std::size_t>(cols) * count);
  Matrix scaled = block(scratch.data(), cols, count, cols);
  scaled.noalias() = Eigen::Map<const Eigen::MatrixXd, 0, Eigen::OuterStride<>>(right, cols, count,
                                                                                 Eigen::OuterStride<>(stride)) *
                     Eigen::Map<const Eigen::VectorXd>(pivots, count).asDiagonal();
  // A triangle goes in strips of columns, each from its diagonal down.
  const int strip = lowerTriangle ? triangleStrip : cols;
  const double minusOne = -1.0, beta = overwrite ? 0.0 : 1.0;
  for (int c = 0; c < cols; c += strip) {
    const int stripCols = std::min(strip, cols - c);
    const int top = lowerTriangle ? c : 0;
    const int stripRows = rows - top;
    dgemm_("N", "T", &stripRows, &stripCols, &count, &minusOne, left + top, &stride, scaled.data() + c, &cols, &beta,
           target + static_cast<std::size_t>(c) * targetStride + top, &targetStride, 1, 1);
  }
}

/// Factors columns \p first to \p end - 1 of the block L of m rows
/// (column-major), updating only those columns: each column's pivot goes to \p pivots, the
/// column below it is divided by the pivot, and the panel's later columns take
/// the rank-one update, from their diagonal down, by the column and its own
/// entries in those columns, kept before scaling. These columns are short, so
/// the BLAS would cost more in calls than it saves. Inlined into each of the
/// two callers below, which compile it for different instructions.
[[gnu::always_inline]] inline bool factorPanelColumns(double* L, int m, int first, int end, double* pivots)
{
  for (int j = first; j < end; ++j) {
    double* column = L + static_cast<std::size_t>(j) * m;
    const double pivot = column[j];
    if (pivot == 0.0 || std::isnan(pivot))
      return false;
    pivots[j] = pivot;
    double entries[panelWidth];
    for (int c = j + 1; c < end; ++c)
      entries[c - j - 1] = column[c];
    const double inverse = 1.0 / pivot;
    for (int i = j + 1; i < m; ++i)
      column[i] *= inverse;
    for (int c = j + 1; c < end; ++c) {
      double* target = L + static_cast<std::size_t>(c) * m;
      const double e = entries[c - j - 1];
      for (int i = c; i < m; ++i)
        target[i] -= column[i] * e;
    }
  }
  return true;
}

/// factorPanelColumns() compiled for the widest vector instructions the
/// processor has, chosen as the program loads (with fused multiply-adds from
/// x86-64-v3 on, so that it rounds otherwise than the portable code).
__attribute__((target_clones("arch=x86-64-v4", "arch=x86-64-v3", "default")))
bool factorPanelWidest(double* L, int m, int first, int end, double* pivots)
{
  return factorPanelColumns(L, m, first, end, pivots);
}

/// factorPanelColumns() as every x86-64 processor runs it: the code of
/// factorPanelWidest()'s default clone.
bool factorPanelPortable(double* L, int m, int first, int end, double* pivots)
{
  return factorPanelColumns(L, m, first, end, pivots);
}

using PanelFactor = bool (*)(double* L, int m, int first, int end, double* pivots);

/// Whether the portable panels are chosen: at first from the environment.
std::atomic<bool>& portablePanelsChosen()
{
  static std::atomic<bool> chosen([] {
    const char* value = std::getenv(SupernodalLdlt::portablePanelsVariable);
    return value && std::strcmp(value, "1") == 0;
  }());
  return chosen;
}

/// Factors the m by \p width block L (column-major, lower triangle) as
/// L D Lᵀ of its first \p width rows, leaving L below the diagonal, D in
/// \p pivots and the Schur complement -L₂ D L₂ᵀ of the rows below, L₂, in the
/// lower triangle of the square \p update, written over whatever it held.
/// \p scratch is working space, kept from call to call.
///
/// The columns are factored in panels by \p factorPanel, each updating only
/// the block's columns; the Schur complement then takes all of them in one product.
bool partialLdlt(double* L, int m, int width, double* pivots, double* update, GeWorkingVector<double>& scratch,
                 PanelFactor factorPanel)
{
  for (int first = 0; first < width; first += panelWidth) {
    const int panel = std::min(panelWidth, width - first);
    const int end = first + panel;
    if (!factorPanel(L, m, first, end, pivots))
      return false;
    if (end < width) { // the rest of the supernode's columns
      const double* below = L + static_cast<std::size_t>(first) * m + end;
      subtractProduct(below, below, m, pivots + first, m - end, width - end, panel,
                      L + static_cast<std::size_t>(end) * m + end, m, false, false, scratch);
    }
  }
  const int size = m - width;
  if (size > 0)
    subtractProduct(L + width, L + width, m, pivots, size, size, width, update, size, true, true, scratch);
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

  // The column counts of L, from the lower triangle by columns.
  std::vector<int> columnStart(n + 1, 0), columnRows(rowStart[n]);
  for (int r = 0; r < rowStart[n]; ++r)
    ++columnStart[rowColumns[r] + 1];
  for (int j = 0; j < n; ++j)
    columnStart[j + 1] += columnStart[j];
  {
    std::vector<int> next(columnStart.begin(), columnStart.end() - 1);
    for (int i = 0; i < n; ++i)
      for (int r = rowStart[i]; r < rowStart[i + 1]; ++r)
        columnRows[next[rowColumns[r]]++] = i;
  }
  const std::vector<int> count = columnCountsBelowDiagonal(parent, columnStart, columnRows);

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
  firstChild_.assign(supernodes_.size(), -1);
  nextSibling_.assign(supernodes_.size(), -1);
  for (int index = static_cast<int>(supernodes_.size()) - 1; index >= 0; --index) {
    const int p = parent[supernodes_[index].last - 1];
    if (p >= 0) {
      nextSibling_[index] = firstChild_[supernodeOf[p]];
      firstChild_[supernodeOf[p]] = index;
    }
  }
  rows_.assign(rowTotal, 0);
  std::vector<int> mark(n, -1);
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
    for (int c = firstChild_[index]; c >= 0; c = nextSibling_[c])
      for (int r = supernodes_[c].width(); r < supernodes_[c].rowCount; ++r)
        take(rows_[supernodes_[c].rowBegin + r]);
    assert(filled == room); // the structure of the supernode's last column
    std::sort(below, below + room);
  }
  GePagePopulation::resize(factor_, factorTotal);

  // Every update matrix is a square of its own, where the product that makes
  // it writes it and its parent reads it: nothing is zeroed for it, nor
  // copied. Its place is taken as the first supernode of its subtree comes
  // up, above the places taken before, and freed with those of its children
  // once it is made: the supernodes come in a postorder, so the places of a
  // subtree's updates lie above its root's, and each supernode's children
  // leave theirs just above its own.
  std::vector<int> subtreeStart(supernodes_.size());
  std::vector<int> opening; // supernodes by the start of their subtree, outermost first
  for (size_t index = 0; index < supernodes_.size(); ++index) {
    subtreeStart[index] = static_cast<int>(index);
    for (int c = firstChild_[index]; c >= 0; c = nextSibling_[c])
      subtreeStart[index] = std::min(subtreeStart[index], subtreeStart[c]);
  }
  opening.resize(supernodes_.size());
  std::iota(opening.begin(), opening.end(), 0);
  std::sort(opening.begin(), opening.end(), [&](int a, int b) {
    return subtreeStart[a] != subtreeStart[b] ? subtreeStart[a] < subtreeStart[b] : a > b;
  });
  std::size_t top = 0, peak = 0;
  auto nextOpening = opening.begin();
  for (size_t index = 0; index < supernodes_.size(); ++index) {
    for (; nextOpening != opening.end() && subtreeStart[*nextOpening] == static_cast<int>(index); ++nextOpening) {
      Supernode& opened = supernodes_[*nextOpening];
      opened.updateBegin = top;
      top += updateSize(opened);
      peak = std::max(peak, top);
    }
    top = supernodes_[index].updateBegin + updateSize(supernodes_[index]);
  }
  GePagePopulation::resize(updates_, peak);

  // Where each entry of the matrix's lower triangle and each row of an update
  // matrix lands in the block it is added to, so that factorize() only adds.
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
    for (int c = firstChild_[index]; c >= 0; c = nextSibling_[c])
      for (int r = supernodes_[c].width(); r < supernodes_[c].rowCount; ++r)
        parentPlace_[supernodes_[c].rowBegin + r] = relative[rows_[supernodes_[c].rowBegin + r]];
    const std::size_t m = s.rowCount, width = s.width();
    largestScratch = std::max({largestScratch, (m - width) * width, width * panelWidth});
  }
  GePagePopulation::resize(scratch_, largestScratch);
  placedPivots_.resize(n);
  pivots_.resize(n);
}

void SupernodalLdlt::assembleMatrix(const SparseMatrix& matrix, const Supernode& s, double* block) const
{
  const int m = s.rowCount;
  const double* values = matrix.valuePtr();
  for (int k = s.first; k < s.last; ++k) {
    double* column = block + static_cast<std::size_t>(k - s.first) * m;
    const int j = columnAt_[k];
    for (int e = lowerBegin_[j]; e < matrix.outerIndexPtr()[j + 1]; ++e)
      column[frontPlace_[e]] += values[e];
  }
}

void SupernodalLdlt::assembleChildren(int index, int firstPlace, int endPlace, double* target, int stride) const
{
  for (int c = firstChild_[index]; c >= 0; c = nextSibling_[c]) {
    const Supernode& child = supernodes_[c];
    const int width = child.width();
    const int size = child.updateRows();
    const int* places = parentPlace_.data() + child.rowBegin + width;
    // Column q of the update holds rows q and below; places ascend, so the
    // columns that land in [firstPlace, endPlace) are one run.
    const int begin = static_cast<int>(std::lower_bound(places, places + size, firstPlace) - places);
    const int end = static_cast<int>(std::lower_bound(places + begin, places + size, endPlace) - places);
    for (int q = begin; q < end; ++q) {
      const double* source = updates_.data() + child.updateBegin + static_cast<std::size_t>(q) * size + q;
      double* column = target + static_cast<std::size_t>(places[q] - firstPlace) * stride;
      const int count = size - q;
      // Where the last place is as far from this column's as in the update,
      // the rows between are consecutive in the target too.
      if (places[size - 1] - places[q] == count - 1) {
        double* run = column + (places[q] - firstPlace);
        for (int p = 0; p < count; ++p)
          run[p] += source[p];
        continue;
      }
      const int* rowPlaces = places + q;
      for (int p = 0; p < count; ++p)
        column[rowPlaces[p] - firstPlace] += source[p];
    }
  }
}

bool SupernodalLdlt::factorize(const SparseMatrix& matrix)
{
  // The places of the entries hold for the analysed pattern only.
  if (matrix.cols() != size_ || static_cast<std::size_t>(matrix.nonZeros()) != frontPlace_.size())
    return false;
  const GeBlasThreads oneThread(0);
  const PanelFactor factorPanel = portablePanels() ? factorPanelPortable : factorPanelWidest;
  for (int index = 0; index < static_cast<int>(supernodes_.size()); ++index) {
    const Supernode& s = supernodes_[index];
    const int m = s.rowCount;
    const int width = s.width();
    double* L = factor_.data() + s.factorBegin;
    for (int j = 0; j < width; ++j) // only the lower triangle is read
      std::fill_n(L + static_cast<std::size_t>(j) * m + j, m - j, 0.0);
    assembleMatrix(matrix, s, L);
    assembleChildren(index, 0, width, L, m);
    double* update = updates_.data() + s.updateBegin;
    if (!partialLdlt(L, m, width, placedPivots_.data() + s.first, update, scratch_, factorPanel))
      return false;
    // The children's rows below this supernode's columns join its own Schur complement.
    assembleChildren(index, width, m, update, m - width);
  }
  for (int k = 0; k < size_; ++k)
    pivots_[columnAt_[k]] = placedPivots_[k];
  return true;
}

void SupernodalLdlt::usePortablePanels(bool portable)
{
  portablePanelsChosen() = portable;
}

bool SupernodalLdlt::portablePanels()
{
  return portablePanelsChosen();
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
