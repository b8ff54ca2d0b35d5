#include "mtk/PreciseTextReader.h"

#include <OpenMesh/Core/IO/importer/ImporterT.hh>

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <fstream>
#include <limits>
#include <memory>
#include <vector>

namespace Orvanta {
namespace mtk {

namespace {

using Options = OpenMesh::IO::Options;
using Importer = OpenMesh::IO::ImporterT<GeMeshTemplate>;
using VertexHandle = OpenMesh::VertexHandle;
using FaceHandle = OpenMesh::FaceHandle;

// The significant lines of a text: blank lines and comments ('#' to the line end) are
// skipped, surrounding white space is cut.
class LineCursor
{
public:
  explicit LineCursor(std::string_view text) : text_(text) {}

  bool next(std::string_view& line)
  {
    while (position_ < text_.size())
    {
      std::size_t end = text_.find('\n', position_);
      if (end == std::string_view::npos)
        end = text_.size();
      line = text_.substr(position_, end - position_);
      position_ = end + 1;
      ++number_;
      const std::size_t comment = line.find('#');
      if (comment != std::string_view::npos)
        line = line.substr(0, comment);
      line = trimmed(line);
      if (!line.empty())
        return true;
    }
    return false;
  }

  /// The number of the line last returned, counted from 1.
  std::size_t number() const { return number_; }
  /// Where the text after the line last returned begins.
  std::size_t position() const { return std::min(position_, text_.size()); }

  static bool isBlank(char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\v' || c == '\f'; }

  static std::string_view trimmed(std::string_view s)
  {
    while (!s.empty() && isBlank(s.front()))
      s.remove_prefix(1);
    while (!s.empty() && isBlank(s.back()))
      s.remove_suffix(1);
    return s;
  }

private:
  std::string_view text_;
  std::size_t position_ = 0;
  std::size_t number_ = 0;
};

// The words of one line, separated by blanks.
class Words
{
public:
  explicit Words(std::string_view line) : rest_(line) {}

  bool next(std::string_view& word)
  {
    std::size_t begin = 0;
    while (begin < rest_.size() && LineCursor::isBlank(rest_[begin]))
      ++begin;
    if (begin == rest_.size())
      return false;
    std::size_t end = begin;
    while (end < rest_.size() && !LineCursor::isBlank(rest_[end]))
      ++end;
    word = rest_.substr(begin, end - begin);
    rest_ = rest_.substr(end);
    return true;
  }

