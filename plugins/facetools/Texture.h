#ifndef FACETOOLS_TEXTURE_H
#define FACETOOLS_TEXTURE_H

#include <vector>

class QImage;

/// Texture is the image a mesh carries in its mesh property "Texture": width x height
/// pixels of four bytes (red, green, blue, alpha), rows from the top down. It is never
/// written to a file.
struct Texture
{
  std::vector<unsigned char> pixels;
  int width = 0;
  int height = 0;
};

/// The pixels of an image as a Texture: rows from the top (y = 0) down, pixels left to
/// right, each as red, green, blue, alpha of its ARGB value. A null image gives 0 x 0.
Texture textureFromImage(const QImage& image);

#endif
