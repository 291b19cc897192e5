#pragma once
// The desktop's shared thumbnail cache, as the freedesktop.org Thumbnail Managing Standard lays
// it out: $XDG_CACHE_HOME/thumbnails/{normal,large,x-large,xx-large}/<MD5 of the file's URI>.png
// (128, 256, 512 and 1024 pixels), each PNG carrying the file's URI and modification time so a
// stale one is never used. Thumbnails written here are read by the desktop's other programs, and
// theirs by the album. Failed decodes are remembered under fail/kestrov-album/ so a broken file is
// not decoded on every visit; a changed file is tried again.
// Safe to use from several worker threads at once: every call works on the file system alone.

#include <QByteArray>
#include <QImage>
#include <QSize>
#include <QString>

#include <functional>
#include <initializer_list>
#include <optional>

namespace thumbs {

// What identifies one version of a file.
struct FileStamp {
    bool ok = false;            // false: the file could not be examined
    QString path;               // byte-preserving path text
    QByteArray uri;             // file:// URI, escaped as the desktop's libraries escape it
    qint64 mtime = 0;           // seconds
    qint64 mtimeNsec = 0;       // the rest, kept in the album's thumbnails and the in-memory caches
    qint64 size = 0;
};

class ThumbnailStore {
public:
    // The cache of the user: $XDG_CACHE_HOME/thumbnails, else ~/.cache/thumbnails.
    static QString defaultRoot();
    explicit ThumbnailStore(QString root = defaultRoot());
    const QString& root() const { return root_; }

    // path is a byte-preserving path text (platform/PathText.h), absolute.
    static FileStamp stampOf(const QString& path);
    static QByteArray uriOf(const QByteArray& absolutePathBytes);
    // <md5 of uri>.png
    static QString fileNameFor(const QByteArray& uri);

    struct Hit {
        QImage image;         // upright, its long side at least the size asked for, or the whole picture
        QSize naturalSize;    // the upright picture's own size
    };
    // Called with the memory a decode will hold before it starts; the caller keeps that much
    // reserved until it is done with the result.
    using Reserve = std::function<void(qint64 bytes)>;
    // The smallest valid cached thumbnail that covers minLongSide. A file that is not a well-formed
    // PNG within small bounds, or whose picture is larger than its folder's size, is passed over
    // without being decoded.
    std::optional<Hit> find(const FileStamp& stamp, int minLongSide, const Reserve& reserve = {}) const;
    // The largest one: find for each size from the largest down, each cache file read once.
    std::optional<Hit> findLargest(const FileStamp& stamp) const;
    // Whether decoding this version of the file failed before.
    bool failedBefore(const FileStamp& stamp) const;

    // Writes the thumbnails that the decoded picture covers (upright; naturalSize is the upright
    // picture's size; the picture may be reduced), up to the size that a cell of cellSize needs.
    // Returns whether at least one was written. Files inside the cache itself are never cached.
    bool store(const FileStamp& stamp, const QImage& decoded, QSize naturalSize, int cellSize) const;
    bool storeFailure(const FileStamp& stamp) const;
    // Removes every thumbnail and failure mark of the file at this path (the album's and other
    // programs'), once the file is gone from there or another took its place.
    void forget(const QByteArray& absolutePathBytes) const;

    // Whether the file lies inside this cache (its own thumbnails are not thumbnailed).
    bool holds(const QByteArray& absolutePathBytes) const;

    // The sizes of the standard's folders.
    static constexpr int Sizes[4] = {128, 256, 512, 1024};
    static const char* folderOf(int size);

private:
    // The first hit of find for each of minLongSides in turn.
    std::optional<Hit> findFirst(const FileStamp& stamp, std::initializer_list<int> minLongSides,
                                 const Reserve& reserve) const;
    bool writePng(const QString& folder, const QString& name, const QImage& image, const FileStamp& stamp,
                  QSize naturalSize) const;
    QString root_;
};

} // namespace thumbs
