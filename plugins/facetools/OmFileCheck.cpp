#include "OmFileCheck.h"

#include "mtk/DrawableCoordinate.h"
#include "mtk/ImportedFace.h"
#include "mtk/RegularFile.h"

#include <OpenMesh/Core/IO/OMFormat.hh>
#include <OpenMesh/Core/Mesh/PolyConnectivity.hh>
#include <OpenMesh/Core/Utils/PropertyCreator.hh>

#include <cmath>
#include <cstdint>
#include <cstring>
#include <fstream>
#include <map>
#include <memory>
#include <vector>

namespace {

namespace OMF = OpenMesh::IO::OMFormat;
using Chunk = OMF::Chunk;

// What this build stores a curvature value as (binary<Curvature>::type_identifier).
const char* const curvatureTypeName = "Orvanta::mtk::Curvature";
const char* const stringTypeName = "std::string";
const char* const vectorPrefix = "std::vector<";
const char* const boolVectorTypeName = "std::vector<bool>";
const std::uint64_t curvatureFixedBytes = 72; // three vectors of three doubles
const std::uint32_t minimumCurvatureValues = 2;
// A type OpenMesh's property types use: the size of its values when they all have one.
const std::uint64_t variableSize = ~std::uint64_t(0);
// Nesting deeper than this is no type any writer stores.
const int deepestType = 4;

using Property = OpenMesh::BaseProperty;

// A property of the named type as OpenMesh creates it from a chunk's type name, asked of
// OpenMesh itself; null when it cannot create one. Kept empty, for its sizes. Types that
// it cannot create are asked again: a plug-in may register them later.
const Property* probe(const std::string& typeName)
{
  static std::map<std::string, std::unique_ptr<Property>> known;
  const auto found = known.find(typeName);
  if (found != known.end())
    return found->second.get();
  OpenMesh::ArrayKernel scratch; // properties only
  // A type it cannot create makes OpenMesh explain so; the real read says it again.
  const bool wasEnabled = omerr().is_enabled();
  omerr().disable();
  OpenMesh::create_property_from_string<OpenMesh::VertexHandle>(scratch, typeName, "probe");
  if (wasEnabled)
    omerr().enable();
  const Property* p = scratch._get_vprop("probe");
  return p ? (known[typeName] = std::unique_ptr<Property>(p->clone())).get() : nullptr;
}

bool sized(const Property& p)
{
  return p.size_of(1) != OpenMesh::IO::UnknownSize;
}

bool startsWith(const std::string& s, const char* prefix)
{
  return s.compare(0, std::strlen(prefix), prefix) == 0;
}

// Walks one value of the named type as OpenMesh's binary<> restores it; false when a
// count or length runs past `end` or the type has no layout known here.
bool walkValue(const std::string& typeName, const unsigned char*& p, const unsigned char* end, int depth = 0)
{
  const std::uint64_t left = std::uint64_t(end - p);
  if (typeName == stringTypeName)
  {
    std::uint16_t length = 0;
    if (left < sizeof length)
      return false;
    std::memcpy(&length, p, sizeof length);
    if (left - sizeof length < length)
      return false;
    p += sizeof length + length;
    return true;
  }
  if (typeName == curvatureTypeName)
  {
    std::uint32_t count = 0;
    if (left < curvatureFixedBytes + sizeof count)
      return false;
    std::memcpy(&count, p + curvatureFixedBytes, sizeof count);
    // A restored value holds at least two numbers, and OpenMesh checks the chunk size
    // against the restored values: fewer than two stored would stop it.
    const std::uint64_t bytes = curvatureFixedBytes + sizeof count + std::uint64_t(count) * sizeof(double);
    if (count < minimumCurvatureValues || left < bytes)
      return false;
    p += bytes;
    return true;
  }
  if (typeName == boolVectorTypeName)
  {
    // A count, then the values packed eight to a byte.
    std::uint32_t count = 0;
    if (left < sizeof count)
      return false;
    std::memcpy(&count, p, sizeof count);
    const std::uint64_t bytes = sizeof count + (std::uint64_t(count) + 7) / 8;
    if (left < bytes)
      return false;
    p += bytes;
    return true;
  }
  if (startsWith(typeName, vectorPrefix) && typeName.back() == '>' && depth < deepestType)
  {
    const std::string element = typeName.substr(std::strlen(vectorPrefix), typeName.size() - std::strlen(vectorPrefix) - 1);
    std::uint32_t count = 0;
    if (left < sizeof count)
      return false;
    std::memcpy(&count, p, sizeof count);
    p += sizeof count;
    const bool nested = element == stringTypeName || element == curvatureTypeName || startsWith(element, vectorPrefix);
    if (!nested)
    {
      const Property* facts = probe(element);
      const std::uint64_t size = facts ? facts->element_size() : variableSize;
      if (size == variableSize || size == 0 || std::uint64_t(end - p) / size < count)
        return false;
      p += std::uint64_t(count) * size;
      return true;
    }
    // Every nested value takes at least two bytes, so the loop ends with the chunk.
    for (std::uint32_t i = 0; i < count; ++i)
      if (!walkValue(element, p, end, depth + 1))
        return false;
    return true;
  }
  const Property* facts = probe(typeName);
  const std::uint64_t size = facts ? facts->element_size() : variableSize;
  if (size == variableSize || left < size)
    return false;
  p += size;
  return true;
}

class OmWalker
{
public:
  OmWalker(const std::string& fileName, const GeMeshTemplate& target, std::string& problem)
    : in_(fileName, std::ios::binary), problem_(problem)
  {
    in_.seekg(0, std::ios::end);
    fileSize_ = in_ ? std::uint64_t(in_.tellg()) : 0;
    in_.seekg(0, std::ios::beg);
    // OpenMesh restores a custom chunk into the first property of its name that the mesh
    // has, whatever its type.
    addProperties(Chunk::Entity_Vertex, target.vprops_begin(), target.vprops_end());
    addProperties(Chunk::Entity_Face, target.fprops_begin(), target.fprops_end());
    addProperties(Chunk::Entity_Edge, target.eprops_begin(), target.eprops_end());
    addProperties(Chunk::Entity_Halfedge, target.hprops_begin(), target.hprops_end());
    addProperties(Chunk::Entity_Mesh, target.mprops_begin(), target.mprops_end());
  }

