#ifndef GE_GE3D_H
#define GE_GE3D_H

#include <cmath>
#include <cstddef>
#include <ostream>

/// Ge3D is a 3-D point or vector of three doubles x, y, z (in that order, nothing else).
///
/// It is the point and normal type of the mesh kernel, so besides the arithmetic it
/// carries what OpenMesh's vector_traits reads (vector_type, value_type, size_) and the
/// free functions OpenMesh calls unqualified (dot, cross, norm, sqrnorm, normalize,
/// vectorize, minimize, maximize), found through argument-dependent lookup.
struct Ge3D
{
  using vector_type = Ge3D;
  using value_type = double;
  static constexpr std::size_t size_ = 3;
  static constexpr std::size_t size() { return size_; }
  static constexpr int dim() { return 3; }

  double x = 0.0;
  double y = 0.0;
  double z = 0.0;

  constexpr Ge3D() = default;
  constexpr Ge3D(double x_, double y_, double z_) : x(x_), y(y_), z(z_) {}

  /// Component 0, 1 or 2; any other index is z.
  double& operator[](std::size_t i) { return i == 0 ? x : (i == 1 ? y : z); }
  constexpr double operator[](std::size_t i) const { return i == 0 ? x : (i == 1 ? y : z); }

  /// The three components as a contiguous array (ANN and Coin copy from it).
  double* data() { return &x; }
  const double* data() const { return &x; }

  Ge3D& operator+=(const Ge3D& o) { x += o.x; y += o.y; z += o.z; return *this; }
  Ge3D& operator-=(const Ge3D& o) { x -= o.x; y -= o.y; z -= o.z; return *this; }
  Ge3D& operator*=(double s) { x *= s; y *= s; z *= s; return *this; }
  Ge3D& operator/=(double s) { x /= s; y /= s; z /= s; return *this; }

  constexpr Ge3D operator-() const { return Ge3D(-x, -y, -z); }

  constexpr double sqrnorm() const { return x * x + y * y + z * z; }
  double norm() const { return std::sqrt(sqrnorm()); }
  double length() const { return norm(); }

  /// Scales to unit length; a zero vector stays zero.
  Ge3D& normalize()
  {
    const double n = norm();
    if (n != 0.0)
      *this /= n;
    return *this;
  }
  Ge3D normalized() const { Ge3D r(*this); return r.normalize(); }

  Ge3D& vectorize(double s) { x = y = z = s; return *this; }

  /// Component-wise minimum / maximum with another vector (bounding boxes).
  Ge3D& minimize(const Ge3D& o)
  {
    if (o.x < x) x = o.x;
    if (o.y < y) y = o.y;
    if (o.z < z) z = o.z;
    return *this;
  }
  Ge3D& maximize(const Ge3D& o)
  {
    if (o.x > x) x = o.x;
    if (o.y > y) y = o.y;
    if (o.z > z) z = o.z;
    return *this;
  }
};

static_assert(sizeof(Ge3D) == 3 * sizeof(double), "Ge3D holds exactly three doubles");

inline constexpr Ge3D operator+(const Ge3D& a, const Ge3D& b) { return Ge3D(a.x + b.x, a.y + b.y, a.z + b.z); }
inline constexpr Ge3D operator-(const Ge3D& a, const Ge3D& b) { return Ge3D(a.x - b.x, a.y - b.y, a.z - b.z); }
inline constexpr Ge3D operator*(const Ge3D& a, double s) { return Ge3D(a.x * s, a.y * s, a.z * s); }
inline constexpr Ge3D operator*(double s, const Ge3D& a) { return a * s; }
inline constexpr Ge3D operator/(const Ge3D& a, double s) { return Ge3D(a.x / s, a.y / s, a.z / s); }
inline constexpr bool operator==(const Ge3D& a, const Ge3D& b) { return a.x == b.x && a.y == b.y && a.z == b.z; }
inline constexpr bool operator!=(const Ge3D& a, const Ge3D& b) { return !(a == b); }

inline constexpr double dot(const Ge3D& a, const Ge3D& b) { return a.x * b.x + a.y * b.y + a.z * b.z; }
inline constexpr Ge3D cross(const Ge3D& a, const Ge3D& b)
{
  return Ge3D(a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x);
}
inline double norm(const Ge3D& a) { return a.norm(); }
inline constexpr double sqrnorm(const Ge3D& a) { return a.sqrnorm(); }
inline Ge3D& normalize(Ge3D& a) { return a.normalize(); }
inline Ge3D& vectorize(Ge3D& a, double s) { return a.vectorize(s); }
inline Ge3D& minimize(Ge3D& a, const Ge3D& b) { return a.minimize(b); }
inline Ge3D& maximize(Ge3D& a, const Ge3D& b) { return a.maximize(b); }

/// Written as "x y z", like OpenMesh's own vectors.
inline std::ostream& operator<<(std::ostream& os, const Ge3D& a)
{
  return os << a.x << ' ' << a.y << ' ' << a.z;
}

#endif
