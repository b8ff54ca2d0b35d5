/*
 * Turns OBJ text into the flat arrays of a ParsedTextMesh in one pass over keyword lines. v, vt,
 * vn, vc, f and fo lines go to their handlers, and every other line is skipped. Each face's
 * corners are appended to one corners array, with faceEnds marking where each face stops and
 * faceLines its line, for a reader to build faces from. Indices become 0-based as they are read.
 * Negative ones resolve against the elements read so far; forward ones are noted and checked once
 * the whole text is read. fileOptions is raised only for what the file holds and wanted asks for.
 */
#include "mtk/ObjTextParser.h"

#include "mtk/DrawableCoordinate.h"
#include "mtk/TextScanning.h"

#include <limits>
#include <utility>
#include <vector>

namespace Orvanta {
namespace mtk {
namespace text {

namespace {

using Options = OpenMesh::IO::Options;

class ObjParser
{
public:
  ObjParser(ParsedTextMesh& mesh, Options& fileOptions, const Options& wanted, std::string& error)
    : mesh_(mesh), fileOptions_(fileOptions), wanted_(wanted), fail_(error)
  {
  }

  bool parse(std::string_view text)
  {
    mesh_.objIndices = true;
    // Guesses from the size of the text, which also bounds them.
    mesh_.points.reserve(text.size() / 48);
    mesh_.corners.reserve(text.size() / 12);
    mesh_.faceEnds.reserve(text.size() / 48);
    const bool read = forEachKeywordLine(text, line_, [this](std::string_view keyword, Words& words) {
      if (keyword == "v")
        return vertex(words);
      if (keyword == "vt")
        return texcoord(words);
      if (keyword == "vn")
        return normal(words);
      if (keyword == "vc")
        return colour(words);
      // "fo" is the face of OBJ's first version, still met in old files.
      if (keyword == "f" || keyword == "fo")
        return face(words);
      // Groups, materials, smoothing, lines and the rest do not change the mesh.
      return true;
    });
    if (!read)
      return false;
    // Forward indices can only be judged once every element of the file is counted, so this check
    // runs after the whole scan.
    return checkForwardIndices();
  }

private:
  // Every remaining word must be a finite number before the count is judged. Example: "vt 0.5"
  // with least 2 fails as "texture coordinate: 1 numbers".
  bool numbers(Words& words, std::size_t least, std::size_t most, std::vector<double>& values, const char* what)
  {
    values.clear();
    std::string_view word;
    while (words.next(word))
    {
      double d = 0;
      if (!parseDouble(word, d))
        return fail_(line_, std::string(what) + ": \"" + std::string(word) + "\" is not a finite number");
      values.push_back(d);
    }
    if (values.size() < least || values.size() > most)
      return fail_(line_, std::string(what) + ": " + std::to_string(values.size()) + " numbers");
    return true;
  }

  bool vertex(Words& words)
  {
    // All of up to seven numbers must parse, but only the first three are range-checked and kept
    // as the point. A fourth number alone, or a seventh, is checked and dropped.
    const std::vector<std::string_view> rest = words.rest();
    if (rest.size() < 3 || rest.size() > 7)
      return fail_(line_, "vertex: " + std::to_string(rest.size()) + " numbers");
    double xyz[3];
    for (std::size_t i = 0; i < rest.size(); ++i)
    {
      double d = 0;
      if (!parseDouble(rest[i], d))
        return fail_(line_, "vertex: \"" + std::string(rest[i]) + "\" is not a finite number");
      if (i < 3 && !isDrawableCoordinate(d))
        return fail_(line_, "vertex: \"" + std::string(rest[i]) + "\" is " + beyondLargestCoordinate);
      if (i < 3)
        xyz[i] = d;
    }
    mesh_.points.emplace_back(xyz[0], xyz[1], xyz[2]);
    // Three numbers after the point are a colour of components from 0 to 1.
    if (rest.size() >= 6 && wanted_.vertex_has_color())
    {
      double rgb[3] = {0, 0, 0};
      for (int i = 0; i < 3; ++i)
        parseDouble(rest[3 + i], rgb[i]);
      addColour(rgb);
    }
    return true;
  }

  bool texcoord(Words& words)
  {
    if (!numbers(words, 2, 3, values_, "texture coordinate"))
      return false;
    // A missing third component becomes 0.
    mesh_.texcoords.emplace_back(float(values_[0]), float(values_[1]), values_.size() > 2 ? float(values_[2]) : 0.f);
    if (wanted_.vertex_has_texcoord())
      fileOptions_ += Options::VertexTexCoord;
    if (wanted_.face_has_texcoord())
      fileOptions_ += Options::FaceTexCoord;
    return true;
  }

  bool normal(Words& words)
  {
    if (!numbers(words, 3, 3, values_, "normal"))
      return false;
    mesh_.normals.emplace_back(values_[0], values_[1], values_[2]);
    if (wanted_.vertex_has_normal())
      fileOptions_ += Options::VertexNormal;
    return true;
  }

