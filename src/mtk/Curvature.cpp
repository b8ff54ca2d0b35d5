/*
 * Builds Curvature records and reads their values with bounds checks; the default record has a
 * zero vector0, unit x in vector1 and unit y in vector2.
 */
#include "mtk/Curvature.h"

namespace Orvanta {
namespace mtk {

Curvature::Curvature()
  : vector0(0.0, 0.0, 0.0), vector1(1.0, 0.0, 0.0), vector2(0.0, 1.0, 0.0), values(2, 0.0)
{
}

Curvature::Curvature(const Vector& v0, const Vector& v2, const Vector& v1, const std::vector<double>& vals)
  : vector0(v0), vector1(v1), vector2(v2), values(vals)
{
  // A record built here therefore holds at least two values.
  if (values.size() < 2)
    values.resize(2, 0.0);
}

double Curvature::value(unsigned i) const
{
  return i < values.size() ? values[i] : 0.0;
}

unsigned Curvature::size() const
{
  return static_cast<unsigned>(values.size());
}

} // namespace mtk
} // namespace Orvanta
