/*
 * Chains calls that append fields to the public string `bytes`: 4-byte integers, doubles as their
 * raw 8-byte bit pattern, count-prefixed double vectors and single chars, while withoutLastByte
 * drops one byte to make truncated input.
 */
#ifndef ZOV_TESTS_MORPHLAB_EXPLORATIONFILEBYTES_H
#define ZOV_TESTS_MORPHLAB_EXPLORATIONFILEBYTES_H

#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

/// Builds the little-endian bytes of an exploration file.
class FileBytes
{
public:
  FileBytes& integer(std::int32_t value)
  {
    append(static_cast<std::uint32_t>(value), 4);
    return *this;
  }
  FileBytes& real(double value)
  {
    std::uint64_t bits;
    std::memcpy(&bits, &value, sizeof bits);
    append(bits, 8);
    return *this;
  }
  FileBytes& vector(const std::vector<double>& values)
  {
    // The count goes first as a 4-byte integer, then 8 bytes per value, so {1.5, 2.0} adds 4 + 2 *
    // 8 = 20 bytes.
    integer(static_cast<std::int32_t>(values.size()));
    for (double value : values)
      real(value);
    return *this;
  }
  FileBytes& byte(char value)
  {
    bytes.push_back(value);
    return *this;
  }
  FileBytes& withoutLastByte()
  {
    bytes.pop_back();
    return *this;
  }
  std::string bytes;

private:
  void append(std::uint64_t value, int count)
  {
    // The shifts emit the least significant byte first whatever the host's byte order, so
    // integer(258) appends 02 01 00 00.
    for (int i = 0; i < count; ++i)
      bytes.push_back(static_cast<char>((value >> (8 * i)) & 0xff));
  }
};

#endif
