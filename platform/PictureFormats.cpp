#include "PictureFormats.h"

#include <QIODevice>
#include <QImageReader>

namespace platform {

QByteArray pictureFormatOf(QIODevice& device)
{
    const QByteArray head = device.peek(6);
    if (head.startsWith(QByteArray("\xFF\xD8\xFF", 3)))
        return QByteArrayLiteral("jpeg");
    if (head.startsWith("BM"))
        return QByteArrayLiteral("bmp");
    if (head == "GIF87a" || head == "GIF89a")
        return QByteArrayLiteral("gif");
    return {};
}

void readPictureFrom(QImageReader& reader, QIODevice* device)
{
    reader.setDevice(device);
    // Neither the content nor the name may choose another format's handler.
    reader.setAutoDetectImageFormat(false);
    reader.setDecideFormatFromContent(false);
    const QByteArray format = device ? pictureFormatOf(*device) : QByteArray();
    // No handler has this name: the reader fails with "unsupported image format".
    reader.setFormat(format.isEmpty() ? QByteArrayLiteral("kestrov-not-a-picture") : format);
}

} // namespace platform
