/*
 * Reads PLY files, text or binary in either byte order, into a ParsedTextMesh. HeaderParser reads
 * the header line by line into a Header of elements and typed properties, giving each property a
 * Role by its element and name. It then refuses, in judge and fits, headers that make no mesh or
 * name more elements than the file's bytes can hold. ElementReader walks every element in header
 * order through TextValues or BinaryValues, which share begin, value, holds, end, finish and
 * failHere; it keeps positions, normals, texcoords, colours and face corners and drops the rest.
 * parsePly runs both stages and reports what it found in fileOptions; judgePlyHead runs only the
 * header stage.
 */
#include "mtk/PlyParser.h"

#include "mtk/DrawableCoordinate.h"
#include "mtk/ImportedFace.h"
#include "mtk/TextScanning.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <initializer_list>
#include <limits>
#include <vector>

namespace Orvanta {
namespace mtk {
namespace text {

namespace {

using Options = OpenMesh::IO::Options;

/// A scalar type of PLY, under both of its names.
struct ScalarType
{
  const char* name;
  const char* sizedName;
  unsigned bytes;
  bool integral;
  double lowest, highest; ///< of an integral type
};

// lowest and highest bound integers read from text, and for a list's count type they bound how
// long fits lets a binary list be; float entries leave them 0 and unused.
const ScalarType scalarTypes[] = {{"char", "int8", 1, true, -128, 127},
                                  {"uchar", "uint8", 1, true, 0, 255},
                                  {"short", "int16", 2, true, -32768, 32767},
                                  {"ushort", "uint16", 2, true, 0, 65535},
                                  {"int", "int32", 4, true, -2147483648.0, 2147483647.0},
                                  {"uint", "uint32", 4, true, 0, 4294967295.0},
                                  {"float", "float32", 4, false, 0, 0},
                                  {"double", "float64", 8, false, 0, 0}};

const ScalarType* scalarType(std::string_view name)
{
  // Either name finds the same entry, so "float" and "float32" are one type; an unknown name gives
  // nullptr, which property refuses.
  for (const ScalarType& type : scalarTypes)
    if (name == type.name || name == type.sizedName)
      return &type;
  return nullptr;
}

/// What a property is to the mesh.
enum class Role { None, X, Y, Z, NormalX, NormalY, NormalZ, Red, Green, Blue, Alpha, U, V, Corners };

// A scalar is told from a list by countType being null; for a list, type is the type of each value
// after the count.
struct Property
{
  std::string name;
  const ScalarType* type = nullptr;
  const ScalarType* countType = nullptr; ///< set for a list
  Role role = Role::None;
};

struct Element
{
  std::string name;
  std::uint64_t count = 0;
  // The header line of the element, named in failures about its count or properties.
  std::size_t line = 0;
  std::vector<Property> properties;

  bool has(Role role) const
  {
    return std::any_of(properties.begin(), properties.end(), [role](const Property& p) { return p.role == role; });
  }
};

enum class Encoding { Text, LittleEndian, BigEndian };

struct Header
{
  Encoding encoding = Encoding::Text;
  std::vector<Element> elements;
  std::size_t vertex = 0, face = 0; ///< indices into elements; elements.size() when there is none
  std::size_t dataStart = 0;        ///< the first byte after the line end of "end_header"
  std::size_t lines = 0;            ///< lines of the header

