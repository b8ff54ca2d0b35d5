/*
 * Manages a heap array of doubles with deep copies and arithmetic that checks sizes. Copies go
 * through copyData, so an empty vector's null data stays null in every copy, and moves hand the
 * buffer over and leave the source empty.
 */
#include "ge/GeVector.h"

#include "ge/GeLog.h"

#include <algorithm>
#include <cmath>
#include <utility>

GeVector::GeVector() : size(0), data(nullptr) {}

// Sizes below one become zero and allocate nothing; the parentheses zero each element.
GeVector::GeVector(int n) : size(n > 0 ? n : 0), data(nullptr)
{
  if (size > 0)
    data = new double[size]();
}

GeVector::GeVector(const GeVector& other) : size(other.size), data(other.copyData()) {}

GeVector::GeVector(GeVector&& other) noexcept : size(other.size), data(other.data)
{
  other.size = 0;
  other.data = nullptr;
}

GeVector::~GeVector()
{
  delete[] data;
}

GeVector& GeVector::operator=(const GeVector& other)
{
  if (this != &other) {
    // Copying before deleting keeps this vector unchanged if the allocation throws.
    double* copy = other.copyData();
    delete[] data;
    data = copy;
    size = other.size;
  }
  return *this;
}

GeVector& GeVector::operator=(GeVector&& other) noexcept
{
  // The guard keeps a self-move from deleting the buffer it would then keep.
  if (this != &other) {
    delete[] data;
    size = other.size;
    data = other.data;
    other.size = 0;
    other.data = nullptr;
  }
  return *this;
}

void GeVector::fill(double value)
{
  std::fill(data, data + size, value);
}

GeVector GeVector::operator+(const GeVector& other) const
{
  if (size != other.size) {
    GeError("GeVector::operator +", "vector dimensions do not agree");
    return GeVector();
  }
  // Elements are zeroed by the constructor, then overwritten; two empty vectors give an empty sum.
  GeVector sum(size);
  for (int i = 0; i < size; ++i)
    sum.data[i] = data[i] + other.data[i];
  return sum;
}

GeVector& GeVector::operator+=(const GeVector& other)
{
  if (size != other.size) {
    GeError("GeVector::operator +=", "vector dimensions do not agree");
    return *this;
  }
  for (int i = 0; i < size; ++i)
    data[i] += other.data[i];
  return *this;
}

GeVector GeVector::operator-(const GeVector& other) const
{
  if (size != other.size) {
    GeError("GeVector::operator -", "vector dimensions do not agree");
    return GeVector();
  }
  GeVector difference(size);
  for (int i = 0; i < size; ++i)
    difference.data[i] = data[i] - other.data[i];
  return difference;
}

double GeVector::operator*(const GeVector& other) const
{
  if (size != other.size) {
    GeError("GeVector::operator *", "vector/vector dimension mismatch");
    // A size mismatch yields 0.0, which only the log line tells apart from orthogonal vectors.
    return 0.0;
  }
  double dot = 0.0;
  for (int i = 0; i < size; ++i)
    dot += data[i] * other.data[i];
  return dot;
}

GeVector GeVector::scaled(double factor) const
{
  GeVector result(size);
  for (int i = 0; i < size; ++i)
    result.data[i] = factor * data[i];
  return result;
}

GeVector GeVector::divided(double divisor) const
{
  GeVector result(size);
  for (int i = 0; i < size; ++i)
    result.data[i] = data[i] / divisor;
  return result;
}

double GeVector::norm() const
{
  double squares = 0.0;
  for (int i = 0; i < size; ++i)
    squares += data[i] * data[i];
  return std::sqrt(squares);
}

double* GeVector::copyData() const
{
  // Null for an empty vector, so copies of it allocate nothing.
  if (!data)
    return nullptr;
  double* copy = new double[size];
  std::copy(data, data + size, copy);
  return copy;
}
