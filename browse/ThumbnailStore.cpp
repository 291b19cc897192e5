#include "ThumbnailStore.h"

#include "PictureScaling.h"

#include "PictureLoading.h"
#include "platform/PathText.h"
#include "platform/PictureFormats.h"

#include <QBuffer>
#include <QCryptographicHash>
#include <QFile>
#include <QHash>
#include <QImageReader>
#include <QImageWriter>

#include <array>
#include <cerrno>
#include <vector>
#include <zlib.h>
#include <cstdlib>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace thumbs {

namespace {

// Characters the desktop's URI escaping leaves as they are in a path; everything else, and
// every byte above 127, becomes %XX with capital hex digits.
bool keptInUri(unsigned char c)
{
    if ((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9'))
        return true;
    switch (c) {
    case '-': case '_': case '.': case '!': case '~': case '*': case '\'': case '(': case ')':
    case '/': case ':': case '@': case '&': case '=': case '+': case '$': case ',':
        return true;
    default:
        return false;
    }
}

quint32 crc32(const QByteArray& data)
{
    static const std::array<quint32, 256> table = [] {
        std::array<quint32, 256> t{};
        for (quint32 n = 0; n < 256; ++n) {
            quint32 c = n;
            for (int k = 0; k < 8; ++k)
                c = (c & 1) ? 0xEDB88320u ^ (c >> 1) : c >> 1;
            t[n] = c;
        }
        return t;
    }();
    quint32 c = 0xFFFFFFFFu;
    for (char byte : data)
        c = table[(c ^ quint8(byte)) & 0xFF] ^ (c >> 8);
    return c ^ 0xFFFFFFFFu;
}

void appendU32(QByteArray& out, quint32 v)
{
    out.append(char(v >> 24)).append(char(v >> 16)).append(char(v >> 8)).append(char(v));
}

// One uncompressed tEXt chunk: the desktop's validators read only these.
QByteArray textChunk(const QByteArray& key, const QByteArray& value)
{
    const QByteArray body = QByteArray("tEXt") + key + '\0' + value;
    QByteArray chunk;
    appendU32(chunk, quint32(body.size() - 4));
    chunk.append(body);
    appendU32(chunk, crc32(body));
    return chunk;
}

bool makeFolder(const QByteArray& path)
{
    if (::mkdir(path.constData(), 0700) == 0)
        return true;
    struct stat st {};
    return errno == EEXIST && ::stat(path.constData(), &st) == 0 && S_ISDIR(st.st_mode);
}

// Creates the folder and those above it that are missing, each private to the user.
bool makeFolders(const QByteArray& path)
{
    for (qsizetype slash = path.indexOf('/', 1); slash > 0; slash = path.indexOf('/', slash + 1))
        if (!makeFolder(path.left(slash)))
            return false;
    return makeFolder(path);
}

// A cache file as read from the disk: a PNG's chunks walked without decoding anything, its
// text keys (tEXt, zTXt and iTXt, wherever they stand) within small bounds, and its picture
// decoded only on request, from its picture chunks alone. The cache is written by every program
// of the desktop, so nothing in the file is trusted: a chunk that declares more than the file
// holds makes the whole file invalid, a text beyond the bounds is left unread.
class PngText {
public:
    explicit PngText(QByteArray png) : png_(std::move(png)) { valid_ = walk(); }
    bool valid() const { return valid_; }
    // The header's size.
    QSize size() const { return size_; }
    QByteArray value(const QByteArray& key) const { return text_.value(key); }
    // What decoding the picture holds at its peak: up to 8 bytes a pixel (16-bit channels), the
    // copy at 4 bytes a pixel for the fit, and libpng's rows.
    qint64 decodeBytes() const
    {
        return qint64(size_.width()) * size_.height() * 12 + qint64(size_.width()) * 16 + (qint64(1) << 16);
    }
    // The picture, of the header's size, or a null one.
    QImage image() const
    {
        QByteArray picture = png_.left(8);
        for (const Chunk& c : pictureChunks_)
            picture.append(png_.constData() + c.at, c.length + 12);
        QImage image = QImage::fromData(picture, "PNG");
        return image.size() == size_ ? image : QImage();
    }

private:
    struct Chunk {
        qsizetype at = 0;
        qsizetype length = 0;
    };
    // A key's value is never longer than this (a URI of a long path, escaped), nor are all texts
    // together.
    static constexpr qsizetype MaxTextBytes = 64 * 1024;
    static constexpr qsizetype MaxAllTextBytes = 256 * 1024;

    static quint32 u32(const char* p)
    {
        const auto* u = reinterpret_cast<const uchar*>(p);
        return quint32(u[0]) << 24 | quint32(u[1]) << 16 | quint32(u[2]) << 8 | u[3];
    }
    // The chunks the picture needs (the critical ones and the small ancillary ones that change
    // its colours); texts, profiles and whatever else are left out of the decode.
    static bool forPicture(const QByteArray& type)
    {
        static const char* const kept[] = {"tRNS", "gAMA", "sRGB", "cHRM", "sBIT", "bKGD"};
        if (type[0] >= 'A' && type[0] <= 'Z')
            return true;
        for (const char* k : kept)
            if (type == k)
                return true;
        return false;
    }

    bool walk()
    {
        if (!png_.startsWith("\x89PNG\r\n\x1a\n"))
            return false;
        qsizetype at = 8;
        bool first = true;
        while (at + 12 <= png_.size()) {
            const qint64 length = u32(png_.constData() + at);
            const QByteArray type = png_.mid(at + 4, 4);
            if (length > png_.size() - at - 12)
                return false;
            if (first) {
                if (type != "IHDR" || length != 13)
                    return false;
                const quint32 w = u32(png_.constData() + at + 8), h = u32(png_.constData() + at + 12);
                if (w == 0 || h == 0 || w > 0x7FFFFFFF || h > 0x7FFFFFFF)
                    return false;
                size_ = QSize(int(w), int(h));
                first = false;
            }
            const QByteArray body = QByteArray::fromRawData(png_.constData() + at + 8, qsizetype(length));
            if (type == "tEXt" || type == "zTXt" || type == "iTXt")
                readText(type, body);
            else if (forPicture(type))
                pictureChunks_.push_back({at, qsizetype(length)});
            at += 12 + qsizetype(length);
            if (type == "IEND")
                return true;
        }
        return false;
    }

    // zlib data inflated to at most MaxTextBytes; nothing when it goes beyond or is broken.
    static std::optional<QByteArray> inflated(const QByteArray& data)
    {
        z_stream z{};
        if (inflateInit(&z) != Z_OK)
            return std::nullopt;
        QByteArray out(MaxTextBytes + 1, Qt::Uninitialized);
        z.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(data.constData()));
        z.avail_in = uInt(data.size());
        z.next_out = reinterpret_cast<Bytef*>(out.data());
        z.avail_out = uInt(out.size());
        const int result = inflate(&z, Z_FINISH);
        const qsizetype made = out.size() - qsizetype(z.avail_out);
        inflateEnd(&z);
        if (result != Z_STREAM_END || made > MaxTextBytes)
            return std::nullopt;
        out.truncate(made);
        return out;
    }

    void readText(const QByteArray& type, const QByteArray& body)
    {
        if (body.size() > MaxTextBytes || textBytes_ > MaxAllTextBytes)
            return;
        const qsizetype nul = body.indexOf('\0');
        if (nul <= 0 || nul > 79)
            return;
        const QByteArray key = body.left(nul);
        std::optional<QByteArray> value;
        if (type == "tEXt") {
            value = body.mid(nul + 1);
        } else if (type == "zTXt") {
            // The compression method (0, zlib), then the stream.
            if (nul + 1 < body.size() && body[nul + 1] == '\0')
                value = inflated(body.mid(nul + 2));
        } else {
            // The compression flag and method, the language tag and the translated key, each
            // ended by a zero byte, then the text in UTF-8.
            if (nul + 2 >= body.size())
                return;
            const bool compressed = body[nul + 1] != '\0';
            const qsizetype language = body.indexOf('\0', nul + 3);
            const qsizetype translated = language < 0 ? -1 : body.indexOf('\0', language + 1);
            if (translated < 0)
                return;
            const QByteArray text = body.mid(translated + 1);
            if (!compressed)
                value = text;
            else if (body[nul + 2] == '\0')
                value = inflated(text);
        }
        if (!value)
            return;
        textBytes_ += value->size();
        text_.insert(key, *value);
    }

    QByteArray png_;
    bool valid_ = false;
    QSize size_;
    QHash<QByteArray, QByteArray> text_;
    qint64 textBytes_ = 0;
    std::vector<Chunk> pictureChunks_;
};

// Thumbnails are written with a fast zlib level: a flat one of 128 x 96 comes to a few hundred
// bytes instead of the 37 KB of its rows stored as they are, at little cost beside the decode
// that made it.
constexpr int ThumbnailZlibLevel = 3;

// Qt's PNG writer takes a compression of 0 to 100 and hands zlib compression * 9 / 91 of it (so
// that 1 to 10 all mean level 0, stored): the smallest compression that gives the level.
constexpr int pngCompressionFor(int zlibLevel)
{
    return (zlibLevel * 91 + 8) / 9;
}
static_assert(pngCompressionFor(3) * 9 / 91 == 3 && pngCompressionFor(1) * 9 / 91 == 1);

// Thumbnails are small; a file much larger than the largest one is not read.
constexpr qint64 MaxThumbnailFileBytes = 16 * 1024 * 1024;

// A cache file as the pictures are opened: a regular file only (a FIFO or a device planted under
// a cache name is refused without blocking), read no further than the bound.
std::optional<PngText> readPng(const QString& path)
{
    QFile file;
    if (!platform::openRegularFile(path, file) || file.size() > MaxThumbnailFileBytes)
        return std::nullopt;
    QByteArray bytes;
    while (bytes.size() <= MaxThumbnailFileBytes) {
        const QByteArray part = file.read(64 * 1024);
        if (part.isEmpty())
            break;
        bytes += part;
    }
    if (bytes.size() > MaxThumbnailFileBytes)
        return std::nullopt;
    PngText png(std::move(bytes));
    if (!png.valid())
        return std::nullopt;
    return png;
}

constexpr char MTimeNSecKey[] = "X-Kestrov::MTimeNSec";

bool matches(const PngText& png, const FileStamp& stamp)
{
    if (png.value("Thumb::URI") != stamp.uri)
        return false;
    bool ok = false;
    if (png.value("Thumb::MTime").toLongLong(&ok) != stamp.mtime || !ok)
        return false;
    const QByteArray size = png.value("Thumb::Size");
    if (!size.isEmpty() && size.toLongLong() != stamp.size)
        return false;
    // The standard's time has whole seconds only: a picture replaced by another of the same size
    // within the same second would pass. The album records the rest of the time under a key of its
    // own; a thumbnail of another program has none and counts by the standard's keys alone.
    const QByteArray nsec = png.value(MTimeNSecKey);
    return nsec.isEmpty() || (nsec.toLongLong(&ok) == stamp.mtimeNsec && ok);
}

} // namespace

QString ThumbnailStore::defaultRoot()
{
    const QByteArray xdg = qgetenv("XDG_CACHE_HOME");
    if (!xdg.isEmpty() && xdg.startsWith('/'))
        return platform::textFromPathBytes(xdg) + QStringLiteral("/thumbnails");
    return platform::textFromPathBytes(qgetenv("HOME")) + QStringLiteral("/.cache/thumbnails");
}

ThumbnailStore::ThumbnailStore(QString root) : root_(std::move(root)) {}

const char* ThumbnailStore::folderOf(int size)
{
    switch (size) {
    case 128: return "normal";
    case 256: return "large";
    case 512: return "x-large";
    default: return "xx-large";
    }
}

QByteArray ThumbnailStore::uriOf(const QByteArray& absolutePathBytes)
{
    static const char hex[] = "0123456789ABCDEF";
    QByteArray uri("file://");
    uri.reserve(absolutePathBytes.size() + 16);
    for (char ch : absolutePathBytes) {
        const auto c = static_cast<unsigned char>(ch);
        if (keptInUri(c)) {
            uri.append(ch);
        } else {
            uri.append('%').append(hex[c >> 4]).append(hex[c & 15]);
        }
    }
    return uri;
}

QString ThumbnailStore::fileNameFor(const QByteArray& uri)
{
    return QString::fromLatin1(QCryptographicHash::hash(uri, QCryptographicHash::Md5).toHex()) + QStringLiteral(".png");
}

FileStamp ThumbnailStore::stampOf(const QString& path)
{
    FileStamp s;
    const QByteArray bytes = platform::pathBytesFromText(path);
    struct stat st {};
    if (!bytes.startsWith('/') || ::stat(bytes.constData(), &st) != 0 || !S_ISREG(st.st_mode))
        return s;
    s.ok = true;
    s.path = path;
    s.uri = uriOf(bytes);
    s.mtime = qint64(st.st_mtim.tv_sec);
    s.mtimeNsec = qint64(st.st_mtim.tv_nsec);
    s.size = qint64(st.st_size);
    return s;
}

bool ThumbnailStore::holds(const QByteArray& absolutePathBytes) const
{
    const QByteArray root = platform::pathBytesFromText(root_);
    return absolutePathBytes.startsWith(root + '/');
}

std::optional<ThumbnailStore::Hit> ThumbnailStore::find(const FileStamp& stamp, int minLongSide,
                                                        const Reserve& reserve) const
{
    return findFirst(stamp, {minLongSide}, reserve);
}

std::optional<ThumbnailStore::Hit> ThumbnailStore::findLargest(const FileStamp& stamp) const
{
    return findFirst(stamp, {Sizes[3], Sizes[2], Sizes[1], Sizes[0]}, {});
}

std::optional<ThumbnailStore::Hit> ThumbnailStore::findFirst(const FileStamp& stamp,
                                                             std::initializer_list<int> minLongSides,
                                                             const Reserve& reserve) const
{
    if (!stamp.ok)
        return std::nullopt;
    const QString name = fileNameFor(stamp.uri);
    // Each size's file is read and judged once, whatever the number of sizes asked for.
    struct Candidate {
        bool judged = false;
        std::optional<PngText> png;   // none once it cannot be a hit
        QSize thumbSize;
        QSize natural;
    };
    std::array<Candidate, std::size(Sizes)> candidates;
    const auto judge = [&](Candidate& c, int size) {
        c.judged = true;
        std::optional<PngText> png =
            readPng(root_ + QLatin1Char('/') + QLatin1String(folderOf(size)) + QLatin1Char('/') + name);
        if (!png || !matches(*png, stamp))
            return;
        // Everything is decided from the header before anything is decoded: a thumbnail larger
        // than its folder's size is not one.
        const QSize thumbSize = png->size();
        if (thumbSize.width() > size || thumbSize.height() > size)
            return;
        QSize natural(png->value("Thumb::Image::Width").toInt(), png->value("Thumb::Image::Height").toInt());
        if (natural.isEmpty()) {
            // Written by a program that does not record the size: the file's header has it.
            QFile source;
            if (!platform::openRegularFile(stamp.path, source))
                return;
            picture::BoundedFile header(source, picture::pictureDataLimit(source));
            QImageReader reader;
            platform::readPictureFrom(reader, &header);
            natural = reader.size();
            if (natural.isEmpty())
                return;
        }
        // A thumbnail of a turned picture may record the size as stored: the thumbnail's own
        // shape tells which way round it is.
        if ((natural.width() > natural.height()) != (thumbSize.width() > thumbSize.height())
            && natural.width() != natural.height() && thumbSize.width() != thumbSize.height())
            natural.transpose();
        c.png = std::move(png);
        c.thumbSize = thumbSize;
        c.natural = natural;
    };
    qsizetype left = qsizetype(minLongSides.size());
    for (int minLongSide : minLongSides) {
        const bool lastAsked = --left == 0;
        for (std::size_t i = 0; i < candidates.size(); ++i) {
            Candidate& c = candidates[i];
            if (!c.judged)
                judge(c, Sizes[i]);
            if (!c.png)
                continue;
            const bool whole = c.thumbSize == c.natural;
            if (std::max(c.thumbSize.width(), c.thumbSize.height()) < minLongSide && !whole) {
                // Not kept for a smaller size asked after this one when there is none.
                if (lastAsked)
                    c.png.reset();
                continue;
            }
            if (reserve)
                reserve(c.png->decodeBytes());
            QImage image = c.png->image();
            if (image.isNull()) {
                c.png.reset();
                continue;
            }
            return Hit{std::move(image), c.natural};
        }
    }
    return std::nullopt;
}

bool ThumbnailStore::failedBefore(const FileStamp& stamp) const
{
    if (!stamp.ok)
        return false;
    std::optional<PngText> png = readPng(root_ + QStringLiteral("/fail/kestrov-album/") + fileNameFor(stamp.uri));
    return png && matches(*png, stamp);
}

bool ThumbnailStore::writePng(const QString& folder, const QString& name, const QImage& image,
                              const FileStamp& stamp, QSize naturalSize) const
{
    const QByteArray dir = platform::pathBytesFromText(folder);
    if (!makeFolders(dir))
        return false;
    QByteArray png;
    {
        QBuffer buffer(&png);
        buffer.open(QIODevice::WriteOnly);
        QImageWriter writer(&buffer, "png");
        writer.setCompression(pngCompressionFor(ThumbnailZlibLevel));
        if (!writer.write(image))
            return false;
    }
    // The text chunks go right after the header chunk (8 bytes of signature, 25 of IHDR).
    if (png.size() < 33)
        return false;
    QByteArray text = textChunk("Thumb::URI", stamp.uri) + textChunk("Thumb::MTime", QByteArray::number(stamp.mtime))
        + textChunk("Thumb::Size", QByteArray::number(stamp.size))
        + textChunk(MTimeNSecKey, QByteArray::number(stamp.mtimeNsec)) + textChunk("Software", "Kestrov Photo Album");
    if (!naturalSize.isEmpty())
        text += textChunk("Thumb::Image::Width", QByteArray::number(naturalSize.width()))
            + textChunk("Thumb::Image::Height", QByteArray::number(naturalSize.height()));
    png.insert(33, text);

    // Written under a temporary name beside the final one, then renamed, so that a reader never
    // sees half a thumbnail.
    QByteArray temp = dir + "/." + platform::pathBytesFromText(name) + ".XXXXXX";
    const int fd = ::mkstemp(temp.data());
    if (fd < 0)
        return false;
    ::fchmod(fd, 0600);
    qsizetype done = 0;
    while (done < png.size()) {
        const ssize_t n = ::write(fd, png.constData() + done, size_t(png.size() - done));
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            break;
        done += n;
    }
    const bool written = done == png.size() && ::close(fd) == 0;
    if (!written || ::rename(temp.constData(), (dir + '/' + platform::pathBytesFromText(name)).constData()) != 0) {
        if (done != png.size())
            ::close(fd);
        ::unlink(temp.constData());
        return false;
    }
    return true;
}

bool ThumbnailStore::store(const FileStamp& stamp, const QImage& decoded, QSize naturalSize, int cellSize) const
{
    if (!stamp.ok || decoded.isNull() || holds(platform::pathBytesFromText(stamp.path)))
        return false;
    const QString name = fileNameFor(stamp.uri);
    const int have = std::max(decoded.width(), decoded.height());
    const int naturalLong = std::max(naturalSize.width(), naturalSize.height());
    const bool whole = decoded.size() == naturalSize;
    bool any = false;
    for (int size : Sizes) {
        // The standard's sizes beyond what the cell needs are left to programs that need them.
        if (size > 256 && size / 2 >= cellSize)
            break;
        QImage thumb;
        if (naturalLong <= size) {
            // The whole picture fits: the thumbnail is the picture itself, never enlarged.
            if (!whole)
                break;
            thumb = decoded;
        } else if (have >= size) {
            // The shape of the picture itself, not of the reduced decode (its sides are rounded).
            const QSize fitted = naturalSize.width() >= naturalSize.height()
                ? QSize(size, std::max(1, qRound(double(size) * naturalSize.height() / naturalSize.width())))
                : QSize(std::max(1, qRound(double(size) * naturalSize.width() / naturalSize.height())), size);
            thumb = picture::scaledSmoothly(decoded, fitted, picture::Alpha::Keep);
        } else {
            break;
        }
        any = writePng(root_ + QLatin1Char('/') + QLatin1String(folderOf(size)), name,
                       thumb.hasAlphaChannel() ? thumb : thumb.convertToFormat(QImage::Format_RGB32), stamp,
                       naturalSize) || any;
        if (naturalLong <= size)
            break;
    }
    return any;
}

void ThumbnailStore::forget(const QByteArray& absolutePathBytes) const
{
    const QString name = fileNameFor(uriOf(absolutePathBytes));
    for (int size : Sizes)
        ::unlink(platform::pathBytesFromText(root_ + QLatin1Char('/') + QLatin1String(folderOf(size)) + QLatin1Char('/') + name)
                     .constData());
    ::unlink(platform::pathBytesFromText(root_ + QStringLiteral("/fail/kestrov-album/") + name).constData());
}

bool ThumbnailStore::storeFailure(const FileStamp& stamp) const
{
    if (!stamp.ok || holds(platform::pathBytesFromText(stamp.path)))
        return false;
    QImage mark(1, 1, QImage::Format_ARGB32);
    mark.fill(Qt::transparent);
    return writePng(root_ + QStringLiteral("/fail/kestrov-album"), fileNameFor(stamp.uri), mark, stamp, {});
}

} // namespace thumbs
