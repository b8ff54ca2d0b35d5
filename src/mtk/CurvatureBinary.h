#ifndef MTK_CURVATUREBINARY_H
#define MTK_CURVATUREBINARY_H

// Makes Orvanta::mtk::Curvature storable in OM files. Included by Curvature.h so that
// every property of that type sees it.
//
// One element: vector0, vector1, vector2 (three doubles each), a 32-bit count n, then
// n doubles: 76 + 8 n bytes, in the stream's byte order.

#include <OpenMesh/Core/IO/SR_binary.hh>
#include <OpenMesh/Core/IO/SR_binary_spec.hh>

#include <cstdint>
#include <istream>
#include <ostream>
#include <string>

namespace OpenMesh {
namespace IO {

template <>
struct binary<Orvanta::mtk::Curvature>
{
  typedef Orvanta::mtk::Curvature value_type;

  static const bool is_streamable = true;

  static size_t size_of() { return UnknownSize; }
  static size_t size_of(const value_type& v) { return 76 + 8 * v.values.size(); }
  static std::string type_identifier() { return "Orvanta::mtk::Curvature"; }

  static size_t store(std::ostream& os, const value_type& v, bool swap = false, bool = true)
  {
    for (const Ge3D* vec : {&v.vector0, &v.vector1, &v.vector2})
      for (std::size_t i = 0; i < 3; ++i)
        binary<double>::store(os, (*vec)[i], swap);
    binary<std::uint32_t>::store(os, static_cast<std::uint32_t>(v.values.size()), swap);
    for (double d : v.values)
      binary<double>::store(os, d, swap);
    return os.good() ? size_of(v) : 0;
  }

  /// The count is not trusted: reading stops as soon as the stream fails.
  static size_t restore(std::istream& is, value_type& v, bool swap = false, bool = true)
  {
    Ge3D vectors[3];
    for (Ge3D& vec : vectors)
      for (std::size_t i = 0; i < 3; ++i)
        binary<double>::restore(is, vec[i], swap);
    std::uint32_t n = 0;
    binary<std::uint32_t>::restore(is, n, swap);
    std::vector<double> values;
    size_t valueBytes = 0;
    for (std::uint32_t k = 0; k < n && is.good(); ++k)
    {
      double d = 0.0;
      binary<double>::restore(is, d, swap);
      if (!is.good())
        break;
      values.push_back(d);
      valueBytes += 8;
    }
    v = value_type(vectors[0], vectors[2], vectors[1], values);
    return is.good() ? 72 + 4 + valueBytes : 0;
  }
};

} // namespace IO
} // namespace OpenMesh

#endif