  bool walk()
  {
    if (!in_)
      return fail("cannot be read");
    if (!read(&header_, 4) || header_.magic_[0] != 'O' || header_.magic_[1] != 'M')
      return fail("not an OM file");
    if (header_.mesh_ != 'T' && header_.mesh_ != 'Q' && header_.mesh_ != 'P')
      return fail("unknown mesh kind");
    if (header_.version_ > OMF::mk_version(2, 2))
      return fail("format version beyond 2.2");
    if (!read(&header_.n_vertices_, 4) || !read(&header_.n_faces_, 4) || !read(&header_.n_edges_, 4))
      return fail("the header ends early");
    legacy_ = OMF::major_version(header_.version_) < 2;
    typeNames_ = header_.version_ >= OMF::mk_version(2, 2);
    for (;;)
    {
      std::uint16_t packed = 0;
      if (remaining() < sizeof packed)
        break; // OpenMesh stops at the end of the file as at the closing chunk
      read(&packed, sizeof packed);
      Chunk::Header chunk;
      chunk << packed;
      if (chunk.entity_ == Chunk::Entity_Sentinel)
        break;
      if (!this->chunk(chunk))
        return false;
    }
    return legacy_ ? legacyElementsBacked() : topologyHolds();
  }

private:
  template <class It>
  void addProperties(unsigned entity, It begin, It end)
  {
    for (; begin != end; ++begin)
      if (*begin)
        properties_.emplace(std::make_pair(entity, (*begin)->name()), *begin); // the first of a name stays
  }

  bool fail(const std::string& why)
  {
    problem_ = why;
    return false;
  }

  std::uint64_t remaining() { return fileSize_ - std::uint64_t(in_.tellg()); }

  bool read(void* to, std::uint64_t bytes)
  {
    if (remaining() < bytes)
      return false;
    return bool(in_.read(static_cast<char*>(to), std::streamsize(bytes)));
  }

