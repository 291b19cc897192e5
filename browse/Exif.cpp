/*
 * Finds the EXIF block among the leading segments of a JPEG stream and takes the orientation and
 * the embedded thumbnail from it. readExif walks the segments and passes the block to parseTiff,
 * which reads two linked directories: the first for the orientation, the second for the
 * thumbnail's place and length. Tiff does the reading in the block's byte order and checks bounds,
 * so damaged data ends in default values. toUpright applies the orientation to a decoded image
 * separately.
 */
#include "Exif.h"

#include "platform/PathText.h"

#include <QFile>
#include <QTransform>

namespace picture {

namespace {

// The EXIF block is one APP1 segment, at most 64 KB, among the first segments of the file.
constexpr int MaxSegmentsBeforeExif = 16;

class Tiff {
public:
    explicit Tiff(const QByteArray& data) : d_(data)
    {
        if (d_.size() < 8)
            return;
        if (d_.startsWith("II*\0"))
            little_ = true;
        else if (d_.startsWith(QByteArray("MM\0*", 4)))
            little_ = false;
        else
            return;
        valid_ = true;
    }
    bool valid() const { return valid_; }
    // Offsets come from 32-bit fields, so their sum with a count cannot overflow in 64 bits.
    bool has(qint64 offset, qint64 count) const { return offset >= 0 && count >= 0 && offset + count <= d_.size(); }
    quint32 u16(qint64 at) const
    {
        if (!has(at, 2))
            return 0;
        const auto* p = reinterpret_cast<const unsigned char*>(d_.constData() + at);
        // The bytes 01 02 give 0x0201 in little-endian order and 0x0102 in big-endian order.
        return little_ ? quint32(p[0] | p[1] << 8) : quint32(p[0] << 8 | p[1]);
    }
    quint32 u32(qint64 at) const
    {
        if (!has(at, 4))
            return 0;
        const auto* p = reinterpret_cast<const unsigned char*>(d_.constData() + at);
        return little_ ? quint32(p[0]) | quint32(p[1]) << 8 | quint32(p[2]) << 16 | quint32(p[3]) << 24
                       : quint32(p[0]) << 24 | quint32(p[1]) << 16 | quint32(p[2]) << 8 | quint32(p[3]);
    }
    const QByteArray& data() const { return d_; }

private:
    QByteArray d_;
    bool little_ = true;
    bool valid_ = false;
};

struct Ifd {
    qint64 offset = 0;
    int count = 0;
};

Ifd ifdAt(const Tiff& t, qint64 offset)
{
    Ifd ifd;
    if (offset < 8 || !t.has(offset, 2))
        return ifd;
    const int count = int(t.u16(offset));
    // A directory is a 2-byte count, 12 bytes per entry and a 4-byte link to the next one. Two
    // entries at offset 8 stand at 10 and 22 with the link at 34, so the block needs at least 38
    // bytes.
    if (!t.has(offset + 2, qint64(count) * 12 + 4))
        return ifd;
    ifd.offset = offset;
    ifd.count = count;
    return ifd;
}

// The value of a SHORT or LONG entry with count 1, or -1.
qint64 entryValue(const Tiff& t, const Ifd& ifd, quint32 tag)
{
    for (int i = 0; i < ifd.count; ++i) {
        // Within an entry the tag is at 0, the type at 2, the count at 4 and the value at 8. A
        // SHORT fills only the first two value bytes, so it must not be read as a LONG.
        const qint64 e = ifd.offset + 2 + qint64(i) * 12;
        if (t.u16(e) != tag || t.u32(e + 4) != 1)
            continue;
        const quint32 type = t.u16(e + 2);
        if (type == 3)
            return t.u16(e + 8);
        if (type == 4)
            return t.u32(e + 8);
    }
    return -1;
}

ExifInfo parseTiff(const QByteArray& block)
{
    ExifInfo info;
    const Tiff t(block);
    if (!t.valid())
        return info;
    const Ifd ifd0 = ifdAt(t, t.u32(4));
    if (ifd0.count == 0)
        return info;
    const qint64 o = entryValue(t, ifd0, 0x0112);
    // A missing tag gives -1 and fails this range test too, leaving the default of 1.
    if (o >= 1 && o <= 8)
        info.orientation = int(o);
    const qint64 next = t.u32(ifd0.offset + 2 + qint64(ifd0.count) * 12);
    if (next == ifd0.offset)
        return info;
    // A link of 0 means there is no further directory; ifdAt turns it down, as it does any offset
    // inside the 8-byte header.
    const Ifd ifd1 = ifdAt(t, next);
    if (ifd1.count == 0)
        return info;
    const qint64 start = entryValue(t, ifd1, 0x0201);
    const qint64 length = entryValue(t, ifd1, 0x0202);
    if (start > 0 && length > 4 && t.has(start, length)) {
        const QByteArray jpeg = block.mid(start, length);
        if (jpeg.startsWith("\xFF\xD8"))
            info.thumbnail = jpeg;
    }
    return info;
}

} // namespace

ExifInfo readExif(QIODevice& device)
{
    if (device.read(2) != QByteArray("\xFF\xD8", 2))
        return {};
    for (int segment = 0; segment < MaxSegmentsBeforeExif; ++segment) {
        const QByteArray head = device.read(4);
        if (head.size() != 4 || uchar(head[0]) != 0xFF)
            return {};
        const int marker = uchar(head[1]);
        // The picture data starts: there is no EXIF block before it.
        if (marker == 0xDA || marker == 0xD9)
            return {};
        // The length is big-endian and counts its own two bytes, hence the 2 subtracted for the
        // body.
        const int length = uchar(head[2]) << 8 | uchar(head[3]);
        if (length < 2)
            return {};
        if (marker == 0xE1) {
            const QByteArray body = device.read(length - 2);
            // Offsets in the block count from the byte order mark, so the 6-byte "Exif" prefix is
            // cut off first. An APP1 segment with other content, such as XMP, is already consumed
            // and the walk goes on.
            if (body.size() == length - 2 && body.startsWith(QByteArray("Exif\0\0", 6)))
                return parseTiff(body.mid(6));
            continue;
        }
        if (!device.skip(length - 2))
            return {};
    }
    return {};
}

ExifInfo readExif(const QString& path)
{
    QFile file;
    if (!platform::openRegularFile(path, file))
        return {};
    return readExif(file);
}

QImage toUpright(const QImage& stored, int orientation)
{
    switch (orientation) {
    case 2:
        return stored.mirrored(true, false);
    case 3:
        return stored.mirrored(true, true);
    case 4:
        return stored.mirrored(false, true);
    case 5:
        // Turning clockwise and then mirroring left to right exchanges rows and columns: the pixel
        // at (x, y) lands at (y, x).
        return stored.transformed(QTransform().rotate(90)).mirrored(true, false);
    case 6:
        return stored.transformed(QTransform().rotate(90));
    case 7:
        return stored.transformed(QTransform().rotate(90)).mirrored(false, true);
    case 8:
        return stored.transformed(QTransform().rotate(270));
    default:
        return stored;
    }
}

} // namespace picture
