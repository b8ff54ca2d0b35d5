#pragma once

#include "ltk/BaseProperty.h"

#include <vector>

namespace Orvanta {
namespace ltk {

/// PropertyT is a BaseProperty that holds values of type T, one per vertex
/// (kind 0) or per polyline (kind 2) of the owning Polylines container.
template <typename T>
class PropertyT : public BaseProperty {
public:
  PropertyT(int kind, const std::string& name) : BaseProperty(kind, name), defaultValue() {}
  PropertyT(const PropertyT& other) = default;

  void resize(unsigned n) override { data.resize(n, defaultValue); }

  /// Does nothing for an index beyond the values.
  void reset(unsigned i) override {
    if (i < data.size())
      data[i] = defaultValue;
  }

  void push_back() override { data.push_back(defaultValue); }

  /// Does nothing for an index beyond the values.
  void erase(unsigned i) override {
    if (i < data.size())
      data.erase(data.begin() + i);
  }

  /// Position size() appends; a position beyond it does nothing.
  void insert(unsigned i) override {
    if (i <= data.size())
      data.insert(data.begin() + i, defaultValue);
  }

  BaseProperty* clone() const override { return new PropertyT(*this); }

  unsigned size() const override { return static_cast<unsigned>(data.size()); }

  /// The value of new and reset entries.
  T defaultValue;
  /// One value per vertex or polyline, in the container's order.
  std::vector<T> data;
};

} // namespace ltk
} // namespace Orvanta
