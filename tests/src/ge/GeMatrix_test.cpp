/*
 * Checks GeMatrix through its public fields. A sized constructor zeroes the storage, and any
 * non-positive size gives a 0x0 matrix with null data. Copies are deep, and the arithmetic and the
 * two export layouts give known numbers. Bad indices or mismatched dimensions print one error line
 * each to standard error and leave results unchanged or empty.
 */
#include "ge/GeMatrix.h"

#include "FdCapture.h"

#include <gtest/gtest.h>

#include <initializer_list>

namespace {

// Writes the values into data in the order listed, which is row-major: makeMatrix(2, 3, {1..6})
// exports column-major as {1, 4, 2, 5, 3, 6}.
GeMatrix makeMatrix(int rows, int cols, std::initializer_list<double> rowMajor)
{
  GeMatrix m(rows, cols);
  int k = 0;
  for (double value : rowMajor)
    m.data[k++] = value;
  return m;
}

} // namespace

TEST(GeMatrix, SizedConstructorZeroesAndEmptyHasNullStorage)
{
  GeMatrix m(3, 4);
  ASSERT_EQ(m.rows, 3);
  ASSERT_EQ(m.cols, 4);
  for (int k = 0; k < 12; ++k)
    EXPECT_EQ(m.data[k], 0.0);

  // A rows value of -1 counts as empty too, just as a zero does.
  for (auto [rows, cols] : {std::pair{0, 3}, std::pair{2, 0}, std::pair{-1, 2}}) {
    GeMatrix empty(rows, cols);
    EXPECT_EQ(empty.rows, 0);
    EXPECT_EQ(empty.cols, 0);
    EXPECT_EQ(empty.data, nullptr);
  }
}

TEST(GeMatrix, CopiesAreDeepAndSelfAssignmentKeepsContents)
{
  GeMatrix a = makeMatrix(2, 2, {1, 2, 3, 4});
  GeMatrix b(a);
  GeMatrix c;
  c = a;
  // Changing a after both copies exist shows that b and c own separate storage.
  a.set(0, 0, 7);
  EXPECT_EQ(b.get(0, 0), 1);
  EXPECT_EQ(c.get(0, 0), 1);

  GeMatrix& alias = c;
  // Assigning c to itself through a reference must keep its contents, so (1, 1) still reads 4.
  c = alias;
  EXPECT_EQ(c.get(1, 1), 4);
}

TEST(GeMatrix, ArithmeticAndLayouts)
{
  GeMatrix a = makeMatrix(2, 3, {1, 2, 3, 4, 5, 6});
  GeVector v(3);
  v.data[0] = 1;
  v.data[1] = 0;
  v.data[2] = -1;

  // Weights 1, 0, -1 give 1 - 3 = -2 for the first row and 4 - 6 = -2 for the second.
  GeVector product = a * v;
  ASSERT_EQ(product.size, 2);
  EXPECT_EQ(product.data[0], -2);
  EXPECT_EQ(product.data[1], -2);

  // a + 2a is 3a, so entry (1, 2) is 3 * 6 = 18; divided(2) at (0, 1) gives 2 / 2 = 1.
  GeMatrix sum = a + a.scaled(2);
  EXPECT_EQ(sum.get(1, 2), 18);
  EXPECT_EQ(a.divided(2).get(0, 1), 1);

  // The caller owns the returned array and frees it with delete[].
  double* colMajor = a.copyColMajor();
  const double expectedColMajor[] = {1, 4, 2, 5, 3, 6};
  for (int k = 0; k < 6; ++k)
    EXPECT_EQ(colMajor[k], expectedColMajor[k]);
  delete[] colMajor;

  double* rowMajor = a.copyRowMajor();
  for (int k = 0; k < 6; ++k)
    EXPECT_EQ(rowMajor[k], k + 1);
  delete[] rowMajor;
}

TEST(GeMatrix, OutOfBoundsAccessLogsAndChangesNothing)
{
  GeMatrix m = makeMatrix(2, 2, {1, 2, 3, 4});
  // Row 2, row -1 and column 2 each fall outside the 2x2 matrix, so get returns -1 and set leaves
  // the data as it was.
  for (auto [i, j] : {std::pair{2, 0}, std::pair{-1, 0}, std::pair{0, 2}}) {
    FdCapture err(2);
    EXPECT_EQ(m.get(i, j), -1.0);
    m.set(i, j, 42.0);
    EXPECT_EQ(err.text(), "[libtovira/GeMatrix::get error] Index out of bounds\n"
                          "[libtovira/GeMatrix::set error] index out of bounds\n");
  }
  for (int k = 0; k < 4; ++k)
    EXPECT_EQ(m.data[k], k + 1);
}

TEST(GeMatrix, DimensionMismatchLogsAndGivesEmptyResults)
{
  GeMatrix a(2, 2);
  GeMatrix b(2, 3);
  GeVector v(3);
  FdCapture err(2);
  // The sum of a 2x2 and a 2x3 comes first, then the product of a 2x2 with a size-3 vector, so the
  // two messages appear in that order.
  GeMatrix sum = a + b;
  GeVector product = a * v;
  EXPECT_EQ(err.text(), "[libtovira/GeMatrix::operator + error] matrix dimensions do not agree\n"
                        "[libtovira/GeMatrix::operator * error] matrix/vector dimension mismatch\n");
  EXPECT_EQ(sum.rows, 0);
  EXPECT_EQ(sum.data, nullptr);
  EXPECT_EQ(product.size, 0);
  EXPECT_EQ(product.data, nullptr);
}