  const Element* vertexElement() const { return vertex < elements.size() ? &elements[vertex] : nullptr; }
  const Element* faceElement() const { return face < elements.size() ? &elements[face] : nullptr; }
};

/// Whether the element has all of the roles.
bool hasAll(const Element* e, std::initializer_list<Role> roles)
{
  // A null element has no roles, so a file without a face element never counts as coloured by
  // face.
  return e && std::all_of(roles.begin(), roles.end(), [e](Role r) { return e->has(r); });
}

bool coloured(const Element* e)
{
  return hasAll(e, {Role::Red, Role::Green, Role::Blue});
}

/// Whether the element's colour is given as floats (0 to 1) rather than bytes.
bool floatColoured(const Element* e)
{
  if (!coloured(e))
    return false;
  // The search cannot fail once coloured holds; the kind of colour is judged from red's type
  // alone.
  const auto red = std::find_if(e->properties.begin(), e->properties.end(), [](const Property& p) { return p.role == Role::Red; });
  return !red->type->integral;
}

/// The role of a property named `name` in the element named `element`, as OpenMesh's PLY
/// reader takes them: scalars of the vertex, the corner list and colour of the face.
Role roleOf(const std::string& element, const std::string& name, bool list)
{
  struct Named
  {
    const char* element;
    const char* name;
    Role role;
  };
  static const Named roles[] = {
    {"vertex", "x", Role::X},           {"vertex", "y", Role::Y},           {"vertex", "z", Role::Z},
    {"vertex", "nx", Role::NormalX},    {"vertex", "ny", Role::NormalY},    {"vertex", "nz", Role::NormalZ},
    {"vertex", "u", Role::U},           {"vertex", "s", Role::U},           {"vertex", "v", Role::V},
    {"vertex", "t", Role::V},           {"", "red", Role::Red},             {"", "green", Role::Green},
    {"", "blue", Role::Blue},           {"", "alpha", Role::Alpha},         {"", "diffuse_red", Role::Red},
    {"", "diffuse_green", Role::Green}, {"", "diffuse_blue", Role::Blue},   {"", "diffuse_alpha", Role::Alpha}};
  // The corner list is matched before the list test, and only in "face"; any other list, and every
  // property of elements other than vertex and face, gets None. Entries with an empty element
  // match both vertex and face: "red" counts in either, "x" only in vertex.
  if (element == "face" && (name == "vertex_indices" || name == "vertex_index"))
    return Role::Corners;
  if (list || (element != "vertex" && element != "face"))
    return Role::None;
  for (const Named& r : roles)
    if (name == r.name && (!*r.element || element == r.element))
      return r.role;
  return Role::None;
}

/// Reads and judges the header.
class HeaderParser
{
public:
  HeaderParser(Header& header, Failure& fail) : header_(header), fail_(fail) {}

  /// `head` holds the file's first bytes, `fileSize` is the size of all of it.
  bool parse(std::string_view head, std::uint64_t fileSize)
  {
    // Only the first longestPlyHeader bytes are searched, so a file without end_header is refused
    // without scanning all of it.
    const std::string_view limited = head.substr(0, longestPlyHeader);
    const std::string_view first = limited.substr(0, limited.find('\n'));
    // The first line must be exactly "ply", with at most a carriage return after it.
    if (first != "ply" && first != "ply\r")
      return fail_(1, "not a PLY file: it does not start with \"ply\"");
    LineCursor lines(limited);
    std::string_view line;
    // The "ply" line was checked above; the loop starts at the line after it.
    lines.next(line);
    while (lines.next(line))
    {
      line_ = lines.number();
      if (line.find('\0') != std::string_view::npos)
        return fail_(line_, "a NUL byte, which no PLY header holds");
      Words words(line);
      std::string_view keyword;
      words.next(keyword);
      if (keyword == "end_header")
      {
        std::string_view more;
        if (words.next(more))
          return fail_(line_, "\"end_header\" followed by " + text::quoted(more));
        const std::size_t end = lines.position();
        // A line running to the end of `limited` without its line end may have been cut by the
        // limit mid-line; it counts only when its line end is seen or the file really ends there.
        const bool whole = (end > 0 && limited[end - 1] == '\n') || end == fileSize;
        if (!whole)
          return fail_(line_, tooLong());
        header_.dataStart = end;
        header_.lines = line_;
        return judge(fileSize);
      }
      // comment and obj_info lines are taken and ignored; a helper that refuses its line reports
      // through fail_ and gives false, which ends the parse.
      bool taken = keyword == "comment" || keyword == "obj_info";
      if (keyword == "format")
        taken = format(words);
      else if (keyword == "element")
        taken = element(words);
      else if (keyword == "property")
        taken = property(words);
      else if (!taken)
        return fail_(line_, "unknown header line " + text::quoted(line));
      if (!taken)
        return false;
    }
    // Running out of lines means either the search limit cut the header or the file has no
    // end_header; the two get different messages.
    if (limited.size() == longestPlyHeader && fileSize > longestPlyHeader)
      return fail_(lines.number(), tooLong());
    return fail_(lines.number(), "the header does not end");
  }

private:
  static std::string tooLong()
  {
    return "the header does not end within its first " + std::to_string(longestPlyHeader / 1024) + " KiB";
  }

