#include "ThumbnailPipeline.h"

#include "CellCache.h"
#include "Exif.h"
#include "PageModel.h"
#include "ThumbnailStore.h"
#include "PictureLoading.h"
#include "PictureScaling.h"
#include "GifDecoding.h"
#include "platform/PathText.h"
#include "platform/PictureFormats.h"
#include "platform/DecoderPlugin.h"

#include <QBuffer>
#include <QCoreApplication>
#include <QEventLoop>
#include <QFile>
#include <QImageReader>
#include <QMetaObject>
#include <QPointer>
#include <QThread>

#include <cmath>

namespace thumbs {

namespace {

Decoded fromLoader(const picture::Decoded& p)
{
    Decoded d;
    d.image = p.image;
    d.naturalSize = p.naturalSize;
    d.ok = p.ok();
    return d;
}

} // namespace

Decoded decodeWithImageReader(const QString& path, int minLongSide)
{
    // The platform loader with the album's limits: regular files only, bounded allocation.
    return fromLoader(picture::readWithPlatformLoader(path, minLongSide));
}

Decoded decodeWithPlugin(const QString& path, bool jpegPath, int minLongSide,
                         const platform::DecoderPlugin* plugin)
{
    return fromLoader(picture::decodePicture(path, jpegPath ? plugin : nullptr, minLongSide));
}

qint64 DecodeBudget::acquire(qint64 bytes)
{
    const qint64 want = std::clamp<qint64>(bytes, 0, capacity_);
    QMutexLocker lock(&mutex_);
    while (used_ + want > capacity_)
        freed_.wait(&mutex_);
    used_ += want;
    return want;
}

std::optional<qint64> DecodeBudget::acquireUnless(qint64 bytes, const std::atomic<bool>& stop)
{
    const qint64 want = std::clamp<qint64>(bytes, 0, capacity_);
    QMutexLocker lock(&mutex_);
    while (used_ + want > capacity_) {
        if (stop.load())
            return std::nullopt;
        freed_.wait(&mutex_, 20);
    }
    if (stop.load())
        return std::nullopt;
    used_ += want;
    return want;
}

void DecodeBudget::release(qint64 reserved)
{
    {
        QMutexLocker lock(&mutex_);
        used_ -= reserved;
    }
    freed_.wakeAll();
}

qint64 DecodeBudget::inUse() const
{
    QMutexLocker lock(&mutex_);
    return used_;
}

namespace {

// The plug-in's output side at its scale n/8: the smallest n whose long side still reaches
// minLongSide (0: the full picture), rounded up as libjpeg does.
QSize pluginOutputSize(int width, int height, int minLongSide)
{
    int n = 8;
    if (minLongSide > 0) {
        for (n = 1; n < 8; ++n) {
            if (std::max((qint64(width) * n + 7) / 8, (qint64(height) * n + 7) / 8) >= minLongSide)
                break;
        }
    }
    return {int((qint64(width) * n + 7) / 8), int((qint64(height) * n + 7) / 8)};
}

// What libjpeg holds beside the coefficients and the output while it decodes: tables, the
// input buffer and some rows of samples per component.
qint64 libjpegWorkingBytes(int outputWidth, int components)
{
    return (qint64(1) << 20) + qint64(32) * outputWidth * std::max(1, components);
}

} // namespace

qint64 estimateDecodeMemory(const QString& path, bool jpegPath, int minLongSide)
{
    QFile whole;
    if (!platform::openRegularFile(path, whole))
        return 0;
    picture::BoundedFile file(whole, picture::pictureDataLimit(whole));
    // Only the markers up to the first scan are read.
    const picture::JpegProbe jpeg = picture::probeJpeg(file, 0);
    if (jpeg.isJpeg && jpeg.progressive && !jpeg.frameSize.isEmpty()) {
        const int width = jpeg.frameSize.width(), height = jpeg.frameSize.height();
        // The coefficients stay until the last row is out, so they add to the output.
        const qint64 coefficients = jpeg.wholePictureBufferBytes;
        if (jpegPath) {
            // The plug-in writes a bitmap of 1 (grey) or 3 bytes a pixel, rows padded to 4 bytes.
            // Once libjpeg has let go of the coefficients the bitmap is copied into a picture (3
            // bytes a pixel) and converted to 4 bytes a pixel for the fit, 7 bytes a pixel at
            // the most, which exceeds the decode's own peak only near the full scale.
            const QSize out = pluginOutputSize(width, height, minLongSide);
            const qint64 pixelBytes = jpeg.components == 1 ? 1 : 3;
            const qint64 bitmap = ((out.width() * pixelBytes + 3) & ~qint64(3)) * out.height();
            const qint64 decoding = coefficients + libjpegWorkingBytes(out.width(), jpeg.components) + bitmap;
            return std::max(decoding, qint64(out.width()) * out.height() * 7);
        }
        // The platform loader makes the whole picture at 4 bytes a pixel.
        return coefficients + libjpegWorkingBytes(width, jpeg.components) + qint64(width) * height * 4;
    }
    if (jpeg.isJpeg && jpegPath)
        return 0;  // a reduced decode of a single-scan picture: a few rows at a time
    // A GIF holds its first frame and the drawing made of it.
    const picture::GifLayout gif = picture::readGifLayout(file);
    if (gif.isGif)
        return picture::gifDecodeBytes(gif, minLongSide);
    if (!file.seek(0))
        return 0;
    QImageReader reader;
    platform::readPictureFrom(reader, &file);
    const QSize size = reader.size();
    return size.isValid() ? qint64(size.width()) * size.height() * 4 : 0;
}

qint64 defaultMemoryBudget()
{
    const qint64 floor = qint64(768) << 20;
    QFile meminfo(QStringLiteral("/proc/meminfo"));
    if (!meminfo.open(QIODevice::ReadOnly))
        return floor;
    // "MemTotal:       24680000 kB"
    for (const QByteArray& line : meminfo.readAll().split('\n')) {
        if (line.startsWith("MemTotal:")) {
            bool ok = false;
            const qint64 kb = line.mid(9).trimmed().split(' ').first().toLongLong(&ok);
            return ok ? std::max(floor, kb * 1024 / 4) : floor;
        }
    }
    return floor;
}

Batch::Batch(int slotCount, int cellSize, QImage placeholder)
    : results_(std::size_t(std::max(0, slotCount))), ready_(std::size_t(std::max(0, slotCount)), false),
      stop_(std::size_t(std::max(0, slotCount))), cellSize_(cellSize), placeholder_(std::move(placeholder))
{
}

const std::atomic<bool>& Batch::stopFlag(int slot) const
{
    if (slot < 0 || std::size_t(slot) >= stop_.size())
        return stopAlways_;
    return stop_[std::size_t(slot)];
}

bool Batch::isReady(int slot) const
{
    QMutexLocker lock(&mutex_);
    return slot >= 0 && std::size_t(slot) < ready_.size() && ready_[std::size_t(slot)];
}

Thumb Batch::take(int slot)
{
    QMutexLocker lock(&mutex_);
    if (slot < 0 || std::size_t(slot) >= results_.size())
        return {};
    return std::move(results_[std::size_t(slot)]);
}

void Batch::cancel()
{
    cancelled_.store(true);
    for (std::size_t i = 0; i < stop_.size(); ++i)
        if (int(i) != awaited_)
            stop_[i].store(true);
}

void Batch::deliver(int slot, Thumb thumb)
{
    {
        QMutexLocker lock(&mutex_);
        if (slot < 0 || std::size_t(slot) >= results_.size())
            return;
        results_[std::size_t(slot)] = std::move(thumb);
        ready_[std::size_t(slot)] = true;
    }
    emit slotReady(slot);
}

bool Batch::waitFor(int slot, const std::function<bool()>& abandon)
{
    awaited_ = slot;
    while (!isReady(slot)) {
        if (abandon && abandon())
            return false;
        QEventLoop loop;
        connect(this, &Batch::slotReady, &loop, [&loop, slot](int s) {
            if (s == slot)
                loop.quit();
        });
        connect(this, &Batch::woken, &loop, &QEventLoop::quit);
        if (isReady(slot))
            break;
        if (QCoreApplication::closingDown())
            return false;
        loop.exec();
    }
    return true;
}

namespace {

// A bar pixel: black as a camera writes it, with what the JPEG compression of the thumbnail
// adds near the picture's edge. A bar line is near-black throughout and black on average.
constexpr int BarPixelLuma = 40;
constexpr int BarLineMeanLuma = 20;

bool isBarLine(const QImage& image, bool row, int at)
{
    const int length = row ? image.width() : image.height();
    qint64 sum = 0;
    for (int i = 0; i < length; ++i) {
        const QRgb c = row ? image.pixel(i, at) : image.pixel(at, i);
        const int luma = (qRed(c) * 77 + qGreen(c) * 150 + qBlue(c) * 29) >> 8;
        if (luma > BarPixelLuma)
            return false;
        sum += luma;
    }
    return sum <= qint64(BarLineMeanLuma) * length;
}

// The width of the bars a thumbnail of frame needs around a picture of pictureSize (both as
// stored), across the rows when the picture is wider, else across the columns; 0 within 1 %.
double barWidth(QSize frame, QSize pictureSize, bool& rows)
{
    const double pictureShape = double(pictureSize.width()) / pictureSize.height();
    const double frameShape = double(frame.width()) / frame.height();
    rows = pictureShape > frameShape;
    if (std::abs(frameShape - pictureShape) <= 0.01 * pictureShape)
        return 0;
    return rows ? frame.height() - frame.width() / pictureShape : frame.width() - frame.height() * pictureShape;
}

} // namespace

std::optional<QRect> pictureBetweenBars(const QImage& thumbnail, QSize pictureSize)
{
    if (thumbnail.isNull() || pictureSize.isEmpty())
        return std::nullopt;
    bool rows = true;
    const double bars = barWidth(thumbnail.size(), pictureSize, rows);
    if (bars < 1)
        return std::nullopt;
    const int across = rows ? thumbnail.height() : thumbnail.width();
    int before = 0, after = 0;
    while (before < across && isBarLine(thumbnail, rows, before))
        ++before;
    while (after < across - before && isBarLine(thumbnail, rows, across - 1 - after))
        ++after;
    if (std::abs(before + after - bars) > 1 || before + after >= across)
        return std::nullopt;
    return rows ? QRect(0, before, thumbnail.width(), across - before - after)
                : QRect(before, 0, across - before - after, thumbnail.height());
}

std::optional<Decoded> embeddedThumbnail(const QString& path, int minLongSide, const std::function<void(qint64)>& reserve)
{
    QFile file;
    if (!platform::openRegularFile(path, file))
        return std::nullopt;
    return embeddedThumbnail(file, minLongSide, reserve);
}

std::optional<Decoded> embeddedThumbnail(QIODevice& file, int minLongSide, const std::function<void(qint64)>& reserve)
{
    if (!file.seek(0))
        return std::nullopt;
    const picture::ExifInfo exif = picture::readExif(file);
    if (exif.thumbnail.isEmpty() || !file.seek(0))
        return std::nullopt;
    const QSize stored = [&file] {
        picture::BoundedFile start(file, picture::MaxBytesBeforeFrame);
        return picture::probeJpeg(start, 0).frameSize;
    }();
    if (stored.isEmpty())
        return std::nullopt;
    // The thumbnail's frame header says what decoding it would make; it is believed only when
    // that is a small picture of the picture's shape (or of a shape that bars can make up), and
    // the decode must make exactly that.
    QBuffer data;
    data.setData(exif.thumbnail);
    data.open(QIODevice::ReadOnly);
    const picture::JpegProbe frame = picture::probeJpeg(data, 0);
    const QSize size = frame.frameSize;
    const int longSide = std::max(size.width(), size.height());
    if (size.isEmpty() || longSide > MaxEmbeddedThumbnailSide || longSide > std::max(stored.width(), stored.height()))
        return std::nullopt;
    bool acrossRows = true;
    const double bars = barWidth(size, stored, acrossRows);
    if (bars == 0) {
        if (longSide < minLongSide || (size.width() > size.height()) != (stored.width() > stored.height()))
            return std::nullopt;
    } else {
        // What is left between the bars must still cover the cell.
        const double inner = (acrossRows ? size.height() : size.width()) - bars;
        const double innerLongSide = std::max(acrossRows ? double(size.width()) : inner,
                                              acrossRows ? inner : double(size.height()));
        if (inner < 1 || innerLongSide + 1 < minLongSide)
            return std::nullopt;
    }
    // The decode, its upright copy and the fit's copy, and the coefficients of a progressive one.
    if (reserve)
        reserve(qint64(size.width()) * size.height() * 12 + frame.wholePictureBufferBytes + (qint64(1) << 20));
    data.seek(0);
    // The embedded thumbnail is read as JPEG or not at all.
    QImageReader reader(&data, "jpeg");
    reader.setAutoDetectImageFormat(false);
    reader.setDecideFormatFromContent(false);
    reader.setAutoTransform(false);
    QImage thumb = reader.read();
    if (thumb.size() != size)
        return std::nullopt;
    if (bars != 0) {
        const std::optional<QRect> inside = pictureBetweenBars(thumb, stored);
        if (!inside || std::max(inside->width(), inside->height()) < minLongSide)
            return std::nullopt;
        thumb = thumb.copy(*inside);
    }
    Decoded d;
    d.image = picture::toUpright(thumb, exif.orientation);
    d.naturalSize = picture::uprightSize(stored, exif.orientation);
    d.ok = true;
    return d;
}

// One job's way to its cell: the caches that are set, else a decode (written to the desktop's
// cache afterwards), fitted into the cell.
struct Pipeline::Work {
    Job job;
    FileStamp stamp;
    int cellSize = 0;
    int minLongSide = 0;
    QImage placeholder;
    DecodeFunction decode;
    MemoryEstimate estimate;
    std::shared_ptr<DecodeBudget> budget;
    Caches caches;

