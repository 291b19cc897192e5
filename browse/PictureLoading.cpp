#include "PictureLoading.h"

#include "Exif.h"

#include "platform/PathText.h"

#include "platform/DecoderPlugin.h"

#include <QFile>
#include <QImageReader>

#include <cerrno>
#include <cmath>
#include <cstring>
#include <fcntl.h>
#include <mutex>
#include <sys/stat.h>
#include <unistd.h>

namespace picture {

namespace {

// Reads a device in chunks for the marker walk.
class ByteReader {
public:
    explicit ByteReader(QIODevice& device) : device_(device) {}

    int get()
    {
        if (pos_ == buffer_.size() && !refill())
            return -1;
        return static_cast<unsigned char>(buffer_[pos_++]);
    }

    // Moves past the next 0xFF byte; false at the end of the data.
    bool skipPastFF()
    {
        for (;;) {
            const char* begin = buffer_.constData() + pos_;
            const void* hit = std::memchr(begin, 0xFF, std::size_t(buffer_.size() - pos_));
            if (hit) {
                pos_ += static_cast<const char*>(hit) - begin + 1;
                return true;
            }
            if (!refill())
                return false;
        }
    }

    // Up to count bytes.
    QByteArray read(qint64 count)
    {
        QByteArray out;
        while (out.size() < count) {
            if (pos_ == buffer_.size() && !refill())
                break;
            const qint64 take = std::min<qint64>(count - out.size(), buffer_.size() - pos_);
            out.append(buffer_.constData() + pos_, take);
            pos_ += take;
        }
        return out;
    }

    bool skip(qint64 count)
    {
        const qint64 inBuffer = std::min<qint64>(count, buffer_.size() - pos_);
        pos_ += inBuffer;
        count -= inBuffer;
        return count == 0 || device_.skip(count) == count;
    }

private:
    bool refill()
    {
        buffer_ = device_.read(64 * 1024);
        pos_ = 0;
        return !buffer_.isEmpty();
    }

