#include "SlideLoader.h"

#include "browse/ThumbnailPipeline.h"
#include "platform/PathText.h"

#include <QFile>
#include <QImageReader>

#include "browse/Exif.h"
#include <QMetaObject>

namespace slideshow {

namespace {

// Decodes that hold whole-picture buffers wait for each other beyond this.
constexpr qint64 MemoryBudgetBytes = qint64(768) * 1024 * 1024;
// One thread for the picture asked for, one for the picture read ahead.
constexpr int WorkerThreads = 2;

// The upright picture's own size from its header and EXIF orientation, without decoding it;
// invalid when unknown. The decoders give the picture upright, so the decode has to cover the fit
// of this size, not of the size as stored.
QSize headerSize(const QString& path)
{
    QFile file;
    if (!platform::openRegularFile(path, file))
        return {};
    QImageReader reader(&file);
    reader.setAutoTransform(false);
    const QSize stored = reader.size();
    if (!stored.isValid() || !file.seek(0))
        return stored;
    return picture::uprightSize(stored, picture::readExif(file).orientation);
}

QImage scaledTo(const QImage& source, QSize size)
{
    if (size.isEmpty() || source.isNull())
        return {};
    const QImage scaled = source.size() == size
        ? source
        : source.scaled(size, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
    return scaled.convertToFormat(QImage::Format_RGB32);
}

} // namespace

Decoder platformLoaderDecoder()
{
    return [](const QString& path, int minLongSide) { return picture::readWithPlatformLoader(path, minLongSide); };
}

Slide prepareSlide(const Request& request, const Decoder& decode, const QImage& placeholder)
{
    Slide slide;
    slide.request = request;
    // The decode only has to cover what will be drawn, which the fit of the file's own size says.
    QSize own = headerSize(request.path);
    int longSide = 0;
    if (own.isValid())
        longSide = decodeLongSide(own, fitPicture(own, request.area, request.naturalSizeWhenSmaller));
    const picture::Decoded decoded = decode ? decode(request.path, longSide) : picture::Decoded{};
    QImage source;
    if (decoded.ok()) {
        source = decoded.image;
        own = decoded.naturalSize.isValid() ? decoded.naturalSize : decoded.image.size();
    } else {
        source = placeholder;
        own = placeholder.size();
        slide.readFailed = true;
    }
    slide.pictureSize = own;
    slide.fit = fitPicture(own, request.area, request.naturalSizeWhenSmaller);
    slide.image = scaledTo(source, slide.fit.size);
    return slide;
}

SlideLoader::SlideLoader(QImage placeholder, QObject* parent)
    : QObject(parent), placeholder_(std::move(placeholder)),
      budget_(std::make_shared<thumbs::DecodeBudget>(MemoryBudgetBytes))
{
    pool_.setMaxThreadCount(WorkerThreads);
    decode_ = platformLoaderDecoder();
}

SlideLoader::~SlideLoader()
{
    drop(shown_);
    drop(ahead_);
    pool_.clear();
    pool_.waitForDone();
}

void SlideLoader::drop(std::optional<Pending>& pending)
{
    if (pending && pending->cancelled)
        pending->cancelled->store(true);
    pending.reset();
}

std::optional<Request> SlideLoader::prefetchRequest() const
{
    if (!ahead_)
        return std::nullopt;
    return ahead_->request;
}

SlideLoader::Pending SlideLoader::start(const Request& request)
{
    Pending p;
    p.id = nextId_++;
    p.request = request;
    p.cancelled = std::make_shared<std::atomic<bool>>(false);
    const quint64 id = p.id;
    ++readsAsked_;
    pool_.start([this, id, request, cancelled = p.cancelled, decode = decode_, placeholder = placeholder_,
                 budget = budget_] {
        // A request replaced before its turn is not read at all.
        if (cancelled->load())
            return;
        const qint64 reserved = budget->acquire(thumbs::estimateDecodeMemory(request.path, false));
        Slide slide = prepareSlide(request, decode, placeholder);
        budget->release(reserved);
        if (cancelled->load())
            return;
        QMetaObject::invokeMethod(
            this, [this, id, slide = std::move(slide)]() mutable { finished(id, std::move(slide)); },
            Qt::QueuedConnection);
    });
    return p;
}

void SlideLoader::show(const Request& request)
{
    if (shown_ && shown_->request == request)
        return;
    drop(shown_);
    if (ahead_ && ahead_->request == request) {
        // The guess was right: the picture read ahead is the one to show.
        std::optional<Pending> hit = std::move(ahead_);
        ahead_.reset();
        if (hit->done) {
            emit slideReady(hit->slide);
            return;
        }
        shown_ = std::move(hit);
        return;
    }
    // A wrong guess: what was read ahead is of no use now.
    drop(ahead_);
    shown_ = start(request);
}

void SlideLoader::prefetch(const Request& request)
{
    if (ahead_ && ahead_->request == request)
        return;
    drop(ahead_);
    ahead_ = start(request);
}

void SlideLoader::cancelPrefetch()
{
    drop(ahead_);
}

void SlideLoader::finished(quint64 id, Slide slide)
{
    if (shown_ && shown_->id == id) {
        shown_.reset();
        emit slideReady(slide);
        return;
    }
    if (ahead_ && ahead_->id == id) {
        ahead_->done = true;
        ahead_->slide = std::move(slide);
    }
}

} // namespace slideshow
