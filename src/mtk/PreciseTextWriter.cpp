/*
 * Writes a GeMeshTemplate as OBJ, OFF, text or binary STL, or text or binary PLY, with coordinates
 * as doubles in 17 significant digits so they read back exactly. preciseTextFormat picks the
 * format from the extension and refuses options the format cannot carry. The stream overload of
 * writePreciseText sends the mesh to one writer per format. Each writer formats into a TextBlock,
 * whose buffer reaches the stream in large writes and is flushed when the block goes out of scope;
 * only after that is the stream flushed and its state checked. The file overload hands the stream
 * overload to writeReplacing.
 */
#include "mtk/PreciseTextWriter.h"

#include "mtk/FileExtension.h"
#include "mtk/ReplacingWrite.h"
#include "mtk/TextScanning.h"

#include <algorithm>
#include <charconv>
#include <cstdint>
#include <cstring>
#include <limits>
#include <vector>

namespace Orvanta {
namespace mtk {

namespace {

using Options = OpenMesh::IO::Options;

/// A double as the text formats write it: the 17 significant digits that keep it whole,
/// as printf's "%.17g" writes them, without the locale. `end` must leave room for
/// longestNumber characters.
char* formatDouble(char* begin, char* end, double value)
{
  // Fixed at max_digits10 (17) significant digits rather than the shortest form, so 0.1 is written
  // as "0.10000000000000001"; general format switches to an exponent only for very large or small
  // values.
  return std::to_chars(begin, end, value, std::chars_format::general, std::numeric_limits<double>::max_digits10).ptr;
}

/// Room for any number written here ("-1.2345678901234567e-308" and the like).
constexpr std::size_t longestNumber = 32;

/// Text and bytes collected in a block and handed to the stream in one write. Numbers
/// are formatted by std::to_chars, which takes no locale and is many times faster than
/// a stream's formatting.
class TextBlock
{
public:
  explicit TextBlock(std::ostream& out) : out_(out) {}
  // Whatever is still buffered reaches the stream here, so the block must be gone before the
  // stream is flushed or checked.
  ~TextBlock() { flush(); }
  // Copying is refused, since a copy's destructor would flush the same buffered bytes a second
  // time.
  TextBlock(const TextBlock&) = delete;
  TextBlock& operator=(const TextBlock&) = delete;

  TextBlock& operator<<(double value)
  {
    // Room is made before formatting because to_chars writes straight into the buffer and stops
    // short when it runs out.
    makeRoom(longestNumber);
    end_ = formatDouble(end_, block_ + sizeof block_, value);
    return *this;
  }

  TextBlock& operator<<(long long value)
  {
    makeRoom(longestNumber);
    end_ = std::to_chars(end_, block_ + sizeof block_, value).ptr;
    return *this;
  }

  // int and size_t go through the long long overload, so one to_chars path formats every integer.
  TextBlock& operator<<(int value) { return *this << static_cast<long long>(value); }
  TextBlock& operator<<(std::size_t value) { return *this << static_cast<long long>(value); }
  TextBlock& operator<<(char c) { return bytes(&c, 1); }
  TextBlock& operator<<(const char* text) { return bytes(text, std::strlen(text)); }

  TextBlock& bytes(const void* data, std::size_t size)
  {
    // Data over half the block is written straight through after a flush, which keeps the order.
    // Smaller data fits an emptied block, so makeRoom followed by memcpy never overruns it.
    if (size > sizeof block_ / 2)
    {
      flush();
      out_.write(static_cast<const char*>(data), static_cast<std::streamsize>(size));
      return *this;
    }
    makeRoom(size);
    std::memcpy(end_, data, size);
    end_ += size;
    return *this;
  }

  void flush()
  {
    out_.write(block_, end_ - block_);
    end_ = block_;
  }

private:
  void makeRoom(std::size_t size)
  {
    // Flushes only when the space left, from end_ to the buffer's end, is less than what comes
    // next.
    if (static_cast<std::size_t>(block_ + sizeof block_ - end_) < size)
      flush();
  }

