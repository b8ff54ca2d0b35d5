#ifndef TESTS_FACETOOLS_OMFILEBYTES_H
#define TESTS_FACETOOLS_OMFILEBYTES_H

// Builds OM files chunk by chunk, little-endian, for files OpenMesh's writer never makes.

#include <cstdint>
#include <functional>
#include <initializer_list>
#include <string>
#include <utility>
#include <vector>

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

/// An OM file of format 2 from its links, for connectivity OpenMesh's operations never
/// make. Halfedge 2e runs from the first vertex of `edges[e]` to the second, 2e + 1 back;
/// each face is the loop of the halfedges listed for it, in order; the halfedges on no
/// face lead, at the vertex they end at, to the next unused one leaving it on no face,
/// unless `outsideNext` names the next of each of them. A vertex names `vertexHalfedge`
/// when given, else a halfedge leaving it, one on no face where there is one (-1 when
/// none leaves it).
struct OmLinks
{
  std::vector<float> positions; // x, y, z per vertex
  std::vector<std::pair<int, int>> edges;
  std::vector<std::vector<int>> faces;
  std::vector<int> vertexHalfedge;
  std::vector<int> outsideNext; // per halfedge; read only for those on no face

  std::string bytes(const std::function<void(OmFileBytes&)>& more = {}) const
  {
    const std::size_t nV = positions.size() / 3, nH = 2 * edges.size();
    std::vector<int> next(nH, -1), face(nH, -1), to(nH, -1), from(nH, -1);
    for (int e = 0; e < int(edges.size()); ++e)
    {
      from[std::size_t(2 * e)] = to[std::size_t(2 * e + 1)] = edges[std::size_t(e)].first;
      to[std::size_t(2 * e)] = from[std::size_t(2 * e + 1)] = edges[std::size_t(e)].second;
    }
    for (int f = 0; f < int(faces.size()); ++f)
    {
      const std::vector<int>& loop = faces[std::size_t(f)];
      for (std::size_t k = 0; k < loop.size(); ++k)
      {
        face[std::size_t(loop[k])] = f;
        next[std::size_t(loop[k])] = loop[(k + 1) % loop.size()];
      }
    }
    std::vector<std::vector<int>> holeLeaving(nV);
    for (int h = int(nH) - 1; h >= 0; --h)
      if (face[std::size_t(h)] < 0)
        holeLeaving[std::size_t(from[std::size_t(h)])].push_back(h);
    std::vector<int> named = vertexHalfedge;
    if (named.empty())
    {
      named.assign(nV, -1);
      for (int h = int(nH) - 1; h >= 0; --h)
        if (named[std::size_t(from[std::size_t(h)])] < 0 || face[std::size_t(h)] < 0)
          named[std::size_t(from[std::size_t(h)])] = h;
    }
    for (int h = 0; h < int(nH); ++h)
      if (face[std::size_t(h)] < 0 && !outsideNext.empty())
        next[std::size_t(h)] = outsideNext[std::size_t(h)];
      else if (face[std::size_t(h)] < 0)
      {
        std::vector<int>& leaving = holeLeaving[std::size_t(to[std::size_t(h)])];
        next[std::size_t(h)] = leaving.back();
        leaving.pop_back();
      }

    OmFileBytes b('P', 2, 2, std::uint32_t(nV), std::uint32_t(faces.size()), std::uint32_t(edges.size()));
    b.chunk(OmFileBytes::Vertex, OmFileBytes::Position, 2, 0, true);
    for (float x : positions)
      b.values({x});
    b.chunk(OmFileBytes::Vertex, OmFileBytes::Topology, 0, 2);
    for (int h : named)
      b.values<std::int32_t>({h});
    b.chunk(OmFileBytes::Halfedge, OmFileBytes::Topology, 2, 2);
    for (std::size_t h = 0; h < nH; ++h)
      b.values<std::int32_t>({next[h], to[h], face[h]});
    b.chunk(OmFileBytes::Face, OmFileBytes::Topology, 0, 2);
    for (const std::vector<int>& loop : faces)
      b.values<std::int32_t>({loop.front()});
    if (more)
      more(b);
    return b.bytes();
  }
};

#endif
