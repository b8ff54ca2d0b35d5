#ifndef GE_GEVECTOR_H
#define GE_GEVECTOR_H

/// GeVector is a dense vector of doubles that owns its storage.
///
/// The fields are public: users loop over `size` and index `data` directly.
/// Every copy is deep. Operations on vectors of different sizes log one
/// GeError line and return an empty vector (size 0, data null) or leave the
/// left operand unchanged; they never stop the program.
class GeVector
{
public:
  /// Empty vector: size 0, data null.
  GeVector();
  /// Vector of \p size zeros; a size below 1 gives the empty vector.
  explicit GeVector(int size);
  GeVector(const GeVector& other);
  GeVector(GeVector&& other) noexcept;
  ~GeVector();

  GeVector& operator=(const GeVector& other);
  GeVector& operator=(GeVector&& other) noexcept;

  /// Sets every element to \p value.
  void fill(double value);

  GeVector operator+(const GeVector& other) const;
  GeVector& operator+=(const GeVector& other);
  GeVector operator-(const GeVector& other) const;
  /// Dot product, summed in index order; 0.0 on a size mismatch.
  double operator*(const GeVector& other) const;

  GeVector scaled(double factor) const;
  /// Element-wise division; no test for zero (IEEE results).
  GeVector divided(double divisor) const;
  double norm() const;

  /// A new[]-allocated copy of the elements; the caller deletes it with delete[].
  double* copyData() const;

  int size;
  double* data;
};

#endif
