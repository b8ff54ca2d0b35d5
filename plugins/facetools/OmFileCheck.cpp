#include "OmFileCheck.h"

#include "mtk/PropertyNames.h"
#include "mtk/StoredProperties.h"

#include <OpenMesh/Core/IO/OMFormat.hh>
#include <OpenMesh/Core/Mesh/PolyConnectivity.hh>
#include <OpenMesh/Core/Utils/PropertyCreator.hh>

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <fstream>
#include <map>
#include <vector>

namespace {

namespace OMF = OpenMesh::IO::OMFormat;
using Chunk = OMF::Chunk;
namespace Name = Orvanta::mtk::PropertyName;

// What this build stores a curvature value as (binary<Curvature>::type_identifier).
const char* const curvatureTypeName = "Orvanta::mtk::Curvature";
const char* const stringTypeName = "std::string";
const char* const vectorPrefix = "std::vector<";
const std::uint64_t curvatureFixedBytes = 72; // three vectors of three doubles
const std::uint32_t minimumCurvatureValues = 2;
// A type OpenMesh's property types use: the size of its values when they all have one.
const std::uint64_t variableSize = ~std::uint64_t(0);
// Nesting deeper than this is no type any writer stores.
const int deepestType = 4;
// Stands for a property type of fixed size, whose chunk size OpenMesh checks itself.
const char* const sizedType = "<sized>";

struct TypeFacts
{
  bool creatable = false;
  std::uint64_t elementSize = variableSize; // bytes per value in a vector
  bool sizedChunk = false;                   // OpenMesh compares the chunk size itself
};

// What OpenMesh knows of a property type given by name, asked of OpenMesh itself.
const TypeFacts& typeFacts(const std::string& typeName)
{
  static std::map<std::string, TypeFacts> known;
  const auto found = known.find(typeName);
  if (found != known.end())
    return found->second;
  TypeFacts facts;
  OpenMesh::ArrayKernel scratch; // properties only
  // A type it cannot create makes OpenMesh explain so; the real read says it again.
  const bool wasEnabled = omerr().is_enabled();
  omerr().disable();
  OpenMesh::create_property_from_string<OpenMesh::VertexHandle>(scratch, typeName, "probe");
  if (wasEnabled)
    omerr().enable();
  if (const OpenMesh::BaseProperty* p = scratch._get_vprop("probe"))
  {
    facts.creatable = true;
    facts.elementSize = p->element_size() == OpenMesh::IO::UnknownSize ? variableSize : p->element_size();
    facts.sizedChunk = p->size_of(1) != OpenMesh::IO::UnknownSize;
  }
  return known[typeName] = facts;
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
  if (startsWith(typeName, vectorPrefix) && typeName.back() == '>' && depth < deepestType)
  {
    const std::string element = typeName.substr(std::strlen(vectorPrefix), typeName.size() - std::strlen(vectorPrefix) - 1);
    std::uint32_t count = 0;
    if (left < sizeof count)
      return false;
    std::memcpy(&count, p, sizeof count);
    p += sizeof count;
    const TypeFacts& facts = typeFacts(element);
    const bool nested = element == stringTypeName || element == curvatureTypeName || startsWith(element, vectorPrefix);
    if (!nested)
    {
      if (!facts.creatable || facts.elementSize == variableSize ||
          std::uint64_t(end - p) / facts.elementSize < count)
        return false;
      p += std::uint64_t(count) * facts.elementSize;
      return true;
    }
    // Every nested value takes at least two bytes, so the loop ends with the chunk.
    for (std::uint32_t i = 0; i < count; ++i)
      if (!walkValue(element, p, end, depth + 1))
        return false;
    return true;
  }
  const TypeFacts& facts = typeFacts(typeName);
  if (!facts.creatable || facts.elementSize == variableSize || left < facts.elementSize)
    return false;
  p += facts.elementSize;
  return true;
}

Orvanta::mtk::MeshEntity meshEntity(unsigned entity)
{
  using Orvanta::mtk::MeshEntity;
  switch (entity)
  {
  case Chunk::Entity_Vertex: return MeshEntity::Vertex;
  case Chunk::Entity_Face: return MeshEntity::Face;
  case Chunk::Entity_Edge: return MeshEntity::Edge;
  case Chunk::Entity_Halfedge: return MeshEntity::Halfedge;
  default: return MeshEntity::Mesh;
  }
}

// The type the handler gives a property of this name before the second read, "" when it
// adds none: the properties of the stored-property mask, the mesh "Name" and "Names",
// and the two it creates before the first read.
std::string handlerTypeName(unsigned entity, const std::string& name)
{
  using Orvanta::mtk::StoredValueKind;
  if (entity == Chunk::Entity_Mesh)
  {
    if (name == Name::Name)
      return stringTypeName;
    if (name == Name::Names)
      return std::string(vectorPrefix) + stringTypeName + ">";
    if (name == Name::StoredProp || name == Name::NrNames)
      return sizedType;
  }
  for (const Orvanta::mtk::StoredPropertyEntry& entry : Orvanta::mtk::storedPropertyTable())
    if (entry.entity == meshEntity(entity) && name == entry.name)
    {
      if (entry.kind == StoredValueKind::String)
        return stringTypeName;
      if (entry.kind == StoredValueKind::Curvature)
        return curvatureTypeName;
      return sizedType;
    }
  return "";
}

class OmWalker
{
public:
  OmWalker(const std::string& fileName, std::string& problem) : in_(fileName, std::ios::binary), problem_(problem)
  {
    in_.seekg(0, std::ios::end);
    fileSize_ = in_ ? std::uint64_t(in_.tellg()) : 0;
    in_.seekg(0, std::ios::beg);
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
    return legacy_ ? legacyFacesFit() : topologyHolds();
  }

private:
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

