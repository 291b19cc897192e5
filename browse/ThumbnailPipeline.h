#pragma once
// Decodes the pictures of a page ahead of the drawing, on a bounded pool of worker threads,
// in slot order. Each slot's picture arrives already fitted to its cell and smoothly scaled,
// so the interface thread only has to copy it into the cell.

#include <QIODevice>
#include <QImage>
#include <QMutex>
#include <QObject>
#include <QRect>
#include <QSize>
#include <QString>
#include <QThreadPool>
#include <QWaitCondition>
#include <atomic>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

namespace platform {
class DecoderPlugin;
}

namespace thumbs {

class CellCache;
class ThumbnailStore;

// What a decoder gives for one file: a picture (possibly smaller than the file's, from a
// scaled decode) and the file's natural size, from which the fit is computed.
struct Decoded {
    QImage image;
    QSize naturalSize;
    bool ok = false;
};

// Decodes path; jpegPath tells whether the plug-in decoder is to be tried first; minLongSide is
// the smallest long side the caller needs (a decoder may return a larger picture).
using DecodeFunction = std::function<Decoded(const QString& path, bool jpegPath, int minLongSide)>;

// The platform loader alone, with the album's limits, scaled on reading where the format
// allows it.
Decoded decodeWithImageReader(const QString& path, int minLongSide);

// The album's rule: a JPEG path through the plug-in first (when there is one), then the
// platform loader.
Decoded decodeWithPlugin(const QString& path, bool jpegPath, int minLongSide,
                         const platform::DecoderPlugin* plugin);

// How much memory decoding path may take at its peak, in bytes (an estimate from its header),
// for a decode asked for at least minLongSide on the long side (0: the full picture).
using MemoryEstimate = std::function<qint64(const QString& path, bool jpegPath, int minLongSide)>;

// The memory the decodes of all workers may hold at once. A decode that would go beyond it
// waits until others finish; one larger than the whole budget runs alone.
class DecodeBudget {
public:
    explicit DecodeBudget(qint64 bytes) : capacity_(std::max<qint64>(1, bytes)) {}
    qint64 capacity() const { return capacity_; }
    // Blocks until the bytes fit; returns what was reserved (to be released).
    qint64 acquire(qint64 bytes);
    // As acquire, but gives up once stop is set (looked at every few milliseconds while it
    // waits): nothing is then reserved.
    std::optional<qint64> acquireUnless(qint64 bytes, const std::atomic<bool>& stop);
    void release(qint64 reserved);
    qint64 inUse() const;

private:
    mutable QMutex mutex_;
    QWaitCondition freed_;
    qint64 capacity_;
    qint64 used_ = 0;
};

// Header-based estimate, as measured on the decoders: a progressive JPEG holds its whole
// picture's coefficients (following the components' sampling) while its output is made, the
// plug-in's at the reduced scale it chooses for minLongSide, the platform loader's at full size;
// a picture the platform loader reads at full size holds its pixels; a reduced decode of a
// single-scan JPEG through the plug-in holds only a few rows.
qint64 estimateDecodeMemory(const QString& path, bool jpegPath, int minLongSide = 0);

// The memory the decodes of all workers may hold at once unless told otherwise: a quarter of the
// machine's memory, never less than 768 MiB.
qint64 defaultMemoryBudget();

struct Job {
    int slot = 0;
    QString path;
    bool jpegPath = false;
};

struct Thumb {
    QImage image;      // fitted to the cell; may be null for a zero-sized fit
    bool ok = false;   // false: the file could not be read, the placeholder is drawn
    bool skipped = false;  // the batch was cancelled before this slot's decode started
};

// One page's worth of decodes. Lives on the interface thread; workers post results to it.
class Batch : public QObject {
    Q_OBJECT
public:
    Batch(int slotCount, int cellSize, QImage placeholder);

    bool isReady(int slot) const;
    Thumb take(int slot);
    // Stops the decodes of every slot but the one the page is waiting for: those not started
    // and those still reading arrive marked as skipped. The awaited slot still delivers its
    // picture, so that the page ends after the picture it is drawing.
    void cancel();
    bool isCancelled() const { return cancelled_.load(); }
    // Whether the slot's decode is to stop, and the flag its reads look at.
    bool stopRequested(int slot) const { return stopFlag(slot).load(); }
    const std::atomic<bool>& stopFlag(int slot) const;

    // Waits, letting the interface process its events, until the slot's result is there or
    // abandon() says to stop waiting. Returns whether the result is there.
    bool waitFor(int slot, const std::function<bool()>& abandon);

