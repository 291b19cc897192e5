#include "ThumbnailStore.h"

#include "platform/PathText.h"

#include <QBuffer>
#include <QCryptographicHash>
#include <QFile>
#include <QHash>
#include <QImageReader>
#include <QImageWriter>

#include <array>
#include <cerrno>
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

// The text chunks of a PNG file. Qt's reader cannot be asked for keys that hold a colon
// ("Thumb::URI"), so the uncompressed chunks before the picture data are read here; keys written
// compressed by other programs come from the decoded picture.
class PngText {
public:
    explicit PngText(QByteArray png) : png_(std::move(png))
    {
        qsizetype at = 8;
        if (!png_.startsWith("\x89PNG\r\n\x1a\n"))
            return;
        while (at + 12 <= png_.size()) {
            const auto* p = reinterpret_cast<const uchar*>(png_.constData() + at);
            const qsizetype length = qsizetype(quint32(p[0]) << 24 | quint32(p[1]) << 16 | quint32(p[2]) << 8 | p[3]);
            const QByteArray type = png_.mid(at + 4, 4);
            if (length > png_.size() - at - 12 || type == "IDAT" || type == "IEND")
                break;
            if (type == "tEXt") {
                const QByteArray body = png_.mid(at + 8, length);
                const qsizetype nul = body.indexOf('\0');
                if (nul > 0)
                    text_.insert(body.left(nul), body.mid(nul + 1));
            }
            at += 12 + length;
        }
    }
    QByteArray value(const QByteArray& key)
    {
        if (text_.contains(key))
            return text_.value(key);
        if (!decodedText_) {
            decodedText_ = true;
            image_ = QImage::fromData(png_, "PNG");
        }
        return image_.text(QString::fromLatin1(key)).toUtf8();
    }
    // The picture, decoded once.
    QImage image()
    {
        if (image_.isNull())
            image_ = QImage::fromData(png_, "PNG");
        return image_;
    }
    const QByteArray& bytes() const { return png_; }

private:
    QByteArray png_;
    QHash<QByteArray, QByteArray> text_;
    QImage image_;
    bool decodedText_ = false;
};

// Thumbnails are small; a file much larger than the largest one is not read.
constexpr qint64 MaxThumbnailFileBytes = 16 * 1024 * 1024;

std::optional<PngText> readPng(const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly) || file.size() > MaxThumbnailFileBytes)
        return std::nullopt;
    return PngText(file.readAll());
}

bool matches(PngText& png, const FileStamp& stamp)
{
    if (png.value("Thumb::URI") != stamp.uri)
        return false;
    bool ok = false;
    if (png.value("Thumb::MTime").toLongLong(&ok) != stamp.mtime || !ok)
        return false;
    const QByteArray size = png.value("Thumb::Size");
    return size.isEmpty() || size.toLongLong() == stamp.size;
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

std::optional<ThumbnailStore::Hit> ThumbnailStore::find(const FileStamp& stamp, int minLongSide) const
{
    if (!stamp.ok)
        return std::nullopt;
    const QString name = fileNameFor(stamp.uri);
    for (int size : Sizes) {
        std::optional<PngText> png =
            readPng(root_ + QLatin1Char('/') + QLatin1String(folderOf(size)) + QLatin1Char('/') + name);
        if (!png || !matches(*png, stamp))
            continue;
        QImage image = png->image();
        if (image.isNull())
            continue;
        QSize natural(png->value("Thumb::Image::Width").toInt(), png->value("Thumb::Image::Height").toInt());
        if (natural.isEmpty()) {
            // Written by a program that does not record the size: the file's header has it.
            QFile source;
            if (!platform::openRegularFile(stamp.path, source))
                continue;
            natural = QImageReader(&source).size();
            if (natural.isEmpty())
                continue;
        }
        // A thumbnail of a turned picture may record the size as stored: the thumbnail's own
        // shape tells which way round it is.
        const QSize thumbSize = image.size();
        if ((natural.width() > natural.height()) != (thumbSize.width() > thumbSize.height())
            && natural.width() != natural.height() && thumbSize.width() != thumbSize.height())
            natural.transpose();
        const bool whole = thumbSize == natural;
        if (std::max(thumbSize.width(), thumbSize.height()) < minLongSide && !whole)
            continue;
        return Hit{std::move(image), natural};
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
        writer.setCompression(1);   // small thumbnails: fast to write, a little larger
        if (!writer.write(image))
            return false;
    }
    // The text chunks go right after the header chunk (8 bytes of signature, 25 of IHDR).
    if (png.size() < 33)
        return false;
    QByteArray text = textChunk("Thumb::URI", stamp.uri) + textChunk("Thumb::MTime", QByteArray::number(stamp.mtime))
        + textChunk("Thumb::Size", QByteArray::number(stamp.size)) + textChunk("Software", "Kestrov Photo Album");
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
            thumb = decoded.scaled(fitted, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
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

bool ThumbnailStore::storeFailure(const FileStamp& stamp) const
{
    if (!stamp.ok || holds(platform::pathBytesFromText(stamp.path)))
        return false;
    QImage mark(1, 1, QImage::Format_ARGB32);
    mark.fill(Qt::transparent);
    return writePng(root_ + QStringLiteral("/fail/kestrov-album"), fileNameFor(stamp.uri), mark, stamp, {});
}

} // namespace thumbs
