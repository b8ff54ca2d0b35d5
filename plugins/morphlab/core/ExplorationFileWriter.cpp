/*
 * Each write function builds a whole file in memory through ExplorationRecordWriter, field by
 * field in a fixed order. Only save touches the disk. A real that isReasonable refuses is
 * recorded, and save then returns that cause instead of writing. Vectors are written as their
 * length and values, lists as a count and their records.
 */
#include "ExplorationFileWriter.h"

#include "ExplorationDataCheck.h"
#include "FileSaving.h"

#include <cstdint>
#include <cstring>

namespace {

/// Collects the little-endian bytes of a file, so that nothing is written unless
/// the whole file is, and nothing that ExplorationBases would not read back.
class ExplorationRecordWriter
{
public:
  // Going through int32 keeps the two's-complement bits, so -1 is written as ff ff ff ff.
  void writeInt(int value) { writeBits(static_cast<std::uint32_t>(static_cast<std::int32_t>(value))); }

  void writeReal(double value)
  {
    // Only the first refused value is named. reals_ counts every real in the file from 0, so the
    // number in the message is its position among all reals. Writing goes on, but save discards
    // the bytes.
    if (refusal_.empty() && !ExplorationDataCheck::isReasonable(value))
      refusal_ = "value " + std::to_string(reals_) + " of the file is " + formatted("%g", value) +
                 ", not a finite number of at most " + formatted("%g", ExplorationDataCheck::largestValue) +
                 " in magnitude";
    ++reals_;
    std::uint64_t bits = 0;
    static_assert(sizeof(double) == sizeof bits, "doubles are 64-bit");
    // memcpy takes the double's bit pattern as an integer without breaking aliasing rules.
    std::memcpy(&bits, &value, sizeof bits);
    writeBits(bits);
  }

  void writeVector(const GeVector& vector)
  {
    writeInt(vector.size);
    for (int i = 0; i < vector.size; ++i)
      writeReal(vector.data[i]);
  }

  void writeVectors(const std::vector<GeVector>& vectors)
  {
    writeInt(static_cast<int>(vectors.size()));
    for (const GeVector& vector : vectors)
      writeVector(vector);
  }

  // A recorded refusal wins over saving. reason is set only when a pointer is given.
  bool save(const std::string& fileName, std::string* reason) const
  {
    if (refusal_.empty())
      return saveFileContent(fileName, bytes_, reason);
    if (reason)
      *reason = refusal_;
    return false;
  }

private:
  template <typename Bits>
  void writeBits(Bits bits)
  {
    // Byte i is bits shifted right by 8*i, least significant first: 0x01020304 is written as 04 03
    // 02 01.
    for (std::size_t i = 0; i < sizeof bits; ++i)
      bytes_.push_back(static_cast<char>((bits >> (8 * i)) & 0xff));
  }

  std::string bytes_;
  long reals_ = 0;
  std::string refusal_;
};

} // namespace

bool writeExploration2DFile(const std::string& fileName, const ExplorationFileHeader& header,
                            const std::vector<std::pair<double, double>>& points,
                            const std::vector<double>& fairnessValues, const std::vector<GeVector>& bases,
                            const GeVector& firstDirection, const GeVector& secondDirection, std::string* reason)
{
  ExplorationRecordWriter writer;
  // The 2-D file takes only the first two header fields; third is not written.
  writer.writeInt(header.first);
  writer.writeInt(header.second);
  writer.writeInt(static_cast<int>(points.size()));
  for (const auto& point : points) {
    writer.writeReal(point.first);
    writer.writeReal(point.second);
  }
  // The fairness values are written as a count, then the values.
  writer.writeInt(static_cast<int>(fairnessValues.size()));
  for (double value : fairnessValues)
    writer.writeReal(value);
  writer.writeVectors(bases);
  writer.writeVector(firstDirection);
  writer.writeVector(secondDirection);
  return writer.save(fileName, reason);
}

bool writeExploration3DFile(const std::string& fileName, const ExplorationFileHeader& header,
                            const std::vector<GeVector>& bases, const GeVector (&directions)[3], std::string* reason)
{
  ExplorationRecordWriter writer;
  writer.writeInt(header.first);
  writer.writeInt(header.second);
  // Only the 3-D file carries the third header integer.
  writer.writeInt(header.third);
  writer.writeVectors(bases);
  for (const GeVector& direction : directions)
    writer.writeVector(direction);
  return writer.save(fileName, reason);
}

bool writeReducedIntrinsicFile(const std::string& fileName, const GeVector& basePoint,
                               const GeVector& firstOrder, const GeVector& secondOrder,
                               const GeVector& reducedTangent, std::string* reason)
{
  ExplorationRecordWriter writer;
  // The file has no header or count: just four vector records, in this order.
  for (const GeVector* vector : {&basePoint, &firstOrder, &secondOrder, &reducedTangent})
    writer.writeVector(*vector);
  return writer.save(fileName, reason);
}