  bool format(Words& words)
  {
    std::string_view format, version, more;
    words.next(format);
    if (formatSeen_)
      return fail_(line_, "a second format line");
    if (format == "ascii")
      header_.encoding = Encoding::Text;
    else if (format == "binary_little_endian")
      header_.encoding = Encoding::LittleEndian;
    else if (format == "binary_big_endian")
      header_.encoding = Encoding::BigEndian;
    else
      return fail_(line_, "unknown format " + text::quoted(format));
    if (!words.next(version))
      return fail_(line_, "the format line names no version");
    double number = 0;
    // The version is compared as a number, so "1", "1.0" and "1.00" all pass.
    if (!parseDouble(version, number) || number != 1.0)
      return fail_(line_, "version " + text::quoted(version) + " of the format; PLY files are of version 1.0");
    if (words.next(more))
      return fail_(line_, "the format line goes on after its version");
    formatSeen_ = true;
    return true;
  }

  bool element(Words& words)
  {
    if (!formatSeen_)
      return fail_(line_, "an element before the format line");
    std::string_view name, count, more;
    long long n = 0;
    // The count must be a non-negative whole number and the last word of the line.
    if (!words.next(name) || !words.next(count) || !parseLong(count, n) || n < 0 || words.next(more))
      return fail_(line_, "an element line is its name and its count");
    // Element names are unique, so the vertex and face elements found by judge are unambiguous.
    for (const Element& e : header_.elements)
      if (e.name == name)
        return fail_(line_, "a second element " + text::quoted(name));
    Element e;
    e.name = std::string(name);
    e.count = static_cast<std::uint64_t>(n);
    e.line = line_;
    header_.elements.push_back(e);
    return true;
  }

  bool property(Words& words)
  {
    if (header_.elements.empty())
      return fail_(line_, "a property before any element");
    // A property belongs to the most recent element line.
    Element& element = header_.elements.back();
    std::vector<std::string_view> parts = words.rest();
    Property p;
    if (!parts.empty() && parts[0] == "list")
    {
      if (parts.size() != 4)
        return fail_(line_, "a list property is \"list\", its count's type, its values' type and its name");
      p.countType = scalarType(parts[1]);
      if (!p.countType || !p.countType->integral)
        return fail_(line_, "a list counted by " + text::quoted(parts[1]) + ", which is no whole-number type");
      // Dropping "list" and the count type leaves the value type and the name at parts[0] and
      // parts[1], as for a scalar.
      parts.erase(parts.begin(), parts.begin() + 2);
    }
    else if (parts.size() != 2)
      return fail_(line_, "a property is its type and its name");
    p.type = scalarType(parts[0]);
    p.name = std::string(parts[1]);
    if (!p.type)
      return fail_(line_, "property " + text::quoted(p.name) + " of unknown type " + text::quoted(parts[0]));
    for (const Property& q : element.properties)
      if (q.name == p.name)
        return fail_(line_, "a second property " + text::quoted(p.name) + " in element " + text::quoted(element.name));
    p.role = roleOf(element.name, p.name, p.countType != nullptr);
    // Corners must be a list of whole numbers, as its values become vertex indices.
    if (p.role == Role::Corners && !p.countType)
      return fail_(line_, text::quoted(p.name) + " is no list");
    if (p.role == Role::Corners && !p.type->integral)
      return fail_(line_, text::quoted(p.name) + " of " + p.type->name + "; vertex indices are whole numbers");
    if (p.role != Role::None && element.has(p.role))
      p.role = Role::None; // "s" after "u": the first one counts
    element.properties.push_back(p);
    return true;
  }

  // What the header names must make a mesh and fit in the file.
  bool judge(std::uint64_t fileSize)
  {
    if (!formatSeen_)
      return fail_(header_.lines, "the header names no format");
    // elements.size() marks a missing vertex or face element until the loop finds it.
    header_.vertex = header_.face = header_.elements.size();
    for (std::size_t i = 0; i < header_.elements.size(); ++i)
    {
      const Element& e = header_.elements[i];
      // An element with a count but no properties would take no bytes, so fits could not bound its
      // count.
      if (e.count > 0 && e.properties.empty())
        return fail_(e.line, "element " + text::quoted(e.name) + " of " + std::to_string(e.count) + " has no property");
      if (e.name == "vertex")
        header_.vertex = i;
      if (e.name == "face")
        header_.face = i;
    }
    const Element* vertex = header_.vertexElement();
    if (!vertex)
      return fail_(header_.lines, "the header names no element \"vertex\"");
    for (Role r : {Role::X, Role::Y, Role::Z})
      if (!vertex->has(r))
        return fail_(vertex->line, std::string("the vertex has no scalar property ") + "xyz"[int(r) - int(Role::X)]);
    const Element* face = header_.faceElement();
    if (face && face->count > 0 && !face->has(Role::Corners))
      return fail_(face->line, "the face has no list \"vertex_indices\"");
    // Counts above the int32 maximum are refused, as corners hold vertex indices as int32.
    const std::uint64_t most = std::numeric_limits<std::int32_t>::max();
    if (vertex->count > most || (face && face->count > most))
      return fail_(vertex->count > most ? vertex->line : face->line, "more elements than a mesh holds");
    return fits(fileSize);
  }