  std::ostream& out_;
  char block_[64 * 1024];
  char* end_ = block_;
};

void writeTriple(TextBlock& out, const Ge3D& p)
{
  out << p.x << ' ' << p.y << ' ' << p.z;
}

void writeObj(const GeMeshTemplate& mesh, bool normals, bool texCoords, TextBlock& out)
{
  out << "# " << mesh.n_vertices() << " vertices, " << mesh.n_faces() << " faces\n";
  for (auto v : mesh.all_vertices())
  {
    out << "v ";
    writeTriple(out, mesh.point(v));
    out << '\n';
    if (texCoords)
      out << "vt " << double(mesh.texcoord2D(v)[0]) << ' ' << double(mesh.texcoord2D(v)[1]) << '\n';
    if (normals)
    {
      out << "vn ";
      writeTriple(out, mesh.normal(v));
      out << '\n';
    }
  }
  for (auto f : mesh.all_faces())
  {
    out << 'f';
    for (auto v : mesh.fv_range(f))
    {
      // Each vertex writes its own vt and vn lines in vertex order, so one number i names the
      // position, texture coordinate and normal alike.
      const int i = v.idx() + 1; // OBJ counts from 1; normals and texture coordinates share the vertex's number
      out << ' ' << i;
      if (texCoords && normals)
        out << '/' << i << '/' << i;
      else if (texCoords)
        out << '/' << i;
      else if (normals)
        out << "//" << i;
    }
    out << '\n';
  }
}

void writeOff(const GeMeshTemplate& mesh, bool normals, TextBlock& out)
{
  out << (normals ? "NOFF" : "OFF") << '\n';
  // Vertex count, face count and an edge count of 0; the face lines below count vertices from 0,
  // unlike OBJ.
  out << mesh.n_vertices() << ' ' << mesh.n_faces() << " 0\n";
  for (auto v : mesh.all_vertices())
  {
    writeTriple(out, mesh.point(v));
    if (normals)
    {
      out << ' ';
      writeTriple(out, mesh.normal(v));
    }
    out << '\n';
  }
  for (auto f : mesh.all_faces())
  {
    out << static_cast<std::size_t>(mesh.valence(f));
    for (auto v : mesh.fv_range(f))
      out << ' ' << v.idx();
    out << '\n';
  }
}

/// Calls `triangle` with the corners of each triangle of the mesh's faces: a larger face
/// becomes the fan around its first vertex, as STL holds triangles only.
template <class Triangle>
void forEachFanTriangle(const GeMeshTemplate& mesh, Triangle triangle)
{
  std::vector<Ge3D> corners;
  for (auto f : mesh.all_faces())
  {
    corners.clear();
    for (auto v : mesh.fv_range(f))
      corners.push_back(mesh.point(v));
    // A face of n corners gives n−2 triangles, e.g. a, b, c, d gives (a, b, c) and (a, c, d); a
    // face of fewer than three corners gives none.
    for (std::size_t k = 1; k + 1 < corners.size(); ++k)
    {
      const Ge3D* fan[] = {&corners[0], &corners[k], &corners[k + 1]};
      // The facet normal is the normalized cross product of the two edges that leave the first
      // corner.
      triangle(fan, cross(*fan[1] - *fan[0], *fan[2] - *fan[0]).normalized());
    }
  }
}

void writeStl(const GeMeshTemplate& mesh, TextBlock& out)
{
  // Text STL uses writeTriple, so its coordinates carry the full 17 digits rather than float
  // precision.
  out << "solid\n";
  forEachFanTriangle(mesh, [&out](const Ge3D* const* triangle, const Ge3D& normal) {
    out << "facet normal ";
    writeTriple(out, normal);
    out << "\nouter loop\n";
    for (int i = 0; i < 3; ++i)
    {
      out << "vertex ";
      writeTriple(out, *triangle[i]);
      out << '\n';
    }
    out << "endloop\nendfacet\n";
  });
  out << "endsolid\n";
}

/// The bytes of an unsigned value of `size` bytes in the given order, whatever the
/// machine's order.
void writeOrdered(TextBlock& out, std::uint64_t value, int size, bool bigEndian)
{
  unsigned char bytes[8];
  for (int i = 0; i < size; ++i)
    bytes[bigEndian ? size - 1 - i : i] = static_cast<unsigned char>((value >> (8 * i)) & 0xffu);
  out.bytes(bytes, static_cast<std::size_t>(size));
}

void writeLittleEndian(TextBlock& out, std::uint32_t value, int size)
{
  // STL's counts and attribute words are always little endian.
  writeOrdered(out, value, size, false);
}

void writeFloat(TextBlock& out, double value, bool bigEndian = false)
{
  // The float's bits are copied through memcpy and ordered as an integer, so the machine's own
  // byte order plays no part.
  const float f = static_cast<float>(value);
  std::uint32_t bits = 0;
  std::memcpy(&bits, &f, sizeof bits);
  writeOrdered(out, bits, 4, bigEndian);
}

void writeDouble(TextBlock& out, double value, bool bigEndian)
{
  std::uint64_t bits = 0;
  std::memcpy(&bits, &value, sizeof bits);
  writeOrdered(out, bits, 8, bigEndian);
}

void writeFloatTriple(TextBlock& out, const Ge3D& p)
{
  // Always little endian: only STL, whose byte order is fixed, uses this.
  writeFloat(out, p.x);
  writeFloat(out, p.y);
  writeFloat(out, p.z);
}

/// Binary STL: an 80-byte header, the triangle count, then per triangle its normal, its
/// three corners (floats) and a zero attribute word. The count is that of the triangles
/// actually written, so that a reader never runs past the end.
void writeStlBinary(const GeMeshTemplate& mesh, TextBlock& out)
{
  std::uint32_t count = 0;
  // A first pass counts the fan triangles so that the count in front equals exactly what the
  // second pass writes.
  forEachFanTriangle(mesh, [&count](const Ge3D* const*, const Ge3D&) { ++count; });
  // A header that starts with "solid" would pass for text with some readers.
  char header[80] = "binary STL";
  out.bytes(header, sizeof header);
  writeLittleEndian(out, count, 4);
  forEachFanTriangle(mesh, [&out](const Ge3D* const* triangle, const Ge3D& normal) {
    writeFloatTriple(out, normal);
    for (int i = 0; i < 3; ++i)
      writeFloatTriple(out, *triangle[i]);
    writeLittleEndian(out, 0, 2);
  });
}

/// What a PLY file of the mesh holds besides positions and faces.
struct PlyContent
{
  bool normals = false;
  bool vertexColours = false;
  bool texCoords = false;
  bool faceColours = false;
  bool binary = false;
  bool bigEndian = false;
  bool wideCounts = false; ///< a face of more corners than a byte counts
};

void writePlyHeader(const GeMeshTemplate& mesh, const PlyContent& content, TextBlock& out)
{
  out << "ply\nformat "
      << (!content.binary ? "ascii" : content.bigEndian ? "binary_big_endian" : "binary_little_endian") << " 1.0\n";
  out << "element vertex " << mesh.n_vertices() << "\nproperty double x\nproperty double y\nproperty double z\n";
  if (content.normals)
    out << "property double nx\nproperty double ny\nproperty double nz\n";
  if (content.vertexColours)
    out << "property uchar red\nproperty uchar green\nproperty uchar blue\n";
  if (content.texCoords)
    out << "property float u\nproperty float v\n";
  // The list count is one byte unless a face needs more; corner indices are always 4-byte int.
  out << "element face " << mesh.n_faces() << "\nproperty list " << (content.wideCounts ? "int" : "uchar")
      << " int vertex_indices\n";
  if (content.faceColours)
    out << "property uchar red\nproperty uchar green\nproperty uchar blue\n";
  out << "end_header\n";
}

/// Text PLY: a line per vertex and per face, coordinates and normals with 17 digits.
void writePlyText(const GeMeshTemplate& mesh, const PlyContent& content, TextBlock& out)
{
  for (auto v : mesh.all_vertices())
  {
    writeTriple(out, mesh.point(v));
    if (content.normals)
    {
      out << ' ';
      writeTriple(out, mesh.normal(v));
    }
    if (content.vertexColours)
      out << ' ' << int(mesh.color(v)[0]) << ' ' << int(mesh.color(v)[1]) << ' ' << int(mesh.color(v)[2]);
    if (content.texCoords)
      out << ' ' << double(mesh.texcoord2D(v)[0]) << ' ' << double(mesh.texcoord2D(v)[1]);
    out << '\n';
  }
  for (auto f : mesh.all_faces())
  {
    out << static_cast<std::size_t>(mesh.valence(f));
    for (auto v : mesh.fv_range(f))
      out << ' ' << v.idx();
    if (content.faceColours)
      out << ' ' << int(mesh.color(f)[0]) << ' ' << int(mesh.color(f)[1]) << ' ' << int(mesh.color(f)[2]);
    out << '\n';
  }
}

/// Binary PLY of the types the header names: doubles, int indices, byte colours.
void writePlyBinary(const GeMeshTemplate& mesh, const PlyContent& content, TextBlock& out)
{
  const bool big = content.bigEndian;
  // Writes three bytes starting at the colour's first channel, matching the header's three uchar
  // properties.
  const auto colour = [&out](const GeMesh3DTrait::Color& c) { out.bytes(&c[0], 3); };
  for (auto v : mesh.all_vertices())
  {
    for (int k = 0; k < 3; ++k)
      writeDouble(out, mesh.point(v)[k], big);
    if (content.normals)
      for (int k = 0; k < 3; ++k)
        writeDouble(out, mesh.normal(v)[k], big);
    if (content.vertexColours)
      colour(mesh.color(v));
    if (content.texCoords)
    {
      writeFloat(out, mesh.texcoord2D(v)[0], big);
      writeFloat(out, mesh.texcoord2D(v)[1], big);
    }
  }
  for (auto f : mesh.all_faces())
  {
    // The valence goes out in 1 or 4 bytes to match the count type the header named.
    writeOrdered(out, mesh.valence(f), content.wideCounts ? 4 : 1, big);
    for (auto v : mesh.fv_range(f))
      writeOrdered(out, static_cast<std::uint32_t>(v.idx()), 4, big);
    if (content.faceColours)
      colour(mesh.color(f));
  }
}

void writePly(const GeMeshTemplate& mesh, bool binary, const Options& options, TextBlock& out)
{
  PlyContent content;
  // Each extra goes in only when the options ask for it and the mesh has it, so the header never
  // names absent data.
  content.normals = options.check(Options::VertexNormal) && mesh.has_vertex_normals();
  content.vertexColours = options.check(Options::VertexColor) && mesh.has_vertex_colors();
  content.texCoords = options.check(Options::VertexTexCoord) && mesh.has_vertex_texcoords2D();
  content.faceColours = options.check(Options::FaceColor) && mesh.has_face_colors();
  content.binary = binary;
  content.bigEndian = options.check(Options::MSB);
  // A single face over 255 corners switches the count type to int for every face, since PLY has
  // one type per property.
  for (auto f : mesh.all_faces())
    content.wideCounts = content.wideCounts || mesh.valence(f) > 255;
  writePlyHeader(mesh, content, out);
  if (binary)
    writePlyBinary(mesh, content, out);
  else
    writePlyText(mesh, content, out);
}

} // namespace

// The float a reader gets from the text STL digits of `value`: the 17-digit form is rounded once
// to float by parseFloat.
float stlTextFloat(double value)
{
  char digits[longestNumber];
  float read = 0;
  text::parseFloat(std::string_view(digits, std::size_t(formatDouble(digits, digits + sizeof digits, value) - digits)),
                   read);
  return read;
}

PreciseTextFormat preciseTextFormat(const std::string& fileName, const Options& options)
{
  const std::string ext = lowerExtension(fileName);
  // Vertex normals are allowed for every format that reaches the final check; OBJ adds texture
  // coordinates, and PLY adds colours, texture coordinates and the binary and byte-order flags.
  Options::value_type allowed = Options::VertexNormal;
  PreciseTextFormat format = PreciseTextFormat::None;
  if (ext == "obj")
  {
    format = PreciseTextFormat::Obj;
    allowed |= Options::VertexTexCoord;
  }
  else if (ext == "off")
    format = PreciseTextFormat::Off;
  else if (ext == "stl")
    return options.check(Options::Binary) ? PreciseTextFormat::StlBinary : PreciseTextFormat::Stl;
  else if (ext == "stlb")
    return PreciseTextFormat::StlBinary;
  else if (ext == "ply")
  {
    format = options.check(Options::Binary) ? PreciseTextFormat::PlyBinary : PreciseTextFormat::Ply;
    allowed |= Options::VertexColor | Options::FaceColor | Options::VertexTexCoord | Options::Binary | Options::MSB |
               Options::LSB;
  }
  const Options::value_type requested = static_cast<Options::value_type>(options);
  // One requested flag outside `allowed` yields None, e.g. VertexColor for OBJ; an unknown
  // extension leaves format at None whatever is requested.
  return (requested & ~allowed) == 0 ? format : PreciseTextFormat::None;
}

bool writePreciseText(const GeMeshTemplate& mesh, PreciseTextFormat format, const Options& options, std::ostream& out)
{
  const bool normals = options.check(Options::VertexNormal) && mesh.has_vertex_normals();
  const bool texCoords = options.check(Options::VertexTexCoord) && mesh.has_vertex_texcoords2D();
  {
    TextBlock block(out);
    if (format == PreciseTextFormat::Obj)
      writeObj(mesh, normals, texCoords, block);
    else if (format == PreciseTextFormat::Off)
      writeOff(mesh, normals, block);
    else if (format == PreciseTextFormat::Stl)
      writeStl(mesh, block);
    else if (format == PreciseTextFormat::StlBinary)
      writeStlBinary(mesh, block);
    else if (format == PreciseTextFormat::Ply || format == PreciseTextFormat::PlyBinary)
      writePly(mesh, format == PreciseTextFormat::PlyBinary, options, block);
    else
      return false;
  }
  out.flush();
  // The stream's state after the flush reports any failed write of the whole output.
  return static_cast<bool>(out);
}

bool writePreciseText(const GeMeshTemplate& mesh, PreciseTextFormat format, const Options& options,
                      const std::string& fileName)
{
  if (format == PreciseTextFormat::None)
    return false;
  // The result is what writeReplacing reports in `written`; the stream overload's own return value
  // is not passed on.
  return writeReplacing(fileName, [&](std::ostream& out) { writePreciseText(mesh, format, options, out); }).written;
}

} // namespace mtk
} // namespace Orvanta