  // Each kind of chunk that creates elements comes once: a second would create them again.
  bool once(bool& seen, const char* chunks)
  {
    if (seen)
      return fail(std::string("two ") + chunks);
    seen = true;
    return true;
  }

  bool skip(std::uint64_t bytes)
  {
    if (remaining() < bytes)
      return false;
    in_.seekg(std::streamoff(bytes), std::ios::cur);
    return bool(in_);
  }

  // OpenMesh keeps a name only up to its first NUL, and an empty one leaves the name of
  // the chunk before in place: names the file would give other than it reads are refused.
  bool readName(std::string& name, const char* what)
  {
    unsigned char size = 0;
    if (!read(&size, 1))
      return fail(std::string("a ") + what + " runs past the end of the file");
    name.assign(size, '\0');
    if (size > 0 && !read(&name[0], size))
      return fail(std::string("a ") + what + " runs past the end of the file");
    if (size == 0 || name.find('\0') != std::string::npos)
      return fail(std::string("a ") + what + " that is empty or holds a NUL");
    return true;
  }

  // The number of elements the header gives, which OpenMesh reads each chunk for.
  std::uint64_t elementCount(unsigned entity) const
  {
    switch (entity)
    {
    case Chunk::Entity_Vertex: return header_.n_vertices_;
    case Chunk::Entity_Face: return header_.n_faces_;
    case Chunk::Entity_Edge: return header_.n_edges_;
    case Chunk::Entity_Halfedge: return 2 * std::uint64_t(header_.n_edges_);
    default: return 1;
    }
  }

  // The number of elements the mesh has at this point of the read.
  std::uint64_t meshCount(unsigned entity) const
  {
    switch (entity)
    {
    case Chunk::Entity_Vertex: return vertices_;
    case Chunk::Entity_Face: return faces_;
    case Chunk::Entity_Edge: return edges_;
    case Chunk::Entity_Halfedge: return 2 * edges_;
    default: return 1;
    }
  }

  // The chunk as a reason names it, article included: "an edge normal chunk".
  static std::string aChunk(const Chunk::Header& chunk)
  {
    static const char* const entities[] = {"a vertex", "a mesh", "a face",     "an entity 3",
                                           "an edge",  "an entity 5", "a halfedge", "an end"};
    static const char* const types[] = {"position", "normal", "texture coordinate", "status", "colour", "type 5",
                                        "custom",   "topology"};
    return std::string(entities[chunk.entity_ & 7]) + " " + (chunk.type_ < 8 ? types[chunk.type_] : "unknown") +
           " chunk";
  }

  // Whether the elements of the entity exist when a chunk of them comes.
  bool created(unsigned entity) const
  {
    switch (entity)
    {
    case Chunk::Entity_Vertex: return positionChunk_ || header_.n_vertices_ == 0;
    case Chunk::Entity_Face: return faceChunk_ || header_.n_faces_ == 0;
    case Chunk::Entity_Edge:
    case Chunk::Entity_Halfedge: return (legacy_ ? faceChunk_ : halfedgeChunk_) || header_.n_edges_ == 0;
    default: return true;
    }
  }

