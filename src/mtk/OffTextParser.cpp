/*
 * Reads OFF meshes, text or binary, into the flat arrays of a ParsedTextMesh. parse reads the
 * header line, whose prefixes ST, C and N announce texture coordinates, colours and normals. It
 * raises fileOptions for what is both present and wanted. It passes the rest to parseBinary when
 * the header's second word is BINARY, and to parseText otherwise. Both check the vertex and face
 * counts against the bytes left, through countsFit, before reserving anything, then read vertices
 * and faces in order. Corners go to one array, with faceEnds marking each face's end. ColorFloat
 * is judged after text parsing, from the colours actually read.
 */
#include "mtk/OffTextParser.h"

#include "mtk/DrawableCoordinate.h"
#include "mtk/TextScanning.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <limits>

namespace Orvanta {
namespace mtk {
namespace text {

namespace {

using Options = OpenMesh::IO::Options;

// OFF's colour after a vertex or face: three or four numbers, floats when the first one
// has a decimal point; a colour-map index or anything else is skipped, as OpenMesh does.
Colour offColour(const std::vector<std::string_view>& words, std::size_t first, std::size_t count)
{
  // Example: "1 0.5 0 1" gives RgbaFloat, "255 128 0" gives Rgb, and "0 0.5 1" gives Rgb, because
  // only the first word's point decides. Any count but 3 or 4 returns a default-constructed
  // Colour.
  Colour c;
  if (count != 3 && count != 4)
    return c;
  const bool floats = words[first].find('.') != std::string_view::npos;
  for (std::size_t i = 0; i < count; ++i)
  {
    double d = 0;
    parseDouble(words[first + i], d);
    c.value[int(i)] = float(d);
  }
  c.kind = count == 3 ? (floats ? Colour::RgbFloat : Colour::Rgb) : (floats ? Colour::RgbaFloat : Colour::Rgba);
  return c;
}

struct OffHeader
{
  // Header flags, set from the magic word's prefixes.
  bool texcoords = false;
  bool colours = false;
  bool normals = false;
  bool binary = false;
  std::vector<std::string_view> counts; // numbers written on the header line itself
};

class OffParser
{
public:
  OffParser(ParsedTextMesh& mesh, Options& fileOptions, const Options& wanted, std::string& error)
    : mesh_(mesh), fileOptions_(fileOptions), wanted_(wanted), fail_(error)
  {
  }

  bool parse(std::string_view bytes)
  {
    LineCursor lines(bytes);
    std::string_view line;
    if (!lines.next(line))
      return fail_("no OFF header: the file holds no line");
    if (!header(line))
      return false;
    // What the file has and was asked for, as OpenMesh's OFF reader reports it.
    if (header_.texcoords && wanted_.vertex_has_texcoord())
      fileOptions_ += Options::VertexTexCoord;
    if (header_.colours && wanted_.vertex_has_color())
      fileOptions_ += Options::VertexColor;
    if (header_.colours && wanted_.face_has_color())
      fileOptions_ += Options::FaceColor;
    if (header_.normals && wanted_.vertex_has_normal())
      fileOptions_ += Options::VertexNormal;
    if (header_.binary)
    {
      fileOptions_ += Options::Binary;
      return parseBinary(bytes.substr(lines.position()));
    }
    // Binary parsing returns directly, so ColorFloat is only considered for text files.
    if (!parseText(lines, bytes.size()))
      return false;
    auto floats = [](const std::vector<Colour>& colours) {
      return std::any_of(colours.begin(), colours.end(), [](const Colour& c) {
        return c.kind == Colour::RgbFloat || c.kind == Colour::RgbaFloat;
      });
    };
    if ((wanted_.vertex_has_color() && floats(mesh_.vertexColours)) ||
        (wanted_.face_has_color() && floats(mesh_.faceColours)))
      fileOptions_ += Options::ColorFloat;
    return true;
  }

private:
  bool header(std::string_view line)
  {
    Words words(line);
    std::string_view magic;
    words.next(magic);
    // Prefixes are stripped in the fixed order ST, C, N, so "STCNOFF" sets all three, while
    // "CSTOFF" fails as not an OFF header.
    if (magic.substr(0, 2) == "ST")
    {
      header_.texcoords = true;
      magic.remove_prefix(2);
    }
    if (!magic.empty() && magic.front() == 'C')
    {
      header_.colours = true;
      magic.remove_prefix(1);
    }
    if (!magic.empty() && magic.front() == 'N')
    {
      header_.normals = true;
      magic.remove_prefix(1);
    }
    if (!magic.empty() && (magic.front() == '4' || magic.front() == 'n'))
      return fail_(1, "OFF of other than three dimensions is not read");
    if (magic != "OFF")
      return fail_(1, "not an OFF header");
    // The words after the magic are counts in a text header. In a binary header they hold BINARY,
    // so they are dropped and the counts come from the data.
    header_.counts = words.rest();
    if (offIsBinary(line))
    {
      header_.binary = true;
      header_.counts.clear();
    }
    return true;
  }