    QIODevice& device_;
    QByteArray buffer_;
    qsizetype pos_ = 0;
};

// Opens a regular file for reading without blocking on a FIFO or a device.
bool openRegularFile(const QString& path, QFile& file, QString& error)
{
    if (platform::openRegularFile(path, file))
        return true;
    error = QStringLiteral("cannot open the file as a regular file");
    return false;
}

} // namespace

void configurePlatformLoader()
{
    static std::once_flag once;
    std::call_once(once, [] { QImageReader::setAllocationLimit(PlatformLoaderAllocationLimitMB); });
}

namespace {

// The coefficient buffers libjpeg allocates for a multi-scan picture: per component, its
// blocks rounded up to whole MCUs, 64 coefficients of 2 bytes each.
qint64 bufferBytesOfFrame(const QByteArray& frame)
{
    if (frame.size() < 6)
        return 0;
    const auto at = [&](qsizetype i) { return static_cast<unsigned char>(frame[i]); };
    const qint64 height = (at(1) << 8) | at(2);
    const qint64 width = (at(3) << 8) | at(4);
    const int components = at(5);
    if (frame.size() < 6 + 3 * components)
        return 0;
    int maxH = 1, maxV = 1;
    for (int c = 0; c < components; ++c) {
        maxH = std::max(maxH, at(6 + 3 * c + 1) >> 4);
        maxV = std::max(maxV, at(6 + 3 * c + 1) & 15);
    }
    qint64 bytes = 0;
    for (int c = 0; c < components; ++c) {
        const int h = std::max(1, at(6 + 3 * c + 1) >> 4);
        const int v = std::max(1, at(6 + 3 * c + 1) & 15);
        qint64 across = (width * h + maxH * 8 - 1) / (maxH * 8);
        qint64 down = (height * v + maxV * 8 - 1) / (maxV * 8);
        across = (across + h - 1) / h * h;
        down = (down + v - 1) / v * v;
        bytes += across * down * 128;
    }
    return bytes;
}

bool isFrameHeader(int marker)
{
    return marker >= 0xC0 && marker <= 0xCF && marker != 0xC4 && marker != 0xC8 && marker != 0xCC;
}

} // namespace

JpegProbe probeJpeg(QIODevice& device, int scanLimit)
{
    JpegProbe probe;
    ByteReader in(device);
    if (in.get() != 0xFF || in.get() != 0xD8)
        return probe;
    probe.isJpeg = true;
    bool frameSeen = false;
    for (;;) {
        // Markers are found as a decoder finds them: the next 0xFF not followed by a stuffed
        // zero, a restart marker or fill bytes; segments with a length are skipped whole.
        if (!in.skipPastFF())
            return probe;
        int marker;
        do
            marker = in.get();
        while (marker == 0xFF);
        if (marker < 0 || marker == 0xD9)
            return probe;
        if (marker == 0x00 || marker == 0x01 || marker == 0xD8 || (marker >= 0xD0 && marker <= 0xD7))
            continue;
        const int hi = in.get();
        const int lo = in.get();
        if (lo < 0)
            return probe;
        const int length = (hi << 8) | lo;
        if (length < 2)
            return probe;
        if (isFrameHeader(marker) && !frameSeen) {
            frameSeen = true;
            probe.progressive = marker == 0xC2 || marker == 0xC6 || marker == 0xCA || marker == 0xCE;
            const QByteArray frame = in.read(length - 2);
            probe.wholePictureBufferBytes = bufferBytesOfFrame(frame);
            if (frame.size() < length - 2)
                return probe;
            continue;
        }
        if (marker == 0xDA && ++probe.scans > scanLimit)
            return probe;
        if (!in.skip(length - 2))
            return probe;
    }
}

namespace {

// The picture as the camera saw it: a JPEG's EXIF orientation applied to what was decoded, and
// the natural size that of the upright picture, so that every fit and every size shown is the
// upright one.
Decoded upright(const QString& path, Decoded d)
{
    if (!d.ok())
        return d;
    const int orientation = readExif(path).orientation;
    if (orientation != 1) {
        d.image = toUpright(d.image, orientation);
        d.naturalSize = uprightSize(d.naturalSize, orientation);
    }
    return d;
}

// The platform loader's read of the picture as stored.
Decoded readStored(const QString& path, int minLongSide)
{
    configurePlatformLoader();
    Decoded d;
    QFile file;
    if (!openRegularFile(path, file, d.error))
        return d;
    const JpegProbe jpeg = probeJpeg(file, MaxJpegScans);
    if (jpeg.scans > MaxJpegScans) {
        d.error = QStringLiteral("more than %1 scans").arg(MaxJpegScans);
        return d;
    }
    if (jpeg.multiScan() && jpeg.wholePictureBufferBytes > MaxJpegBufferBytes) {
        d.error = QStringLiteral("needs more decoder memory than allowed");
        return d;
    }
    if (!file.seek(0)) {
        d.error = file.errorString();
        return d;
    }
    QImageReader reader(&file);
    reader.setAutoTransform(false);
    const QSize natural = reader.size();
    if (natural.isValid()) {
        // A reduced read is refused where the full read would be, so that the size a header
        // claims cannot slip past the limit through a small thumbnail.
        const qint64 fullBytes = qint64(natural.width()) * natural.height() * 4;
        if (fullBytes > qint64(PlatformLoaderAllocationLimitMB) * 1024 * 1024) {
            d.error = QStringLiteral("larger than the allocation limit");
            return d;
        }
        const int longSide = std::max(natural.width(), natural.height());
        if (minLongSide > 0 && longSide > minLongSide
            && reader.supportsOption(QImageIOHandler::ScaledSize)) {
            const double k = double(minLongSide) / longSide;
            reader.setScaledSize(QSize(std::max(1, int(std::ceil(natural.width() * k))),
                                       std::max(1, int(std::ceil(natural.height() * k)))));
        }
    }
    QImage image = reader.read();
    if (image.isNull()) {
        d.error = reader.errorString();
        return d;
    }
    d.naturalSize = natural.isValid() ? natural : image.size();
    d.image = std::move(image);
    d.source = Source::PlatformLoader;
    return d;
}

} // namespace

Decoded readWithPlatformLoader(const QString& path, int minLongSide)
{
    return upright(path, readStored(path, minLongSide));
}

Decoded decodePicture(const QString& path, const platform::DecoderPlugin* plugin, int minLongSide)
{
    if (plugin) {
        platform::PluginPicture p = plugin->preview(path, minLongSide);
        if (p.ok()) {
            Decoded d;
            d.image = std::move(p.image);
            d.naturalSize = p.naturalSize;
            d.source = Source::Plugin;
            return upright(path, std::move(d));
        }
    }
    return readWithPlatformLoader(path, minLongSide);
}

LoadResult LoadPictureToBuffer(const QString& path, const platform::DecoderPlugin* plugin, QImage& buffer)
{
    Decoded d = decodePicture(path, plugin, 0);
    LoadResult result;
    result.error = d.error;
    if (!d.ok())
        return result;
    buffer = std::move(d.image);
    result.ok = true;
    result.source = d.source;
    return result;
}

} // namespace picture