  bool chunk(const Chunk::Header& chunk)
  {
    const unsigned entity = chunk.entity_;
    if (entity != Chunk::Entity_Vertex && entity != Chunk::Entity_Face && entity != Chunk::Entity_Edge &&
        entity != Chunk::Entity_Halfedge && entity != Chunk::Entity_Mesh)
      return fail("a chunk of unknown entity " + std::to_string(entity));
    std::string name;
    if (chunk.name_ && !readName(name, "chunk name"))
      return false;
    const bool creating = chunk.type_ == Chunk::Type_Pos ||
                          (chunk.type_ == Chunk::Type_Topology && (entity != Chunk::Entity_Vertex || legacy_));
    if (!creating && !created(entity))
      return fail(aChunk(chunk) + " before its elements");
    if (chunk.type_ == Chunk::Type_Custom)
      return custom(chunk, name);
    if (chunk.type_ == Chunk::Type_Topology)
      return legacy_ ? legacyFaces(chunk) : topology(chunk);

    std::uint64_t valueBytes = 0;
    if (!standardValueBytes(chunk, valueBytes))
      return fail(aChunk(chunk) + " of a kind OpenMesh does not write");
    const std::uint64_t count = elementCount(entity);
    if (chunk.type_ == Chunk::Type_Pos)
    {
      if (!once(positionChunk_, "vertex position chunks"))
        return false;
      vertices_ += count;
      return positions(chunk, count);
    }
    // OpenMesh sets the values of as many elements as the header counts.
    else if (meshCount(entity) < count)
      return fail(aChunk(chunk) + " of " + std::to_string(count) + " elements where the mesh has " +
                  std::to_string(meshCount(entity)));
    if (valueBytes != 0 && count > remaining() / valueBytes)
      return fail(aChunk(chunk) + " of " + std::to_string(count) + " elements runs past the end of the file");
    return skip(count * valueBytes);
  }

  // The positions of `count` vertices, three floats or doubles each: a position the
  // viewer cannot draw is refused with its vertex, as the text readers refuse its line.
  bool positions(const Chunk::Header& chunk, std::uint64_t count)
  {
    const std::uint64_t width = chunk.bits_ == Chunk::Float_64 ? 8 : 4;
    if (count > remaining() / (3 * width))
      return fail(aChunk(chunk) + " of " + std::to_string(count) + " elements runs past the end of the file");
    std::vector<unsigned char> bytes(std::size_t(count * 3 * width));
    if (!bytes.empty() && !read(bytes.data(), bytes.size()))
      return fail(aChunk(chunk) + " cannot be read");
    for (std::uint64_t i = 0; i < 3 * count; ++i)
    {
      double value = 0;
      if (width == 8)
        std::memcpy(&value, &bytes[std::size_t(8 * i)], 8);
      else
      {
        float f = 0;
        std::memcpy(&f, &bytes[std::size_t(4 * i)], 4);
        value = f;
      }
      if (!std::isfinite(value))
        return fail("vertex " + std::to_string(i / 3) + " is not at a finite position");
      if (!Orvanta::mtk::isDrawableCoordinate(value))
        return fail("vertex " + std::to_string(i / 3) + " lies " + Orvanta::mtk::beyondLargestCoordinate);
    }
    return true;
  }

  // Bytes per element of a chunk that is neither custom nor topology, as OpenMesh 9's
  // writer writes and its reader reads them, with the dimensions its reader asserts;
  // false for any other kind. The reader skips kinds it does not read by a size of its
  // own reckoning (halfedge normals, edge colours), which is not what a writer wrote.
  static bool standardValueBytes(const Chunk::Header& chunk, std::uint64_t& bytes)
  {
    const unsigned entity = chunk.entity_;
    const bool vertex = entity == Chunk::Entity_Vertex, face = entity == Chunk::Entity_Face;
    const bool edge = entity == Chunk::Entity_Edge, halfedge = entity == Chunk::Entity_Halfedge;
    const bool floats = chunk.bits_ == Chunk::Float_32 || chunk.bits_ == Chunk::Float_64;
    switch (chunk.type_)
    {
    case Chunk::Type_Pos:
      bytes = 3 * (std::uint64_t(4) << chunk.bits_);
      return vertex && chunk.dim_ == Chunk::Dim_3D && floats;
    case Chunk::Type_Normal:
      bytes = 3 * (std::uint64_t(4) << chunk.bits_);
      return (vertex || face) && chunk.dim_ == Chunk::Dim_3D && floats;
    case Chunk::Type_Texcoord:
      bytes = 2 * 4;
      return (vertex || halfedge) && chunk.dim_ == Chunk::Dim_2D && chunk.bits_ == Chunk::Float_32;
    case Chunk::Type_Color:
      bytes = 3;
      return (vertex || face) && chunk.dim_ == Chunk::Dim_3D && chunk.bits_ == Chunk::Integer_8;
    case Chunk::Type_Status:
      bytes = 4; // whatever the header says
      return (vertex || face || edge || halfedge) && chunk.dim_ == Chunk::Dim_1D && chunk.bits_ == Chunk::Integer_8;
    default: return false;
    }
  }