    CellKey key() const { return {job.path, stamp.mtime * 1'000'000'000 + stamp.mtimeNsec, stamp.size, cellSize}; }

    // Memory reserved for a decode, given back when the caller is done with the result.
    struct Reservation {
        std::shared_ptr<DecodeBudget> budget;
        qint64 bytes = 0;
        // Reserves for the next decode; what an earlier one of the same job held (its result
        // is gone) is given back first, so that a job never waits for memory it holds itself.
        void take(const std::shared_ptr<DecodeBudget>& from, qint64 want)
        {
            giveBack();
            budget = from;
            bytes = budget->acquire(want);
        }
        void giveBack()
        {
            if (budget)
                budget->release(bytes);
            budget.reset();
            bytes = 0;
        }
        ~Reservation() { giveBack(); }
    };

    // Runs on a worker. cancelled() tells that the result is no longer wanted, and stop is the
    // flag a long read looks at; a decode that waited for memory looks again before it starts.
    // The memory stays in held until the caller lets it go, after the fitted thumbnail exists.
    // Returns nothing when cancelled.
    std::optional<Thumb> run(const std::function<bool()>& cancelled, const std::atomic<bool>* stop,
                             Reservation& held) const
    {
        const bool cached = stamp.ok && caches.store;
        if (cached && caches.store->failedBefore(stamp))
            return fitIntoCell(Decoded{}, cellSize, placeholder);
        // The decodes of cache files and embedded thumbnails are small, but reserved all the same.
        const auto reserve = [this, &held](qint64 bytes) { held.take(budget, bytes); };
        if (cached) {
            if (std::optional<ThumbnailStore::Hit> hit = caches.store->find(stamp, minLongSide, reserve))
                return remember(fitIntoCell(Decoded{hit->image, hit->naturalSize, true}, cellSize, placeholder));
        }
        if (caches.embeddedThumbnails && job.jpegPath) {
            if (std::optional<Decoded> e = embeddedThumbnail(job.path, minLongSide, reserve))
                return remember(fitIntoCell(*e, cellSize, placeholder));
        }
        // Decoded at least at the desktop cache's smallest size, so that one can be written.
        const int wanted = cached ? std::max(minLongSide, ThumbnailStore::Sizes[0]) : minLongSide;
        Decoded d;
        // A stop also ends a long read of this file.
        const platform::DecodeCancelScope stopScope(stop);
        try {
            held.take(budget, estimate ? estimate(job.path, job.jpegPath, wanted) : 0);
            if (cancelled())
                return std::nullopt;
            d = decode(job.path, job.jpegPath, wanted);
        } catch (...) {
            d = Decoded{};
        }
        // A read ended by a stop is no failure of the file.
        if (cancelled())
            return std::nullopt;
        if (cached) {
            if (d.ok)
                caches.store->store(stamp, d.image, d.naturalSize, cellSize);
            else
                caches.store->storeFailure(stamp);
        }
        Thumb t = fitIntoCell(d, cellSize, placeholder);
        return d.ok ? remember(std::move(t)) : t;
    }

    // run() with nothing thrown out of it: an exception that left a worker would end the
    // program, and a slot that never delivered would hold up its page. Whatever goes wrong with
    // this file (memory that cannot be had included) draws its cell as a failed read does.
    std::optional<Thumb> runGuarded(const std::function<bool()>& cancelled, const std::atomic<bool>* stop,
                                    Reservation& held) const noexcept
    {
        try {
            return run(cancelled, stop, held);
        } catch (...) {
        }
        held.giveBack();
        try {
            if (cancelled())
                return std::nullopt;
            return fitIntoCell(Decoded{}, cellSize, placeholder);
        } catch (...) {
            return Thumb{};
        }
    }

    Thumb remember(Thumb t) const
    {
        if (caches.cells && stamp.ok && t.ok)
            caches.cells->put(key(), t.image);
        return t;
    }
};

Pipeline::Pipeline(int threads)
{
    pool_.setMaxThreadCount(threads > 0 ? threads : std::max(1, QThread::idealThreadCount()));
    // The decodes ahead take at most half the workers' number, at the lowest priority.
    ahead_.setMaxThreadCount(std::max(1, pool_.maxThreadCount() / 2));
    ahead_.setThreadPriority(QThread::LowestPriority);
    aheadCancelled_ = std::make_shared<std::atomic<bool>>(false);
    setPlugin(nullptr);
    estimate_ = estimateDecodeMemory;
    budget_ = std::make_shared<DecodeBudget>(defaultMemoryBudget());
}

void Pipeline::setPlugin(const platform::DecoderPlugin* plugin)
{
    decode_ = [plugin](const QString& path, bool jpegPath, int minLongSide) {
        return decodeWithPlugin(path, jpegPath, minLongSide, plugin);
    };
}

Pipeline::~Pipeline()
{
    if (current_)
        current_->cancel();
    cancelPrefetch();
    pool_.clear();
    pool_.waitForDone();
    ahead_.waitForDone();
}

Thumb Pipeline::fitIntoCell(const Decoded& decoded, int cellSize, const QImage& placeholder)
{
    Thumb t;
    const QImage& source = decoded.ok ? decoded.image : placeholder;
    const QSize natural = decoded.ok ? decoded.naturalSize : placeholder.size();
    t.ok = decoded.ok;
    if (source.isNull() || natural.isEmpty())
        return t;
    const QSize target = page::fit(natural.width(), natural.height(), cellSize);
    if (target.isEmpty())
        return t;
    t.image = picture::scaledSmoothly(source, target);
    return t;
}

std::shared_ptr<Batch> Pipeline::start(const std::vector<Job>& jobs, int cellSize,
                                       const QImage& placeholder)
{
    if (current_)
        current_->cancel();
    // What the user asks for now goes before anything decoded ahead.
    cancelPrefetch();
    int slotCount = 0;
    for (const Job& j : jobs)
        slotCount = std::max(slotCount, j.slot + 1);
    // The batch is a QObject of the interface thread. A worker that still holds it when a newer
    // batch replaces it may drop the last reference; it is then deleted on the interface
    // thread, never on the worker.
    std::shared_ptr<Batch> batch(new Batch(slotCount, cellSize, placeholder), [](Batch* b) {
        if (QThread::currentThread() == b->thread())
            delete b;
        else
            QMetaObject::invokeMethod(b, [b] { delete b; }, Qt::QueuedConnection);
    });
    current_ = batch;
    const int minLongSide = std::max(1, cellSize - 4);
    const bool anyCache = caches_.cells || caches_.store;
    for (const Job& job : jobs) {
        Work work{job, anyCache ? ThumbnailStore::stampOf(job.path) : FileStamp{}, cellSize, minLongSide,
                  placeholder, decode_, estimate_, budget_, caches_};
        // A cell drawn lately is there at once, without a worker.
        if (caches_.cells && work.stamp.ok) {
            if (std::optional<QImage> cell = caches_.cells->find(work.key())) {
                Thumb t;
                t.image = *cell;
                t.ok = true;
                batch->deliver(job.slot, std::move(t));
                continue;
            }
        }
        std::weak_ptr<Batch> weak = batch;
        pool_.start([weak, work = std::move(work)] {
            std::shared_ptr<Batch> b = weak.lock();
            if (!b)
                return;
            Thumb skipped;
            skipped.skipped = true;
            const int slot = work.job.slot;
            if (b->stopRequested(slot)) {
                b->deliver(slot, std::move(skipped));
                return;
            }
            Work::Reservation held;
            std::optional<Thumb> t =
                work.runGuarded([&b, slot] { return b->stopRequested(slot); }, &b->stopFlag(slot), held);
            // Hand the result to the interface thread's object; the decode's memory is given back
            // only then, when its picture is gone.
            try {
                b->deliver(slot, t ? std::move(*t) : std::move(skipped));
            } catch (...) {
                // Nothing more can be done for this slot without memory.
            }
        });
    }
    return batch;
}

void Pipeline::decodeAside(const QString& path, bool jpegPath, int minLongSide,
                           std::shared_ptr<const std::atomic<bool>> stop, std::function<void(Decoded)> then)
{
    DecodeFunction decode = decode_;
    MemoryEstimate estimate = estimate_;
    std::shared_ptr<DecodeBudget> budget = budget_;
    pool_.start([path, jpegPath, minLongSide, decode, estimate, budget, stop = std::move(stop),
                 then = std::move(then)] {
        const auto stopped = [&stop] { return stop && stop->load(); };
        Decoded d;
        // Given back after then has fitted the picture and dropped the decode.
        Work::Reservation held;
        if (!stopped()) {
            const platform::DecodeCancelScope stopScope(stop.get());
            try {
                held.take(budget, estimate ? estimate(path, jpegPath, minLongSide) : 0);
                // A decode that waited for memory looks again before it starts.
                if (!stopped())
                    d = decode(path, jpegPath, minLongSide);
            } catch (...) {
                d = Decoded{};
            }
            if (stopped())
                d = Decoded{};
        }
        // The caller's waits end only through then, and no exception may leave a worker.
        try {
            then(std::move(d));
        } catch (...) {
            try {
                then(Decoded{});
            } catch (...) {
            }
        }
    });
}

void Pipeline::prefetch(const std::vector<Job>& jobs, int cellSize, const QImage& placeholder)
{
    cancelPrefetch();
    if (!caches_.cells)
        return;
    std::shared_ptr<std::atomic<bool>> cancelled = aheadCancelled_;
    const int minLongSide = std::max(1, cellSize - 4);
    for (const Job& job : jobs) {
        Work work{job, ThumbnailStore::stampOf(job.path), cellSize, minLongSide,
                  placeholder, decode_, estimate_, budget_, caches_};
        if (!work.stamp.ok || caches_.cells->find(work.key()))
            continue;
        ahead_.start([cancelled, work = std::move(work)] {
            if (cancelled->load())
                return;
            Work::Reservation held;
            work.runGuarded([&cancelled] { return cancelled->load(); }, cancelled.get(), held);
        });
    }
}

void Pipeline::cancelPrefetch()
{
    if (aheadCancelled_)
        aheadCancelled_->store(true);
    ahead_.clear();
    aheadCancelled_ = std::make_shared<std::atomic<bool>>(false);
}

} // namespace thumbs
