#pragma once
// Reads the slideshow's pictures on worker threads, already fitted to the display area, and
// reads the next one ahead while the current one is on display, so that a step only has to
// copy a finished picture to the screen. Only two pictures are held: the one asked to be
// shown while it is being read, and the one read ahead.

#include "SlideshowRules.h"
#include "browse/FirstLook.h"
#include "browse/PictureLoading.h"

#include <QImage>
#include <QObject>
#include <QSize>
#include <QString>
#include <QThreadPool>
#include <atomic>
#include <functional>
#include <memory>
#include <optional>

namespace thumbs {
class DecodeBudget;
}

namespace slideshow {

// One picture to show: the entry, its file and the drawing rule in force.
struct Request {
    int index = -1;
    QString path;
    QSize area;                          // the display area
    bool naturalSizeWhenSmaller = false;
    bool operator==(const Request&) const = default;
};

// A picture ready to be drawn.
struct Slide {
    Request request;
    QSize pictureSize;     // the file's own size; the placeholder's when it could not be read
    Fit fit;
    QImage image;          // fit.size, 32-bit RGB; null when the fit has no area
    bool readFailed = false;
};

// Decodes a file; the picture may come smaller than the file's, its long side still at least
// minLongSide (0: the full picture).
using Decoder = std::function<picture::Decoded(const QString& path, int minLongSide)>;

// The platform loader with the album's limits. Where the format allows it (JPEG) the picture is
// read at the smallest DCT scale that still covers minLongSide and brought to that size
// smoothly, so that the picture read is already the one drawn.
Decoder platformLoaderDecoder();

// Reads and fits one picture; the placeholder takes its place when the file cannot be read.
// The one place where a slideshow picture is decoded. Safe on any thread.
Slide prepareSlide(const Request& request, const Decoder& decode, const QImage& placeholder);

class SlideLoader : public QObject {
    Q_OBJECT
public:
    explicit SlideLoader(QImage placeholder, QObject* parent = nullptr);
    // Drops what has not started and waits for the decodes that run.
    ~SlideLoader() override;

    void setDecoder(Decoder decode) { decode_ = std::move(decode); }
    // What to show of a picture at once while it is read (nothing when not set): once the picture
    // asked for is found not read ahead, its first look is read on a worker of its own and comes
    // through firstLookReady, fitted as the picture will be, unless the picture itself or a newer
    // request has come first.
    void setFirstLook(picture::FirstLook look) { firstLook_ = std::move(look); }

    // Asks for the picture to draw now. When it has been read ahead, slideReady is emitted
    // before this returns; otherwise once it has been read. A later request replaces this
    // one, and a request other than the one read ahead cancels that.
    void show(const Request& request);
    // Reads this picture ahead, in place of any earlier one.
    void prefetch(const Request& request);
    void cancelPrefetch();

    // Whether the picture asked to be shown is still being read.
    bool waitingForShown() const { return shown_.has_value(); }
    // Whether nothing is being read ahead, or what is has been read.
    bool prefetchReady() const { return !ahead_ || ahead_->done; }
    std::optional<Request> prefetchRequest() const;
    // How many reads have been handed to the workers.
    int readsAsked() const { return readsAsked_; }
    // Waits until no worker runs (tests and shutdown).
    void waitForDone()
    {
        pool_.waitForDone();
        lookPool_.waitForDone();
    }

signals:
    void slideReady(const slideshow::Slide& slide);
    void firstLookReady(const slideshow::Slide& slide);

private:
    struct Pending {
        quint64 id = 0;
        Request request;
        std::shared_ptr<std::atomic<bool>> cancelled;
        bool done = false;
        Slide slide;
    };
    Pending start(const Request& request);
    void startFirstLook(const Pending& pending);
    void finished(quint64 id, Slide slide);
    static void drop(std::optional<Pending>& pending);

    QThreadPool pool_;
    QThreadPool lookPool_;
    picture::FirstLook firstLook_;
    Decoder decode_;
    QImage placeholder_;
    std::shared_ptr<thumbs::DecodeBudget> budget_;
    std::optional<Pending> shown_;
    std::optional<Pending> ahead_;
    quint64 nextId_ = 1;
    int readsAsked_ = 0;
};

} // namespace slideshow
