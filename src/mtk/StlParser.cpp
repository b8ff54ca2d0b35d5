/*
 * Reads an STL file, text or binary, into a ParsedTextMesh of points, corners that index them, and
 * faceEnds holding the running corner count after each triangle. The caller decides the form with
 * stlIsBinary, which goes by the file size alone, and passes that choice to parseStl. The text
 * form is read by a state machine over keyword lines, and the binary form by fixed 50-byte
 * records. Both refuse numbers that are not finite and corners the viewer cannot draw. Both pass
 * every corner through one CornerMerger, so equal float triples become one vertex.
 */
#include "mtk/StlParser.h"

#include "mtk/DrawableCoordinate.h"
#include "mtk/TextScanning.h"

#include <array>
#include <cctype>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <map>

namespace Orvanta {
namespace mtk {
namespace text {

namespace {

const std::size_t headerBytes = 80;
const std::size_t countBytes = 4;
static_assert(headerBytes + countBytes == stlBinaryHeaderBytes);
// Twelve 4-byte floats make 48 bytes, and the attribute word 2 more.
const std::size_t triangleBytes = 50; // normal, three corners (floats), attribute word

using Point = std::array<float, 3>;

// Corners of equal coordinates become one vertex, as OpenMesh's STL reader makes them.
class CornerMerger
{
public:
  explicit CornerMerger(ParsedTextMesh& mesh) : mesh_(mesh) {}

  void add(const Point& p)
  {
    // emplace keeps an existing entry, so found.second marks a new point, whose index is the point
    // count before it is added: corners (0,0,0), (1,0,0), (0,0,0) give two points and the corners
    // 0, 1, 0. As floats compare, -0 and 0 are one key.
    const auto found = vertices_.emplace(p, std::int32_t(mesh_.points.size()));
    if (found.second)
      mesh_.points.emplace_back(p[0], p[1], p[2]);
    Corner corner;
    corner.vertex = found.first->second;
    mesh_.corners.push_back(corner);
  }

private:
  ParsedTextMesh& mesh_;
  std::map<Point, std::int32_t> vertices_;
};

// Case is ignored in the word only: the keyword must be given in lower case, and "SOLID" then
// matches "solid".
bool isKeyword(std::string_view word, const char* keyword)
{
  const std::size_t n = std::strlen(keyword);
  if (word.size() != n)
    return false;
  for (std::size_t i = 0; i < n; ++i)
    if (std::tolower(static_cast<unsigned char>(word[i])) != keyword[i])
      return false;
  return true;
}

class StlTextParser
{
public:
  StlTextParser(ParsedTextMesh& mesh, std::string& error) : mesh_(mesh), merger_(mesh), fail_(error) {}

  bool parse(std::string_view text)
  {
    if (!forEachKeywordLine(text, line_, [this](std::string_view keyword, Words& words) { return step(keyword, words); }))
      return false;
    // Several solids may follow one another; the merger spans them all, so equal corners of
    // different solids share a vertex.
    if (state_ == State::Outside && solids_ > 0)
      return true;
    if (solids_ == 0 && state_ == State::Outside)
      return fail_("no \"solid\" in the file");
    if (state_ == State::InSolid)
      return fail_(line_, "the file ends inside the solid");
    // Reached in the states InFacet, InLoop and LoopClosed.
    return fail_(line_, "the file ends inside the facet of line " + std::to_string(facetLine_));
  }

private:
  // The order a facet needs: solid, facet normal, outer loop, three vertex lines, endloop,
  // endfacet, and endsolid after the last facet.
  enum class State { Outside, InSolid, InFacet, InLoop, LoopClosed };

  bool step(std::string_view keyword, Words& words)
  {
    if (isKeyword(keyword, "solid") && state_ == State::Outside)
    {
      ++solids_;
      state_ = State::InSolid;
      return true;
    }
    if (isKeyword(keyword, "endsolid") && state_ == State::InSolid)
    {
      state_ = State::Outside;
      return true;
    }
    if (isKeyword(keyword, "facet") && state_ == State::InSolid)
    {
      std::string_view normal;
      // The normal's three numbers must be finite floats but are not kept.
      if (!words.next(normal) || !isKeyword(normal, "normal") || !numbers(words, "facet normal"))
        return false;
      state_ = State::InFacet;
      facetLine_ = line_;
      return true;
    }
    if (isKeyword(keyword, "outer") && state_ == State::InFacet)
    {
      std::string_view loop;
      // A third word after "outer loop" is refused too.
      if (!words.next(loop) || !isKeyword(loop, "loop") || words.next(loop))
        return fail_(line_, "\"outer loop\" expected");
      state_ = State::InLoop;
      return true;
    }
    if (isKeyword(keyword, "vertex") && state_ == State::InLoop)
    {
      // facetStart_ is the corner count where this facet began, so a fourth vertex is refused
      // before its numbers are read.
      if (mesh_.corners.size() - facetStart_ == 3)
        return fail_(line_, "a fourth corner in the facet of line " + std::to_string(facetLine_));
      if (!numbers(words, "vertex", true))
        return false;
      merger_.add(values_);
      return true;
    }
    if (isKeyword(keyword, "endloop") && state_ == State::InLoop)
    {
      if (mesh_.corners.size() - facetStart_ != 3)
        return fail_(line_, "the facet of line " + std::to_string(facetLine_) + " has " +
                              std::to_string(mesh_.corners.size() - facetStart_) + " corners");
      state_ = State::LoopClosed;
      return true;
    }
    if (isKeyword(keyword, "endfacet") && state_ == State::LoopClosed)
    {
      // Two triangles leave faceEnds 3 and 6, with the line of each facet kept beside it.
      mesh_.faceEnds.push_back(mesh_.corners.size());
      mesh_.faceLines.push_back(facetLine_);
      facetStart_ = mesh_.corners.size();
      state_ = State::InSolid;
      return true;
    }
    // This also covers any keyword out of order, such as endsolid inside a facet.
    return fail_(line_, quoted(keyword) + " where STL text does not have it");
  }

