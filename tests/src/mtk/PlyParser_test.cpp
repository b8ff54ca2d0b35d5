// PLY as the program reads it: every value as its type says, and every file OpenMesh's
// reader hung on, ran away on or read wrong refused with its line and reason.

#include "mtk/PlyParser.h"
#include "mtk/PreciseTextReader.h"

#include "FaceCycles.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstring>
#include <limits>
#include <ostream>
#include <string>
#include <type_traits>
#include <vector>

using Orvanta::mtk::PreciseTextReader;
using Options = OpenMesh::IO::Options;
// Short name for the mesh's vertex handle type, used to read points by index.
typedef GeMeshTemplate::VertexHandle VH;

namespace {

// Every read here asks PreciseTextReader for PLY, so any input is judged by the PLY rules.
const auto Ply = PreciseTextReader::Format::Ply;

// "ply", the format line and the given lines, then "end_header".
std::string header(const std::string& format, const std::string& lines)
{
  return "ply\nformat " + format + " 1.0\n" + lines + "end_header\n";
}

// Three vertices of float x, y and z, taking four header lines; binary vertices take 3 * 3 * 4 =
// 36 bytes.
const std::string vertexXyz = "element vertex 3\nproperty float x\nproperty float y\nproperty float z\n";
// One face whose corner list has a uchar count and int indices; in binary the face of three
// corners takes 1 + 3 * 4 = 13 bytes.
const std::string byteCountedFaces = "element face 1\nproperty list uchar int vertex_indices\n";
// Lines 1 to 9; the vertices are lines 10 to 12, the face line 13.
const std::string textHeader = header("ascii", vertexXyz + byteCountedFaces);
// Three lines of six bytes, 18 bytes in all, the size named by the refusals of elements that do
// not fit after the header.
const std::string textVertices = "0 0 0\n1 0 0\n0 1 0\n";

// Values in the bytes of binary PLY, in either byte order whatever this machine's.
class Bytes
{
public:
  // The byte order is chosen per object, so one test can write both orders on any machine.
  explicit Bytes(bool bigEndian) : bigEndian_(bigEndian) {}

  // Appends value in sizeof(T) bytes, so the C++ type given sets the PLY width: an int8_t writes
  // one byte, a double eight.
  template <class T>
  Bytes& operator<<(T value)
  {
    std::uint64_t bits = 0;
    // Floating values are copied bit for bit into an unsigned integer of their width, so NaN,
    // infinities and -0.0 keep their exact bits.
    if constexpr (std::is_floating_point_v<T>)
    {
      using Bits = std::conditional_t<sizeof(T) == 4, std::uint32_t, std::uint64_t>;
      Bits b;
      std::memcpy(&b, &value, sizeof b);
      bits = b;
    }
    else
      bits = static_cast<std::uint64_t>(static_cast<std::make_unsigned_t<T>>(value));
    // Whole numbers reach here through the unsigned type of their width, so int8_t -1 is the
    // single byte 0xff. Byte i takes the low bits first in little-endian order and the high bits
    // first in big-endian: int32_t 1 writes 01 00 00 00 or 00 00 00 01.
    for (std::size_t i = 0; i < sizeof(T); ++i)
      text += static_cast<char>((bits >> (8 * (bigEndian_ ? sizeof(T) - 1 - i : i))) & 0xff);
    return *this;
  }

