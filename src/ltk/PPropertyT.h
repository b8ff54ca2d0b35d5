#pragma once

#include "ltk/PropertyT.h"

namespace Orvanta {
namespace ltk {

/// PPropertyT is a PropertyT with one value per vertex of the polylines.
template <typename T>
class PPropertyT : public PropertyT<T> {
public:
  explicit PPropertyT(const std::string& name) : PropertyT<T>(BaseProperty::PER_VERTEX, name) {}
  PPropertyT(const PPropertyT& other) = default;

  BaseProperty* clone() const override { return new PPropertyT(*this); }
};

} // namespace ltk
} // namespace Orvanta
