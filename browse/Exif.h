#pragma once
// What a JPEG file's EXIF block says about showing it: the orientation the camera recorded
// (pictures taken with the camera turned are stored sideways and shown upright), and the small
// thumbnail many cameras embed, from which a page cell can be drawn without decoding the picture.
// Only the file's first segments are read; nothing here trusts an offset it has not checked.

#include <QByteArray>
#include <QImage>
#include <QSize>
#include <QString>

class QIODevice;

namespace picture {

struct ExifInfo {
    // The EXIF orientation, 1 (as stored) to 8; 1 when the file has none or an invalid one.
    int orientation = 1;
    // The embedded thumbnail's JPEG data; empty when there is none.
    QByteArray thumbnail;
};

// Reads the EXIF block of JPEG data from the device's current position. Anything that is not a
// well-formed EXIF block gives the defaults.
ExifInfo readExif(QIODevice& device);
ExifInfo readExif(const QString& path);

// Whether the orientation turns the picture by a quarter (width and height exchange places).
inline bool swapsSides(int orientation) { return orientation >= 5 && orientation <= 8; }

// The size of the upright picture of a stored picture of this size.
inline QSize uprightSize(QSize stored, int orientation)
{
    return swapsSides(orientation) ? stored.transposed() : stored;
}

// The upright picture: the stored one mirrored and turned as the orientation says.
QImage toUpright(const QImage& stored, int orientation);

} // namespace picture
