#pragma once

#include <string>

namespace Orvanta {
namespace ltk {

/// BaseProperty is the untyped face of a value list attached to a Polylines
/// container, which keeps it as long as its vertices (kind 0) or polylines
/// (kind 2). The container resizes, extends, erases and clones it through
/// these operations; other kinds are carried along but never touched.
class BaseProperty {
public:
  /// One value per vertex of the container.
  static constexpr int PER_VERTEX = 0;
  /// One value per polyline of the container.
  static constexpr int PER_POLYLINE = 2;

  BaseProperty(int kind, const std::string& name) : kind(kind), name(name) {}
  virtual ~BaseProperty() = default;

  /// Make the number of values n; new values are the default value.
  virtual void resize(unsigned n) = 0;
  /// Value i back to the default value.
  virtual void reset(unsigned i) = 0;
  /// Append the default value.
  virtual void push_back() = 0;
  /// Remove value i.
  virtual void erase(unsigned i) = 0;
  /// Insert the default value before position i.
  virtual void insert(unsigned i) = 0;
  /// A new copy with kind, name and values; the caller owns it.
  virtual BaseProperty* clone() const = 0;
  /// Number of values.
  virtual unsigned size() const = 0;

  int kind;
  std::string name;

protected:
  BaseProperty(const BaseProperty&) = default;
  BaseProperty& operator=(const BaseProperty&) = default;
};

} // namespace ltk
} // namespace Orvanta