  std::vector<std::string_view> rest()
  {
    std::vector<std::string_view> words;
    std::string_view word;
    while (next(word))
      words.push_back(word);
    return words;
  }

private:
  std::string_view rest_;
};

// A finite number written in full; a leading '+' is allowed as in C's strtod.
bool parseDouble(std::string_view word, double& value)
{
  if (word.size() > 1 && word.front() == '+' && word[1] != '-')
    word.remove_prefix(1);
  const char* end = word.data() + word.size();
  const auto result = std::from_chars(word.data(), end, value);
  return result.ec == std::errc() && result.ptr == end && std::isfinite(value);
}

bool parseLong(std::string_view word, long long& value)
{
  if (word.size() > 1 && word.front() == '+' && word[1] != '-')
    word.remove_prefix(1);
  const char* end = word.data() + word.size();
  const auto result = std::from_chars(word.data(), end, value);
  return result.ec == std::errc() && result.ptr == end;
}

// A colour as the file gives it; the importer converts each kind as OpenMesh's readers do.
struct Colour
{
  enum Kind { None, Rgb, Rgba, RgbFloat, RgbaFloat } kind = None;
  OpenMesh::Vec4f value;
};

void setColour(Importer& importer, VertexHandle vh, const Colour& c)
{
  const OpenMesh::Vec4f& v = c.value;
  switch (c.kind)
  {
  case Colour::Rgb: importer.set_color(vh, OpenMesh::Vec3uc(v[0], v[1], v[2])); break;
  case Colour::Rgba: importer.set_color(vh, OpenMesh::Vec4uc(v[0], v[1], v[2], v[3])); break;
  case Colour::RgbFloat: importer.set_color(vh, OpenMesh::Vec3f(v[0], v[1], v[2])); break;
  case Colour::RgbaFloat: importer.set_color(vh, v); break;
  case Colour::None: break;
  }
}

void setColour(Importer& importer, FaceHandle fh, const Colour& c)
{
  const OpenMesh::Vec4f& v = c.value;
  switch (c.kind)
  {
  case Colour::Rgb: importer.set_color(fh, OpenMesh::Vec3uc(v[0], v[1], v[2])); break;
  case Colour::Rgba: importer.set_color(fh, OpenMesh::Vec4uc(v[0], v[1], v[2], v[3])); break;
  case Colour::RgbFloat: importer.set_color(fh, OpenMesh::Vec3f(v[0], v[1], v[2])); break;
  case Colour::RgbaFloat: importer.set_color(fh, v); break;
  case Colour::None: break;
  }
}

// OFF's colour after a vertex or face: three or four numbers, floats when the first one
// has a decimal point; a colour-map index or anything else is skipped, as OpenMesh does.
Colour offColour(const std::vector<std::string_view>& words, std::size_t first, std::size_t count)
{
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

// One corner of a face: zero-based indices, -1 where the file gives none.
struct Corner
{
  std::int32_t vertex = -1;
  std::int32_t texcoord = -1;
  std::int32_t normal = -1;
};

// What a file holds, parsed before anything goes into the mesh.
struct ParsedMesh
{
  std::vector<OpenMesh::Vec3d> points;
  std::vector<OpenMesh::Vec3d> normals;         // OBJ: its own list; OFF: one per vertex or none
  std::vector<OpenMesh::Vec3f> texcoords;       // (u, v, w); OFF: one per vertex or none
  std::vector<Colour> vertexColours;            // one per vertex or none (OBJ: in file order)
  std::vector<Colour> faceColours;              // one per face or none
  std::vector<Corner> corners;
  std::vector<std::size_t> faceEnds;            // end of each face's corners
  bool objIndices = false;                      // corners name their own normal and texcoord
};

class Failure
{
public:
  explicit Failure(std::string& error) : error_(error) {}
  bool operator()(std::size_t line, const std::string& what)
  {
    error_ = "line " + std::to_string(line) + ": " + what;
    return false;
  }
  bool operator()(const std::string& what)
  {
    error_ = what;
    return false;
  }

private:
  std::string& error_;
};

// --- OBJ -------------------------------------------------------------------------------

class ObjParser
{
public:
  ObjParser(ParsedMesh& mesh, Options& fileOptions, const Options& wanted, std::string& error)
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
    LineCursor lines(text);
    std::string_view line;
    while (lines.next(line))
    {
      line_ = lines.number();
      Words words(line);
      std::string_view keyword;
      words.next(keyword);
      bool ok = true;
      if (keyword == "v")
        ok = vertex(words);
      else if (keyword == "vt")
        ok = texcoord(words);
      else if (keyword == "vn")
        ok = normal(words);
      else if (keyword == "vc")
        ok = colour(words);
      else if (keyword == "f")
        ok = face(words);
      // Groups, materials, smoothing, lines and the rest do not change the mesh.
      if (!ok)
        return false;
    }
    return checkForwardIndices();
  }

private:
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
    const std::vector<std::string_view> rest = words.rest();
    if (rest.size() < 3 || rest.size() > 7)
      return fail_(line_, "vertex: " + std::to_string(rest.size()) + " numbers");
    double xyz[3];
    for (std::size_t i = 0; i < rest.size(); ++i)
    {
      double d = 0;
      if (!parseDouble(rest[i], d))
        return fail_(line_, "vertex: \"" + std::string(rest[i]) + "\" is not a finite number");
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
    long long value = 0;
    if (!parseLong(word, value) || value == 0 || value > std::numeric_limits<std::int32_t>::max() ||
        value < -std::numeric_limits<std::int32_t>::max())
      return fail_(line_, std::string("face: bad ") + what + " index \"" + std::string(word) + "\"");
    if (value < 0)
    {
      if (-value > static_cast<long long>(count))
        return fail_(line_, std::string("face: ") + what + " index " + std::to_string(value) + " before the first");
      zeroBased = std::int32_t(static_cast<long long>(count) + value);
    }
    else
      zeroBased = std::int32_t(value - 1);
    return true;
  }

  bool face(Words& words)
  {
    const std::size_t first = mesh_.corners.size();
    std::string_view word;
    while (words.next(word))
    {
      Corner corner;
      std::string_view parts[3];
      std::size_t n = 0;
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
      if (n > 1 && !(n == 3 && parts[1].empty()) && !index(parts[1], mesh_.texcoords.size(), "texture", corner.texcoord))
        return false;
      if (n > 2 && !index(parts[2], mesh_.normals.size(), "normal", corner.normal))
        return false;
      noteForward(corner);
      mesh_.corners.push_back(corner);
    }
    if (mesh_.corners.size() - first < 3)
    {
      mesh_.corners.resize(first);
      return fail_(line_, "face: fewer than three corners");
    }
    mesh_.faceEnds.push_back(mesh_.corners.size());
    return true;
  }

  // Positive indices may name elements that follow the face; they are checked at the end.
  void noteForward(const Corner& c)
  {
    if (c.vertex >= std::int64_t(mesh_.points.size()) && forwardLine_[0] == 0)
      forwardLine_[0] = line_;
    if (c.texcoord >= std::int64_t(mesh_.texcoords.size()) && forwardLine_[1] == 0)
      forwardLine_[1] = line_;
    if (c.normal >= std::int64_t(mesh_.normals.size()) && forwardLine_[2] == 0)
      forwardLine_[2] = line_;
    maxIndex_[0] = std::max(maxIndex_[0], c.vertex);
    maxIndex_[1] = std::max(maxIndex_[1], c.texcoord);
    maxIndex_[2] = std::max(maxIndex_[2], c.normal);
  }

  bool checkForwardIndices()
  {
    const std::size_t counts[3] = {mesh_.points.size(), mesh_.texcoords.size(), mesh_.normals.size()};
    const char* names[3] = {"vertex", "texture", "normal"};
    for (int k = 0; k < 3; ++k)
      if (maxIndex_[k] >= std::int64_t(counts[k]))
      {
        // Find the first face naming the missing element, for the message.
        for (const Corner& c : mesh_.corners)
        {
          const std::int64_t i = k == 0 ? c.vertex : (k == 1 ? c.texcoord : c.normal);
          if (i >= std::int64_t(counts[k]))
            return fail_(forwardLine_[k], std::string("face: ") + names[k] + " index " + std::to_string(i + 1) +
                                              " beyond the " + std::to_string(counts[k]) + " in the file");
        }
      }
    return true;
  }

  ParsedMesh& mesh_;
  Options& fileOptions_;
  const Options& wanted_;
  Failure fail_;
  std::size_t line_ = 0;
  std::vector<double> values_;
  std::size_t forwardLine_[3] = {0, 0, 0};
  std::int32_t maxIndex_[3] = {-1, -1, -1};
};

// --- OFF -------------------------------------------------------------------------------

struct OffHeader
{
  bool texcoords = false;
  bool colours = false;
  bool normals = false;
  bool binary = false;
  std::vector<std::string_view> counts; // numbers written on the header line itself
};

class OffParser
{
public:
  OffParser(ParsedMesh& mesh, Options& fileOptions, const Options& wanted, std::string& error)
    : mesh_(mesh), fileOptions_(fileOptions), wanted_(wanted), fail_(error)
  {
  }

