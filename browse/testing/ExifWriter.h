#pragma once
// Camera-style JPEG files made in code, for the tests and the benchmark: an EXIF block with an
// orientation and, where asked, an embedded thumbnail, as cameras and phones write them.

#include <QByteArray>
#include <QImage>

namespace exiftest {

// The TIFF structure of an EXIF block: IFD0 with the orientation (0 leaves the tag out), and
// IFD1 pointing at the thumbnail's JPEG data when there is one. bigEndian chooses "MM" over "II".
QByteArray tiffBlock(int orientation, const QByteArray& thumbnailJpeg, bool bigEndian = false);

// JPEG data with the EXIF block inserted as the first segment after the start marker.
QByteArray withExif(const QByteArray& jpeg, int orientation, const QByteArray& thumbnailJpeg = {},
                    bool bigEndian = false);

// A picture encoded as JPEG by the platform's writer.
QByteArray encodeJpeg(const QImage& image, int quality = 90);

// A camera-style file: the picture as JPEG with an EXIF thumbnail of the given long side
// (the same aspect ratio) and the orientation.
QByteArray cameraJpeg(const QImage& picture, int thumbnailLongSide, int orientation = 1);

} // namespace exiftest
