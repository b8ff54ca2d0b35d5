/*
 * Encodes pick ids as 24-bit colours and decodes read-back pixels into distinct pick ids.
 */
#include "PickColorId.h"

#include <algorithm>

std::array<unsigned char, 3> PickColorId::colour(int id)
{
  // Splits the low 24 bits: id 70000 gives red 1, green 17, blue 112.
  return {static_cast<unsigned char>((id >> 16) & 255),
          static_cast<unsigned char>((id >> 8) & 255),
          static_cast<unsigned char>(id & 255)};
}

std::vector<int> PickColorId::ids(const unsigned char* rgb, int pixelCount)
{
  std::vector<int> found;
  // Stops early once MaxHits distinct ids have been found.
  for (int i = 0; i < pixelCount && static_cast<int>(found.size()) < MaxHits; ++i)
  {
    const int id = rgb[3 * i] * 65536 + rgb[3 * i + 1] * 256 + rgb[3 * i + 2];
    if (id != 0 && std::find(found.begin(), found.end(), id) == found.end())
      found.push_back(id);
  }
  return found;
}

bool PickColorId::canPick(int x, int y, int width, int height)
{
  return x >= 2 && y >= 2 && x <= width - 2 && y <= height - 2;
}
