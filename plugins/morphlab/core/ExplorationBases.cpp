/*
 * Reads the three exploration file layouts and checks whether their contents can make meshes. Each
 * reader loads the whole file into memory and parses it with a record reader that stops at the
 * first fault. Members are replaced only after the last record and the end of the file have
 * checked out. The fits checks run afterwards on what was read, and report through the same error
 * path.
 */
#include "ExplorationBases.h"

#include "ExplorationDataCheck.h"
#include "FileContent.h"

#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <iostream>
#include <string>

namespace {

/// Reads the little-endian records of an exploration file held in memory and
/// remembers the first fault it meets.
class ExplorationRecordReader
{
public:
  // A non-negative expectedLength comes from the caller and fixes every vector's length. A
  // negative one lets the file's first vector set it.
  ExplorationRecordReader(const std::string& bytes, int expectedLength)
      : bytes_(bytes), expectedLength_(expectedLength), lengthFromCaller_(expectedLength >= 0)
  {
  }

  bool readInt(int& value)
  {
    std::uint32_t bits = 0;
    if (!readBytes(4, bits))
      return false;
    // The four bytes are read as an unsigned value and then taken as a two's-complement signed
    // int.
    value = static_cast<int>(static_cast<std::int32_t>(bits));
    return true;
  }

  /// A count of records of at least \p recordBytes bytes each.
  bool readCount(int& count, std::size_t recordBytes)
  {
    if (!readInt(count))
      return false;
    // A negative count is refused before any size arithmetic uses it.
    if (count < 0)
      return fail("negative count");
    // A count the rest of the file cannot hold would only allocate in vain.
    if (static_cast<std::size_t>(count) > remaining() / recordBytes)
      return fail("file too short");
    return true;
  }

  bool readReal(double& value)
  {
    std::uint64_t bits = 0;
    if (!readBytes(8, bits))
      return false;
    static_assert(sizeof(double) == sizeof bits, "doubles are 64-bit");
    std::memcpy(&value, &bits, sizeof value);
    // NaN and infinities are refused before the magnitude check, which they would otherwise reach.
    if (!std::isfinite(value))
      return fail("value is not a finite number");
    if (!ExplorationDataCheck::isReasonable(value))
      return fail((std::string("value ") + Orvanta::mtk::beyondLargestCoordinate).c_str());
    return true;
  }

  bool readVector(GeVector& vector)
  {
    int length = 0;
    if (!readCount(length, 8))
      return false;
    if (length == 0)
      return fail("empty vector");
    // The message tells apart a length fixed by the caller from one set by an earlier record of
    // the same file.
    if (expectedLength_ >= 0 && length != expectedLength_)
      return fail(lengthFromCaller_ ? "vector length does not match the neighborhood" : "vector lengths differ");
    if (expectedLength_ < 0)
      expectedLength_ = length; // every record of a file has the same length
    GeVector read(length);
    for (int i = 0; i < length; ++i)
      if (!readReal(read.data[i]))
        return false;
    vector = std::move(read);
    return true;
  }

  bool readVectors(std::vector<GeVector>& vectors, int count)
  {
    // Every slot is reset first, so a failure leaves the rest as empty vectors; callers discard
    // the whole result on failure.
    vectors.assign(count, GeVector());
    for (GeVector& vector : vectors)
      if (!readVector(vector))
        return false;
    return true;
  }

  bool skipInts(int count)
  {
    int ignored = 0;
    for (int i = 0; i < count; ++i)
      if (!readInt(ignored))
        return false;
    return true;
  }

  /// Whether the file ends here, as files that end with their last record do.
  bool atEnd()
  {
    // Returns true only with no bytes left; otherwise it records the fault and returns false.
    return remaining() == 0 || fail("bytes after the last record");
  }

  const std::string& fault() const { return fault_; }

private:
  template <typename Bits>
  bool readBytes(std::size_t count, Bits& bits)
  {
    if (remaining() < count)
      return fail("file too short");
    bits = 0;
    for (std::size_t i = 0; i < count; ++i)
      bits |= static_cast<Bits>(static_cast<unsigned char>(bytes_[position_ + i])) << (8 * i);
    position_ += count;
    return true;
  }

  std::size_t remaining() const { return bytes_.size() - position_; }

  bool fail(const char* fault)
  {
    // Only the first fault is kept, so the message names where parsing first went wrong.
    if (fault_.empty())
      fault_ = fault;
    return false;
  }

  // Refers to the caller's string, which must outlive the reader; each read function keeps both as
  // locals.
  const std::string& bytes_;
  std::size_t position_ = 0;
  int expectedLength_;
  bool lengthFromCaller_;
  std::string fault_;
};

} // namespace

bool ExplorationBases::readWholeFile(const char* fileName, std::string& bytes)
{
  // Each read starts with an empty error, so error describes only this read.
  error.clear();
  std::string reason;
  if (readFileContent(fileName, bytes, &reason))
    return true;
  // A null name is reported as an empty one; reason carries readFileContent's explanation.
  return refuse(openFailure(fileName ? fileName : "", reason));
}