  // Every value takes some bytes of the file: counts above that are refused before
  // anything is read or reserved for them. Binary values take so many bytes and no more,
  // so a binary file larger than its elements can fill is refused before it is read.
  bool fits(std::uint64_t fileSize)
  {
    const bool text = header_.encoding == Encoding::Text;
    const std::uint64_t after = fileSize - header_.dataStart;
    // The last line of text may lack its line end.
    std::uint64_t left = after + (text ? 1 : 0);
    std::uint64_t most = 0;
    const std::uint64_t unbounded = std::numeric_limits<std::uint64_t>::max();
    for (const Element& e : header_.elements)
    {
      std::uint64_t least = 0, largest = 0; // bytes of one element
      for (const Property& p : e.properties)
      {
        // A corner list holds at least three indices, since list refuses shorter faces; other
        // lists may be empty, so only their count word or bytes are certain.
        const std::uint64_t values = p.role == Role::Corners ? 3 : 0;
        if (text) // a word and a blank or line end for each value
          least += 2 * (1 + values);
        else if (!p.countType)
        {
          least += p.type->bytes;
          largest += p.type->bytes;
        }
        else
        {
          least += p.countType->bytes + values * p.type->bytes;
          // A list can hold no more than its count type can say: a uchar count of int values takes
          // up to 1 + 255 * 4 = 1021 bytes.
          largest += p.countType->bytes + std::uint64_t(p.countType->highest) * p.type->bytes;
        }
      }
      // Dividing rather than multiplying keeps count * least from overflowing: text vertices of x,
      // y and z take at least 6 bytes each, so 100 bytes after the header, counted as 101, hold at
      // most 16.
      if (least > 0 && e.count > left / least)
        return fail_(e.line, "element " + text::quoted(e.name) + " of " + std::to_string(e.count) +
                               " does not fit in the " + std::to_string(after) + " bytes after the header");
      // This cannot wrap, since the check above held e.count to left / least.
      left -= e.count * least;
      // most saturates at the uint64 maximum instead of wrapping, so a large count type leaves the
      // upper bound open rather than wrong.
      most = largest > 0 && e.count > (unbounded - most) / largest ? unbounded : most + e.count * largest;
    }
    // Only binary has an upper bound, as text words have no longest length.
    if (!text && after > most)
      return fail_(header_.lines, "the file holds " + std::to_string(after) +
                                    " bytes after the header, more than its elements take (" + std::to_string(most) +
                                    " at most)");
    return true;
  }

  Header& header_;
  Failure& fail_;
  std::size_t line_ = 0;
  bool formatSeen_ = false;
};

/// The values of text PLY: the words of one line per element.
class TextValues
{
public:
  TextValues(std::string_view data, std::size_t headerLines, Failure& fail)
    : lines_(data), headerLines_(headerLines), fail_(fail)
  {
  }

  bool begin(const Element& element, std::uint64_t index)
  {
    element_ = &element;
    index_ = index;
    // Each element takes one line of its own.
    if (!lines_.next(line_))
      return fail_(line(), "the file ends after " + std::to_string(index) + " of " + std::to_string(element.count) +
                             " elements " + text::quoted(element.name));
    words_ = Words(line_);
    return true;
  }

