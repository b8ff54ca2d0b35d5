/*
 * Checks a PLY file by walking it as a reader would. check opens it in binary with the classic
 * locale, and PlyWalk parses the header into elements with their typed properties. It then reads
 * every value in file order: element by element, instance by instance, property by property. Each
 * value becomes a double, whether it comes as a text word or as binary bytes, and only the x, y
 * and z of a "vertex" element are judged beyond being present. The first failure stores its reason
 * through the shared reason string and stops the walk; an empty reason means the file passes.
 */
#include "PlyFileCheck.h"

#include "mtk/DrawableCoordinate.h"
#include "mtk/TextScanning.h"

#include <cmath>
#include <cstdint>
#include <cstring>
#include <fstream>
#include <locale>
#include <sstream>
#include <string>
#include <vector>

namespace {

namespace text = Orvanta::mtk::text;

/// The value types of PLY, by both of their names.
struct ValueType
{
  const char* name;
  const char* sizedName;
  int bytes;
  bool integral;
};

// Both spellings of each type map to its size in a binary file and to whether a text word must be
// a whole number; readBytes tells unsigned integers by the leading 'u' of the short name.
const ValueType valueTypes[] = {{"char", "int8", 1, true},    {"uchar", "uint8", 1, true},
                                {"short", "int16", 2, true},  {"ushort", "uint16", 2, true},
                                {"int", "int32", 4, true},    {"uint", "uint32", 4, true},
                                {"float", "float32", 4, false}, {"double", "float64", 8, false}};

// A linear search over both names; anything else gives nullptr, which readHeader reports as an
// unknown type.
const ValueType* valueType(const std::string& name)
{
  for (const ValueType& type : valueTypes)
    if (name == type.name || name == type.sizedName)
      return &type;
  return nullptr;
}

struct Property
{
  std::string name;
  // For a list this is the type of each item, and countType is the integral type of the item count
  // that precedes them.
  const ValueType* type = nullptr;
  const ValueType* countType = nullptr; ///< set for a list
};

struct Element
{
  std::string name;
  unsigned long long count = 0;
  std::vector<Property> properties;
};

enum class Encoding { Text, LittleEndian, BigEndian };

/// Whether the value of `property` in an element named `element` is a vertex coordinate.
bool isCoordinate(const std::string& element, const Property& property)
{
  return element == "vertex" && !property.countType &&
         (property.name == "x" || property.name == "y" || property.name == "z");
}

class PlyWalk
{
public:
  PlyWalk(std::istream& in, std::string& reason) : in_(in), reason_(reason) {}

  // Reads lines until end_header. The first line must be exactly "ply", a later format line
  // overrides an earlier one, and each property attaches to the element declared last. Comment,
  // obj_info and blank lines are skipped; any other keyword fails.
  bool readHeader()
  {
    std::string line;
    if (!nextHeaderLine(line) || line != "ply")
      return fail("not a PLY file");
    bool formatSeen = false;
    while (nextHeaderLine(line))
    {
      std::istringstream words(line);
      words.imbue(std::locale::classic());
      std::string keyword;
      words >> keyword;
      if (keyword == "end_header")
        return formatSeen || fail("the header names no format");
      if (keyword == "format")
      {
        std::string format;
        words >> format;
        if (format == "ascii")
          encoding_ = Encoding::Text;
        else if (format == "binary_little_endian")
          encoding_ = Encoding::LittleEndian;
        else if (format == "binary_big_endian")
          encoding_ = Encoding::BigEndian;
        else
          return fail("unknown format " + text::quoted(format));
        formatSeen = true;
      }
      else if (keyword == "element")
      {
        Element element;
        std::string count;
        words >> element.name >> count;
        long long n = 0;
        if (!text::parseLong(count, n) || n < 0)
          return fail("element " + text::quoted(element.name) + " has no count");
        element.count = static_cast<unsigned long long>(n);
        elements_.push_back(element);
      }
      else if (keyword == "property")
      {
        if (elements_.empty())
          return fail("a property before any element");
        Property property;
        std::string type;
        words >> type;
        // A list line reads "list <count type> <item type> <name>", e.g. "list uchar int
        // vertex_indices"; the count type must be integral because it counts items.
        if (type == "list")
        {
          std::string countType;
          words >> countType >> type;
          property.countType = valueType(countType);
          if (!property.countType || !property.countType->integral)
            return fail("a list counted by " + text::quoted(countType));
        }
        property.type = valueType(type);
        words >> property.name;
        if (!property.type)
          return fail("property " + text::quoted(property.name) + " of unknown type " + text::quoted(type));
        elements_.back().properties.push_back(property);
      }
      else if (keyword != "comment" && keyword != "obj_info" && !keyword.empty())
        return fail("unknown header line " + text::quoted(line));
    }
    // Reached when the stream ends, or the header grows past longestHeader, before end_header.
    return fail("the header does not end");
  }

