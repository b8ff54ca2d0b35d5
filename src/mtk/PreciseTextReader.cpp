#include "mtk/PreciseTextReader.h"

#include "mtk/FileExtension.h"
#include "mtk/ObjTextParser.h"
#include "mtk/OffTextParser.h"

#include <fstream>
#include <memory>

namespace Orvanta {
namespace mtk {

PreciseTextReader::Format PreciseTextReader::formatOf(const std::string& fileName)
{
  const std::string ext = lowerExtension(fileName);
  return ext == "obj" ? Format::Obj : (ext == "off" ? Format::Off : Format::None);
}

bool PreciseTextReader::read(const std::string& fileName, GeMeshTemplate& mesh, OpenMesh::IO::Options& options)
{
  const Format format = formatOf(fileName);
  if (format == Format::None)
  {
    error_ = fileName + ": neither an OBJ nor an OFF file name";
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
  text::ParsedTextMesh parsed;
  OpenMesh::IO::Options fileOptions;
  bool ok = false;
  if (format == Format::Obj)
    ok = text::parseObj(bytes, parsed, fileOptions, options, error_);
  else if (format == Format::Off)
    ok = text::parseOff(bytes, parsed, fileOptions, options, error_);
  else
    error_ = "neither OBJ nor OFF";
  if (!ok)
    return false;
  parsed.addTo(mesh, options, fileOptions);
  options = fileOptions;
  return true;
}

} // namespace mtk
} // namespace Orvanta
