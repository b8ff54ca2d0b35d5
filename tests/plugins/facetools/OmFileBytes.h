#ifndef TESTS_FACETOOLS_OMFILEBYTES_H
#define TESTS_FACETOOLS_OMFILEBYTES_H

// Builds OM files chunk by chunk, little-endian, for files OpenMesh's writer never makes.

#include <cstdint>
#include <initializer_list>
#include <string>

class OmFileBytes
{
public:
  enum Entity { Vertex = 0, Mesh = 1, Face = 2, Edge = 4, Halfedge = 6 };
  enum Type { Position = 0, Normal = 1, Texcoord = 2, Status = 3, Colour = 4, Custom = 6, Topology = 7 };

  /// The header: mesh kind ('T', 'Q', 'P'), version, element counts.
  OmFileBytes(char kind, int major, int minor, std::uint32_t vertices, std::uint32_t faces, std::uint32_t edges)
  {
    bytes_ = std::string("OM") + kind + char((major << 5) | minor);
    for (std::uint32_t n : {vertices, faces, edges})
      put(n);
  }

  /// A chunk header; `dim` and `bits` as OpenMesh codes them (0 = 1D / 8 or 32 bits).
  OmFileBytes& chunk(Entity entity, Type type, unsigned dim, unsigned bits, bool isFloat = false,
                     const std::string& name = "")
  {
    const std::uint16_t h = std::uint16_t((name.empty() ? 0 : 1) << 1 | entity << 2 | type << 5 |
                                          (isFloat ? 1 : 0) << 10 | dim << 11 | bits << 14);
    put(h);
    if (!name.empty())
      text(name);
    return *this;
  }

  /// Vertex positions of three floats.
  OmFileBytes& positions(std::initializer_list<float> xyz)
  {
    chunk(Vertex, Position, 2, 0, true);
    for (float v : xyz)
      put(v);
    return *this;
  }

  /// A custom chunk: its name, the type name from format 2.2 on (empty: none), then the
  /// block, whose size is written before it unless `blockSize` says otherwise.
  OmFileBytes& custom(Entity entity, const std::string& name, const std::string& typeName, const std::string& block,
                      long long blockSize = -1)
  {
    chunk(entity, Custom, 0, 0, false, name);
    if (!typeName.empty())
      text(typeName);
    put(std::uint32_t(blockSize < 0 ? block.size() : std::uint64_t(blockSize)));
    bytes_ += block;
    return *this;
  }

  template <class T>
  OmFileBytes& values(std::initializer_list<T> list)
  {
    for (T v : list)
      put(v);
    return *this;
  }

  const std::string& bytes() const { return bytes_; }

  template <class T>
  static std::string of(std::initializer_list<T> list)
  {
    std::string s;
    for (T v : list)
      s.append(reinterpret_cast<const char*>(&v), sizeof v);
    return s;
  }

private:
  template <class T>
  void put(T v)
  {
    bytes_.append(reinterpret_cast<const char*>(&v), sizeof v);
  }
  void text(const std::string& s)
  {
    bytes_ += char(s.size());
    bytes_ += s;
  }

  std::string bytes_;
};

#endif
