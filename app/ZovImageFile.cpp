/*
 * Encodes the image to PNG in memory first, so a failed encoding never touches the target file,
 * then hands the bytes to writeReplacing and returns its reason text.
 */
#include "ZovImageFile.h"

#include "mtk/ReplacingWrite.h"

#include <QBuffer>
#include <QByteArray>
#include <QFile>
#include <QImage>

std::string ZovImageFile::writePng(const QImage& image, const QString& fileName)
{
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    if (!image.save(&buffer, "PNG"))
        return "the image could not be encoded as PNG";
    return Orvanta::mtk::writeReplacing(QFile::encodeName(fileName).toStdString(),
                                        std::string(bytes.constData(), static_cast<std::size_t>(bytes.size())))
        .reason;
}