  // Three finite floats and nothing more; coordinates the viewer can draw when `drawn`.
  bool numbers(Words& words, const char* what, bool drawn = false)
  {
    std::string_view word;
    for (float& value : values_)
    {
      if (!words.next(word))
        return fail_(line_, std::string(what) + ": fewer than three numbers");
      if (!parseFloat(word, value))
        return fail_(line_, std::string(what) + ": " + quoted(word) + " is not a finite float");
      if (drawn && !isDrawableCoordinate(value))
        return fail_(line_, std::string(what) + ": " + quoted(word) + " is " + beyondLargestCoordinate);
    }
    if (words.next(word))
      return fail_(line_, std::string(what) + ": more than three numbers");
    return true;
  }

  ParsedTextMesh& mesh_;
  CornerMerger merger_;
  Failure fail_;
  State state_ = State::Outside;
  int solids_ = 0;
  std::size_t line_ = 0, facetLine_ = 0, facetStart_ = 0;
  Point values_ = {0, 0, 0};
};

std::uint32_t triangleCount(std::string_view bytes)
{
  std::uint32_t count = 0;
  std::memcpy(&count, bytes.data() + headerBytes, countBytes); // little-endian, as the machine
  return count;
}

bool parseBinary(std::string_view bytes, ParsedTextMesh& mesh, std::string& error)
{
  Failure fail(error);
  if (bytes.size() < headerBytes + countBytes)
    return fail("too short for a binary STL header");
  const std::uint64_t count = triangleCount(bytes);
  // An 84-byte header followed by 100 bytes holds 2 triangles; a count of 3 then fails as
  // "triangle 3 of 3 is cut short".
  const std::uint64_t held = (bytes.size() - headerBytes - countBytes) / triangleBytes;
  if (count > held)
    return fail("triangle " + std::to_string(held + 1) + " of " + std::to_string(count) + " is cut short");
  CornerMerger merger(mesh);
  // The count is already bounded by the bytes held, so the reservations grow only with the file's
  // size.
  mesh.points.reserve(std::size_t(count));
  mesh.corners.reserve(std::size_t(3 * count));
  mesh.faceEnds.reserve(std::size_t(count));
  const char* record = bytes.data() + headerBytes + countBytes;
  for (std::uint64_t t = 0; t < count; ++t, record += triangleBytes)
  {
    float values[12];
    std::memcpy(values, record, sizeof values);
    // All twelve numbers must be finite, the normal's among them; only the nine corner coordinates
    // are held to the drawable range.
    for (float v : values)
      if (!std::isfinite(v))
        return fail("triangle " + std::to_string(t + 1) + ": a number that is not finite");
    for (int i = 3; i < 12; ++i) // the corners; the normal is not drawn
      if (!isDrawableCoordinate(values[i]))
        return fail("triangle " + std::to_string(t + 1) + ": a corner " + beyondLargestCoordinate);
    // Corners start at values 3, 6 and 9; the attribute word is skipped.
    for (int k = 1; k <= 3; ++k)
      merger.add({values[3 * k], values[3 * k + 1], values[3 * k + 2]});
    mesh.faceEnds.push_back(mesh.corners.size());
  }
  return true;
}

} // namespace

std::string stlSizeMismatch(std::string_view head, std::uint64_t fileSize)
{
  const std::uint64_t count = triangleCount(head);
  // The count is a 64-bit value, so count times 50 cannot overflow: 2 triangles make 84 + 100 =
  // 184 bytes.
  return "binary STL of " + std::to_string(count) + " triangles is " +
         std::to_string(headerBytes + countBytes + count * triangleBytes) + " bytes long, but the file is " +
         std::to_string(fileSize) + " bytes";
}

bool stlIsBinary(std::string_view bytes)
{
  return stlIsBinary(bytes, bytes.size());
}

bool stlIsBinary(std::string_view head, std::uint64_t fileSize)
{
  // The size alone decides, not the header's first word: a 184-byte file whose count reads 2 is
  // binary.
  return head.size() >= headerBytes + countBytes &&
         headerBytes + countBytes + std::uint64_t(triangleCount(head)) * triangleBytes == fileSize;
}

bool parseStl(std::string_view bytes, bool binary, ParsedTextMesh& mesh, OpenMesh::IO::Options& fileOptions,
              std::string& error)
{
  if (!binary)
    return StlTextParser(mesh, error).parse(bytes);
  // Only the binary form marks fileOptions as Binary.
  fileOptions += OpenMesh::IO::Options::Binary;
  return parseBinary(bytes, mesh, error);
}

} // namespace text
} // namespace mtk
} // namespace Orvanta