  // Every element needs a few bytes of the file: counts above that are refused before
  // anything is reserved for them. A face is judged once its corner count is read, so it
  // is given the bytes of that count only (a face of two corners then gets its own
  // reason); what is reserved for faces stays within what faces of three corners fill.
  bool countsFit(long long vertices, long long faces, std::size_t bytesLeft, std::size_t vertexBytes,
                 std::size_t faceBytes, std::size_t triangleBytes, std::size_t line)
  {
    if (vertices < 0 || faces < 0 || vertices > std::numeric_limits<int>::max() ||
        faces > std::numeric_limits<int>::max())
      return fail_(line, "vertex or face count out of range");
    // Each count is first checked alone against the bytes left, which also keeps the products
    // below from overflowing. Example: with 100 bytes, 6 per vertex and 2 per face, 10 vertices
    // and 20 faces need 100 and pass, while 21 faces need 102 and fail.
    if (static_cast<unsigned long long>(vertices) > bytesLeft / vertexBytes ||
        static_cast<unsigned long long>(faces) > bytesLeft / faceBytes ||
        static_cast<unsigned long long>(vertices) * vertexBytes + static_cast<unsigned long long>(faces) * faceBytes >
          bytesLeft + 1) // the last line may lack its line end
      return fail_(line, std::to_string(vertices) + " vertices and " + std::to_string(faces) +
                           " faces do not fit in the file");
    // Example: 500 faces in 1000 bytes at 8 bytes a triangle reserve 125 face ends and 375
    // corners.
    const std::size_t triangles = std::min(std::size_t(faces), bytesLeft / triangleBytes);
    mesh_.points.reserve(std::size_t(vertices));
    mesh_.faceEnds.reserve(triangles);
    mesh_.corners.reserve(triangles * 3);
    return true;
  }