  bool value(const ScalarType& type, double& value)
  {
    std::string_view word;
    if (!words_.next(word))
      return failHere("fewer values than its properties take");
    // Whole numbers are held to their type's range: 300 in a uchar property is refused.
    if (type.integral)
    {
      long long whole = 0;
      if (!parseLong(word, whole))
        return failHere(text::quoted(word) + " is no whole number");
      if (double(whole) < type.lowest || double(whole) > type.highest)
        return failHere(text::quoted(word) + " is beyond the range of " + type.name);
      value = double(whole);
      return true;
    }
    float narrow = 0;
    // Four-byte floats are parsed as float, so the value is what a float property can hold;
    // doubles go straight into value.
    if (type.bytes == 4 ? !parseFloat(word, narrow) : !parseDouble(word, value))
      return failHere(text::quoted(word) + " is no finite " + type.name);
    if (type.bytes == 4)
      value = narrow;
    return true;
  }

  /// Whether `count` values of `type` may follow: a line tells only once they are read.
  bool holds(double, const ScalarType&) const { return true; }

  bool end()
  {
    std::string_view more;
    // Words left on the line are refused, so each line holds exactly one element.
    return !words_.next(more) || failHere("more values than its properties take");
  }

  bool finish()
  {
    std::string_view more;
    // Any line left after the last element is refused.
    return !lines_.next(more) || fail_(line(), "more lines than the header's elements take");
  }

  bool failHere(const std::string& what)
  {
    return fail_(line(), element_->name + " " + std::to_string(index_) + ": " + what);
  }

private:
  // The header's lines are added, so failures name lines of the whole file.
  std::size_t line() const { return headerLines_ + lines_.number(); }

  LineCursor lines_;
  std::size_t headerLines_;
  Failure& fail_;
  std::string_view line_;
  Words words_{std::string_view()};
  const Element* element_ = nullptr;
  std::uint64_t index_ = 0;
};

/// The values of binary PLY, in either byte order.
class BinaryValues
{
public:
  BinaryValues(std::string_view data, std::size_t dataStart, bool bigEndian, Failure& fail)
    : data_(data), dataStart_(dataStart), bigEndian_(bigEndian), fail_(fail)
  {
  }

  bool begin(const Element& element, std::uint64_t index)
  {
    element_ = &element;
    index_ = index;
    // start_ marks where the element began, for the byte offset failHere reports.
    start_ = at_;
    return true;
  }

  bool value(const ScalarType& type, double& value)
  {
    // Comparing the bytes left, rather than at_ + bytes, cannot overflow.
    if (data_.size() - at_ < type.bytes)
      return failHere("the file ends");
    // The bits in the file's order of significance, whatever the machine's order.
    std::uint64_t bits = 0;
    for (unsigned i = 0; i < type.bytes; ++i)
      bits = (bits << 8) | static_cast<unsigned char>(data_[at_ + (bigEndian_ ? i : type.bytes - 1 - i)]);
    at_ += type.bytes;
    if (!type.integral && type.bytes == 4)
    {
      const std::uint32_t narrowBits = static_cast<std::uint32_t>(bits);
      float narrow = 0;
      // The 32 bits are taken as the float's own bit pattern, not converted as a number.
      std::memcpy(&narrow, &narrowBits, sizeof narrow);
      value = narrow;
    }
    else if (!type.integral)
      std::memcpy(&value, &bits, sizeof value);
    else if (type.lowest < 0 && (bits >> (8 * type.bytes - 1)))
      value = double(static_cast<long long>(bits) - (1LL << (8 * type.bytes)));
    else
      value = double(bits);
    return true;
  }

  /// Whether `count` values of `type` fit in what is left of the file.
  bool holds(double count, const ScalarType& type) const { return count <= double((data_.size() - at_) / type.bytes); }

  bool end() { return true; }

  bool finish()
  {
    // Bytes left after the last element are refused, so the header accounts for the whole file.
    return at_ == data_.size() ||
           fail_(std::to_string(data_.size() - at_) + " bytes after the last element the header names");
  }

  bool failHere(const std::string& what)
  {
    return fail_(element_->name + " " + std::to_string(index_) + " at byte " + std::to_string(dataStart_ + start_) +
                 ": " + what);
  }

private:
  std::string_view data_;
  std::size_t dataStart_;
  bool bigEndian_;
  Failure& fail_;
  std::size_t at_ = 0, start_ = 0;
  const Element* element_ = nullptr;
  std::uint64_t index_ = 0;
};

/// Walks every element of the file, keeping what the mesh takes.
template <class Values>
class ElementReader
{
public:
  ElementReader(const Header& header, Values& values, ParsedTextMesh& mesh)
    : header_(header), values_(values), mesh_(mesh)
  {
  }

