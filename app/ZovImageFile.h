#ifndef ZOV_IMAGE_FILE_H
#define ZOV_IMAGE_FILE_H

#include <QString>

#include <string>

class QImage;

// Image files of the shell: screenshots.
namespace ZovImageFile
{
// Writes `image` to `fileName` as PNG whatever the name's suffix, replacing the file as
// every save does (the earlier file stays whole on any failure). "" when written, else
// the cause, such as "cannot write the file: No space left on device".
std::string writePng(const QImage& image, const QString& fileName);
}

#endif
