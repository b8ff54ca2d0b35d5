#ifndef GE_GE2D_H
#define GE_GE2D_H

#include "ge/Ge3D.h"

#include <cmath>
#include <cstddef>
#include <ostream>

/// Ge2D is a 2-D point of two doubles x, y: the (u, v) parameter of spline surfaces
/// and the planar point of the drawing modes. Converting from Ge3D drops z.
struct Ge2D
{
  using vector_type = Ge2D;
  using value_type = double;
  static constexpr std::size_t size_ = 2;
  static constexpr std::size_t size() { return size_; }
  static constexpr int dim() { return 2; }

  double x = 0.0;
  double y = 0.0;

  constexpr Ge2D() = default;
  constexpr Ge2D(double x_, double y_) : x(x_), y(y_) {}
  constexpr Ge2D(const Ge3D& p) : x(p.x), y(p.y) {}

  /// Component 0 or 1; any other index is y.
  double& operator[](std::size_t i) { return i == 0 ? x : y; }
  constexpr double operator[](std::size_t i) const { return i == 0 ? x : y; }

  double* data() { return &x; }
  const double* data() const { return &x; }

  Ge2D& operator+=(const Ge2D& o) { x += o.x; y += o.y; return *this; }
  Ge2D& operator-=(const Ge2D& o) { x -= o.x; y -= o.y; return *this; }
  Ge2D& operator*=(double s) { x *= s; y *= s; return *this; }
  Ge2D& operator/=(double s) { x /= s; y /= s; return *this; }

  constexpr Ge2D operator-() const { return Ge2D(-x, -y); }

  constexpr double sqrnorm() const { return x * x + y * y; }
  double norm() const { return std::sqrt(sqrnorm()); }
  double length() const { return norm(); }

  /// Scales to unit length; a zero vector stays zero.
  Ge2D& normalize()
  {
    const double n = norm();
    if (n != 0.0)
      *this /= n;
    return *this;
  }
  Ge2D normalized() const { Ge2D r(*this); return r.normalize(); }

  Ge2D& vectorize(double s) { x = y = s; return *this; }
};

static_assert(sizeof(Ge2D) == 2 * sizeof(double), "Ge2D holds exactly two doubles");

inline constexpr Ge2D operator+(const Ge2D& a, const Ge2D& b) { return Ge2D(a.x + b.x, a.y + b.y); }
inline constexpr Ge2D operator-(const Ge2D& a, const Ge2D& b) { return Ge2D(a.x - b.x, a.y - b.y); }
inline constexpr Ge2D operator*(const Ge2D& a, double s) { return Ge2D(a.x * s, a.y * s); }
inline constexpr Ge2D operator*(double s, const Ge2D& a) { return a * s; }
inline constexpr Ge2D operator/(const Ge2D& a, double s) { return Ge2D(a.x / s, a.y / s); }
inline constexpr bool operator==(const Ge2D& a, const Ge2D& b) { return a.x == b.x && a.y == b.y; }
inline constexpr bool operator!=(const Ge2D& a, const Ge2D& b) { return !(a == b); }

inline constexpr double dot(const Ge2D& a, const Ge2D& b) { return a.x * b.x + a.y * b.y; }
/// The z component of the 3-D cross product of (a, 0) and (b, 0).
inline constexpr double cross(const Ge2D& a, const Ge2D& b) { return a.x * b.y - a.y * b.x; }
inline double norm(const Ge2D& a) { return a.norm(); }
inline constexpr double sqrnorm(const Ge2D& a) { return a.sqrnorm(); }
inline Ge2D& normalize(Ge2D& a) { return a.normalize(); }
inline Ge2D& vectorize(Ge2D& a, double s) { return a.vectorize(s); }

inline std::ostream& operator<<(std::ostream& os, const Ge2D& a)
{
  return os << a.x << ' ' << a.y;
}

#endif