  // Reads a topology chunk of `perElement` signed integers per element.
  bool integers(const Chunk::Header& chunk, std::uint64_t perElement, std::vector<std::int32_t>& values)
  {
    if (chunk.bits_ == Chunk::Integer_64)
      return fail(aChunk(chunk) + " of 64-bit handles");
    const std::uint64_t width = std::uint64_t(1) << chunk.bits_;
    const std::uint64_t count = elementCount(chunk.entity_) * perElement;
    if (count > remaining() / width)
      return fail(aChunk(chunk) + " of " + std::to_string(elementCount(chunk.entity_)) +
                  " elements runs past the end of the file");
    std::vector<unsigned char> bytes(count * width);
    if (!bytes.empty() && !read(bytes.data(), bytes.size()))
      return fail(aChunk(chunk) + " cannot be read");
    values.resize(count);
    for (std::uint64_t i = 0; i < count; ++i)
    {
      const unsigned char* b = &bytes[i * width];
      if (width == 1)
        values[i] = static_cast<std::int8_t>(b[0]);
      else if (width == 2)
      {
        std::int16_t v;
        std::memcpy(&v, b, 2);
        values[i] = v;
      }
      else
        std::memcpy(&values[i], b, 4);
    }
    return true;
  }

  bool topology(const Chunk::Header& chunk)
  {
    const unsigned dimensions = chunk.entity_ == Chunk::Entity_Halfedge ? Chunk::Dim_3D : Chunk::Dim_1D;
    if (chunk.dim_ != dimensions)
      return fail(aChunk(chunk) + " of a kind OpenMesh does not write");
    switch (chunk.entity_)
    {
    case Chunk::Entity_Vertex:
      return once(vertexTopology_, "vertex topology chunks") && integers(chunk, 1, vertexHalfedge_);
    case Chunk::Entity_Face:
      if (!once(faceChunk_, "face topology chunks") || !integers(chunk, 1, faceHalfedge_))
        return false;
      faces_ = header_.n_faces_;
      return true;
    case Chunk::Entity_Halfedge: // next, to-vertex, face
      if (!once(halfedgeChunk_, "halfedge topology chunks") || !integers(chunk, 3, halfedgeLinks_))
        return false;
      edges_ = header_.n_edges_;
      return true;
    default: return fail(aChunk(chunk) + " of a kind OpenMesh does not write");
    }
  }

  // Faces of formats before 2.0: a corner count (fixed by the mesh kind, else 16 bits)
  // and that many vertex indices per face, after the positions. They go into the mesh as
  // OpenMesh's importer puts them, which is followed here: faces of repeated corners are
  // dropped, and a face the mesh cannot take gets fresh copies of its corners.
  bool legacyFaces(const Chunk::Header& chunk)
  {
    if (chunk.entity_ != Chunk::Entity_Face || chunk.dim_ != Chunk::Dim_1D || chunk.bits_ == Chunk::Integer_64)
      return fail(aChunk(chunk) + " of a kind OpenMesh does not write");
    if (!once(faceChunk_, "face topology chunks"))
      return false;
    // OpenMesh would drop every face, naming vertices it does not have yet, and show the
    // bare vertices without a word.
    if (!positionChunk_ && header_.n_vertices_ > 0 && header_.n_faces_ > 0)
      return fail("the faces come before the vertex positions");
    OpenMesh::PolyConnectivity scratch; // connectivity only
    for (std::uint64_t v = 0; v < vertices_; ++v)
      scratch.new_vertex();
    const bool wasEnabled = omerr().is_enabled();
    omerr().disable();
    const bool read = legacyFacesInto(chunk, scratch);
    if (wasEnabled)
      omerr().enable();
    vertices_ = scratch.n_vertices();
    faces_ = scratch.n_faces();
    edges_ = scratch.n_edges();
    return read;
  }