  bool parse(std::string_view bytes)
  {
    LineCursor lines(bytes);
    std::string_view line;
    if (!lines.next(line) || !header(line))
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
    header_.counts = words.rest();
    if (!header_.counts.empty() && header_.counts.front() == "BINARY")
    {
      header_.binary = true;
      header_.counts.clear();
    }
    return true;
  }

  // Every element needs a few bytes of the file: counts above that are refused before
  // anything is reserved for them.
  bool countsFit(long long vertices, long long faces, std::size_t bytesLeft, std::size_t vertexBytes,
                 std::size_t faceBytes, std::size_t line)
  {
    if (vertices < 0 || faces < 0 || vertices > std::numeric_limits<int>::max() ||
        faces > std::numeric_limits<int>::max())
      return fail_(line, "vertex or face count out of range");
    if (static_cast<unsigned long long>(vertices) > bytesLeft / vertexBytes ||
        static_cast<unsigned long long>(faces) > bytesLeft / faceBytes ||
        static_cast<unsigned long long>(vertices) * vertexBytes + static_cast<unsigned long long>(faces) * faceBytes >
          bytesLeft + 1) // the last line may lack its line end
      return fail_(line, std::to_string(vertices) + " vertices and " + std::to_string(faces) +
                           " faces do not fit in the file");
    mesh_.points.reserve(std::size_t(vertices));
    mesh_.faceEnds.reserve(std::size_t(faces));
    mesh_.corners.reserve(std::size_t(faces) * 3);
    return true;
  }

