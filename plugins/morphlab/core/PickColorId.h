#ifndef MORPHLAB_PICKCOLORID_H
#define MORPHLAB_PICKCOLORID_H

#include <array>
#include <vector>

/// PickColorId turns pick ids into unique colours and read-back pixels into ids.
/// An id is red * 65536 + green * 256 + blue; 0 is the background.
class PickColorId
{
public:
  /// Side of the square of pixels read around the mouse.
  static constexpr int Window = 4;
  static constexpr int MaxHits = Window * Window;

  /// The red, green, blue bytes of \p id.
  static std::array<unsigned char, 3> colour(int id);
  /// Distinct non-zero ids of \p rgb (three bytes a pixel), in reading order.
  static std::vector<int> ids(const unsigned char* rgb, int pixelCount);
  /// Whether the pixel window around (x, y) lies inside a width x height widget.
  static bool canPick(int x, int y, int width, int height);
};

#endif