  bool legacyFacesInto(const Chunk::Header& chunk, OpenMesh::PolyConnectivity& scratch)
  {
    const std::uint64_t width = std::uint64_t(1) << chunk.bits_;
    const unsigned fixedValence = header_.mesh_ == 'T' ? 3 : (header_.mesh_ == 'Q' ? 4 : 0);
    std::vector<OpenMesh::VertexHandle> face;
    for (std::uint32_t f = 0; f < header_.n_faces_; ++f)
    {
      std::uint16_t valence = std::uint16_t(fixedValence);
      if (!fixedValence && !read(&valence, sizeof valence))
        return fail("the face topology chunk runs past the end of the file");
      // OpenMesh's importer compares every two corners of a face.
      if (valence < 3 || valence > OmFileCheck::maximumLegacyFaceCorners || valence * width > remaining())
        return fail("face " + std::to_string(f) + " of " + std::to_string(valence) + " corners");
      face.clear();
      for (unsigned k = 0; k < valence; ++k)
      {
        std::uint32_t index = 0;
        read(&index, width); // little-endian: the low bytes come first
        if (index >= header_.n_vertices_)
          return fail("face " + std::to_string(f) + " names vertex " + std::to_string(index));
        face.emplace_back(int(index));
      }
      if (Orvanta::mtk::repeatsACorner(face))
        continue;
      if (!scratch.add_face(face).is_valid())
      {
        for (OpenMesh::VertexHandle& v : face)
          v = scratch.new_vertex();
        scratch.add_face(face);
      }
    }
    return true;
  }

  // The property a custom chunk of that name restores into: the first of the name on the
  // mesh, else the one a file naming types makes OpenMesh create (null when none).
  const Property* landing(unsigned entity, const std::string& name, const std::string& typeName)
  {
    const auto key = std::make_pair(entity, name);
    const auto found = properties_.find(key);
    if (found != properties_.end())
      return found->second;
    if (!typeNames_)
      return nullptr;
    const Property* created = probe(typeName);
    if (created)
      properties_.emplace(key, created);
    return created;
  }

  bool custom(const Chunk::Header& chunk, const std::string& name)
  {
    if (!chunk.name_)
      return fail("an unnamed custom chunk");
    std::string typeName;
    std::uint32_t blockSize = 0;
    if (typeNames_ && !readName(typeName, "type name"))
      return false;
    if (!read(&blockSize, sizeof blockSize))
      return fail("the custom chunk \"" + name + "\" runs past the end of the file");
    if (blockSize > remaining())
      return fail("the custom chunk \"" + name + "\" runs past the end of the file");
    const Property* property = landing(chunk.entity_, name, typeName);
    if (!property)
      return skip(blockSize);
    // OpenMesh restores when the block has the size the header's count asks, then
    // asserts that it has the size of what the mesh's elements hold.
    const std::uint64_t counted = elementCount(chunk.entity_), held = meshCount(chunk.entity_);
    const std::uint64_t element = property->element_size();
    const std::uint64_t countedBytes = property->size_of(counted);
    if ((countedBytes != variableSize && countedBytes != blockSize) ||
        (element != variableSize && counted * element != blockSize))
      return skip(blockSize);
    if (sized(*property))
    {
      if (property->size_of(held) != blockSize)
        return fail("the custom chunk \"" + name + "\" holds " + std::to_string(counted) + " values where the mesh has " +
                    std::to_string(held) + " elements");
      return skip(blockSize);
    }
    std::vector<unsigned char> block(blockSize);
    if (blockSize && !read(block.data(), blockSize))
      return fail("the custom chunk \"" + name + "\" cannot be read");
    const std::string storedAs = property->get_storage_name();
    const unsigned char* p = block.data();
    const unsigned char* end = p + blockSize;
    for (std::uint64_t i = 0; i < held; ++i)
      if (!walkValue(storedAs, p, end))
        return fail("value " + std::to_string(i) + " of the custom chunk \"" + name + "\" does not fit in it as " +
                    storedAs);
    if (p != end)
      return fail("the custom chunk \"" + name + "\" holds more than its values");
    return true;
  }

