/*
 * Each request decodes and fits its picture on a worker and posts the result back to arrive on
 * this object's thread. A generation number per slot decides whether that result is still wanted,
 * while the stop flag only lets the decode end early. The generations, the stops and the
 * outstanding count have no lock, so request and cancel must be called on the object's own thread.
 */
#include "SlotLoader.h"

#include "browse/PictureScaling.h"
#include "browse/ThumbnailPipeline.h"

#include <QMetaObject>
#include <QPainter>

namespace wizard {

SlotLoader::SlotLoader(QObject* parent) : QObject(parent), pipeline_(std::make_unique<thumbs::Pipeline>())
{
}

SlotLoader::~SlotLoader()
{
    // Stops the decodes still running and waits for them; their results are posted to this
    // object and dropped with it.
    for (int slot = 0; slot < SlotCount; ++slot)
        cancel(slot);
    // Done here, while the object is still whole, because the worker callbacks hold this and post
    // to it.
    pipeline_.reset();
}

QImage SlotLoader::fitPicture(const QImage& decoded, QSize natural, int size, bool byWidth)
{
    const QSize target = byWidth ? fitToWidth(natural, size) : fitToSquare(natural, size);
    // The short side of a very flat picture can be cut to 0: 6000 x 100 fitted to 55 gives 55 x 0,
    // and the result is a null image.
    if (target.isEmpty() || decoded.isNull())
        return QImage();
    // The format has no alpha channel, so transparent parts of the picture show the white fill.
    QImage out(target, QImage::Format_RGB32);
    out.fill(Qt::white);
    QPainter p(&out);
    p.setRenderHint(QPainter::SmoothPixmapTransform);
    const QImage scaled =
        decoded.size() == target ? decoded : picture::scaledSmoothly(decoded, target, picture::Alpha::Keep);
    p.drawImage(0, 0, scaled);
    return out;
}

void SlotLoader::request(int slot, const QString& path, int size, bool byWidth, QSize naturalHint)
{
    if (slot < 0 || slot >= SlotCount)
        return;
    // What still decodes for the slot is not wanted any more.
    cancel(slot);
    // Read after cancel has raised it, so this request carries the slot's newest number.
    const int generation = generation_[std::size_t(slot)];
    // A fresh flag for each request, shared with the decode: stopping the old one cannot stop the
    // new one.
    auto stop = std::make_shared<std::atomic<bool>>(false);
    stops_[std::size_t(slot)] = stop;
    ++outstanding_;
    int minLongSide = size;
    // At a fixed width the height may be the longer side: 3000 x 4000 at width 100 gives a box of
    // 100 x 133, so 133 is asked for instead of 100.
    if (byWidth && naturalHint.isValid()) {
        const QSize box = fitToWidth(naturalHint, size);
        minLongSide = std::max(box.width(), box.height());
    }
    // The platform loader, scaled on reading where the format allows it; fitted on the worker,
    // while the decode's memory is still reserved.
    pipeline_->decodeAside(path, false, std::max(1, minLongSide), stop,
                           [this, slot, generation, size, byWidth](thumbs::Decoded d) {
                               SlotPicture picture;
                               picture.slot = slot;
                               picture.natural = d.naturalSize;
                               picture.size = size;
                               picture.byWidth = byWidth;
                               const bool ok = d.ok && d.naturalSize.isValid() && !d.naturalSize.isEmpty();
                               if (ok)
                                   picture.image = fitPicture(d.image, d.naturalSize, size, byWidth);
                               QMetaObject::invokeMethod(
                                   this,
                                   [this, slot, generation, ok, picture = std::move(picture)]() mutable {
                                       arrive(slot, generation, ok, std::move(picture));
                                   },
                                   Qt::QueuedConnection);
                           });
}

void SlotLoader::cancel(int slot)
{
    if (slot < 0 || slot >= SlotCount)
        return;
    // The flag cannot call back a result that is already in the event queue; the raised number
    // makes arrive drop it.
    ++generation_[std::size_t(slot)];
    if (const std::shared_ptr<std::atomic<bool>>& stop = stops_[std::size_t(slot)])
        stop->store(true);
}

void SlotLoader::arrive(int slot, int generation, bool ok, SlotPicture picture)
{
    // Superseded results are counted down too, and before any signal, so a handler that calls
    // busy() sees the new state. A handler that starts another request directly raises the count
    // again and so holds back idle.
    --outstanding_;
    if (generation == generation_[std::size_t(slot)]) {
        if (ok)
            emit loaded(picture);
        else
            emit failed(slot);
    }
    if (outstanding_ == 0)
        emit idle();
}

} // namespace wizard
