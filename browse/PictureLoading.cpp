#include "PictureLoading.h"

#include "Exif.h"
#include "GifDecoding.h"

#include "platform/PathText.h"
#include "platform/PictureFormats.h"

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

    // Bytes taken from the data so far.
    qint64 consumed() const { return fetched_ - (buffer_.size() - pos_); }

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
        if (count == 0)
            return true;
        const qint64 skipped = device_.skip(count);
        if (skipped > 0)
            fetched_ += skipped;
        return skipped == count;
    }

private:
    bool refill()
    {
        buffer_ = device_.read(64 * 1024);
        pos_ = 0;
        fetched_ += buffer_.size();
        return !buffer_.isEmpty();
    }

    QIODevice& device_;
    QByteArray buffer_;
    qsizetype pos_ = 0;
    qint64 fetched_ = 0;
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
            const auto at = [&](qsizetype i) { return static_cast<unsigned char>(frame[i]); };
            probe.frameMarker = marker;
            if (frame.size() >= 1)
                probe.precision = at(0);
            if (frame.size() >= 5)
                probe.frameSize = QSize((at(3) << 8) | at(4), (at(1) << 8) | at(2));
            if (frame.size() >= 6)
                probe.components = at(5);
            probe.frameEnd = in.consumed();
            continue;
        }
        if (marker == 0xDA && ++probe.scans > scanLimit)
            return probe;
        if (!in.skip(length - 2))
            return probe;
    }
}

BoundedFile::BoundedFile(QIODevice& file, qint64 limit) : file_(file), limit_(std::max<qint64>(0, limit))
{
    open(QIODevice::ReadOnly);
    file_.seek(0);
}

qint64 BoundedFile::size() const
{
    return std::min(file_.size(), limit_);
}

bool BoundedFile::seek(qint64 pos)
{
    if (pos < 0 || !QIODevice::seek(pos))
        return false;
    return file_.seek(std::min(pos, limit_));
}

qint64 BoundedFile::readData(char* data, qint64 maxSize)
{
    if (platform::DecodeCancelScope::requested())
        return -1;
    const qint64 at = file_.pos();
    const qint64 want = std::min(maxSize, limit_ - at);
    if (want <= 0)
        return 0;  // the end, as far as this picture goes
    return file_.read(data, want);
}

namespace {

quint32 littleEndian(const QByteArray& b, int at, int bytes)
{
    quint32 v = 0;
    for (int i = bytes - 1; i >= 0; --i)
        v = (v << 8) | static_cast<unsigned char>(b[at + i]);
    return v;
}

qint64 capped(qint64 headerBytes, qint64 pixels, qint64 bytesPerPixel)
{
    const qint64 slack = qint64(1) << 20;
    if (pixels <= 0 || pixels > MaxPictureDataBytes)
        return MaxPictureDataBytes;
    return std::min(MaxPictureDataBytes, headerBytes + pixels * bytesPerPixel + slack);
}

} // namespace

QSize gifScreenSize(QIODevice& device)
{
    const qint64 was = device.pos();
    device.seek(0);
    const QByteArray head = device.read(10);
    device.seek(was);
    if (head.size() < 10 || !(head.startsWith("GIF87a") || head.startsWith("GIF89a")))
        return {};
    return QSize(int(littleEndian(head, 6, 2)), int(littleEndian(head, 8, 2)));
}

qint64 pictureDataLimit(QIODevice& device)
{
    device.seek(0);
    const QByteArray head = device.read(30);
    device.seek(0);
    if (head.startsWith("\xFF\xD8")) {
        // The frame header tells the size; it must come within the first bytes.
        BoundedFile start(device, MaxBytesBeforeFrame);
        const JpegProbe p = probeJpeg(start, 0);
        device.seek(0);
        if (!p.frameSize.isValid() || p.frameSize.isEmpty())
            return MaxBytesBeforeFrame;
        return capped(p.frameEnd, qint64(p.frameSize.width()) * p.frameSize.height(), 16);
    }
    if (head.startsWith("BM") && head.size() >= 26) {
        const qint64 dataOffset = littleEndian(head, 10, 4);
        const quint32 headerSize = littleEndian(head, 14, 4);
        qint64 w, h;
        if (headerSize == 12) {
            w = qint16(littleEndian(head, 18, 2));
            h = qint16(littleEndian(head, 20, 2));
        } else {
            w = qint32(littleEndian(head, 18, 4));
            h = qint32(littleEndian(head, 22, 4));
        }
        w = std::abs(w);
        h = std::abs(h);
        // Rows of up to four bytes a pixel, or run-length codes of about as much, and their ends.
        return capped(std::min<qint64>(dataOffset, MaxBytesBeforeFrame) + 4 * h, w * h, 4);
    }
    const QSize screen = gifScreenSize(device);
    if (screen.isValid()) {
        // The first frame's codes, at most 12 bits a pixel of the screen, and the colour tables.
        return capped(4096, qint64(screen.width()) * screen.height(), 2);
    }
    return MaxPictureDataBytes;
}

