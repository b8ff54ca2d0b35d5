// A libFuzzer mutator that knows the chunks of OM files: it walks the chunks of an input
// (header, names, type names, custom block sizes, as OpenMesh reads them) and changes
// one thing at a time that OpenMesh's reader trusts: a chunk's entity, type, bits,
// dimensions or name flag; a name or type name (to one the mesh or OpenMesh knows); a
// block size; a header count; one value (a handle, a status, a coordinate); links in
// ways that keep them readable, a face deleted with its edges kept among them
// (mutateLinks); or it copies, drops or swaps whole chunks.
// Half of the time, or when the input is no OM file, libFuzzer's own byte mutations run
// instead.

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <random>
#include <string>
#include <vector>

extern "C" std::size_t LLVMFuzzerMutate(std::uint8_t* data, std::size_t size, std::size_t maxSize);

namespace {

const std::size_t headerBytes = 16; // magic, kind, version, three counts

struct ChunkSpan
{
  std::size_t begin = 0, end = 0;    // the whole chunk, header to end of its data
  std::size_t nameAt = 0;            // offset of the name's length byte, 0 when unnamed
  std::size_t typeAt = 0;            // offset of the type name's length byte, 0 when none
  std::size_t blockSizeAt = 0;       // offset of a custom chunk's block size, 0 when none
  std::size_t dataAt = 0;            // offset of the values
  unsigned entity = 0, type = 0, bits = 0;
};

// Names worth trying: the kernel's own properties, the stored-property convention's, and
// names OpenMesh gives unnamed properties.
const char* const names[] = {"v:points", "v:normals", "v:colors", "v:status", "f:normals", "f:colors", "f:status",
                             "e:status", "h:status", "<vprop>", "<fprop>", "<eprop>", "<hprop>", "<mprop>",
                             "STOREDPROP", "Nr Names", "Names", "Name", "Curvature", "Color", "Vector", "Form"};
const char* const types[] = {"int32_t", "uint32_t", "double", "float", "bool", "std::string", "uint8_t", "int8_t",
                             "uint64_t", "Vec3d", "Vec2d", "Vec3f", "Vec3uc", "std::vector<std::string>",
                             "std::vector<int32_t>", "std::vector<double>", "Orvanta::mtk::Curvature",
                             "std::vector<Orvanta::mtk::Curvature>", "UnknownType", "StatusInfo"};

std::uint32_t read32(const std::vector<std::uint8_t>& b, std::size_t at)
{
  std::uint32_t v = 0;
  std::memcpy(&v, &b[at], 4);
  return v;
}

// Element counts of the header, per entity code of a chunk header.
std::uint64_t elements(const std::vector<std::uint8_t>& b, unsigned entity)
{
  switch (entity)
  {
  case 0: return read32(b, 4);
  case 2: return read32(b, 8);
  case 4: return read32(b, 12);
  case 6: return 2ull * read32(b, 12);
  default: return 1;
  }
}

// The chunks as OpenMesh would walk them; stops at the first one it cannot size.
std::vector<ChunkSpan> chunks(const std::vector<std::uint8_t>& b)
{
  std::vector<ChunkSpan> found;
  if (b.size() < headerBytes || b[0] != 'O' || b[1] != 'M')
    return found;
  const bool typeNames = b[3] >= ((2 << 5) | 2);
  std::size_t at = headerBytes;
  while (at + 2 <= b.size() && found.size() < 64)
  {
    ChunkSpan c;
    c.begin = at;
    const std::uint16_t h = std::uint16_t(b[at] | (b[at + 1] << 8));
    // OMFormat::Chunk::Header: reserved, name, entity (3), type (4), signed, float, dim (3), bits (2).
    const unsigned name = (h >> 1) & 1, entity = (h >> 2) & 7, type = (h >> 5) & 0xf, isFloat = (h >> 10) & 1,
                   dim = (h >> 11) & 7, bits = (h >> 14) & 3;
    at += 2;
    if (entity == 7)
      break;
    if (name)
    {
      if (at >= b.size())
        break;
      c.nameAt = at;
      at += 1 + b[at];
    }
    std::uint64_t bytes = 0;
    if (type == 6)
    {
      if (typeNames)
      {
        if (at >= b.size())
          break;
        c.typeAt = at;
        at += 1 + b[at];
      }
      if (at + 4 > b.size())
        break;
      c.blockSizeAt = at;
      bytes = 4 + std::uint64_t(read32(b, at)); // no wrap at a size of 0xffffffff
    }
    else
    {
      // Topology holds integers of 8, 16 or 32 bits, whatever its float flag says.
      const std::uint64_t scalar = isFloat && type != 7 ? (std::uint64_t(4) << bits) : (std::uint64_t(1) << bits);
      const std::uint64_t perElement = type == 3 ? 4 : (type == 7 && entity == 6 ? 3 : dim + 1) * scalar;
      bytes = elements(b, entity) * perElement;
    }
    if (at + bytes > b.size())
      break;
    c.dataAt = at + (type == 6 ? 4 : 0);
    c.entity = entity;
    c.type = type;
    c.bits = bits;
    at += std::size_t(bytes);
    c.end = at;
    found.push_back(c);
  }
  return found;
}

// The topology chunk of an entity, with handles of 8, 16 or 32 bits, or null.
const ChunkSpan* topology(const std::vector<ChunkSpan>& spans, unsigned entity)
{
  for (const ChunkSpan& c : spans)
    if (c.entity == entity && c.type == 7 && c.bits < 3)
      return &c;
  return nullptr;
}

// Handle i of a topology chunk, signed as OpenMesh reads it.
std::int32_t handle(const std::vector<std::uint8_t>& b, const ChunkSpan& c, std::size_t i)
{
  const std::size_t width = std::size_t(1) << c.bits, at = c.dataAt + width * i;
  if (width == 1)
    return std::int8_t(b[at]);
  if (width == 2)
    return std::int16_t(b[at] | (b[at + 1] << 8));
  return std::int32_t(read32(b, at));
}

void setHandle(std::vector<std::uint8_t>& b, const ChunkSpan& c, std::size_t i, std::int32_t value)
{
  const std::size_t width = std::size_t(1) << c.bits;
  std::memcpy(&b[c.dataAt + width * i], &value, width); // little-endian: the low bytes
}

// The number of handles a topology chunk holds.
std::size_t handles(const ChunkSpan& c)
{
  return (c.end - c.dataAt) >> c.bits;
}

// Removes one face from a file of format 2 and keeps its edges: its halfedges lie on no
// face (their loop stays as it was), the faces after it move down by one, and the other
// face chunks lose its value; custom ones, whose layout is not known here, go whole.
bool deleteFace(std::vector<std::uint8_t>& b, const std::vector<ChunkSpan>& spans, std::mt19937& random)
{
  const ChunkSpan* halfedges = topology(spans, 6);
  const ChunkSpan* faces = topology(spans, 2);
  const std::uint32_t nF = read32(b, 8);
  if (!halfedges || !faces || nF == 0 || handles(*faces) != nF)
    return false;
  const std::int32_t gone = std::int32_t(random() % nF);
  for (std::size_t i = 2; i < handles(*halfedges); i += 3) // next, to-vertex, face
  {
    const std::int32_t face = handle(b, *halfedges, i);
    if (face == gone)
      setHandle(b, *halfedges, i, -1);
    else if (face > gone)
      setHandle(b, *halfedges, i, face - 1);
  }
  // From the back, so that the spans before stay where they are.
  for (auto c = spans.rbegin(); c != spans.rend(); ++c)
  {
    if (c->entity != 2)
      continue;
    const std::size_t valueBytes = (c->end - c->dataAt) / nF;
    if (c->type == 6 || valueBytes * nF != c->end - c->dataAt)
      b.erase(b.begin() + std::ptrdiff_t(c->begin), b.begin() + std::ptrdiff_t(c->end));
    else
      b.erase(b.begin() + std::ptrdiff_t(c->dataAt + valueBytes * std::size_t(gone)),
              b.begin() + std::ptrdiff_t(c->dataAt + valueBytes * (std::size_t(gone) + 1)));
  }
  const std::uint32_t left = nF - 1;
  std::memcpy(&b[8], &left, 4);
  return true;
}

// Changes of the links that keep what OpenMesh's reader and a first look at the links
// accept (every next starts where its halfedge ends), so that the connectivity behind
// them is what breaks: two vertices merged into one (self-loops, figure-eight faces,
// doubled edges, vertices of two fans), a vertex naming another halfedge that leaves it
// (an inner one at the boundary), an element flagged deleted through a custom chunk
// restored into the kernel's status, or a face deleted with its edges kept (deleteFace).
bool mutateLinks(std::vector<std::uint8_t>& b, const std::vector<ChunkSpan>& spans, std::mt19937& random)
{
  auto pick = [&](std::size_t n) { return std::size_t(random() % n); };
  const ChunkSpan* halfedges = topology(spans, 6);
  const std::uint32_t vertices = read32(b, 4);
  const std::size_t nH = halfedges ? handles(*halfedges) / 3 : 0;
  auto to = [&](std::size_t h) { return std::uint32_t(handle(b, *halfedges, 3 * h + 1)); };
  switch (pick(4))
  {
  case 0: // merge vertex `gone` into `kept`
  {
    if (!halfedges || vertices < 2)
      return false;
    const std::uint32_t gone = std::uint32_t(pick(vertices)), kept = std::uint32_t(pick(vertices));
    for (std::size_t h = 0; h < nH; ++h)
      if (to(h) == gone)
        setHandle(b, *halfedges, 3 * h + 1, std::int32_t(kept));
    return true;
  }
  case 1: // a vertex names another of the halfedges leaving it
  {
    const ChunkSpan* named = topology(spans, 0);
    if (!halfedges || !named || vertices == 0 || handles(*named) < vertices)
      return false;
    const std::uint32_t v = std::uint32_t(pick(vertices));
    std::vector<std::uint32_t> leaving;
    for (std::size_t h = 0; h < nH; ++h)
      if (to(h ^ 1) == v)
        leaving.push_back(std::uint32_t(h));
    if (leaving.empty())
      return false;
    setHandle(b, *named, v, std::int32_t(leaving[pick(leaving.size())]));
    return true;
  }
  case 2:
    return deleteFace(b, spans, random);
  default: // one element flagged deleted
  {
    static const char* const statusNames[] = {"v:status", "", "f:status", "", "e:status", "", "h:status"};
    const unsigned entity = unsigned(2 * pick(4));
    const std::uint64_t count = entity == 6 ? 2ull * read32(b, 12) : read32(b, entity == 0 ? 4 : (entity == 2 ? 8 : 12));
    if (count == 0 || count > 4096 || spans.empty())
      return false;
    std::vector<std::uint8_t> chunk = {std::uint8_t(1 << 1 | entity << 2 | 6 << 5), 0};
    const std::string name = statusNames[entity];
    chunk.push_back(std::uint8_t(name.size()));
    chunk.insert(chunk.end(), name.begin(), name.end());
    if (b[3] >= ((2 << 5) | 2))
    {
      const std::string typeName = "StatusInfo";
      chunk.push_back(std::uint8_t(typeName.size()));
      chunk.insert(chunk.end(), typeName.begin(), typeName.end());
    }
    const std::uint32_t blockSize = std::uint32_t(4 * count);
    chunk.insert(chunk.end(), reinterpret_cast<const std::uint8_t*>(&blockSize),
                 reinterpret_cast<const std::uint8_t*>(&blockSize) + 4);
    std::vector<std::uint8_t> flags(std::size_t(4 * count), 0);
    flags[4 * pick(std::size_t(count))] = 1; // OpenMesh's DELETED
    chunk.insert(chunk.end(), flags.begin(), flags.end());
    b.insert(b.begin() + std::ptrdiff_t(spans.back().end), chunk.begin(), chunk.end());
    return true;
  }
  }
}

void replaceString(std::vector<std::uint8_t>& b, std::size_t lengthAt, const std::string& text)
{
  const std::size_t old = b[lengthAt];
  b.erase(b.begin() + std::ptrdiff_t(lengthAt + 1), b.begin() + std::ptrdiff_t(lengthAt + 1 + old));
  b.insert(b.begin() + std::ptrdiff_t(lengthAt + 1), text.begin(), text.end());
  b[lengthAt] = std::uint8_t(text.size());
}

bool mutateChunks(std::vector<std::uint8_t>& b, std::mt19937& random)
{
  const std::vector<ChunkSpan> spans = chunks(b);
  auto pick = [&](std::size_t n) { return std::size_t(random() % n); };
  switch (pick(9))
  {
  case 0: // a header count
  {
    const std::size_t at = 4 + 4 * pick(3);
    const std::uint32_t values[] = {0, 1, 2, 3, 4, read32(b, at) + 1, read32(b, at) - 1, 0xffffffffu};
    const std::uint32_t v = values[pick(8)];
    std::memcpy(&b[at], &v, 4);
    return true;
  }
  case 1: // the version
  {
    const std::uint8_t versions[] = {(1 << 5) | 2, (2 << 5) | 0, (2 << 5) | 1, (2 << 5) | 2, 0};
    b[3] = versions[pick(5)];
    return true;
  }
  case 2:
  case 3:
    return mutateLinks(b, spans, random);
  default: break;
  }
  if (spans.empty())
    return false;
  const ChunkSpan& c = spans[pick(spans.size())];
  std::uint16_t h = std::uint16_t(b[c.begin] | (b[c.begin + 1] << 8));
  switch (pick(9))
  {
  case 0: h = std::uint16_t((h & ~(7u << 2)) | (pick(8) << 2)); break;   // entity
  case 1: h = std::uint16_t((h & ~(15u << 5)) | (pick(8) << 5)); break;  // type
  case 2: h = std::uint16_t((h & ~(7u << 11)) | (pick(8) << 11)); break; // dimensions
  case 3: h = std::uint16_t((h & ~(3u << 14)) | (pick(4) << 14)); break; // bits
  case 4:
    if (c.nameAt)
    {
      replaceString(b, c.nameAt, names[pick(sizeof names / sizeof *names)]);
      return true;
    }
    return false;
  case 5:
    if (c.typeAt)
    {
      replaceString(b, c.typeAt, types[pick(sizeof types / sizeof *types)]);
      return true;
    }
    return false;
  case 6:
    if (c.blockSizeAt)
    {
      const std::uint32_t old = read32(b, c.blockSizeAt);
      const std::uint32_t values[] = {0, 1, 4, 8, old + 1, old - 1, old * 2, old / 2, 0xffffffffu};
      const std::uint32_t v = values[pick(9)];
      std::memcpy(&b[c.blockSizeAt], &v, 4);
      return true;
    }
    return false;
  case 7: // one 32-bit value of the data: a handle, a status, a coordinate
  {
    const std::size_t values = (c.end - c.dataAt) / 4;
    if (values == 0)
      return false;
    const std::size_t at = c.dataAt + 4 * pick(values);
    const std::uint32_t old = read32(b, at);
    // Handles next to the old one, none, the other halfedge of the edge, the deleted flag.
    const std::uint32_t choices[] = {0xffffffffu, 0, 1, 2, old + 1, old - 1, old ^ 1u, old | 1u, std::uint32_t(pick(64))};
    const std::uint32_t v = choices[pick(sizeof choices / sizeof *choices)];
    std::memcpy(&b[at], &v, 4);
    return true;
  }
  default: // copy a chunk to another place, or drop it
  {
    const std::vector<std::uint8_t> chunk(b.begin() + std::ptrdiff_t(c.begin), b.begin() + std::ptrdiff_t(c.end));
    if (random() % 2)
      b.erase(b.begin() + std::ptrdiff_t(c.begin), b.begin() + std::ptrdiff_t(c.end));
    const ChunkSpan& place = spans[pick(spans.size())];
    const std::size_t at = std::min(b.size(), random() % 2 ? place.begin : place.end);
    b.insert(b.begin() + std::ptrdiff_t(at), chunk.begin(), chunk.end());
    return true;
  }
  }
  b[c.begin] = std::uint8_t(h & 0xff);
  b[c.begin + 1] = std::uint8_t(h >> 8);
  return true;
}

} // namespace

extern "C" std::size_t LLVMFuzzerCustomMutator(std::uint8_t* data, std::size_t size, std::size_t maxSize,
                                               unsigned int seed)
{
  std::mt19937 random(seed);
  std::vector<std::uint8_t> bytes(data, data + size);
  if (random() % 2 == 0 && bytes.size() >= headerBytes && mutateChunks(bytes, random) && bytes.size() <= maxSize)
  {
    std::memcpy(data, bytes.data(), bytes.size());
    return bytes.size();
  }
  return LLVMFuzzerMutate(data, size, maxSize);
}
