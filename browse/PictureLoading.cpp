#include "PictureLoading.h"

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
    const QByteArray name = QFile::encodeName(path);
    const int fd = ::open(name.constData(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) {
        error = QString::fromLocal8Bit(std::strerror(errno));
        return false;
    }
    struct stat st;
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
        ::close(fd);
        error = QStringLiteral("not a regular file");
        return false;
    }
    const int flags = ::fcntl(fd, F_GETFL);
    if (flags != -1)
        ::fcntl(fd, F_SETFL, flags & ~O_NONBLOCK);
    if (!file.open(fd, QIODevice::ReadOnly, QFileDevice::AutoCloseHandle)) {
        ::close(fd);
        error = file.errorString();
        return false;
    }
    return true;
}

} // namespace

void configurePlatformLoader()
{
    static std::once_flag once;
    std::call_once(once, [] { QImageReader::setAllocationLimit(PlatformLoaderAllocationLimitMB); });
}

int countJpegScans(QIODevice& device, int limit)
{
    ByteReader in(device);
    if (in.get() != 0xFF || in.get() != 0xD8)
        return -1;
    int scans = 0;
    for (;;) {
        // Markers are found as a decoder finds them: the next 0xFF not followed by a stuffed
        // zero, a restart marker or fill bytes; segments with a length are skipped whole.
        if (!in.skipPastFF())
            return scans;
        int marker;
        do
            marker = in.get();
        while (marker == 0xFF);
        if (marker < 0 || marker == 0xD9)
            return scans;
        if (marker == 0x00 || marker == 0x01 || marker == 0xD8 || (marker >= 0xD0 && marker <= 0xD7))
            continue;
        const int hi = in.get();
        const int lo = in.get();
        if (lo < 0)
            return scans;
        const int length = (hi << 8) | lo;
        if (length < 2)
            return scans;
        if (marker == 0xDA && ++scans > limit)
            return scans;
        if (!in.skip(length - 2))
            return scans;
    }
}

Decoded readWithPlatformLoader(const QString& path, int minLongSide)
{
    configurePlatformLoader();
    Decoded d;
    QFile file;
    if (!openRegularFile(path, file, d.error))
        return d;
    if (countJpegScans(file, MaxJpegScans) > MaxJpegScans) {
        d.error = QStringLiteral("more than %1 scans").arg(MaxJpegScans);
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

Decoded decodePicture(const QString& path, const platform::DecoderPlugin* plugin, int minLongSide)
{
    if (plugin) {
        platform::PluginPicture p = plugin->preview(path, minLongSide);
        if (p.ok()) {
            Decoded d;
            d.image = std::move(p.image);
            d.naturalSize = p.naturalSize;
            d.source = Source::Plugin;
            return d;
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