  // After the walk of a file of format 2: every element is backed by a chunk and the
  // halfedge links form closed loops that OpenMesh's walks can follow.
  bool topologyHolds()
  {
    const std::int64_t nV = header_.n_vertices_, nF = header_.n_faces_, nH = 2 * std::int64_t(header_.n_edges_);
    if (nV > 0 && !positionChunk_)
      return fail("vertices without positions");
    if (nH > 0 && !halfedgeChunk_)
      return fail("edges without halfedge topology");
    if (nF > 0 && !faceChunk_)
      return fail("faces without face topology");
    auto next = [&](std::int64_t h) { return halfedgeLinks_[std::size_t(3 * h)]; };
    auto to = [&](std::int64_t h) { return halfedgeLinks_[std::size_t(3 * h + 1)]; };
    auto face = [&](std::int64_t h) { return halfedgeLinks_[std::size_t(3 * h + 2)]; };
    std::vector<unsigned char> hasPrevious(std::size_t(nH), 0);
    for (std::int64_t h = 0; h < nH; ++h)
    {
      if (next(h) < 0 || next(h) >= nH || to(h) < 0 || to(h) >= nV || face(h) < -1 || face(h) >= nF)
        return fail("halfedge " + std::to_string(h) + " has a handle out of range");
      if (hasPrevious[std::size_t(next(h))]++)
        return fail("two halfedges lead to halfedge " + std::to_string(next(h)));
      // The next halfedge starts where this one ends and lies on the same face.
      if (to(next(h) ^ 1) != to(h) || face(next(h)) != face(h))
        return fail("halfedge " + std::to_string(h) + " is not followed by a halfedge from its end");
    }
    for (std::int64_t v = 0; v < std::int64_t(vertexHalfedge_.size()); ++v)
    {
      const std::int64_t h = vertexHalfedge_[std::size_t(v)];
      if (h < -1 || h >= nH || (h >= 0 && to(h ^ 1) != v))
        return fail("vertex " + std::to_string(v) + " names a halfedge that does not leave it");
    }
    // `next` is a permutation now, so every loop closes; each face's loop must be its own.
    std::int64_t faceHalfedges = 0;
    for (std::int64_t h = 0; h < nH; ++h)
      faceHalfedges += face(h) >= 0;
    std::int64_t walked = 0;
    for (std::int64_t f = 0; f < std::int64_t(faceHalfedge_.size()); ++f)
    {
      const std::int64_t start = faceHalfedge_[std::size_t(f)];
      if (start < 0 || start >= nH || face(start) != f)
        return fail("face " + std::to_string(f) + " names a halfedge not on it");
      std::int64_t length = 0;
      for (std::int64_t h = start; length == 0 || h != start; h = next(h))
        ++length;
      if (length < 3)
        return fail("face " + std::to_string(f) + " has fewer than three corners");
      walked += length;
    }
    if (walked != faceHalfedges)
      return fail("halfedges on faces that do not reach them");
    return true;
  }

  // After the walk of a file before format 2: the header's elements come from chunks.
  bool legacyElementsBacked()
  {
    if (header_.n_vertices_ > 0 && !positionChunk_)
      return fail("vertices without positions");
    if (header_.n_faces_ > 0 && !faceChunk_)
      return fail("faces without face topology");
    return true;
  }

  std::ifstream in_;
  std::string& problem_;
  std::uint64_t fileSize_ = 0;
  OMF::Header header_;
  bool legacy_ = false;
  bool typeNames_ = false;
  bool positionChunk_ = false, faceChunk_ = false, halfedgeChunk_ = false, vertexTopology_ = false;
  std::uint64_t vertices_ = 0, faces_ = 0, edges_ = 0; // in the mesh at this point of the read
  std::vector<std::int32_t> vertexHalfedge_, faceHalfedge_, halfedgeLinks_;
  std::map<std::pair<unsigned, std::string>, const Property*> properties_;
};

} // namespace

bool OmFileCheck::check(const std::string& fileName)
{
  problem_ = Orvanta::mtk::notARegularFile(fileName); // a FIFO would block the walk
  if (problem_.empty() && OmWalker(fileName, target_, problem_).walk())
    return true;
  problem_ = fileName + ": " + problem_;
  return false;
}