  // The bytes written so far; a test reads it after its last <<.
  std::string text;

private:
  bool bigEndian_;
};

// The format word of a binary header for the chosen byte order.
const char* binaryFormat(bool bigEndian)
{
  return bigEndian ? "binary_big_endian" : "binary_little_endian";
}

// The three float vertices of textVertices and the face (0, 1, 2), in binary.
std::string binaryTriangle(bool bigEndian, std::int8_t count = 3, std::int32_t last = 2)
{
  // The body is 36 vertex bytes, then the count and three int32 indices, 49 bytes in all. count is
  // an int8_t, so a negative count fits the one count byte; last replaces the third index. After a
  // little-endian header whose faces are "list char int", 168 bytes long, the face starts at byte
  // 204, the offset such refusals name.
  Bytes b(bigEndian);
  for (float v : {0.f, 0.f, 0.f, 1.f, 0.f, 0.f, 0.f, 1.f, 0.f})
    b << v;
  // The count is always one byte, so it matches a header only where the count type is uchar or
  // char.
  b << count << std::int32_t(0) << std::int32_t(1) << last;
  return b.text;
}

// Copies the reader's error out whether the read succeeded or not, so a caller can check both.
bool readPly(const std::string& bytes, GeMeshTemplate& mesh, std::string& error, Options options = Options())
{
  PreciseTextReader reader;
  const bool read = reader.read(bytes, Ply, mesh, options);
  error = reader.error();
  return read;
}

// One refused input: its test name, its bytes, and the exact error the reader must give.
struct RefusedCase
{
  const char* name;
  std::string bytes;
  const char* reason;
};

// Google Test prints a parameter through PrintTo when a case fails; printing the name keeps long
// byte strings out of the output.
void PrintTo(const RefusedCase& c, std::ostream* out)
{
  *out << c.name;
}

class RefusedPly : public ::testing::TestWithParam<RefusedCase>
{
};

TEST_P(RefusedPly, WithItsLineAndReason)
{
  GeMeshTemplate mesh;
  std::string error;
  EXPECT_FALSE(readPly(GetParam().bytes, mesh, error));
  EXPECT_EQ(error, GetParam().reason);
  EXPECT_EQ(mesh.n_vertices(), 0u);
}

const std::string textFace = "3 0 1 2\n";

// Header refusals name the header line at fault. In BinaryLargerThanItsElements, faces of "list
// uchar uchar" take at most 1 + 255 bytes, so with 36 vertex bytes the elements take at most 292
// and 293 is one too many. In BinaryCountBeyondTheFile, dropping the first byte leaves 48 of the
// 49 the triangle needs.
INSTANTIATE_TEST_SUITE_P(
  Header, RefusedPly,
  ::testing::Values(
    // OpenMesh's reader printed "Unsupported keyword : format" for ever on these.
    RefusedCase{"FormatWithoutVersion", "ply\nformat ascii\n" + vertexXyz + "end_header\n" + textVertices,
                "line 2: the format line names no version"},
    RefusedCase{"FormatOfAWordForVersion", "ply\nformat ascii x\n" + vertexXyz + "end_header\n",
                "line 2: version \"x\" of the format; PLY files are of version 1.0"},
    RefusedCase{"FormatOfNanVersion", "ply\nformat binary_big_endian nan\n" + vertexXyz + "end_header\n",
                "line 2: version \"nan\" of the format; PLY files are of version 1.0"},
    RefusedCase{"FormatOfVersionTwo", "ply\nformat ascii 2.0\n" + vertexXyz + "end_header\n",
                "line 2: version \"2.0\" of the format; PLY files are of version 1.0"},
    RefusedCase{"FormatGoesOn", "ply\nformat ascii 1.0 more\n", "line 2: the format line goes on after its version"},
    RefusedCase{"UnknownFormat", "ply\nformat binary 1.0\n", "line 2: unknown format \"binary\""},
    RefusedCase{"NoFormat", "ply\nend_header\n", "line 2: the header names no format"},
    RefusedCase{"SecondFormat", "ply\nformat ascii 1.0\nformat ascii 1.0\n", "line 3: a second format line"},
    RefusedCase{"NotPly", "PLY\n", "line 1: not a PLY file: it does not start with \"ply\""},
    RefusedCase{"NothingButBlanks", "\n\n", "line 1: not a PLY file: it does not start with \"ply\""},
    RefusedCase{"HeaderDoesNotEnd", "ply\nformat ascii 1.0\n" + vertexXyz, "line 6: the header does not end"},
    RefusedCase{"UnknownHeaderLine", "ply\nformat ascii 1.0\nelements vertex 3\n",
                "line 3: unknown header line \"elements vertex 3\""},
    RefusedCase{"NulInTheHeader", std::string("ply\nformat ascii 1.0\ncomment a\0b\n", 33),
                "line 3: a NUL byte, which no PLY header holds"},
    RefusedCase{"ElementBeforeFormat", "ply\nelement vertex 3\n", "line 2: an element before the format line"},
    RefusedCase{"ElementWithoutCount", "ply\nformat ascii 1.0\nelement vertex\n",
                "line 3: an element line is its name and its count"},
    RefusedCase{"ElementOfNegativeCount", "ply\nformat ascii 1.0\nelement vertex -3\n",
                "line 3: an element line is its name and its count"},
    RefusedCase{"ElementOfFloatCount", "ply\nformat ascii 1.0\nelement vertex 9e18\n",
                "line 3: an element line is its name and its count"},
    RefusedCase{"SecondVertexElement", header("ascii", vertexXyz + "element vertex 1\n"),
                "line 7: a second element \"vertex\""},
    RefusedCase{"PropertyBeforeElement", "ply\nformat ascii 1.0\nproperty float x\n",
                "line 3: a property before any element"},
    RefusedCase{"PropertyOfUnknownType", "ply\nformat ascii 1.0\nelement vertex 1\nproperty real x\n",
                "line 4: property \"x\" of unknown type \"real\""},
    RefusedCase{"PropertyWithoutName", "ply\nformat ascii 1.0\nelement vertex 1\nproperty float\n",
                "line 4: a property is its type and its name"},
    RefusedCase{"SecondPropertyOfAName", header("ascii", vertexXyz + "property double x\n"),
                "line 7: a second property \"x\" in element \"vertex\""},
    RefusedCase{"ListCountedByFloats", header("ascii", vertexXyz + "element face 1\nproperty list float int vertex_indices\n"),
                "line 8: a list counted by \"float\", which is no whole-number type"},
    RefusedCase{"ListOfThreeWords", header("ascii", vertexXyz + "element face 1\nproperty list uchar vertex_indices\n"),
                "line 8: a list property is \"list\", its count's type, its values' type and its name"},
    RefusedCase{"FloatVertexIndices", header("ascii", vertexXyz + "element face 1\nproperty list uchar float vertex_indices\n"),
                "line 8: \"vertex_indices\" of float; vertex indices are whole numbers"},
    RefusedCase{"VertexIndicesNoList", header("ascii", vertexXyz + "element face 1\nproperty int vertex_indices\n"),
                "line 8: \"vertex_indices\" is no list"},
    RefusedCase{"NoVertexElement", header("ascii", "element face 0\nproperty list uchar int vertex_indices\n"),
                "line 5: the header names no element \"vertex\""},
    RefusedCase{"VertexWithoutZ", header("ascii", "element vertex 1\nproperty float x\nproperty float y\n"),
                "line 3: the vertex has no scalar property z"},
    RefusedCase{"VertexWithAListForZ",
                header("ascii", "element vertex 1\nproperty float x\nproperty float y\nproperty list uchar float z\n"),
                "line 3: the vertex has no scalar property z"},
    RefusedCase{"FacesWithoutCorners", header("ascii", vertexXyz + "element face 1\nproperty uchar red\n"),
                "line 7: the face has no list \"vertex_indices\""},
    // OpenMesh's reader ran past a minute and 600 MB on an element without properties.
    RefusedCase{"ElementWithoutProperties", header("ascii", vertexXyz + "element extra 4294967296\n") + textVertices,
                "line 7: element \"extra\" of 4294967296 has no property"},
    RefusedCase{"FacesWithoutProperties", header("ascii", vertexXyz + "element face 2000000000\n") + textVertices,
                "line 7: element \"face\" of 2000000000 has no property"},
    RefusedCase{"CountBeyondTheFile",
                header("ascii", vertexXyz + "element extra 9000000000000000000\nproperty char c\n") + textVertices,
                "line 7: element \"extra\" of 9000000000000000000 does not fit in the 18 bytes after the header"},
    RefusedCase{"FacesBeyondTheFile",
                header("ascii", vertexXyz + "element face 2000000000\nproperty list uchar int vertex_indices\n") +
                  textVertices,
                "line 7: element \"face\" of 2000000000 does not fit in the 18 bytes after the header"},
    RefusedCase{"VerticesBeyondAMesh", header("ascii", "element vertex 3000000000\nproperty char x\nproperty char y\nproperty char z\n"),
                "line 3: more elements than a mesh holds"},
    RefusedCase{"BinaryCountBeyondTheFile",
                header("binary_little_endian", vertexXyz + byteCountedFaces) + binaryTriangle(false).substr(1),
                "line 7: element \"face\" of 1 does not fit in the 48 bytes after the header"},
    RefusedCase{"BinaryLargerThanItsElements",
                header("binary_little_endian", vertexXyz + "element face 1\nproperty list uchar uchar vertex_indices\n") +
                  std::string(36 + 1 + 255 + 1, '\0'),
                "line 9: the file holds 293 bytes after the header, more than its elements take (292 at most)"}),
  [](const ::testing::TestParamInfo<RefusedCase>& info) { return std::string(info.param.name); });

// The faces OpenMesh's reader dropped without a word, opening a mesh of no face.
INSTANTIATE_TEST_SUITE_P(
  Faces, RefusedPly,
  ::testing::Values(
    RefusedCase{"IndexBeyondTheVertices", textHeader + textVertices + "3 0 1 7\n",
                "line 13: face 0: vertex index 7 beyond the 3 in the file"},
    RefusedCase{"IndexOfTheVertexCount", textHeader + textVertices + "3 0 1 3\n",
                "line 13: face 0: vertex index 3 beyond the 3 in the file"},
    RefusedCase{"NegativeIndex", textHeader + textVertices + "3 0 -1 2\n", "line 13: face 0: vertex index -1 is negative"},
    RefusedCase{"LargestUnsignedIndex",
                header("ascii", vertexXyz + "element face 1\nproperty list uchar uint vertex_indices\n") + textVertices +
                  "3 0 1 4294967295\n",
                "line 13: face 0: vertex index 4294967295 beyond the 3 in the file"},
    RefusedCase{"IndexBeyondItsType", textHeader + textVertices + "3 0 1 4294967296\n",
                "line 13: face 0: \"4294967296\" is beyond the range of int"},
    RefusedCase{"FloatIndexInText", textHeader + textVertices + "3 0 1 2.5\n",
                "line 13: face 0: \"2.5\" is no whole number"},
    RefusedCase{"FaceOfTwoCorners", textHeader + textVertices + "2 0 1\n" + std::string(8, ' '),
                "line 13: face 0: a face of 2 corners; a face has three or more"},
    RefusedCase{"FaceOfNoCorner", textHeader + textVertices + "0\n" + std::string(8, ' '),
                "line 13: face 0: a face of 0 corners; a face has three or more"},
    RefusedCase{"RepeatedCorner", textHeader + textVertices + "3 0 1 0\n", "line 13: face 0: the face repeats a corner"},
    RefusedCase{"RepeatedCornerOfALargeFace",
                header("ascii", "element vertex 12\nproperty char x\nproperty char y\nproperty char z\n" + byteCountedFaces) +
                  "0 0 0\n1 0 0\n2 0 0\n3 1 0\n4 2 0\n5 3 0\n6 4 0\n7 5 0\n8 6 0\n9 7 0\n10 8 0\n11 9 0\n"
                  "12 0 1 2 3 4 5 6 7 8 9 10 1\n",
                "line 22: face 0: the face repeats a corner"},
    RefusedCase{"NegativeCornerCount",
                header("ascii", vertexXyz + "element face 1\nproperty list char int vertex_indices\n") + textVertices +
                  "-1 0 1 2\n",
                "line 13: face 0: a list \"vertex_indices\" of -1 values"},
    RefusedCase{"NegativeCountOfAnotherList",
                header("ascii", vertexXyz + "element extra 1\nproperty list short float weights\n") + textVertices +
                  "-3 0 0 0\n",
                "line 13: extra 0: a list \"weights\" of -3 values"},
    RefusedCase{"BinaryNegativeCornerCount",
                header("binary_little_endian", vertexXyz + "element face 1\nproperty list char int vertex_indices\n") +
                  binaryTriangle(false, -1),
                "face 0 at byte 204: a list \"vertex_indices\" of -1 values"},
    RefusedCase{"BinaryBigEndianNegativeCount",
                header("binary_big_endian", vertexXyz + "element face 1\nproperty list char int vertex_indices\n") +
                  binaryTriangle(true, -128),
                "face 0 at byte 201: a list \"vertex_indices\" of -128 values"},
    RefusedCase{"BinaryIndexBeyond",
                header("binary_little_endian", vertexXyz + byteCountedFaces) + binaryTriangle(false, 3, 9),
                "face 0 at byte 205: vertex index 9 beyond the 3 in the file"},
    RefusedCase{"BinaryNegativeIndex",
                header("binary_big_endian", vertexXyz + byteCountedFaces) + binaryTriangle(true, 3, -2),
                "face 0 at byte 202: vertex index -2 is negative"},
    RefusedCase{"BinaryListBeyondTheFile",
                header("binary_little_endian", vertexXyz + "element face 1\nproperty list uint int vertex_indices\n") +
                  binaryTriangle(false).substr(0, 36) + std::string("\xff\xff\xff\x7f", 4) +
                  std::string(12, '\0'),
                "face 0 at byte 204: a list \"vertex_indices\" of 2147483647 values runs past the end of the file"}),
  [](const ::testing::TestParamInfo<RefusedCase>& info) { return std::string(info.param.name); });

INSTANTIATE_TEST_SUITE_P(
  Values, RefusedPly,
  ::testing::Values(
    RefusedCase{"NanCoordinate", textHeader + "0 0 0\nnan 0 0\n0 1 0\n" + textFace,
                "line 11: vertex 1: \"nan\" is no finite float"},
    RefusedCase{"CommaInANumber", textHeader + "0 0 0\n0,5 0 0\n0 1 0\n" + textFace,
                "line 11: vertex 1: \"0,5\" is no finite float"},
    RefusedCase{"BeyondFloatRange", textHeader + "0 0 0\n1e39 0 0\n0 1 0\n" + textFace,
                "line 11: vertex 1: \"1e39\" is no finite float"},
    RefusedCase{"BeyondTheBound", textHeader + "0 0 0\n1 0 0\n0 1 -2e12\n" + textFace,
                "line 12: vertex 2: z is beyond 1e12 in magnitude"},
    RefusedCase{"ByteOutOfRange", header("ascii", vertexXyz + "property uchar red\n") + "0 0 0 300\n1 0 0 0\n0 1 0 0\n",
                "line 9: vertex 0: \"300\" is beyond the range of uchar"},
    RefusedCase{"FewerValues", textHeader + "0 0 0\n1 0\n0 1 0\n" + textFace + "  ",
                "line 11: vertex 1: fewer values than its properties take"},
    RefusedCase{"MoreValues", textHeader + "0 0 0\n1 0 0 0\n0 1 0\n" + textFace,
                "line 11: vertex 1: more values than its properties take"},
    RefusedCase{"FewerLines", header("ascii", vertexXyz + "element face 2\nproperty list uchar int vertex_indices\n") +
                                textVertices + textFace + std::string(16, ' '),
                "line 14: the file ends after 1 of 2 elements \"face\""},
    RefusedCase{"MoreLines", textHeader + textVertices + textFace + "3 0 1 2\n",
                "line 14: more lines than the header's elements take"},
    RefusedCase{"BinaryNanCoordinate",
                header("binary_little_endian", "element vertex 1\nproperty double x\nproperty double y\nproperty double z\n") +
                  (Bytes(false) << 0.0 << std::nan("") << 0.0).text,
                "vertex 0 at byte 118: y is no finite number"},
    RefusedCase{"BinaryInfiniteFloat", header("binary_big_endian", vertexXyz) +
                                         (Bytes(true) << 0.f << 0.f << 0.f << 1.f << 0.f << 0.f << 0.f << 0.f
                                                      << -std::numeric_limits<float>::infinity())
                                           .text,
                "vertex 2 at byte 136: z is no finite number"},
    RefusedCase{"BinaryBeyondTheBound", header("binary_little_endian", vertexXyz) +
                                          (Bytes(false) << 0.f << 0.f << 0.f << 3e12f << 0.f << 0.f << 0.f << 0.f << 0.f)
                                            .text,
                "vertex 1 at byte 127: x is beyond 1e12 in magnitude"},
    RefusedCase{"BinaryBytesAfterTheElements",
                header("binary_little_endian", vertexXyz + byteCountedFaces) + binaryTriangle(false) + "\n",
                "1 bytes after the last element the header names"}),
  [](const ::testing::TestParamInfo<RefusedCase>& info) { return std::string(info.param.name); });

// --- what reads, and reads right ---------------------------------------------------------

GeMeshTemplate readRight(const std::string& bytes, Options options = Options())
{
  GeMeshTemplate mesh;
  std::string error;
  // Bytes that must read; a refusal fails the test with the reader's error, and the mesh is
  // returned as it stands.
  EXPECT_TRUE(readPly(bytes, mesh, error, options)) << error;
  return mesh;
}

// Coordinates of every type, written in both byte orders and as text: each comes back as
// the value of its type, exactly. OpenMesh's reader took every whole-number coordinate
// for 0 and every double for the nearest float.
struct TypeCase
{
  // The PLY type name written in the header for x, y and z.
  const char* type;
  // A double holds every listed whole number exactly, up to uint's 4294967295, so the written
  // value is the one expected.
  double values[9]; // three vertices, each of a value of the type
};

// Prints the type name in place of the nine values when a case fails.
void PrintTo(const TypeCase& c, std::ostream* out)
{
  *out << c.type;
}

class PlyCoordinateType : public ::testing::TestWithParam<TypeCase>
{
protected:
  // Writes the nine values as T in the chosen byte order, then the face 0, 1, 2 with a uchar
  // count; each case keeps its values within T.
  template <class T>
  static std::string binary(bool bigEndian)
  {
    Bytes b(bigEndian);
    for (double v : GetParam().values)
      b << static_cast<T>(v);
    b << std::uint8_t(3) << std::int32_t(0) << std::int32_t(1) << std::int32_t(2);
    return b.text;
  }