  bool parseText(LineCursor& lines, std::size_t fileSize)
  {
    // Counts come from the header line when it held any, as in "OFF 8 6 0", else from the next
    // line.
    std::vector<std::string_view> counts = header_.counts;
    std::string_view line;
    if (counts.empty())
    {
      if (!lines.next(line))
        return fail_(lines.number() + 1, "vertex and face counts missing");
      counts = Words(line).rest();
    }
    long long nV = 0, nF = 0, nE = 0;
    // The edge count is parsed but not used.
    if (counts.size() < 2 || counts.size() > 3 || !parseLong(counts[0], nV) || !parseLong(counts[1], nF) ||
        (counts.size() == 3 && !parseLong(counts[2], nE)))
      return fail_(lines.number(), "vertex, face and edge counts expected");
    // "0 0 0\n" per vertex, "0\n" per face at least, and "3 0 0 0\n" per sound face.
    if (!countsFit(nV, nF, fileSize - lines.position(), 6, 2, 8, lines.number()))
      return false;

    // A vertex line is the point, then the normal with N, then colour numbers, then two texture
    // numbers last with ST; the colour is whatever lies between. Example: with ST and C, "1 2 3
    // 255 0 0 0.1 0.2" has fixed 3, tail 2 and three colour words.
    const std::size_t fixed = 3 + (header_.normals ? 3 : 0);
    const std::size_t tail = header_.texcoords ? 2 : 0;
    for (long long v = 0; v < nV; ++v)
    {
      if (!lines.next(line))
        return fail_(lines.number(), "the file ends after " + std::to_string(v) + " of " + std::to_string(nV) + " vertices");
      const std::vector<std::string_view> words = Words(line).rest();
      double d[8] = {0, 0, 0, 0, 0, 0, 0, 0};
      // Numbers beyond fixed are only checked to parse; d keeps the point and the normal.
      if (words.size() < fixed + tail)
        return fail_(lines.number(), "vertex: " + std::to_string(words.size()) + " numbers");
      for (std::size_t i = 0; i < words.size(); ++i)
      {
        double x = 0;
        if (!parseDouble(words[i], x))
          return fail_(lines.number(), "vertex: \"" + std::string(words[i]) + "\" is not a finite number");
        if (i < 3 && !isDrawableCoordinate(x))
          return fail_(lines.number(), "vertex: \"" + std::string(words[i]) + "\" is " + beyondLargestCoordinate);
        if (i < fixed)
          d[i] = x;
      }
      mesh_.points.emplace_back(d[0], d[1], d[2]);
      if (header_.normals)
        mesh_.normals.emplace_back(d[3], d[4], d[5]);
      if (header_.colours)
        mesh_.vertexColours.push_back(offColour(words, fixed, words.size() - fixed - tail));
      if (header_.texcoords)
      {
        double u = 0, w = 0;
        // These words already parsed in the loop above.
        parseDouble(words[words.size() - 2], u);
        parseDouble(words[words.size() - 1], w);
        mesh_.texcoords.emplace_back(float(u), float(w), 0.f);
      }
    }

    for (long long f = 0; f < nF; ++f)
    {
      if (!lines.next(line))
        return fail_(lines.number(), "the file ends after " + std::to_string(f) + " of " + std::to_string(nF) + " faces");
      const std::vector<std::string_view> words = Words(line).rest();
      long long n = 0;
      const bool counted = parseLong(words[0], n);
      // A count from 0 to 2 gets its own reason. A negative or unparsed count, or one larger than
      // the numbers on the line, gets the general one.
      if (counted && n >= 0 && n < 3)
        return fail_(lines.number(), "face of " + std::to_string(n) + " corners; a face has three or more");
      if (!counted || n < 3 || static_cast<unsigned long long>(n) > words.size() - 1)
        return fail_(lines.number(), "face: \"" + std::string(words[0]) + "\" corners on a line of " +
                                       std::to_string(words.size()) + " numbers");
      for (long long k = 1; k <= n; ++k)
      {
        long long index = 0;
        if (!parseLong(words[std::size_t(k)], index) || index < 0 || index >= nV)
          return fail_(lines.number(), "face: bad vertex index \"" + std::string(words[std::size_t(k)]) + "\"");
        Corner corner;
        corner.vertex = std::int32_t(index);
        mesh_.corners.push_back(corner);
      }
      // Numbers after the corners must parse even when they are no colour. With C they become the
      // face colour through offColour.
      for (std::size_t k = std::size_t(n) + 1; k < words.size(); ++k)
      {
        double ignored = 0;
        if (!parseDouble(words[k], ignored))
          return fail_(lines.number(), "face: \"" + std::string(words[k]) + "\" is not a number");
      }
      mesh_.faceEnds.push_back(mesh_.corners.size());
      mesh_.faceLines.push_back(lines.number());
      if (header_.colours)
        mesh_.faceColours.push_back(offColour(words, std::size_t(n) + 1, words.size() - std::size_t(n) - 1));
    }
    return true;
  }