bool ExplorationBases::refuse(const std::string& message)
{
  error = message;
  // Each refusal is both stored and printed, one line on stderr.
  std::fprintf(stderr, "%s\n", message.c_str());
  return false;
}

bool ExplorationBases::refuseMalformed(const char* fileName, const std::string& fault)
{
  return refuse("ERROR: malformed exploration file " + std::string(fileName) + ": " + fault);
}

bool ExplorationBases::readExploration2DFile(const char* fileName, int expectedLength)
{
  std::string bytes;
  if (!readWholeFile(fileName, bytes))
    return false;
  ExplorationRecordReader reader(bytes, expectedLength);

  int pointCount = 0;
  // The first two integers are skipped. Each outline point takes 16 bytes, two doubles, which
  // bounds the count.
  if (!reader.skipInts(2) || !reader.readCount(pointCount, 16))
    return refuseMalformed(fileName, reader.fault());
  std::vector<std::pair<double, double>> points(pointCount);
  for (auto& point : points)
    if (!reader.readReal(point.first) || !reader.readReal(point.second))
      return refuseMalformed(fileName, reader.fault());

  int valueCount = 0;
  if (!reader.readCount(valueCount, 8))
    return refuseMalformed(fileName, reader.fault());
  std::vector<double> values(valueCount);
  for (double& value : values)
    if (!reader.readReal(value))
      return refuseMalformed(fileName, reader.fault());

  int baseCount = 0;
  std::vector<GeVector> bases;
  GeVector directions[2];
  // Short-circuit order matches the file: count, bases, two directions, then the end of the file.
  // Each base record needs at least its 4-byte length.
  if (!reader.readCount(baseCount, 4) || !reader.readVectors(bases, baseCount) ||
      !reader.readVector(directions[0]) || !reader.readVector(directions[1]) || !reader.atEnd())
    return refuseMalformed(fileName, reader.fault());

  // Reached only when the whole file parsed, so a refused file leaves these members unchanged.
  explorationPoints = std::move(points);
  fairnessValues = std::move(values);
  explorationBases = std::move(bases);
  explorationDirections[0] = std::move(directions[0]);
  explorationDirections[1] = std::move(directions[1]);

  std::cout << " -----------fairness -------------" << std::endl;
  for (double value : fairnessValues)
    std::cout << value << " ";
  std::cout << std::endl;
  return true;
}

bool ExplorationBases::readExploration3DFile(const char* fileName, int expectedLength)
{
  std::string bytes;
  if (!readWholeFile(fileName, bytes))
    return false;
  ExplorationRecordReader reader(bytes, expectedLength);

  int baseCount = 0;
  std::vector<GeVector> bases;
  GeVector directions[3];
  // Three integers are skipped before the base count. The three directions that follow the bases
  // close the file.
  if (!reader.skipInts(3) || !reader.readCount(baseCount, 4) || !reader.readVectors(bases, baseCount))
    return refuseMalformed(fileName, reader.fault());
  for (GeVector& direction : directions)
    if (!reader.readVector(direction))
      return refuseMalformed(fileName, reader.fault());
  if (!reader.atEnd())
    return refuseMalformed(fileName, reader.fault());

  explorationBases = std::move(bases);
  for (int i = 0; i < 3; ++i)
    explorationDirections[i] = std::move(directions[i]);
  return true;
}

bool ExplorationBases::readReducedIntrinsicFile(const char* fileName, int expectedLength)
{
  // The bases are emptied before reading, so a refused file leaves none, unlike the other two
  // readers.
  explorationBases.clear();
  std::string bytes;
  if (!readWholeFile(fileName, bytes))
    return false;
  ExplorationRecordReader reader(bytes, expectedLength);

  std::vector<GeVector> bases;
  // Exactly four vector records, then the end of the file.
  if (!reader.readVectors(bases, 4) || !reader.atEnd())
    return refuseMalformed(fileName, reader.fault());
  explorationBases = std::move(bases);
  return true;
}

bool ExplorationBases::fits2DView(const char* fileName)
{
  std::string fault;
  // The outline is judged before the bases; the message gives the first fault found.
  if (!ExplorationDataCheck::checkOutline(explorationPoints, fault) ||
      !ExplorationDataCheck::check2DBases(explorationBases, fault))
    return refuseUnfit(fileName, fault);
  return true;
}

bool ExplorationBases::fits3DView(const char* fileName)
{
  std::string fault;
  if (!ExplorationDataCheck::check3DBases(explorationBases, fault))
    return refuseUnfit(fileName, fault);
  return true;
}

bool ExplorationBases::fitsReducedIntrinsicModel(const char* fileName)
{
  std::string fault;
  if (!ExplorationDataCheck::checkReducedIntrinsicBases(explorationBases, fault))
    return refuseUnfit(fileName, fault);
  return true;
}

bool ExplorationBases::refuseUnfit(const char* fileName, const std::string& fault)
{
  return refuse("ERROR: exploration file " + std::string(fileName) + " can make no mesh: " + fault);
}
