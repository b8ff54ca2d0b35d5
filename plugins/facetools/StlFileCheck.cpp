#include "StlFileCheck.h"

#include "mtk/FileExtension.h"

#include <cstdint>
#include <fstream>

namespace {

const std::uint64_t headerBytes = 80;
const std::uint64_t triangleBytes = 50; // normal, three corners (floats), attribute word

} // namespace

bool StlFileCheck::check(const std::string& fileName)
{
  problem_.clear();
  // OpenMesh decides ".stl" files by content and reads them as binary only when the size
  // matches the count; ".stlb" files it always reads as binary.
  if (Orvanta::mtk::lowerExtension(fileName) != "stlb")
    return true;
  std::ifstream in(fileName, std::ios::binary | std::ios::ate);
  if (!in)
    return true; // OpenMesh reports the missing file itself
  const std::uint64_t size = std::uint64_t(in.tellg());
  std::uint32_t triangles = 0;
  in.seekg(std::streamoff(headerBytes));
  if (size < headerBytes + sizeof triangles || !in.read(reinterpret_cast<char*>(&triangles), sizeof triangles))
  {
    problem_ = fileName + ": too short for a binary STL header";
    return false;
  }
  if (triangles > (size - headerBytes - sizeof triangles) / triangleBytes)
  {
    problem_ = fileName + ": " + std::to_string(triangles) + " triangles do not fit in the file";
    return false;
  }
  return true;
}
