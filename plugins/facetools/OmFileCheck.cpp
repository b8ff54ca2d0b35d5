#include "OmFileCheck.h"

#include "mtk/GeMeshTemplate.h"
#include "mtk/PropertyNames.h"

#include <OpenMesh/Core/IO/OMFormat.hh>
#include <OpenMesh/Core/Utils/PropertyCreator.hh>

#include <cstdint>
#include <fstream>
#include <map>

namespace {

namespace OMF = OpenMesh::IO::OMFormat;

// What this build stores a curvature value as (binary<Curvature>::type_identifier).
const char* const curvatureTypeName = "Orvanta::mtk::Curvature";
const std::uint64_t curvatureFixedBytes = 72; // three vectors of three doubles
const std::uint64_t countBytes = 4;
const std::uint64_t valueBytes = 8;
const std::uint32_t minimumValues = 2;

// Whether OpenMesh's reader creates a property of this type name by itself.
bool openMeshCreates(const std::string& typeName)
{
  static std::map<std::string, bool> known;
  const auto found = known.find(typeName);
  if (found != known.end())
    return found->second;
  GeMeshTemplate scratch;
  // A type it cannot create makes OpenMesh explain so; the real read says it again.
  const bool wasEnabled = omerr().is_enabled();
  omerr().disable();
  OpenMesh::create_property_from_string<OpenMesh::VertexHandle>(scratch, typeName, "probe");
  if (wasEnabled)
    omerr().enable();
  return known[typeName] = scratch._get_vprop("probe") != nullptr;
}

// Whether the reader restores this chunk through the curvature type: chunks of that type,
// and the vertex and face "Curvature" under a type name OpenMesh cannot create, which the
// second read fills into the property the stored-property mask makes.
bool restoredAsCurvature(const OMF::Chunk::Header& chunk, const std::string& name, const std::string& typeName)
{
  if (typeName == curvatureTypeName)
    return true;
  const bool vertexOrFace = chunk.entity_ == OMF::Chunk::Entity_Vertex || chunk.entity_ == OMF::Chunk::Entity_Face;
  return vertexOrFace && name == Orvanta::mtk::PropertyName::Curvature && !openMeshCreates(typeName);
}

class ChunkWalker
{
public:
  explicit ChunkWalker(const std::string& fileName) : in(fileName, std::ios::binary)
  {
    in.seekg(0, std::ios::end);
    fileSize = in ? std::uint64_t(in.tellg()) : 0;
    in.seekg(0, std::ios::beg);
  }

  bool fits()
  {
    if (!in.read(reinterpret_cast<char*>(&header), 4) || header.magic_[0] != 'O' || header.magic_[1] != 'M')
      return true;
    // Chunks name their value types from format 2.2 on; older layouts are not walked.
    if (OMF::major_version(header.version_) != 2 || header.version_ <= OMF::mk_version(2, 1) ||
        !readU32(header.n_vertices_) || !readU32(header.n_faces_) || !readU32(header.n_edges_))
      return true;
    for (;;) {
      std::uint16_t packed = 0;
      if (!in.read(reinterpret_cast<char*>(&packed), sizeof packed))
        return true;
      OMF::Chunk::Header chunk;
      chunk << packed;
      if (chunk.entity_ == OMF::Chunk::Entity_Sentinel)
        return true;
      std::string name, typeName;
      if (chunk.name_ && !readName(name))
        return true;
      if (chunk.type_ != OMF::Chunk::Type_Custom) {
        const std::uint64_t size = standardChunkSize(chunk);
        if (size == unknownSize || !skip(size))
          return true;
        continue;
      }
      std::uint32_t blockSize = 0;
      if (!readName(typeName) || !readU32(blockSize))
        return true;
      if (restoredAsCurvature(chunk, name, typeName)) {
        if (remaining() < blockSize || !curvatureBlockFits(elementCount(chunk), blockSize))
          return false;
      } else if (!skip(blockSize)) {
        return true;
      }
    }
  }

private:
  std::uint64_t remaining() { return fileSize - std::uint64_t(in.tellg()); }

  bool readU32(std::uint32_t& value) { return bool(in.read(reinterpret_cast<char*>(&value), sizeof value)); }

  bool readName(std::string& name)
  {
    unsigned char size = 0;
    if (!in.read(reinterpret_cast<char*>(&size), 1))
      return false;
    name.assign(size, '\0');
    return size == 0 || bool(in.read(&name[0], size));
  }

  bool skip(std::uint64_t bytes)
  {
    if (remaining() < bytes)
      return false;
    in.seekg(std::streamoff(bytes), std::ios::cur);
    return bool(in);
  }

  static constexpr std::uint64_t unknownSize = ~std::uint64_t(0);

  // Bytes of a chunk that is not a custom property, as OpenMesh 9 writes them:
  // positions, normals and texture coordinates hold floats of 4 << bits bytes, status
  // flags four bytes per element whatever the header says, the rest integers of
  // 1 << bits bytes.
  std::uint64_t standardChunkSize(const OMF::Chunk::Header& chunk) const
  {
    std::uint64_t scalar = 0;
    switch (chunk.type_) {
    case OMF::Chunk::Type_Pos:
    case OMF::Chunk::Type_Normal:
    case OMF::Chunk::Type_Texcoord: scalar = std::uint64_t(4) << chunk.bits_; break;
    case OMF::Chunk::Type_Status: return elementCount(chunk) * 4;
    case OMF::Chunk::Type_Color:
    case OMF::Chunk::Type_Topology: scalar = std::uint64_t(1) << chunk.bits_; break;
    default: return unknownSize;
    }
    return elementCount(chunk) * (chunk.dim_ + 1) * scalar;
  }

  std::uint64_t elementCount(const OMF::Chunk::Header& chunk) const
  {
    switch (chunk.entity_) {
    case OMF::Chunk::Entity_Vertex: return header.n_vertices_;
    case OMF::Chunk::Entity_Face: return header.n_faces_;
    case OMF::Chunk::Entity_Edge: return header.n_edges_;
    case OMF::Chunk::Entity_Halfedge: return 2 * std::uint64_t(header.n_edges_);
    default: return 1;
    }
  }

  // Walks `elements` curvature values inside a block of `blockSize` bytes.
  bool curvatureBlockFits(std::uint64_t elements, std::uint64_t blockSize)
  {
    std::uint64_t left = blockSize;
    for (std::uint64_t e = 0; e < elements; ++e) {
      if (left < curvatureFixedBytes + countBytes || !skip(curvatureFixedBytes))
        return false;
      std::uint32_t count = 0;
      if (!readU32(count))
        return false;
      left -= curvatureFixedBytes + countBytes;
      // A restored value holds at least two numbers, and OpenMesh checks the chunk
      // size against the restored values: fewer than two stored would stop it.
      if (count < minimumValues || std::uint64_t(count) * valueBytes > left ||
          !skip(std::uint64_t(count) * valueBytes))
        return false;
      left -= std::uint64_t(count) * valueBytes;
    }
    return left == 0;
  }

  std::ifstream in;
  std::uint64_t fileSize = 0;
  OMF::Header header;
};

} // namespace

bool omCurvatureChunksFit(const std::string& fileName)
{
  return ChunkWalker(fileName).fits();
}