namespace {

// The picture as the camera saw it: a JPEG's EXIF orientation applied to what was decoded, and
// the natural size that of the upright picture, so that every fit and every size shown is the
// upright one.
Decoded turnedUpright(Decoded d, int orientation)
{
    if (orientation != 1) {
        d.image = toUpright(d.image, orientation);
        d.naturalSize = uprightSize(d.naturalSize, orientation);
    }
    return d;
}

Decoded upright(const QString& path, Decoded d)
{
    return d.ok() ? turnedUpright(std::move(d), readExif(path).orientation) : d;
}

bool beyondAllocationLimit(QSize size)
{
    return qint64(size.width()) * size.height() * 4 > qint64(PlatformLoaderAllocationLimitMB) * 1024 * 1024;
}

// A GIF's first frame at its own size. The screen is kept within the same limit as the
// pictures the platform loader makes, though it is never held whole unless drawn whole.
GifFrame readGifFrame(QIODevice& file, QString& error)
{
    GifFrame frame = decodeGifFrame(file);
    if (!frame.ok()) {
        error = frame.layout.error;
        return {};
    }
    if (beyondAllocationLimit(frame.layout.screen)) {
        error = QStringLiteral("larger than the allocation limit");
        return {};
    }
    return frame;
}

// A GIF's first frame drawn on its logical screen at the size asked for.
Decoded readGif(QIODevice& file, int minLongSide)
{
    Decoded d;
    const GifFrame frame = readGifFrame(file, d.error);
    if (!frame.ok())
        return d;
    d.image = drawGif(frame, gifDrawingSize(frame.layout, minLongSide));
    if (d.image.isNull()) {
        d.error = QStringLiteral("out of memory");
        return d;
    }
    d.naturalSize = frame.layout.screen;
    d.source = Source::PlatformLoader;
    return d;
}

// The platform loader's read of a picture that is not a GIF, from the file already open (whole)
// and its bounded view (file).
Decoded readOpened(QFile& whole, BoundedFile& file, int minLongSide)
{
    Decoded d;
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
    QImageReader reader;
    platform::readPictureFrom(reader, &file);
    reader.setAutoTransform(false);
    const QSize natural = reader.size();
    if (natural.isValid()) {
        // A reduced read is refused where the full read would be, so that the size a header
        // claims cannot slip past the limit through a small thumbnail.
        if (beyondAllocationLimit(natural)) {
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
    // A picture read at full size is the picture itself, whatever the header said.
    const bool reduced = reader.scaledSize().isValid();
    d.naturalSize = reduced && natural.isValid() ? natural : image.size();
    d.image = std::move(image);
    d.source = Source::PlatformLoader;
    // The EXIF block is read from the file already open.
    return jpeg.isJpeg && whole.seek(0) ? turnedUpright(std::move(d), readExif(whole).orientation) : d;
}

} // namespace

Decoded readWithPlatformLoader(const QString& path, int minLongSide)
{
    configurePlatformLoader();
    Decoded d;
    QFile whole;
    if (!openRegularFile(path, whole, d.error))
        return d;
    BoundedFile file(whole, pictureDataLimit(whole));
    if (gifScreenSize(file).isValid())
        return readGif(file, minLongSide);
    return readOpened(whole, file, minLongSide);
}

PlacedPicture readPlaced(const QString& path)
{
    configurePlatformLoader();
    PlacedPicture placed;
    QFile whole;
    if (!openRegularFile(path, whole, placed.error))
        return placed;
    BoundedFile file(whole, pictureDataLimit(whole));
    if (gifScreenSize(file).isValid()) {
        const GifFrame frame = readGifFrame(file, placed.error);
        if (frame.ok()) {
            placed.size = frame.layout.screen;
            placed.part = frame.pixels;
            placed.at = frame.layout.frame.topLeft();
            placed.background = frame.background;
        }
        return placed;
    }
    // Any other picture is read whole from the file already open.
    Decoded d = readOpened(whole, file, 0);
    placed.error = d.error;
    if (d.ok()) {
        placed.size = d.image.size();
        placed.part = std::move(d.image);
    }
    return placed;
}

Decoded decodeWithPluginOnly(const QString& path, const platform::DecoderPlugin* plugin, int minLongSide)
{
    if (!plugin)
        return {};
    platform::PluginPicture p = plugin->preview(path, minLongSide);
    if (!p.ok())
        return {};
    Decoded d;
    d.image = std::move(p.image);
    d.naturalSize = p.naturalSize;
    d.source = Source::Plugin;
    return upright(path, std::move(d));
}

Decoded decodePicture(const QString& path, const platform::DecoderPlugin* plugin, int minLongSide)
{
    if (Decoded d = decodeWithPluginOnly(path, plugin, minLongSide); d.ok())
        return d;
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