  bool read()
  {
    const Element* vertex = header_.vertexElement();
    const Element* face = header_.faceElement();
    normals_ = hasAll(vertex, {Role::NormalX, Role::NormalY, Role::NormalZ});
    texcoords_ = hasAll(vertex, {Role::U, Role::V});
    // vertex is never null here, as judge refuses headers without it; the reserves are bounded
    // because fits held each count to the file's size.
    vertexCount_ = vertex->count;
    mesh_.points.reserve(vertex->count);
    if (face)
    {
      mesh_.faceEnds.reserve(face->count);
      mesh_.corners.reserve(3 * face->count);
    }
    // Every element is read in header order, those that are neither vertex nor face too, so the
    // reader keeps its place in the data; their values are dropped.
    for (const Element& element : header_.elements)
      for (std::uint64_t i = 0; i < element.count; ++i)
        if (!values_.begin(element, i) || !readOne(element, &element == vertex, &element == face) || !values_.end())
          return false;
    return values_.finish();
  }

private:
  bool readOne(const Element& element, bool isVertex, bool isFace)
  {
    // values is indexed by Role, every role before Corners, which relies on the order of Role;
    // colour reads Red, Green, Blue and Alpha as four consecutive entries.
    double values[int(Role::Corners)] = {};
    // A float alpha of 1 becomes 255 in colour, so an element without alpha ends up opaque either
    // way.
    values[int(Role::Alpha)] = floatColoured(&element) ? 1 : 255; // opaque where the file gives no alpha
    for (const Property& p : element.properties)
      if (p.countType ? !list(p, isFace) : !scalar(p, values))
        return false;
    if (isVertex)
    {
      mesh_.points.emplace_back(values[int(Role::X)], values[int(Role::Y)], values[int(Role::Z)]);
      // Normals and texcoords are pushed only when all their roles exist, keeping either one per
      // vertex or none.
      if (normals_)
        mesh_.normals.emplace_back(values[int(Role::NormalX)], values[int(Role::NormalY)], values[int(Role::NormalZ)]);
      if (texcoords_)
        mesh_.texcoords.emplace_back(float(values[int(Role::U)]), float(values[int(Role::V)]), 0.f);
    }
    if (isFace)
      mesh_.faceEnds.push_back(mesh_.corners.size());
    if ((isVertex || isFace) && coloured(&element))
      (isVertex ? mesh_.vertexColours : mesh_.faceColours).push_back(colour(values, element));
    return true;
  }

  bool scalar(const Property& p, double* values)
  {
    double value = 0;
    if (!values_.value(*p.type, value))
      return false;
    if (p.role == Role::X || p.role == Role::Y || p.role == Role::Z)
    {
      // Only positions must be finite and drawable; normals, texcoords and colours are taken as
      // read.
      if (!std::isfinite(value))
        return values_.failHere(p.name + " is no finite number");
      if (!isDrawableCoordinate(value))
        return values_.failHere(p.name + " is " + beyondLargestCoordinate);
    }
    if (p.role != Role::None)
      values[int(p.role)] = value;
    return true;
  }

  bool list(const Property& p, bool isFace)
  {
    double count = 0;
    if (!values_.value(*p.countType, count))
      return false;
    // Only a signed count type can give a negative count.
    if (count < 0)
      return values_.failHere("a list " + text::quoted(p.name) + " of " + std::to_string(static_cast<long long>(count)) +
                              " values");
    // Text always passes here; binary refuses a count the rest of the file cannot hold, before the
    // loop runs that many times.
    if (!values_.holds(count, *p.type))
      return values_.failHere("a list " + text::quoted(p.name) + " of " + std::to_string(static_cast<long long>(count)) +
                              " values runs past the end of the file");
    const bool corners = isFace && p.role == Role::Corners;
    if (corners && count < 3)
      return values_.failHere("a face of " + std::to_string(static_cast<long long>(count)) +
                              " corners; a face has three or more");
    if (corners)
      face_.clear();
    // Lists other than the face's corners are still read value by value to keep the place, then
    // dropped.
    for (double k = 0; k < count; ++k)
    {
      double value = 0;
      if (!values_.value(*p.type, value))
        return false;
      if (!corners)
        continue;
      if (value < 0)
        return values_.failHere("vertex index " + std::to_string(static_cast<long long>(value)) + " is negative");
      // Indices must lie in [0, vertex count) of the header's vertex element.
      if (value >= double(vertexCount_))
        return values_.failHere("vertex index " + std::to_string(static_cast<long long>(value)) + " beyond the " +
                                std::to_string(vertexCount_) + " in the file");
      face_.emplace_back(static_cast<int>(value));
    }
    if (!corners)
      return true;
    // A face that repeatsACorner finds a repeat in is refused.
    if (repeatsACorner(face_))
      return values_.failHere("the face repeats a corner");
    for (OpenMesh::VertexHandle v : face_)
    {
      // Only the vertex is set; PLY corners name no texcoord or normal, which stay -1.
      Corner corner;
      corner.vertex = v.idx();
      mesh_.corners.push_back(corner);
    }
    return true;
  }

