/*
 * Builds small JPEG files with EXIF data in memory. tiffBlock counts its offsets from its own
 * first byte, withExif wraps that block in a segment and splices it in behind the JPEG's two-byte
 * start marker, and cameraJpeg runs the whole chain from one picture and a scaled copy of it. Out
 * keeps one byte order for the whole block.
 */
#include "ExifWriter.h"

#include <QBuffer>

namespace exiftest {

namespace {

class Out {
public:
    explicit Out(bool big) : big_(big) {}
    void u16(quint32 v)
    {
        if (big_)
            bytes.append(char(v >> 8)).append(char(v));
        else
            bytes.append(char(v)).append(char(v >> 8));
    }
    void u32(quint32 v)
    {
        if (big_) {
            u16(v >> 16);
            u16(v & 0xFFFF);
        } else {
            u16(v & 0xFFFF);
            u16(v >> 16);
        }
    }
    // One IFD entry whose value fits in the entry (SHORT 3 or LONG 4, count 1).
    void entry(quint32 tag, quint32 type, quint32 value)
    {
        u16(tag);
        u16(type);
        u32(1);
        if (type == 3) {
            // A SHORT takes the first two bytes of the four-byte value field in either byte order,
            // so the padding follows it.
            u16(value);
            u16(0);
        } else {
            u32(value);
        }
    }
    QByteArray bytes;

private:
    bool big_;
};

} // namespace

QByteArray tiffBlock(int orientation, const QByteArray& thumbnailJpeg, bool bigEndian)
{
    Out o(bigEndian);
    o.bytes.append(bigEndian ? QByteArray("MM\0*", 4) : QByteArray("II*\0", 4));
    o.u32(8);
    const int ifd0Entries = orientation > 0 ? 1 : 0;
    // Header 8, entry count 2, 12 for each entry, next-IFD pointer 4: IFD1 starts at 26 with an
    // orientation and at 14 without.
    const quint32 ifd1 = 8 + 2 + 12 * ifd0Entries + 4;
    o.u16(ifd0Entries);
    if (orientation > 0)
        o.entry(0x0112, 3, quint32(orientation));
    o.u32(thumbnailJpeg.isEmpty() ? 0 : ifd1);
    if (!thumbnailJpeg.isEmpty()) {
        // The JPEG data follows IFD1's count, two entries and next pointer: 26 + 30 = 56 with an
        // orientation.
        const quint32 data = ifd1 + 2 + 12 * 2 + 4;
        o.u16(2);
        o.entry(0x0201, 4, data);
        o.entry(0x0202, 4, quint32(thumbnailJpeg.size()));
        o.u32(0);
        o.bytes.append(thumbnailJpeg);
    }
    return o.bytes;
}

QByteArray withExif(const QByteArray& jpeg, int orientation, const QByteArray& thumbnailJpeg, bool bigEndian)
{
    const QByteArray body = QByteArray("Exif\0\0", 6) + tiffBlock(orientation, thumbnailJpeg, bigEndian);
    QByteArray segment("\xFF\xE1", 2);
    // The length counts its own two bytes but not the marker, and has to fit in 16 bits, which
    // limits the thumbnail's size.
    const int length = int(body.size()) + 2;
    segment.append(char(length >> 8)).append(char(length & 0xFF)).append(body);
    return jpeg.left(2) + segment + jpeg.mid(2);
}

QByteArray encodeJpeg(const QImage& image, int quality)
{
    QByteArray out;
    QBuffer buffer(&out);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "JPEG", quality);
    return out;
}

QByteArray cameraJpeg(const QImage& picture, int thumbnailLongSide, int orientation)
{
    const QImage thumb = picture.scaled(thumbnailLongSide, thumbnailLongSide, Qt::KeepAspectRatio,
                                        Qt::SmoothTransformation);
    return withExif(encodeJpeg(picture), orientation, encodeJpeg(thumb, 85));
}

} // namespace exiftest
