/*
 * Exercises GeVector, a sized array of doubles exposed through its size and data fields, covering
 * construction, deep copying, element-wise arithmetic and the fallback taken when operand sizes
 * differ. Each mismatched operation writes one line to standard error, which the tests capture and
 * compare word for word.
 */
#include "ge/GeVector.h"

#include "FdCapture.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <initializer_list>

namespace {

// Builds a vector of the list's length and writes the values into data in order, so {1, 2, 3}
// gives size 3 with data[0] == 1.
GeVector makeVector(std::initializer_list<double> values)
{
  GeVector v(static_cast<int>(values.size()));
  int i = 0;
  for (double value : values)
    v.data[i++] = value;
  return v;
}

} // namespace

TEST(GeVector, SizedConstructorZeroesAndEmptyHasNullStorage)
{
  GeVector v(5);
  ASSERT_EQ(v.size, 5);
  for (int i = 0; i < v.size; ++i)
    EXPECT_EQ(v.data[i], 0.0);

  // Zero and negative sizes both produce an empty vector with no storage at all.
  for (int size : {0, -3}) {
    GeVector empty(size);
    EXPECT_EQ(empty.size, 0);
    EXPECT_EQ(empty.data, nullptr);
  }
}

TEST(GeVector, CopiesAreDeepAndSelfAssignmentKeepsContents)
{
  GeVector a = makeVector({1, 2, 3});
  GeVector b(a);
  GeVector c;
  c = a;
  a.data[0] = 9;
  EXPECT_EQ(b.data[0], 1);
  EXPECT_EQ(c.data[0], 1);

  GeVector& alias = c;
  c = alias;
  ASSERT_EQ(c.size, 3);
  EXPECT_EQ(c.data[2], 3);

  // copyData returns a separate array holding the current values, 9 after the write above, which
  // the caller releases with delete[].
  double* copy = a.copyData();
  EXPECT_NE(copy, a.data);
  EXPECT_EQ(copy[0], 9);
  delete[] copy;
}

TEST(GeVector, Arithmetic)
{
  GeVector a = makeVector({1, 2, 3});
  GeVector b = makeVector({4, -5, 6});

  GeVector sum = a + b;
  GeVector difference = a - b;
  GeVector scaled = a.scaled(2);
  GeVector divided = a.divided(4);
  for (int i = 0; i < 3; ++i) {
    EXPECT_EQ(sum.data[i], a.data[i] + b.data[i]);
    EXPECT_EQ(difference.data[i], a.data[i] - b.data[i]);
    EXPECT_EQ(scaled.data[i], 2 * a.data[i]);
    EXPECT_EQ(divided.data[i], a.data[i] / 4);
  }
  // The dot product is 1*4 + 2*(-5) + 3*6 = 12, and two empty vectors give 0.
  EXPECT_EQ(a * b, 4 - 10 + 18);
  EXPECT_EQ(GeVector() * GeVector(), 0.0);
  EXPECT_DOUBLE_EQ(a.norm(), std::sqrt(14.0));

  a += b;
  // After += the vector a holds {5, -3, 9}, since 2 + (-5) = -3.
  EXPECT_EQ(a.data[1], -3);
  // Dividing by zero is not refused: 4 / 0 yields infinity.
  EXPECT_TRUE(std::isinf(b.divided(0).data[0]));
}

struct MismatchCase
{
  const char* label;
  // Runs the operation on a 3-vector and a 4-vector; returns the size of its result.
  std::function<int(const GeVector&, GeVector&)> operation;
  int resultSize;
  const char* message;
};

TEST(GeVector, SizeMismatchLogsOneErrorAndFallsBack)
{
  // A mismatched sum or difference falls back to an empty result and a mismatched dot product to
  // zero, while += keeps its left operand at size 4.
  const MismatchCase cases[] = {
    {"sum", [](const GeVector& a, GeVector& b) { return (a + b).size; }, 0,
     "[libtovira/GeVector::operator + error] vector dimensions do not agree\n"},
    {"difference", [](const GeVector& a, GeVector& b) { return (a - b).size; }, 0,
     "[libtovira/GeVector::operator - error] vector dimensions do not agree\n"},
    {"dot", [](const GeVector& a, GeVector& b) { return static_cast<int>(a * b); }, 0,
     "[libtovira/GeVector::operator * error] vector/vector dimension mismatch\n"},
    {"add into", [](const GeVector& a, GeVector& b) { return (b += a).size; }, 4,
     "[libtovira/GeVector::operator += error] vector dimensions do not agree\n"},
  };
  for (const MismatchCase& c : cases) {
    SCOPED_TRACE(c.label);
    GeVector three = makeVector({1, 2, 3});
    GeVector four = makeVector({1, 1, 1, 1});
    // Collects what the operation writes to descriptor 2 so it can be compared with the expected
    // message.
    FdCapture err(2);
    EXPECT_EQ(c.operation(three, four), c.resultSize);
    EXPECT_EQ(err.text(), c.message);
    EXPECT_EQ(four.data[0], 1.0); // the left operand of += is unchanged
  }

  GeVector three = makeVector({1, 2, 3});
  GeVector four(4);
  FdCapture err(2);
  GeVector sum = three + four;
  // The error text is collected but not compared here; only the failed sum's missing storage is
  // checked.
  err.text();
  EXPECT_EQ(sum.data, nullptr);
}