  // A colour of bytes; floats (0 to 1) become bytes as OpenMesh's PLY reader makes them,
  // cut to the whole number below. Each channel is held to what it takes; NaN as the most.
  static Colour colour(const double* values, const Element& element)
  {
    const bool floats = floatColoured(&element);
    Colour c;
    // Rgba is chosen only when the file gives alpha; otherwise the fourth channel is filled but
    // unused.
    c.kind = element.has(Role::Alpha) ? Colour::Rgba : Colour::Rgb;
    for (int i = 0; i < 4; ++i)
    {
      // A float of 0.5 becomes 127.5 and then 127; a wider integer type's 300 becomes 255 and -5
      // becomes 0.
      const double value = floats ? values[int(Role::Red) + i] * 255 : values[int(Role::Red) + i];
      c.value[i] = std::floor(float(std::fmax(0.0, std::fmin(255.0, value))));
    }
    return c;
  }

  const Header& header_;
  Values& values_;
  ParsedTextMesh& mesh_;
  std::uint64_t vertexCount_ = 0;
  bool normals_ = false, texcoords_ = false;
  std::vector<OpenMesh::VertexHandle> face_;
};

bool readHeader(std::string_view head, std::uint64_t fileSize, Header& header, std::string& error)
{
  Failure fail(error);
  return HeaderParser(header, fail).parse(head, fileSize);
}

} // namespace

bool judgePlyHead(std::string_view head, std::uint64_t fileSize, bool& binary, std::string& error)
{
  Header header;
  // Only the header is read, yet fits still judges counts against fileSize, the whole file's size.
  if (!readHeader(head, fileSize, header, error))
    return false;
  binary = header.encoding != Encoding::Text;
  return true;
}

bool parsePly(std::string_view bytes, ParsedTextMesh& mesh, Options& fileOptions, const Options& wanted,
              std::string& error)
{
  Header header;
  if (!readHeader(bytes, bytes.size(), header, error))
    return false;
  Failure fail(error);
  // data starts after the line end of end_header, so offsets within it are counted from there.
  const std::string_view data = bytes.substr(header.dataStart);
  bool read = false;
  if (header.encoding == Encoding::Text)
  {
    TextValues values(data, header.lines, fail);
    read = ElementReader<TextValues>(header, values, mesh).read();
  }
  else
  {
    BinaryValues values(data, header.dataStart, header.encoding == Encoding::BigEndian, fail);
    read = ElementReader<BinaryValues>(header, values, mesh).read();
  }
  if (!read)
    return false;
  // What the file holds and was asked for, as OpenMesh's PLY reader reports it.
  if (header.encoding != Encoding::Text)
    fileOptions += Options::Binary;
  const Element* vertex = header.vertexElement();
  const Element* face = header.faceElement();
  const bool vertexColours = coloured(vertex) && wanted.vertex_has_color();
  const bool faceColours = coloured(face) && wanted.face_has_color();
  if (hasAll(vertex, {Role::NormalX, Role::NormalY, Role::NormalZ}) && wanted.vertex_has_normal())
    fileOptions += Options::VertexNormal;
  if (hasAll(vertex, {Role::U, Role::V}) && wanted.vertex_has_texcoord())
    fileOptions += Options::VertexTexCoord;
  if (vertexColours)
    fileOptions += Options::VertexColor;
  if (faceColours)
    fileOptions += Options::FaceColor;
  // ColorFloat is reported when either colour set that is kept is given as floats.
  if ((vertexColours && floatColoured(vertex)) || (faceColours && floatColoured(face)))
    fileOptions += Options::ColorFloat;
  return true;
}

} // namespace text
} // namespace mtk
} // namespace Orvanta