  bool parseText(LineCursor& lines, std::size_t fileSize)
  {
    std::vector<std::string_view> counts = header_.counts;
    std::string_view line;
    if (counts.empty())
    {
      if (!lines.next(line))
        return fail_(lines.number() + 1, "vertex and face counts missing");
      counts = Words(line).rest();
    }
    long long nV = 0, nF = 0, nE = 0;
    if (counts.size() < 2 || counts.size() > 3 || !parseLong(counts[0], nV) || !parseLong(counts[1], nF) ||
        (counts.size() == 3 && !parseLong(counts[2], nE)))
      return fail_(lines.number(), "vertex, face and edge counts expected");
    // "0 0 0\n" per vertex and "3 0 0 0\n" per face at least.
    if (!countsFit(nV, nF, fileSize - lines.position(), 6, 8, lines.number()))
      return false;

    const std::size_t fixed = 3 + (header_.normals ? 3 : 0);
    const std::size_t tail = header_.texcoords ? 2 : 0;
    for (long long v = 0; v < nV; ++v)
    {
      if (!lines.next(line))
        return fail_(lines.number(), "the file ends after " + std::to_string(v) + " of " + std::to_string(nV) + " vertices");
      const std::vector<std::string_view> words = Words(line).rest();
      double d[8] = {0, 0, 0, 0, 0, 0, 0, 0};
      if (words.size() < fixed + tail)
        return fail_(lines.number(), "vertex: " + std::to_string(words.size()) + " numbers");
      for (std::size_t i = 0; i < words.size(); ++i)
      {
        double x = 0;
        if (!parseDouble(words[i], x))
          return fail_(lines.number(), "vertex: \"" + std::string(words[i]) + "\" is not a finite number");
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
      if (!parseLong(words[0], n) || n < 3 || static_cast<unsigned long long>(n) > words.size() - 1)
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
      for (std::size_t k = std::size_t(n) + 1; k < words.size(); ++k)
      {
        double ignored = 0;
        if (!parseDouble(words[k], ignored))
          return fail_(lines.number(), "face: \"" + std::string(words[k]) + "\" is not a number");
      }
      mesh_.faceEnds.push_back(mesh_.corners.size());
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
    const std::size_t colourValues = wanted_.color_has_alpha() ? 4 : 3;
    const std::size_t vertexBytes =
      4 * (3 + (header_.normals ? 3 : 0) + (header_.colours ? colourValues : 0) + (header_.texcoords ? 2 : 0));
    const std::size_t faceBytes = 4 * (4 + (header_.colours ? colourValues : 0));
    if (!countsFit(counts[0], counts[1], data.size() - at, vertexBytes, faceBytes, 2))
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
      for (int i = 0; i < 4; ++i)
        colour.value[i] = float(static_cast<unsigned char>(c[i]));
      return colour;
    };
    for (std::int32_t v = 0; v < counts[0]; ++v)
    {
      float p[3] = {0, 0, 0}, n[3] = {0, 0, 0}, t[2] = {0, 0};
      takeFloats(p, 3);
      if (!std::isfinite(p[0]) || !std::isfinite(p[1]) || !std::isfinite(p[2]))
        return fail_("binary OFF: vertex " + std::to_string(v) + " is not finite");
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
      if (!take(&n) || n < 3 || std::size_t(n) > (data.size() - at) / 4)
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
        if (data.size() - at < 4 * colourValues)
          return fail_("binary OFF: the file ends in the colour of face " + std::to_string(f));
        mesh_.faceColours.push_back(takeColour());
      }
    }
    return true;
  }