  static std::string where(const Chunk::Header& chunk)
  {
    static const char* const entities[] = {"vertex", "mesh", "face", "entity 3", "edge", "entity 5", "halfedge", "end"};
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
    case Chunk::Entity_Vertex: return positions_ || header_.n_vertices_ == 0;
    case Chunk::Entity_Face: return faces_ || header_.n_faces_ == 0;
    case Chunk::Entity_Edge:
    case Chunk::Entity_Halfedge: return (legacy_ ? faces_ : halfedges_) || header_.n_edges_ == 0;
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
      return fail("a " + where(chunk) + " before its elements");
    if (legacy_ && faces_)
      countsUsedAfterFaces_[entity == Chunk::Entity_Halfedge ? unsigned(Chunk::Entity_Edge) : entity] = true;
    if (chunk.type_ == Chunk::Type_Custom)
      return custom(chunk, name);
    if (chunk.type_ == Chunk::Type_Topology)
      return legacy_ ? legacyFaces(chunk) : topology(chunk);

    std::uint64_t valueBytes = 0;
    if (!standardValueBytes(chunk, valueBytes))
      return fail("a " + where(chunk) + " of a kind OpenMesh does not write");
    if (chunk.type_ == Chunk::Type_Pos && !once(positions_, "vertex position chunks"))
      return false;
    const std::uint64_t count = elementCount(entity);
    if (valueBytes != 0 && count > remaining() / valueBytes)
      return fail("a " + where(chunk) + " of " + std::to_string(count) + " elements runs past the end of the file");
    return skip(count * valueBytes);
  }

