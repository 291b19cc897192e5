#include "ThumbnailPipeline.h"

#include "CellCache.h"
#include "Exif.h"
#include "PageModel.h"
#include "ThumbnailStore.h"
#include "PictureLoading.h"
#include "platform/PathText.h"
#include "platform/DecoderPlugin.h"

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
    if (!file.seek(0))
        return 0;
    QImageReader reader(&file);
    QSize size = reader.size();
    // A GIF's reader holds its whole logical screen, however small its frames are.
    const QSize screen = picture::gifScreenSize(file);
    if (screen.isValid())
        size = size.isValid() ? size.expandedTo(screen) : screen;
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

std::optional<Decoded> embeddedThumbnail(const QString& path, int minLongSide)
{
    const picture::ExifInfo exif = picture::readExif(path);
    if (exif.thumbnail.isEmpty())
        return std::nullopt;
    QFile file;
    if (!platform::openRegularFile(path, file))
        return std::nullopt;
    QImageReader header(&file, "jpeg");
    header.setAutoTransform(false);
    const QSize stored = header.size();
    if (stored.isEmpty())
        return std::nullopt;
    QImage thumb = QImage::fromData(exif.thumbnail, "JPEG");
    if (thumb.isNull() || std::max(thumb.width(), thumb.height()) < minLongSide)
        return std::nullopt;
    const double pictureShape = double(stored.width()) / stored.height();
    const double thumbShape = double(thumb.width()) / thumb.height();
    if (std::abs(thumbShape - pictureShape) > 0.01 * pictureShape)
        return std::nullopt;
    if ((thumb.width() > thumb.height()) != (stored.width() > stored.height()))
        return std::nullopt;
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
        ~Reservation()
        {
            if (budget)
                budget->release(bytes);
        }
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
        if (cached) {
            if (std::optional<ThumbnailStore::Hit> hit = caches.store->find(stamp, minLongSide))
                return remember(fitIntoCell(Decoded{hit->image, hit->naturalSize, true}, cellSize, placeholder));
        }
        if (caches.embeddedThumbnails && job.jpegPath) {
            if (std::optional<Decoded> e = embeddedThumbnail(job.path, minLongSide))
                return remember(fitIntoCell(*e, cellSize, placeholder));
        }
        // Decoded at least at the desktop cache's smallest size, so that one can be written.
        const int wanted = cached ? std::max(minLongSide, ThumbnailStore::Sizes[0]) : minLongSide;
        Decoded d;
        // A stop also ends a long read of this file.
        const platform::DecodeCancelScope stopScope(stop);
        try {
            held.budget = budget;
            held.bytes = budget->acquire(estimate ? estimate(job.path, job.jpegPath, wanted) : 0);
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

namespace {

// Scales a picture to target as 32-bit pixels. A large picture in another format (an indexed
// BMP or GIF, a 1-bit one) is first reduced in its own format to a few times the target, so that
// no 32-bit copy of its full size is ever made.
QImage scaledToCell(const QImage& source, QSize target)
{
    const bool thirtyTwoBit = source.format() == QImage::Format_RGB32 || source.format() == QImage::Format_ARGB32
        || source.format() == QImage::Format_ARGB32_Premultiplied;
    constexpr qint64 LargePixels = qint64(4) << 20;
    QImage reduced = source;
    const QSize roomy(target.width() * 4, target.height() * 4);
    if (!thirtyTwoBit && qint64(source.width()) * source.height() > LargePixels
        && source.width() > roomy.width() && source.height() > roomy.height())
        reduced = source.scaled(roomy, Qt::IgnoreAspectRatio, Qt::FastTransformation);
    QImage rgb = reduced.convertToFormat(QImage::Format_RGB32);
    return rgb.size() == target ? rgb : rgb.scaled(target, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
}

} // namespace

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
    t.image = scaledToCell(source, target);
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
            std::optional<Thumb> t = work.run([&b, slot] { return b->stopRequested(slot); }, &b->stopFlag(slot), held);
            // Hand the result to the interface thread's object; the decode's memory is given back
            // only then, when its picture is gone.
            b->deliver(slot, t ? std::move(*t) : std::move(skipped));
        });
    }
    return batch;
}

void Pipeline::decodeAside(const QString& path, bool jpegPath, int minLongSide,
                           std::function<void(Decoded)> then)
{
    DecodeFunction decode = decode_;
    MemoryEstimate estimate = estimate_;
    std::shared_ptr<DecodeBudget> budget = budget_;
    pool_.start([path, jpegPath, minLongSide, decode, estimate, budget, then = std::move(then)] {
        Decoded d;
        qint64 reserved = 0;
        try {
            reserved = budget->acquire(estimate ? estimate(path, jpegPath, minLongSide) : 0);
            d = decode(path, jpegPath, minLongSide);
        } catch (...) {
            d = Decoded{};
        }
        budget->release(reserved);
        then(std::move(d));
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
            work.run([&cancelled] { return cancelled->load(); }, cancelled.get(), held);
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