  ParsedMesh& mesh_;
  Options& fileOptions_;
  const Options& wanted_;
  Failure fail_;
  OffHeader header_;
};

// --- into the mesh ---------------------------------------------------------------------

// Adds what was parsed through OpenMesh's importer, taking normals, colours and texture
// coordinates where OpenMesh's readers take them.
void addToMesh(const ParsedMesh& parsed, const Options& wanted, const Options& fileOptions, GeMeshTemplate& mesh)
{
  Importer importer(mesh);
  const std::size_t nV = parsed.points.size(), nF = parsed.faceEnds.size();
  importer.reserve(unsigned(nV), unsigned(std::min<std::size_t>(parsed.corners.size(), nV * 3 + 3)), unsigned(nF));
  std::vector<VertexHandle> vertices;
  vertices.reserve(nV);
  const bool ownNormals = !parsed.objIndices && !parsed.normals.empty();
  const bool ownTexcoords = !parsed.objIndices && !parsed.texcoords.empty();
  for (std::size_t v = 0; v < nV; ++v)
  {
    const VertexHandle vh = importer.add_vertex(parsed.points[v]);
    vertices.push_back(vh);
    if (ownNormals && wanted.vertex_has_normal())
      importer.set_normal(vh, parsed.normals[v]);
    if (!parsed.objIndices && v < parsed.vertexColours.size() && wanted.vertex_has_color())
      setColour(importer, vh, parsed.vertexColours[v]);
    if (ownTexcoords && wanted.vertex_has_texcoord())
      importer.set_texcoord(vh, OpenMesh::Vec2f(parsed.texcoords[v][0], parsed.texcoords[v][1]));
  }

  const bool normals = parsed.objIndices && wanted.vertex_has_normal();
  const bool vertexTexcoords = fileOptions.vertex_has_texcoord() && wanted.vertex_has_texcoord();
  const bool faceTexcoords = parsed.objIndices && fileOptions.face_has_texcoord() && wanted.face_has_texcoord();
  const bool colours = parsed.objIndices && fileOptions.vertex_has_color();
  std::vector<VertexHandle> face;
  std::vector<OpenMesh::Vec2f> faceTexcoords2;
  std::vector<OpenMesh::Vec3f> faceTexcoords3;
  std::size_t begin = 0;
  for (std::size_t f = 0; f < nF; ++f)
  {
    face.clear();
    faceTexcoords2.clear();
    faceTexcoords3.clear();
    for (std::size_t k = begin; k < parsed.faceEnds[f]; ++k)
    {
      const Corner& c = parsed.corners[k];
      const VertexHandle vh = vertices[std::size_t(c.vertex)];
      face.push_back(vh);
      if (!parsed.objIndices)
        continue;
      if (colours && std::size_t(c.vertex) < parsed.vertexColours.size())
        setColour(importer, vh, parsed.vertexColours[std::size_t(c.vertex)]);
      if (c.texcoord >= 0)
      {
        const OpenMesh::Vec3f& t = parsed.texcoords[std::size_t(c.texcoord)];
        if (vertexTexcoords)
        {
          importer.set_texcoord(vh, OpenMesh::Vec2f(t[0], t[1]));
          importer.set_texcoord(vh, t);
        }
        if (faceTexcoords)
        {
          faceTexcoords2.emplace_back(t[0], t[1]);
          faceTexcoords3.push_back(t);
        }
      }
      if (c.normal >= 0 && normals)
        importer.set_normal(vh, parsed.normals[std::size_t(c.normal)]);
    }
    begin = parsed.faceEnds[f];
    const std::size_t before = importer.n_faces();
    const FaceHandle fh = importer.add_face(face);
    if (fh.is_valid() && !faceTexcoords2.empty())
    {
      importer.add_face_texcoords(fh, face[0], faceTexcoords2);
      importer.add_face_texcoords(fh, face[0], faceTexcoords3);
    }
    if (parsed.objIndices && wanted.face_has_texcoord())
      for (std::size_t added = before; added < importer.n_faces(); ++added)
        importer.set_face_texindex(FaceHandle(int(added)), 0);
    if (fh.is_valid() && f < parsed.faceColours.size() && wanted.face_has_color())
      setColour(importer, fh, parsed.faceColours[f]);
  }

  // An OBJ point cloud gives normals and colours by the vertices' order.
  if (parsed.objIndices && nF == 0)
  {
    if (normals && parsed.normals.size() == nV)
      for (std::size_t v = 0; v < nV; ++v)
        importer.set_normal(vertices[v], parsed.normals[v]);
    if (colours && parsed.vertexColours.size() >= nV)
      for (std::size_t v = 0; v < nV; ++v)
        setColour(importer, vertices[v], parsed.vertexColours[v]);
  }
}

std::string lowerExtension(const std::string& fileName)
{
  const std::size_t dot = fileName.find_last_of('.');
  const std::size_t slash = fileName.find_last_of('/');
  if (dot == std::string::npos || (slash != std::string::npos && dot < slash))
    return "";
  std::string ext = fileName.substr(dot + 1);
  std::transform(ext.begin(), ext.end(), ext.begin(), [](unsigned char c) { return char(std::tolower(c)); });
  return ext;
}

} // namespace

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
  ParsedMesh parsed;
  Options fileOptions;
  bool ok = false;
  if (format == Format::Obj)
    ok = ObjParser(parsed, fileOptions, options, error_).parse(bytes);
  else if (format == Format::Off)
    ok = OffParser(parsed, fileOptions, options, error_).parse(bytes);
  else
    error_ = "neither OBJ nor OFF";
  if (!ok)
    return false;
  addToMesh(parsed, options, fileOptions, mesh);
  options = fileOptions;
  return true;
}

} // namespace mtk
} // namespace Orvanta