    // Worker side.
    void deliver(int slot, Thumb thumb);
    // Wakes a waiter so that it can look at its abandon condition again.
    void wake() { emit woken(); }
    int cellSize() const { return cellSize_; }
    const QImage& placeholder() const { return placeholder_; }

signals:
    void slotReady(int slot);
    void woken();

private:
    mutable QMutex mutex_;
    std::vector<Thumb> results_;
    std::vector<bool> ready_;
    std::atomic<bool> cancelled_{false};
    std::vector<std::atomic<bool>> stop_;   // per slot
    std::atomic<bool> stopAlways_{true};    // for a slot beyond the page
    int awaited_ = -1;                      // the slot the page waits for
    int cellSize_;
    QImage placeholder_;
};

// Where a page's cells can come from without decoding the pictures: the cells drawn lately, the
// desktop's shared thumbnail cache (read, and written after each decode), and the thumbnails that
// cameras embed in their JPEG files. Nothing is used unless it is set.
struct Caches {
    std::shared_ptr<CellCache> cells;
    std::shared_ptr<const ThumbnailStore> store;
    bool embeddedThumbnails = false;
};

// The longest side an embedded thumbnail may have (the desktop cache's largest size; the EXIF
// block that holds it is at most 64 KB).
constexpr int MaxEmbeddedThumbnailSide = 1024;

// A camera's embedded thumbnail, when it can stand for the picture in a cell: at least minLongSide
// on its long side, the picture's shape to within 1 % and the same way round, no larger than
// MaxEmbeddedThumbnailSide nor than the picture. A thumbnail of another shape is used when it
// shows the picture between black bars (letter-boxed or pillar-boxed, see pictureBetweenBars):
// the bars are cut off and the rest must still reach minLongSide. All this but the bars is read
// from its frame header before it is decoded; reserve is then told what the decode will hold.
// Given upright, with the upright picture's natural size.
std::optional<Decoded> embeddedThumbnail(const QString& path, int minLongSide,
                                         const std::function<void(qint64)>& reserve = {});
// The same read from a picture file already open, from its start.
std::optional<Decoded> embeddedThumbnail(QIODevice& file, int minLongSide,
                                         const std::function<void(qint64)>& reserve = {});

// The part of a decoded thumbnail that shows a picture of pictureSize (both as stored) between
// bars: above and below when the picture is wider than the thumbnail, left and right when it is
// narrower. The bars are runs of near-black rows (columns) at both edges whose widths add up to
// the difference of the two shapes to within a pixel; nothing when they do not, or when no
// bars are needed.
std::optional<QRect> pictureBetweenBars(const QImage& thumbnail, QSize pictureSize);

class Pipeline {
public:
    explicit Pipeline(int threads = 0);
    ~Pipeline();

    void setDecoder(DecodeFunction decode) { decode_ = std::move(decode); }
    // Decodes with decodeWithPlugin (the default, with no plug-in: the platform loader alone).
    void setPlugin(const platform::DecoderPlugin* plugin);
    void setMemoryEstimate(MemoryEstimate estimate) { estimate_ = std::move(estimate); }
    // Decodes wait for each other beyond this many bytes in all (default defaultMemoryBudget()).
    void setMemoryBudget(qint64 bytes) { budget_ = std::make_shared<DecodeBudget>(bytes); }
    const DecodeFunction& decoder() const { return decode_; }
    // The memory budget the decodes share; others that decode whole pictures beside the pages
    // (the viewer) reserve from it too.
    const std::shared_ptr<DecodeBudget>& memoryBudget() const { return budget_; }
    // Starts decoding the jobs; the previous batch, if any, is cancelled.
    std::shared_ptr<Batch> start(const std::vector<Job>& jobs, int cellSize, const QImage& placeholder);
    // One decode beside the page batches, for callers that fit pictures by rules of their own:
    // it runs on the pool within the memory budget, neither cancels a batch nor is cancelled by
    // start(), and hands the result to then on the worker thread. The decode's memory stays
    // reserved until then returns, so then is where the picture is to be fitted (with
    // picture::scaledSmoothly) and the full decode let go. Once stop (when given) is set, a decode
    // not started never starts and a long read ends; then still runs, with nothing decoded.
    void decodeAside(const QString& path, bool jpegPath, int minLongSide,
                     std::shared_ptr<const std::atomic<bool>> stop, std::function<void(Decoded)> then);
    int threadCount() const { return pool_.maxThreadCount(); }
    // Waits until no worker runs (for tests and shutdown).
    void waitForDone()
    {
        pool_.waitForDone();
        ahead_.waitForDone();
    }

    void setCaches(Caches caches) { caches_ = std::move(caches); }
    const Caches& caches() const { return caches_; }
    // Decodes a page that is likely to be asked for next into the cell cache, on a few workers of
    // their own at low priority, so that the page's own decodes are never kept waiting. The next
    // start() or another prefetch cancels what has not begun. Needs the cell cache.
    void prefetch(const std::vector<Job>& jobs, int cellSize, const QImage& placeholder);
    void cancelPrefetch();
    // Waits until the decodes ahead have finished (for tests and the benchmark).
    void waitForPrefetch() { ahead_.waitForDone(); }

    // Fits a decoded picture (or the placeholder on failure) into a cell of side cellSize.
    static Thumb fitIntoCell(const Decoded& decoded, int cellSize, const QImage& placeholder);

private:
    struct Work;
    QThreadPool pool_;
    QThreadPool ahead_;
    std::shared_ptr<std::atomic<bool>> aheadCancelled_;
    Caches caches_;
    DecodeFunction decode_;
    MemoryEstimate estimate_;
    std::shared_ptr<DecodeBudget> budget_;
    std::shared_ptr<Batch> current_;
};

} // namespace thumbs