  // Bytes per element of a chunk that is neither custom nor topology, as OpenMesh 9
  // writes and reads them; false for any other kind.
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
      return (vertex || face || halfedge) && chunk.dim_ == Chunk::Dim_3D && floats;
    case Chunk::Type_Texcoord:
      bytes = 2 * 4;
      return (vertex || halfedge) && chunk.dim_ == Chunk::Dim_2D && chunk.bits_ == Chunk::Float_32;
    case Chunk::Type_Color:
      bytes = 3;
      return (vertex || face || edge) && chunk.dim_ == Chunk::Dim_3D && chunk.bits_ == Chunk::Integer_8;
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
      return fail("a " + where(chunk) + " of 64-bit handles");
    const std::uint64_t width = std::uint64_t(1) << chunk.bits_;
    const std::uint64_t count = elementCount(chunk.entity_) * perElement;
    if (count > remaining() / width)
      return fail("a " + where(chunk) + " of " + std::to_string(elementCount(chunk.entity_)) +
                  " elements runs past the end of the file");
    std::vector<unsigned char> bytes(count * width);
    if (!bytes.empty() && !read(bytes.data(), bytes.size()))
      return fail("a " + where(chunk) + " cannot be read");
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
      return fail("a " + where(chunk) + " of a kind OpenMesh does not write");
    switch (chunk.entity_)
    {
    case Chunk::Entity_Vertex:
      return once(vertexTopology_, "vertex topology chunks") && integers(chunk, 1, vertexHalfedge_);
    case Chunk::Entity_Face:
      return once(faces_, "face topology chunks") && integers(chunk, 1, faceHalfedge_);
    case Chunk::Entity_Halfedge: // next, to-vertex, face
      return once(halfedges_, "halfedge topology chunks") && integers(chunk, 3, halfedgeLinks_);
    default: return fail("a " + where(chunk) + " of a kind OpenMesh does not write");
    }
  }

  // Faces of formats before 2.0: a corner count (fixed by the mesh kind, else 16 bits)
  // and that many vertex indices per face.
  bool legacyFaces(const Chunk::Header& chunk)
  {
    if (chunk.entity_ != Chunk::Entity_Face || chunk.dim_ != Chunk::Dim_1D || chunk.bits_ == Chunk::Integer_64)
      return fail("a " + where(chunk) + " of a kind OpenMesh does not write");
    if (!once(faces_, "face topology chunks"))
      return false;
    const std::uint64_t width = std::uint64_t(1) << chunk.bits_;
    const unsigned fixedValence = header_.mesh_ == 'T' ? 3 : (header_.mesh_ == 'Q' ? 4 : 0);
    for (std::uint32_t f = 0; f < header_.n_faces_; ++f)
    {
      std::uint16_t valence = std::uint16_t(fixedValence);
      if (!fixedValence && !read(&valence, sizeof valence))
        return fail("the face topology chunk runs past the end of the file");
      if (valence < 3 || valence * width > remaining())
        return fail("face " + std::to_string(f) + " of " + std::to_string(valence) + " corners");
      legacyFaceEnds_.push_back(legacyCorners_.size() + valence);
      for (unsigned k = 0; k < valence; ++k)
      {
        std::uint32_t index = 0;
        read(&index, width); // little-endian: the low bytes come first
        if (index >= header_.n_vertices_)
          return fail("face " + std::to_string(f) + " names vertex " + std::to_string(index));
        legacyCorners_.emplace_back(int(index));
      }
    }
    return true;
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
    // OpenMesh restores into the property of that name: the first chunk of the name
    // decides its type, one OpenMesh creates from the type name or else one the handler
    // has added; the two the handler adds before reading are there from the start.
    std::string& restoredAs = restoredTypes_[{chunk.entity_, name}];
    if (restoredAs.empty())
    {
      const bool handlerFirst = chunk.entity_ == Chunk::Entity_Mesh && (name == Name::StoredProp || name == Name::NrNames);
      restoredAs = typeNames_ && !handlerFirst && typeFacts(typeName).creatable ? typeName
                                                                                 : handlerTypeName(chunk.entity_, name);
    }
    if (restoredAs.empty() || restoredAs == sizedType || typeFacts(restoredAs).sizedChunk)
      return skip(blockSize);
    std::vector<unsigned char> block(blockSize);
    if (blockSize && !read(block.data(), blockSize))
      return fail("the custom chunk \"" + name + "\" cannot be read");
    const unsigned char* p = block.data();
    const unsigned char* end = p + blockSize;
    const std::uint64_t count = elementCount(chunk.entity_);
    for (std::uint64_t i = 0; i < count; ++i)
      if (!walkValue(restoredAs, p, end))
        return fail("value " + std::to_string(i) + " of the custom chunk \"" + name + "\" does not fit in it");
    if (p != end)
      return fail("the custom chunk \"" + name + "\" holds more than its values");
    return true;
  }

