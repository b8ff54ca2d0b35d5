#ifndef MORPHLAB_COLORMAP_H
#define MORPHLAB_COLORMAP_H

/// Colour maps that turn a value into a colour, as the face energy colouring and
/// the exploration views use them.

/// The maps; the values are stored and passed as they are. Any other value maps
/// to grey.
enum COLOR_MAP_TYPE
{
  COLOR_MAP_JET = 0,
  COLOR_MAP_RAINBOW = 1, ///< computed blue-cyan-green-yellow-red ramp
  COLOR_MAP_COOL = 2,
  COLOR_MAP_SUMMER = 3,
  COLOR_MAP_AUTUMN = 4,
  COLOR_MAP_HOT = 5,
  COLOR_MAP_COPPER = 6
};

/// A colour packed as in the property "Color": red in bits 0-7, green 8-15,
/// blue 16-23, bits 24-31 zero.
typedef unsigned int ZOV_COLOR_TYPE;

/// The colour of \p v in 0..1: the map's row trunc(v * 255 + 0.5), clamped to
/// 0..255 (NaN gives row 0).
void colorMapValue(double v, COLOR_MAP_TYPE type, unsigned char& r, unsigned char& g, unsigned char& b);

/// The packed colour of row \p index (clamped to 0..255) of the map.
ZOV_COLOR_TYPE colorMapIndex(int index, COLOR_MAP_TYPE type);

#endif
