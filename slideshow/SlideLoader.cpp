#include "SlideLoader.h"

#include "browse/ThumbnailPipeline.h"
#include "platform/PathText.h"
#include "platform/PictureFormats.h"

#include <QFile>
#include <QImageReader>

#include "browse/Exif.h"
#include "browse/GifDecoding.h"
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
    // A GIF is its logical screen, whatever its first frame's size.
    const picture::GifLayout gif = picture::readGifLayout(file);
    if (gif.isGif)
        return gif.ok() ? gif.screen : QSize();
    if (!file.seek(0))
        return {};
    QImageReader reader;
    platform::readPictureFrom(reader, &file);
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

// The decode only has to cover what will be drawn, which the fit of the file's own size says
// (0: the whole picture, its size being unknown).
int coveringLongSide(const Request& request, QSize own)
{
    if (!own.isValid())
        return 0;
    return decodeLongSide(own, fitPicture(own, request.area, request.naturalSizeWhenSmaller));
}

} // namespace

Decoder platformLoaderDecoder()
{
    return [](const QString& path, int minLongSide) { return picture::readWithPlatformLoader(path, minLongSide); };
}

namespace {

// The slide of a file whose header gave its own size (invalid when unknown).
Slide slideOf(const Request& request, QSize own, const Decoder& decode, const QImage& placeholder)
{
    Slide slide;
    slide.request = request;
    const int longSide = coveringLongSide(request, own);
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

} // namespace

Slide prepareSlide(const Request& request, const Decoder& decode, const QImage& placeholder)
{
    return slideOf(request, headerSize(request.path), decode, placeholder);
}

SlideLoader::SlideLoader(QImage placeholder, QObject* parent)
    : QObject(parent), placeholder_(std::move(placeholder)),
      budget_(std::make_shared<thumbs::DecodeBudget>(MemoryBudgetBytes))
{
    pool_.setMaxThreadCount(WorkerThreads);
    lookPool_.setMaxThreadCount(1);
    decode_ = platformLoaderDecoder();
}

SlideLoader::~SlideLoader()
{
    drop(shown_);
    drop(ahead_);
    pool_.clear();
    lookPool_.clear();
    pool_.waitForDone();
    lookPool_.waitForDone();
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
        // The picture's own size is read once, for the reservation's decode size and the decode alike.
        const QSize own = headerSize(request.path);
        const int longSide = coveringLongSide(request, own);
        const qint64 reserved = budget->acquire(thumbs::estimateDecodeMemory(request.path, false, longSide));
        Slide slide = slideOf(request, own, decode, placeholder);
        budget->release(reserved);
        if (cancelled->load())
            return;
        QMetaObject::invokeMethod(
            this, [this, id, slide = std::move(slide)]() mutable { finished(id, std::move(slide)); },
            Qt::QueuedConnection);
    });
    return p;
}

void SlideLoader::startFirstLook(const Pending& pending)
{
    if (!firstLook_)
        return;
    lookPool_.start([this, id = pending.id, request = pending.request, cancelled = pending.cancelled,
                     look = firstLook_] {
        if (cancelled->load())
            return;
        const picture::Decoded d = look(request.path);
        if (!d.ok() || cancelled->load())
            return;
        Slide slide;
        slide.request = request;
        slide.pictureSize = d.naturalSize;
        slide.fit = fitPicture(d.naturalSize, request.area, request.naturalSizeWhenSmaller);
        slide.image = scaledTo(d.image, slide.fit.size);
        QMetaObject::invokeMethod(
            this,
            [this, id, slide = std::move(slide)] {
                // Only while its picture is still awaited: never over the picture itself or a newer one.
                if (shown_ && shown_->id == id)
                    emit firstLookReady(slide);
            },
            Qt::QueuedConnection);
    });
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
        startFirstLook(*shown_);
        return;
    }
    // A wrong guess: what was read ahead is of no use now.
    drop(ahead_);
    shown_ = start(request);
    startFirstLook(*shown_);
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
