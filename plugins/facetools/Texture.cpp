/*
 * Converts a QImage into a Texture by reading each pixel's ARGB value and storing it as four bytes
 * in red, green, blue, alpha order.
 */
#include "Texture.h"

#include <QImage>

Texture textureFromImage(const QImage& image)
{
  Texture texture;
  if (image.isNull())
    return texture;
  texture.width = image.width();
  texture.height = image.height();
  // The size_t casts keep the product out of int range; a 2 x 3 image reserves 24 bytes.
  texture.pixels.reserve(size_t(texture.width) * size_t(texture.height) * 4);
  for (int y = 0; y < texture.height; ++y)
    for (int x = 0; x < texture.width; ++x) {
      const QRgb argb = image.pixel(x, y);
      texture.pixels.push_back(static_cast<unsigned char>(qRed(argb)));
      texture.pixels.push_back(static_cast<unsigned char>(qGreen(argb)));
      texture.pixels.push_back(static_cast<unsigned char>(qBlue(argb)));
      texture.pixels.push_back(static_cast<unsigned char>(qAlpha(argb)));
    }
  return texture;
}
