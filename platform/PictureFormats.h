#pragma once
// The picture formats the album shows (JPEG, BMP, GIF), told from a file's first bytes, and a
// QImageReader limited to them. Qt would otherwise pick any installed image format from the
// content, so that a file named .jpg holding a PNG, a TIFF or a WebP would reach that format's
// library (libpng allocates a text chunk's declared length, 2 GiB, outside Qt's limit).

#include <QByteArray>

class QIODevice;
class QImageReader;

namespace platform {

// "jpeg", "bmp" or "gif" from the device's first bytes (peeked, the position is kept); empty
// for anything else.
QByteArray pictureFormatOf(QIODevice& device);

// Points the reader at the open device and fixes its format to the one the first bytes tell,
// with Qt's detection of the format turned off: for any other content the reader cannot read
// (canRead() false, read() a null image with an error).
void readPictureFrom(QImageReader& reader, QIODevice* device);

} // namespace platform
