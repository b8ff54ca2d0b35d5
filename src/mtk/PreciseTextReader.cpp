#include "mtk/PreciseTextReader.h"

#include "mtk/FileExtension.h"
#include "mtk/ImportedFace.h"
#include "mtk/ObjTextParser.h"
#include "mtk/OffTextParser.h"
#include "mtk/RegularFile.h"
#include "mtk/StlParser.h"

#include <fstream>
#include <memory>

namespace Orvanta {
namespace mtk {

PreciseTextReader::Format PreciseTextReader::formatOf(const std::string& fileName)
{
  const std::string ext = lowerExtension(fileName);
  if (ext == "obj")
    return Format::Obj;
  if (ext == "off")
    return Format::Off;
  if (ext == "stl")
    return Format::Stl;
  return ext == "stlb" ? Format::StlBinary : Format::None;
}

bool PreciseTextReader::read(const std::string& fileName, GeMeshTemplate& mesh, OpenMesh::IO::Options& options)
{
  const Format format = formatOf(fileName);
  if (format == Format::None)
  {
    error_ = fileName + ": neither an OBJ, OFF nor STL file name";
    return false;
  }
  warnings_.clear();
  const std::string notRegular = notARegularFile(fileName);
  if (!notRegular.empty())
  {
    error_ = fileName + ": " + notRegular;
    return false;
  }
  std::ifstream in(fileName, std::ios::binary);
  std::unique_ptr<char[]> bytes;
  std::streamoff size = -1;
  if (in)
  {
    in.seekg(0, std::ios::end);
    size = in.tellg();
    in.seekg(0, std::ios::beg);
    if (size >= 0)
    {
      bytes.reset(new char[std::size_t(size) + 1]); // not cleared first: it is read over at once
      in.read(bytes.get(), size);
    }
  }
  if (!in || size < 0)
  {
    error_ = fileName + ": cannot be read";
    return false;
  }
  if (!read(std::string_view(bytes.get(), std::size_t(size)), format, mesh, options))
  {
    error_ = fileName + ": " + error_;
    return false;
  }
  return true;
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
  else
    error_ = "neither OBJ, OFF nor STL";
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
