#include "ThumbnailPipeline.h"

#include "PageModel.h"
#include "PictureLoading.h"
#include "platform/PathText.h"

#include <QCoreApplication>
#include <QEventLoop>
#include <QFile>
#include <QImageReader>
#include <QMetaObject>
#include <QPointer>
#include <QThread>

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

qint64 estimateDecodeMemory(const QString& path, bool jpegPath)
{
    QFile file;
    if (!platform::openRegularFile(path, file))
        return 0;
    // Only the markers up to the first scan are read.
    const picture::JpegProbe jpeg = picture::probeJpeg(file, 0);
    if (jpeg.isJpeg) {
        // libjpeg's own buffers come on top of the coefficients: about as much again.
        if (jpeg.progressive)
            return 2 * jpeg.wholePictureBufferBytes;
        if (jpegPath)
            return 0;  // a reduced decode of a single-scan picture: a few rows at a time
    }
    if (!file.seek(0))
        return 0;
    QImageReader reader(&file);
    const QSize size = reader.size();
    return size.isValid() ? qint64(size.width()) * size.height() * 4 : 0;
}

Batch::Batch(int slotCount, int cellSize, QImage placeholder)
    : results_(std::size_t(std::max(0, slotCount))), ready_(std::size_t(std::max(0, slotCount)), false),
      cellSize_(cellSize), placeholder_(std::move(placeholder))
{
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

Pipeline::Pipeline(int threads)
{
    pool_.setMaxThreadCount(threads > 0 ? threads : std::max(1, QThread::idealThreadCount()));
    setPlugin(nullptr);
    estimate_ = estimateDecodeMemory;
    budget_ = std::make_shared<DecodeBudget>(qint64(768) << 20);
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
    pool_.clear();
    pool_.waitForDone();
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
    QImage rgb = source.convertToFormat(QImage::Format_RGB32);
    t.image = rgb.size() == target ? rgb
                                   : rgb.scaled(target, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
    return t;
}

std::shared_ptr<Batch> Pipeline::start(const std::vector<Job>& jobs, int cellSize,
                                       const QImage& placeholder)
{
    if (current_)
        current_->cancel();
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
    for (const Job& job : jobs) {
        std::weak_ptr<Batch> weak = batch;
        DecodeFunction decode = decode_;
        MemoryEstimate estimate = estimate_;
        std::shared_ptr<DecodeBudget> budget = budget_;
        QImage ph = placeholder;
        pool_.start([weak, job, decode, estimate, budget, minLongSide, cellSize, ph] {
            std::shared_ptr<Batch> b = weak.lock();
            if (!b)
                return;
            if (b->isCancelled()) {
                Thumb skipped;
                skipped.skipped = true;
                b->deliver(job.slot, std::move(skipped));
                return;
            }
            Decoded d;
            qint64 reserved = 0;
            try {
                reserved = budget->acquire(estimate ? estimate(job.path, job.jpegPath) : 0);
                // The page may have been stopped while this decode waited for memory.
                if (b->isCancelled()) {
                    budget->release(reserved);
                    Thumb skipped;
                    skipped.skipped = true;
                    b->deliver(job.slot, std::move(skipped));
                    return;
                }
                d = decode(job.path, job.jpegPath, minLongSide);
            } catch (...) {
                d = Decoded{};
            }
            budget->release(reserved);
            Thumb t = fitIntoCell(d, cellSize, ph);
            // Hand the result to the interface thread's object.
            b->deliver(job.slot, std::move(t));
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
            reserved = budget->acquire(estimate ? estimate(path, jpegPath) : 0);
            d = decode(path, jpegPath, minLongSide);
        } catch (...) {
            d = Decoded{};
        }
        budget->release(reserved);
        then(std::move(d));
    });
}

} // namespace thumbs