  bool colour(Words& words)
  {
    if (!numbers(words, 3, 3, values_, "vertex colour"))
      return false;
    // A vc line is parsed even when colours are not wanted, so a malformed one still fails the
    // parse.
    if (wanted_.vertex_has_color())
      addColour({values_[0], values_[1], values_[2]});
    return true;
  }

  void addColour(const double (&rgb)[3])
  {
    Colour c;
    c.kind = Colour::RgbFloat;
    for (int i = 0; i < 3; ++i)
      c.value[i] = float(rgb[i]);
    mesh_.vertexColours.push_back(c);
    fileOptions_ += Options::VertexColor;
  }

  // A 1-based index, or a negative one counting back from the last element read so far.
  bool index(std::string_view word, std::size_t count, const char* what, std::int32_t& zeroBased)
  {
    // Zero is no OBJ index, and the bounds keep both signs within int32.
    long long value = 0;
    if (!parseLong(word, value) || value == 0 || value > std::numeric_limits<std::int32_t>::max() ||
        value < -std::numeric_limits<std::int32_t>::max())
      return fail_(line_, std::string("face: bad ") + what + " index \"" + std::string(word) + "\"");
    if (value < 0)
    {
      if (-value > static_cast<long long>(count))
        return fail_(line_, std::string("face: ") + what + " index " + std::to_string(value) + " before the first");
      // Example: with 5 points read, -1 becomes 4 and -5 becomes 0, while -6 fails. A positive 3
      // becomes 2 whatever has been read, and noteForward holds it if no third point exists yet.
      zeroBased = std::int32_t(static_cast<long long>(count) + value);
    }
    else
      zeroBased = std::int32_t(value - 1);
    return true;
  }

  bool face(Words& words)
  {
    std::string_view word;
    while (words.next(word))
    {
      Corner corner;
      std::string_view parts[3];
      std::size_t n = 0;
      // Splits the corner at slashes into at most three parts. "3/1/2" gives 3, 1, 2; "3//2" gives
      // 3, an empty part, 2; "3" gives one part. A fourth part fails before it is stored.
      for (std::size_t start = 0;;)
      {
        const std::size_t slash = word.find('/', start);
        if (n == 3)
          return fail_(line_, "face: corner \"" + std::string(word) + "\" has more than three parts");
        parts[n++] = word.substr(start, slash == std::string_view::npos ? std::string_view::npos : slash - start);
        if (slash == std::string_view::npos)
          break;
        start = slash + 1;
      }
      if (!index(parts[0], mesh_.points.size(), "vertex", corner.vertex))
        return false;
      // An empty middle part of three, as in "3//2", leaves corner.texcoord as Corner sets it.
      if (n > 1 && !(n == 3 && parts[1].empty()) && !index(parts[1], mesh_.texcoords.size(), "texture", corner.texcoord))
        return false;
      if (n > 2 && !index(parts[2], mesh_.normals.size(), "normal", corner.normal))
        return false;
      noteForward(corner);
      mesh_.corners.push_back(corner);
    }
    // A face of fewer than three corners is kept here; the reader drops it with its line.
    mesh_.faceEnds.push_back(mesh_.corners.size());
    mesh_.faceLines.push_back(line_);
    return true;
  }

  // Positive indices may name elements that follow the face: such corners are kept with
  // their line and checked at the end.
  void noteForward(const Corner& c)
  {
    // Only indices at or past the current counts are noted; negative and earlier indices are
    // already in range.
    if (c.vertex >= std::int64_t(mesh_.points.size()) || c.texcoord >= std::int64_t(mesh_.texcoords.size()) ||
        c.normal >= std::int64_t(mesh_.normals.size()))
      forward_.push_back({line_, c});
  }

  bool checkForwardIndices()
  {
    // All noted corners are checked for vertices first, then texture coordinates, then normals, so
    // the first vertex fault is reported before any texture one. Adding 1 shows the index as the
    // file wrote it.
    const std::size_t counts[3] = {mesh_.points.size(), mesh_.texcoords.size(), mesh_.normals.size()};
    const char* names[3] = {"vertex", "texture", "normal"};
    for (int k = 0; k < 3; ++k)
      for (const auto& [line, c] : forward_)
      {
        const std::int64_t i = k == 0 ? c.vertex : (k == 1 ? c.texcoord : c.normal);
        if (i >= std::int64_t(counts[k]))
          return fail_(line, std::string("face: ") + names[k] + " index " + std::to_string(i + 1) + " beyond the " +
                               std::to_string(counts[k]) + " in the file");
      }
    return true;
  }

  ParsedTextMesh& mesh_;
  Options& fileOptions_;
  const Options& wanted_;
  Failure fail_;
  std::size_t line_ = 0;
  // One buffer reused by numbers for every line.
  std::vector<double> values_;
  std::vector<std::pair<std::size_t, Corner>> forward_; // line and corner
};

} // namespace

bool parseObj(std::string_view text, ParsedTextMesh& mesh, Options& fileOptions, const Options& wanted, std::string& error)
{
  return ObjParser(mesh, fileOptions, wanted, error).parse(text);
}

} // namespace text
} // namespace mtk
} // namespace Orvanta