  // After the walk of a file of format 2: every element is backed by a chunk and the
  // halfedge links form closed loops that OpenMesh's walks can follow.
  bool topologyHolds()
  {
    const std::int64_t nV = header_.n_vertices_, nF = header_.n_faces_, nH = 2 * std::int64_t(header_.n_edges_);
    if (nV > 0 && !positions_)
      return fail("vertices without positions");
    if (nH > 0 && !halfedges_)
      return fail("edges without halfedge topology");
    if (nF > 0 && !faces_)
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

  // After the walk of a file before format 2: the faces must go into the mesh as they
  // are, since chunks after them count on the header's numbers of elements.
  bool legacyFacesFit()
  {
    if (header_.n_vertices_ > 0 && !positions_)
      return fail("vertices without positions");
    if (header_.n_faces_ > 0 && !faces_)
      return fail("faces without face topology");
    // The faces go in as OpenMesh's importer puts them: one of repeated corners not at
    // all, one the mesh cannot take on fresh copies of its corners.
    OpenMesh::PolyConnectivity scratch; // connectivity only
    for (std::uint32_t v = 0; v < header_.n_vertices_; ++v)
      scratch.new_vertex();
    std::vector<OpenMesh::VertexHandle> face;
    std::size_t begin = 0;
    const bool wasEnabled = omerr().is_enabled();
    omerr().disable();
    for (std::size_t end : legacyFaceEnds_)
    {
      face.assign(legacyCorners_.begin() + std::ptrdiff_t(begin), legacyCorners_.begin() + std::ptrdiff_t(end));
      begin = end;
      std::vector<OpenMesh::VertexHandle> sorted = face;
      std::sort(sorted.begin(), sorted.end());
      if (std::adjacent_find(sorted.begin(), sorted.end()) != sorted.end())
        continue;
      if (!scratch.add_face(face).is_valid())
      {
        for (OpenMesh::VertexHandle& v : face)
          v = scratch.new_vertex();
        scratch.add_face(face);
      }
    }
    if (wasEnabled)
      omerr().enable();
    // Only chunks after the faces count on the header's numbers matching the mesh.
    if ((countsUsedAfterFaces_[Chunk::Entity_Vertex] && scratch.n_vertices() != header_.n_vertices_) ||
        (countsUsedAfterFaces_[Chunk::Entity_Face] && scratch.n_faces() != header_.n_faces_))
      return fail("faces that the mesh cannot take as they are");
    if (countsUsedAfterFaces_[Chunk::Entity_Edge] && scratch.n_edges() != header_.n_edges_)
      return fail("an edge count that the faces do not make");
    return true;
  }

  std::ifstream in_;
  std::string& problem_;
  std::uint64_t fileSize_ = 0;
  OMF::Header header_;
  bool legacy_ = false;
  bool typeNames_ = false;
  bool positions_ = false, faces_ = false, halfedges_ = false, vertexTopology_ = false;
  std::vector<std::int32_t> vertexHalfedge_, faceHalfedge_, halfedgeLinks_;
  std::vector<OpenMesh::VertexHandle> legacyCorners_;
  std::vector<std::size_t> legacyFaceEnds_;
  bool countsUsedAfterFaces_[8] = {false, false, false, false, false, false, false, false};
  std::map<std::pair<unsigned, std::string>, std::string> restoredTypes_;
};

} // namespace

bool OmFileCheck::check(const std::string& fileName)
{
  problem_.clear();
  OmWalker walker(fileName, problem_);
  if (walker.walk())
    return true;
  problem_ = fileName + ": " + problem_;
  return false;
}