  // Picks the C++ type for the PLY type name; "double", "float64" and any other name fall to the
  // last line.
  static std::string binary(bool bigEndian)
  {
    const std::string type = GetParam().type;
    if (type == "char" || type == "int8")
      return binary<std::int8_t>(bigEndian);
    if (type == "uchar")
      return binary<std::uint8_t>(bigEndian);
    if (type == "short")
      return binary<std::int16_t>(bigEndian);
    if (type == "ushort" || type == "uint16")
      return binary<std::uint16_t>(bigEndian);
    if (type == "int")
      return binary<std::int32_t>(bigEndian);
    if (type == "uint")
      return binary<std::uint32_t>(bigEndian);
    if (type == "float" || type == "float32")
      return binary<float>(bigEndian);
    return binary<double>(bigEndian);
  }

  // x, y and z all of the case's type, then the usual counted face.
  static std::string elements()
  {
    const std::string t = GetParam().type;
    return "element vertex 3\nproperty " + t + " x\nproperty " + t + " y\nproperty " + t + " z\n" + byteCountedFaces;
  }

  static void expectValues(const GeMeshTemplate& mesh, const char* encoding)
  {
    ASSERT_EQ(mesh.n_vertices(), 3u) << encoding;
    // The face must be read whole after coordinates of any width.
    EXPECT_EQ(faceCycles(mesh), (std::vector<int>{0, 1, 2, -1})) << encoding;
    // A float case is compared with its value rounded to float, since 0.1 has no exact float.
    // Every other type must come back exactly, so a reader that went through float would miss
    // int's 16777217, which a float holds only as 16777216.
    const bool isFloat = std::string(GetParam().type) == "float" || std::string(GetParam().type) == "float32";
    for (int v = 0; v < 3; ++v)
      for (int k = 0; k < 3; ++k)
      {
        const double expected = GetParam().values[3 * v + k];
        EXPECT_EQ(mesh.point(VH(v))[k], isFloat ? double(float(expected)) : expected)
          << encoding << " vertex " << v << " coordinate " << k;
      }
  }
};

// Little-endian, big-endian and text files of the same values must each give the same mesh.
TEST_P(PlyCoordinateType, ReadsAsItsTypeInEveryEncoding)
{
  for (bool bigEndian : {false, true})
    expectValues(readRight(header(binaryFormat(bigEndian), elements()) + binary(bigEndian)), binaryFormat(bigEndian));
  std::string text = header("ascii", elements());
  char number[64];
  for (int v = 0; v < 3; ++v)
  {
    for (int k = 0; k < 3; ++k)
    {
      // %.17g prints any double with enough digits to read back as the same double, so the text
      // carries the exact value; 1.0 / 3 is written 0.33333333333333331.
      std::snprintf(number, sizeof number, "%.17g", GetParam().values[3 * v + k]);
      text += std::string(k ? " " : "") + number;
    }
    text += "\n";
  }
  expectValues(readRight(text + "3 0 1 2\n"), "ascii");
}

// Each case takes the type's extremes or values a narrower type would lose: int's 16777217 needs
// more than float's 24-bit significand, 4.9406564584124654e-324 is the smallest subnormal double,
// and 1e12 is the bound itself, which reads since only values beyond it are refused.
INSTANTIATE_TEST_SUITE_P(
  Types, PlyCoordinateType,
  ::testing::Values(TypeCase{"char", {-128, 127, -1, 0, 1, 5, 100, -100, 64}},
                    TypeCase{"int8", {1, 2, 3, -4, -5, -6, 7, 8, 9}},
                    TypeCase{"uchar", {0, 255, 128, 1, 2, 3, 200, 100, 7}},
                    TypeCase{"short", {-32768, 32767, -2, 300, -300, 4097, 0, 1, -1}},
                    TypeCase{"ushort", {65535, 0, 258, 1, 2, 3, 40000, 50000, 6}},
                    TypeCase{"uint16", {65535, 1, 258, 1, 2, 3, 40000, 50001, 6}},
                    TypeCase{"int", {-2147483648.0, 2147483647, -65536, 16777217, -16777217, 3, 0, 1, 2}},
                    TypeCase{"uint", {4294967295.0, 0, 16777217, 1, 2, 3, 305419896, 4, 5}},
                    TypeCase{"float", {0.1, -3.25e-5, 1234.5678, 1e-40, -0.0, 1, 16777217, 2, 3}},
                    TypeCase{"float32", {0.3, 0.7, -1e10, 1, 2, 3, 4, 5, 6}},
                    TypeCase{"double", {0.1, -1e-300, 12345.678901234567, 4.9406564584124654e-324, 1e12, -1e12, 1.0 / 3, 2, 3}},
                    TypeCase{"float64", {0.2, 9e11 + 1e-3, -9e11, 1, 2, 3, 4, 5, 6}}),
  [](const ::testing::TestParamInfo<TypeCase>& info) { return std::string(info.param.type); });

// A face property before the corners: OpenMesh's reader stopped on an assertion (and,
// without assertions, dropped the faces).
TEST(PlyReader, FacePropertiesBeforeTheCornersAreReadInTheirPlace)
{
  // Three one-byte colour properties come before the corner list, so the list must be found by the
  // header, not by its place.
  const std::string elements = vertexXyz + "element face 1\nproperty uchar red\nproperty uchar green\n"
                                           "property uchar blue\nproperty list uchar int vertex_indices\n";
  Bytes b(false);
  for (float v : {0.f, 0.f, 0.f, 1.f, 0.f, 0.f, 0.f, 1.f, 0.f})
    b << v;
  // The binary form of the text line "10 20 30 3 2 0 1": colours, a uchar count, three int
  // indices.
  b << std::uint8_t(10) << std::uint8_t(20) << std::uint8_t(30) << std::uint8_t(3) << std::int32_t(2) << std::int32_t(0)
    << std::int32_t(1);
  for (const std::string& file : {header("ascii", elements) + textVertices + "10 20 30 3 2 0 1\n",
                                  header("binary_little_endian", elements) + b.text})
  {
    // Options::FaceColor asks for face colours; the corners are kept in their written order, so
    // the cycle starts at 2.
    const GeMeshTemplate mesh = readRight(file, Options(Options::FaceColor));
    EXPECT_EQ(faceCycles(mesh), (std::vector<int>{2, 0, 1, -1}));
    EXPECT_EQ(mesh.color(GeMeshTemplate::FaceHandle(0)), GeMesh3DTrait::Color(10, 20, 30));
  }
}

// Elements other than vertices and faces, and properties the mesh does not take, are read
// over: their values must be there and of their type all the same.
TEST(PlyReader, OtherElementsAndPropertiesAreReadOver)
{
  // Vertices carry a float before x and a uchar list after z, an edge element sits between
  // vertices and faces, and the face's list is named vertex_index, with a ushort count, uint
  // values and a float after it.
  const std::string elements = "element vertex 3\nproperty float confidence\nproperty float x\nproperty float y\n"
                               "property float z\nproperty list uchar uchar tags\n"
                               "element edge 2\nproperty int vertex1\nproperty int vertex2\n"
                               "element face 1\nproperty list ushort uint vertex_index\nproperty float quality\n";
  // Vertex 1 reads confidence 0.5, x 1, y 0, z 0, then a tags list of the two values 7 and 8; the
  // face line gives three corners and quality 0.75.
  const GeMeshTemplate mesh = readRight(header("ascii", elements) + "0.5 0 0 0 0\n0.5 1 0 0 2 7 8\n0.5 0 1 0 1 9\n"
                                                                    "0 1\n1 2\n3 0 1 2 0.75\n");
  ASSERT_EQ(mesh.n_vertices(), 3u);
  // The value after confidence lands in x, so the extra property ahead of x is skipped by its
  // place in the header.
  EXPECT_EQ(mesh.point(VH(1)), Ge3D(1, 0, 0));
  // The corners come from vertex_index, so that name is taken for the face's corners as well.
  EXPECT_EQ(faceCycles(mesh), (std::vector<int>{0, 1, 2, -1}));
}

// A header as long as is taken reads; a byte more, and it is refused without a look at
// the rest, whatever the rest is.
TEST(PlyReader, HeaderOfAtMost64KiB)
{
  // The fixed parts of the header around one comment line, which the filler lengthens.
  const std::string start = "ply\nformat ascii 1.0\ncomment ";
  const std::string end = "\n" + vertexXyz + byteCountedFaces + "end_header\n";
  // Filler sized so the header is exactly longestPlyHeader bytes, which the assertion pins at 64
  // KiB.
  const std::size_t filler = Orvanta::mtk::text::longestPlyHeader - start.size() - end.size();
  const std::string longest = start + std::string(filler, 'x') + end;
  ASSERT_EQ(longest.size(), 64u * 1024);
  EXPECT_EQ(readRight(longest + textVertices + textFace).n_faces(), 1u);

  // One more filler byte puts end_header past the limit.
  const std::string tooLong = start + std::string(filler + 1, 'x') + end;
  GeMeshTemplate mesh;
  std::string error;
  EXPECT_FALSE(readPly(tooLong + textVertices + textFace, mesh, error));
  EXPECT_EQ(error, "line 10: the header does not end within its first 64 KiB");
  // A comment line of a megabyte: refused at the end of the first 64 KiB.
  EXPECT_FALSE(readPly(start + std::string(1 << 20, 'x') + end + textVertices + textFace, mesh, error));
  EXPECT_EQ(error, "line 3: the header does not end within its first 64 KiB");
}

// The same judgement from a file's first bytes and its size, before it is read whole.
TEST(PlyReader, HeadIsJudgedAgainstTheFileSize)
{
  // judgePlyHead takes the header bytes and the whole file's size, and sets binary for the format
  // it finds.
  std::string error;
  bool binary = true;
  const std::string head = textHeader + textVertices;
  // For a text head the size of 1 MiB passes though the text is far shorter.
  EXPECT_TRUE(Orvanta::mtk::text::judgePlyHead(head, 1 << 20, binary, error)) << error;
  EXPECT_FALSE(binary);
  const std::string binaryHead = header("binary_big_endian", vertexXyz + byteCountedFaces);
  // A big-endian head with 36 vertex bytes and a 13-byte face: exactly 49 bytes after the header
  // passes.
  EXPECT_TRUE(Orvanta::mtk::text::judgePlyHead(binaryHead, binaryHead.size() + 36 + 13, binary, error)) << error;
  EXPECT_TRUE(binary);
  // 48 bytes leave the face one byte short.
  EXPECT_FALSE(Orvanta::mtk::text::judgePlyHead(binaryHead, binaryHead.size() + 36 + 12, binary, error));
  EXPECT_EQ(error, "line 7: element \"face\" of 1 does not fit in the 48 bytes after the header");
  // The uchar count allows 255 int indices, so the face takes at most 1 + 255 * 4 = 1021 bytes and
  // the elements at most 36 + 1021 = 1057; 1058 is one too many.
  EXPECT_FALSE(Orvanta::mtk::text::judgePlyHead(binaryHead, binaryHead.size() + 36 + 1022, binary, error));
  EXPECT_EQ(error, "line 9: the file holds 1058 bytes after the header, more than its elements take (1057 at most)");
}

TEST(PlyReader, CarriageReturnLineEndsAndAPointCloud)
{
  // Header lines end in "\r\n" except those of vertexXyz, so both endings must read in one header;
  // the face element counts 0 and takes no bytes, leaving the 36 vertex bytes as the whole body.
  const std::string file = "ply\r\nformat binary_little_endian 1.0\r\ncomment made elsewhere\r\n" + vertexXyz +
                           "element face 0\r\nproperty list uchar int vertex_indices\r\nend_header\r\n" +
                           binaryTriangle(false).substr(0, 36);
  const GeMeshTemplate mesh = readRight(file);
  // Vertices and no faces read as a point cloud.
  EXPECT_EQ(mesh.n_vertices(), 3u);
  EXPECT_EQ(mesh.n_faces(), 0u);
  EXPECT_EQ(mesh.point(VH(2)), Ge3D(0, 1, 0));
}

TEST(PlyReader, FacesOfManyCornersAndWideCounts)
{
  std::string vertices;
  // 300 points around the unit circle, each coordinate written by std::to_string with six
  // decimals.
  for (int i = 0; i < 300; ++i)
    vertices += std::to_string(std::cos(i * 2 * M_PI / 300)) + " " + std::to_string(std::sin(i * 2 * M_PI / 300)) + " 0\n";
  // A count of 300 is past a uchar's 255, so the list is counted by ushort.
  std::string face = "300";
  for (int i = 0; i < 300; ++i)
    face += " " + std::to_string(i);
  const GeMeshTemplate mesh =
    readRight(header("ascii", "element vertex 300\nproperty double x\nproperty double y\nproperty double z\n"
                              "element face 1\nproperty list ushort int vertex_indices\n") +
              vertices + face + "\n");
  ASSERT_EQ(mesh.n_faces(), 1u);
  // The one face keeps all 300 corners.
  EXPECT_EQ(mesh.valence(GeMeshTemplate::FaceHandle(0)), 300u);
}

} // namespace