  // Binary OFF as OpenMesh writes it: native 32-bit numbers; a vertex is its point, then
  // normal, colour (integers, with alpha when asked for) and texture coordinate as the
  // header says; a face its corner count, the corners and, with colours, its colour.
  bool parseBinary(std::string_view data)
  {
    std::size_t at = 0;
    // Reads four bytes in native order, or fails without moving when fewer are left. at only grows
    // after this check, so data.size() - at never wraps.
    auto take = [&](void* value) {
      if (data.size() - at < 4)
        return false;
      std::memcpy(value, data.data() + at, 4);
      at += 4;
      return true;
    };
    std::int32_t counts[3] = {0, 0, 0};
    if (!take(&counts[0]) || !take(&counts[1]) || !take(&counts[2]))
      return fail_("binary OFF: the counts are missing");
    // The number of colour values per element follows wanted, because the header does not give it.
    const std::size_t colourValues = wanted_.color_has_alpha() ? 4 : 3;
    // Example: "CNOFF BINARY" without alpha takes 4*(3+3+3) = 36 bytes a vertex, and 4*(4+3) = 28
    // for a triangle with its colour.
    const std::size_t vertexBytes =
      4 * (3 + (header_.normals ? 3 : 0) + (header_.colours ? colourValues : 0) + (header_.texcoords ? 2 : 0));
    const std::size_t triangleBytes = 4 * (4 + (header_.colours ? colourValues : 0));
    if (!countsFit(counts[0], counts[1], data.size() - at, vertexBytes, 4, triangleBytes, 2))
      return false;

    auto takeFloats = [&](float* values, std::size_t n) {
      for (std::size_t i = 0; i < n; ++i)
        take(&values[i]);
    };
    auto takeColour = [&]() {
      std::int32_t c[4] = {0, 0, 0, 255};
      for (std::size_t i = 0; i < colourValues; ++i)
        take(&c[i]);
      Colour colour;
      colour.kind = colourValues == 4 ? Colour::Rgba : Colour::Rgb;
      // The cast keeps each integer's low byte, so 256 reads as 0 and -1 as 255. Alpha stays 255
      // when it is not read.
      for (int i = 0; i < 4; ++i)
        colour.value[i] = float(static_cast<unsigned char>(c[i]));
      return colour;
    };
    for (std::int32_t v = 0; v < counts[0]; ++v)
    {
      float p[3] = {0, 0, 0}, n[3] = {0, 0, 0}, t[2] = {0, 0};
      takeFloats(p, 3);
      // Finiteness is tested first, so each failure gets its own message and isDrawableCoordinate
      // sees only finite values.
      if (!std::isfinite(p[0]) || !std::isfinite(p[1]) || !std::isfinite(p[2]))
        return fail_("binary OFF: vertex " + std::to_string(v) + " is not finite");
      if (!isDrawableCoordinate(p[0]) || !isDrawableCoordinate(p[1]) || !isDrawableCoordinate(p[2]))
        return fail_("binary OFF: vertex " + std::to_string(v) + " lies " + beyondLargestCoordinate);
      mesh_.points.emplace_back(p[0], p[1], p[2]);
      if (header_.normals)
      {
        takeFloats(n, 3);
        mesh_.normals.emplace_back(n[0], n[1], n[2]);
      }
      if (header_.colours)
        mesh_.vertexColours.push_back(takeColour());
      if (header_.texcoords)
      {
        takeFloats(t, 2);
        mesh_.texcoords.emplace_back(t[0], t[1], 0.f);
      }
    }
    for (std::int32_t f = 0; f < counts[1]; ++f)
    {
      std::int32_t n = 0;
      const bool counted = take(&n);
      if (counted && n >= 0 && n < 3)
        return fail_("binary OFF: face " + std::to_string(f) + " of " + std::to_string(n) +
                     " corners; a face has three or more");
      // A count larger than the four-byte corners still left is refused, so every corner read
      // below finds its bytes.
      if (!counted || n < 3 || std::size_t(n) > (data.size() - at) / 4)
        return fail_("binary OFF: face " + std::to_string(f) + " has a bad corner count");
      for (std::int32_t k = 0; k < n; ++k)
      {
        std::int32_t index = 0;
        take(&index);
        if (index < 0 || index >= counts[0])
          return fail_("binary OFF: face " + std::to_string(f) + " names vertex " + std::to_string(index));
        Corner corner;
        corner.vertex = index;
        mesh_.corners.push_back(corner);
      }
      mesh_.faceEnds.push_back(mesh_.corners.size());
      if (header_.colours)
      {
        // takeColour does not report short reads, so the room for the face colour is checked here
        // first.
        if (data.size() - at < 4 * colourValues)
          return fail_("binary OFF: the file ends in the colour of face " + std::to_string(f));
        mesh_.faceColours.push_back(takeColour());
      }
    }
    return true;
  }

  ParsedTextMesh& mesh_;
  Options& fileOptions_;
  const Options& wanted_;
  Failure fail_;
  OffHeader header_;
};

} // namespace

bool offIsBinary(std::string_view head)
{
  LineCursor lines(head);
  std::string_view line, magic, second;
  if (!lines.next(line))
    return false;
  Words words(line);
  // True when the first line's second word is BINARY, as in "OFF BINARY" or "COFF BINARY"; the
  // magic word itself is not checked here.
  return words.next(magic) && words.next(second) && second == "BINARY";
}

bool parseOff(std::string_view bytes, ParsedTextMesh& mesh, Options& fileOptions, const Options& wanted, std::string& error)
{
  return OffParser(mesh, fileOptions, wanted, error).parse(bytes);
}

} // namespace text
} // namespace mtk
} // namespace Orvanta