  // Stops at the first failing value; bytes after the last element's values are never read.
  bool readValues()
  {
    for (const Element& element : elements_)
      for (unsigned long long i = 0; i < element.count; ++i)
        for (const Property& property : element.properties)
          if (!readProperty(element, i, property))
            return false;
    return true;
  }

private:
  /// The longest header taken: a real one has a few lines.
  static constexpr std::size_t longestHeader = 64 * 1024;

  bool nextHeaderLine(std::string& line)
  {
    if (!std::getline(in_, line))
      return false;
    // The + 1 counts the newline that getline consumed. A trailing '\r' from a CRLF file is
    // stripped so that "end_header" still matches.
    headerBytes_ += line.size() + 1;
    if (!line.empty() && line.back() == '\r')
      line.pop_back();
    return headerBytes_ <= longestHeader;
  }

  bool readProperty(const Element& element, unsigned long long index, const Property& property)
  {
    const std::string where = element.name + " " + std::to_string(index);
    if (!property.countType)
    {
      double value = 0;
      if (!readValue(*property.type, value, where))
        return false;
      // Only coordinates are judged for their value; every other scalar just has to be present and
      // parse.
      if (isCoordinate(element.name, property) && !std::isfinite(value))
        return fail(where + ": " + property.name + " is no finite number");
      if (isCoordinate(element.name, property) && !Orvanta::mtk::isDrawableCoordinate(value))
        return fail(where + " lies " + Orvanta::mtk::beyondLargestCoordinate);
      return true;
    }
    // The count arrives as a double from either encoding; e.g. a uchar count of 3 reads three
    // items, and a count too large for the file fails once the words or bytes run out.
    double count = 0;
    if (!readValue(*property.countType, count, where))
      return false;
    if (count < 0)
      return fail(where + ": a list of " + std::to_string(static_cast<long long>(count)) + " values");
    double ignored = 0;
    for (double k = 0; k < count; ++k)
      if (!readValue(*property.type, ignored, where))
        return false;
    return true;
  }

  bool readValue(const ValueType& type, double& value, const std::string& where)
  {
    return encoding_ == Encoding::Text ? readWord(type, value, where) : readBytes(type, value, where);
  }

  bool readWord(const ValueType& type, double& value, const std::string& where)
  {
    std::string word;
    // Words are whitespace-separated; after the header's last getline the stream sits at the first
    // value.
    if (!(in_ >> word))
      return fail(where + ": the file ends");
    long long whole = 0;
    const bool number = type.integral ? text::parseLong(word, whole) : text::parseDouble(word, value);
    if (!number)
      return fail(where + ": " + text::quoted(word) + " is no finite " + (type.integral ? "whole " : "") + "number");
    if (type.integral)
      value = static_cast<double>(whole);
    return true;
  }

  bool readBytes(const ValueType& type, double& value, const std::string& where)
  {
    unsigned char bytes[8];
    if (!in_.read(reinterpret_cast<char*>(bytes), type.bytes))
      return fail(where + ": the file ends");
    std::uint64_t bits = 0;
    // Bytes are assembled most significant first, so a little-endian file is read from its last
    // byte back; e.g. little-endian int16 bytes 0x34 0x12 give 0x1234.
    for (int i = 0; i < type.bytes; ++i)
    {
      const int at = encoding_ == Encoding::LittleEndian ? type.bytes - 1 - i : i;
      bits = (bits << 8) | bytes[at];
    }
    if (!type.integral)
    {
      // A 4-byte float's bits pass through a uint32 so that memcpy copies exactly its four bytes;
      // finiteness is judged later, and only for coordinates.
      if (type.bytes == 4)
      {
        const std::uint32_t narrow = static_cast<std::uint32_t>(bits);
        float f = 0;
        std::memcpy(&f, &narrow, sizeof f);
        value = f;
      }
      else
        std::memcpy(&value, &bits, sizeof value);
      return true;
    }
    const bool isSigned = type.name[0] != 'u';
    // Two's complement by hand: when the top bit is set, 2^(8*bytes) is subtracted; e.g. int8 0xFF
    // has sign 0x80 and gives 255 - 256 = -1.
    const std::uint64_t sign = std::uint64_t(1) << (8 * type.bytes - 1);
    value = isSigned && (bits & sign) ? static_cast<double>(static_cast<long long>(bits) - static_cast<long long>(sign << 1))
                                      : static_cast<double>(bits);
    return true;
  }

  bool fail(const std::string& what)
  {
    reason_ = what;
    return false;
  }

  std::istream& in_;
  std::string& reason_;
  Encoding encoding_ = Encoding::Text;
  std::vector<Element> elements_;
  std::size_t headerBytes_ = 0;
};

} // namespace

bool PlyFileCheck::check(const std::string& fileName)
{
  std::ifstream in(fileName, std::ios::binary);
  in.imbue(std::locale::classic());
  std::string reason;
  PlyWalk walk(in, reason);
  // A failed open sets reason here; otherwise every failure in readHeader or readValues has
  // already written reason through fail, so their results need no further check.
  if (!in)
    reason = "cannot be read";
  else if (walk.readHeader())
    walk.readValues();
  problem_ = reason.empty() ? std::string() : fileName + ": " + reason;
  return reason.empty();
}
