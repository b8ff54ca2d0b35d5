#include "mtk/PreciseTextReader.h"

#include "mtk/FileExtension.h"
#include "mtk/ImportedFace.h"
#include "mtk/ObjTextParser.h"
#include "mtk/OffTextParser.h"
#include "mtk/PlyParser.h"
#include "mtk/RegularFile.h"
#include "mtk/StlParser.h"

#include <algorithm>
#include <cstring>
#include <fstream>
#include <memory>
#include <new>

namespace Orvanta {
namespace mtk {

namespace {

// What is read of a file before its size is allocated, and then per step: enough for
// the header of every format.
const std::size_t headBytes = 64 * 1024;
const std::size_t blockBytes = 1024 * 1024;
static_assert(headBytes >= text::longestPlyHeader);

} // namespace

PreciseTextReader::Format PreciseTextReader::formatOf(const std::string& fileName)
{
  const std::string ext = lowerExtension(fileName);
  if (ext == "obj")
    return Format::Obj;
  if (ext == "off")
    return Format::Off;
  if (ext == "stl")
    return Format::Stl;
  if (ext == "ply")
    return Format::Ply;
  return ext == "stlb" ? Format::StlBinary : Format::None;
}

bool PreciseTextReader::read(const std::string& fileName, GeMeshTemplate& mesh, OpenMesh::IO::Options& options)
{
  const Format format = formatOf(fileName);
  if (format == Format::None)
  {
    error_ = fileName + ": neither an OBJ, OFF, STL nor PLY file name";
    return false;
  }
  warnings_.clear();
  outOfMemory_ = false;
  const std::string notRegular = notARegularFile(fileName);
  if (!notRegular.empty())
  {
    error_ = fileName + ": " + notRegular;
    return false;
  }
  std::unique_ptr<char[]> bytes;
  std::size_t size = 0;
  bool read = false;
  try
  {
    read = load(fileName, format, bytes, size) && this->read(std::string_view(bytes.get(), size), format, mesh, options);
  }
  catch (const std::bad_alloc&)
  {
    outOfMemory_ = true;
    error_ = "reading its " + std::to_string(size) + " bytes needs more memory than there is";
  }
  if (!read)
    error_ = fileName + ": " + error_;
  return read;
}

bool PreciseTextReader::load(const std::string& fileName, Format format, std::unique_ptr<char[]>& bytes,
                             std::size_t& size)
{
  std::ifstream in(fileName, std::ios::binary);
  in.seekg(0, std::ios::end);
  const std::streamoff end = in.tellg();
  in.seekg(0, std::ios::beg);
  if (!in || end < 0)
    return fail("cannot be read");
  size = std::size_t(end);

  // The head decides whether the file may hold NUL bytes before anything of its size is
  // allocated: a text format holds none, and a file of them goes no further. A PLY
  // header must end within it and name no more than the file holds.
  std::string head(std::min(size, headBytes), '\0');
  if (!in.read(&head[0], std::streamsize(head.size())))
    return fail("cannot be read");
  bool binaryPly = false;
  if (format == Format::Ply && !text::judgePlyHead(head, size, binaryPly, error_))
    return false;
  const bool text = format == Format::Obj || (format == Format::Off && !text::offIsBinary(head)) ||
                    (format == Format::Stl && !text::stlIsBinary(head, size)) || (format == Format::Ply && !binaryPly);
  // A ".stl" file of NUL bytes is binary STL of a size that does not match its count.
  const auto noNul = [&](const char* whole, const char* block, std::size_t blockSize) {
    if (noNulByte(whole, block, blockSize))
      return true;
    if (format == Format::Stl && size >= text::stlBinaryHeaderBytes)
      error_ = text::stlSizeMismatch(head, size) + "; nor is it text STL: " + error_;
    return false;
  };
  if (text && !noNul(head.data(), head.data(), head.size()))
    return false;

  bytes.reset(new char[size + 1]); // not cleared first: it is read over at once
  std::copy(head.begin(), head.end(), bytes.get());
  for (std::size_t at = head.size(); at < size; at += blockBytes)
  {
    const std::size_t block = std::min(blockBytes, size - at);
    if (!in.read(bytes.get() + at, std::streamsize(block)))
      return fail("cannot be read");
    if (text && !noNul(bytes.get(), bytes.get() + at, block))
      return false;
  }
  return true;
}

bool PreciseTextReader::noNulByte(const char* text, const char* block, std::size_t blockSize)
{
  const char* nul = static_cast<const char*>(std::memchr(block, '\0', blockSize));
  if (!nul)
    return true;
  return fail("line " + std::to_string(std::count(text, nul, '\n') + 1) + ": a NUL byte, which no text file holds");
}

bool PreciseTextReader::fail(const std::string& why)
{
  error_ = why;
  return false;
}

bool PreciseTextReader::read(std::string_view bytes, Format format, GeMeshTemplate& mesh, OpenMesh::IO::Options& options)
{
  error_.clear();
  warnings_.clear();
  text::ParsedTextMesh parsed;
  OpenMesh::IO::Options fileOptions;
  bool ok = false;
  if (format == Format::Obj)
    ok = text::parseObj(bytes, parsed, fileOptions, options, error_);
  else if (format == Format::Off)
    ok = text::parseOff(bytes, parsed, fileOptions, options, error_);
  else if (format == Format::Stl || format == Format::StlBinary)
    ok = text::parseStl(bytes, format == Format::StlBinary || text::stlIsBinary(bytes), parsed, fileOptions, error_);
  else if (format == Format::Ply)
    ok = text::parsePly(bytes, parsed, fileOptions, options, error_);
  else
    error_ = "neither OBJ, OFF, STL nor PLY";
  if (!ok)
    return false;
  // Faces are checked first: a refused file leaves the mesh as it was.
  std::vector<std::pair<std::size_t, const char*>> dropped; // face and why
  for (std::size_t f = 0, begin = 0; f < parsed.faceEnds.size(); begin = parsed.faceEnds[f++])
  {
    std::vector<OpenMesh::VertexHandle> corners;
    for (std::size_t k = begin; k < parsed.faceEnds[f]; ++k)
      corners.emplace_back(parsed.corners[k].vertex);
    if (corners.size() < 3)
      dropped.emplace_back(f, "face of fewer than three corners");
    else if (repeatsACorner(corners))
      dropped.emplace_back(f, "face repeats a corner");
  }
  auto where = [&parsed](std::size_t f) {
    return f < parsed.faceLines.size() ? "line " + std::to_string(parsed.faceLines[f]) : "face " + std::to_string(f + 1);
  };
  if (!dropped.empty() && dropped.size() == parsed.faceEnds.size())
  {
    error_ = where(dropped.front().first) + ": " + dropped.front().second + "; no face of the file is left";
    return false;
  }
  for (const auto& [f, why] : dropped)
    warnings_.push_back(where(f) + ": " + why + ", dropped");
  parsed.addTo(mesh, options, fileOptions);
  options = fileOptions;
  return true;
}

} // namespace mtk
} // namespace Orvanta
