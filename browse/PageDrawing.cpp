/*
 * Draws a page of up to 20 thumbnails while the window stays responsive. drawSlots hands the files
 * to the pipeline as one batch, then takes the results in slot order, paints each one and runs the
 * waiting events. Those events may stop the loop or start another render inside it, so a Render
 * must exist for the duration of each drawSlots call: its generation number tells a loop whether
 * it is still the newest. The loop position lives in the shared state, where stop() can reach it.
 */
#include "PageDrawing.h"

#include "PageModel.h"
#include "ThumbnailPipeline.h"
#include "platform/PathText.h"
#include "resources/PictureBox.h"

#include <QCoreApplication>
#include <QLabel>
#include <QPainter>
#include <QTimer>

namespace browse {

namespace {

QString lastThree(const QString& path)
{
    return path.right(3);
}

} // namespace

bool showsDocumentIcon(const QString& path, DecoderRule rule)
{
    if (rule != DecoderRule::ByExtensionWithIcon)
        return false;
    const QString ext = lastThree(path);
    // Just three characters are compared, so "photo.jpeg" ends in "peg" and shows the icon.
    for (const char* known : {"jpg", "bmp", "gif"})
        if (ext.compare(QLatin1String(known), Qt::CaseInsensitive) == 0)
            return false;
    return true;
}

bool takesPluginDecoder(const QString& path, DecoderRule rule)
{
    if (rule == DecoderRule::Browsing)
        return page::takesJpegDecoder(path);
    return lastThree(path).compare(QLatin1String("jpg"), Qt::CaseInsensitive) == 0;
}

PageDrawing::PageDrawing(SharedState& state, thumbs::Pipeline& pipeline,
                         const std::array<PictureBox*, 20>& cells, const std::array<QLabel*, 20>& captions)
    : state_(state), pipeline_(pipeline), cells_(cells), captions_(captions)
{
    for (PictureBox* cell : cells_)
        cell->setDevicePixelDrawing(true);
}

PageDrawing::~PageDrawing() = default;

// Raising the generation outdates every loop already running. The depth counts renders that are
// alive at once, since one can start from the events another lets run.
PageDrawing::Render::Render(PageDrawing& drawing) : drawing_(drawing), generation_(++drawing.generation_)
{
    ++drawing_.depth_;
}

// The generation is not lowered again; otherwise an outdated loop could match it and carry on
// drawing.
PageDrawing::Render::~Render()
{
    --drawing_.depth_;
}

void PageDrawing::setCaptionBackground(int slot, const QColor& color)
{
    QLabel* label = captions_[std::size_t(slot)];
    QPalette pal = label->palette();
    pal.setColor(QPalette::Window, color);
    pal.setColor(QPalette::WindowText, Qt::black);
    label->setPalette(pal);
}

int PageDrawing::deviceCellSide(qreal ratio) const
{
    // The picture's room in the cell (its side less a margin of 4 pixels) scales; the margin
    // stays as it is counted, so that the cell looks as it does at 100 %, in twice the pixels at 200 %.
    constexpr int Margin = 4;
    // A cell side of 100 at ratio 2 gives 96 * 2 + 4 = 196.
    return ratio == 1.0 ? state_.thumbCellSize : qRound((state_.thumbCellSize - Margin) * ratio) + Margin;
}

void PageDrawing::clearSlots()
{
    for (int i = 0; i < 20; ++i) {
        cells_[std::size_t(i)]->cls();
        captions_[std::size_t(i)]->setText(QStringLiteral(" "));
        cells_[std::size_t(i)]->unsetCursor();
        setCaptionBackground(i, Qt::white);
        state_.pageFileNames[std::size_t(i)].clear();
        state_.pageFileSizes[std::size_t(i)] = 0;
    }
}

PageDrawing::End PageDrawing::drawSlots(const Render& render, const Request& request)
{
    const int generation = render.generation();
    // Without names this is -1: the loop does not run and the result is Complete.
    const int lastSlot = std::min(int(request.names.size()), 20) - 1;
    // The cell's side in the screen's device pixels: the thumbnail is decoded, cached and drawn
    // at that size, one of its pixels per device pixel.
    const qreal ratio = cells_[0]->drawingRatio();
    const int S = deviceCellSide(ratio);
    auto superseded = [&] { return generation != generation_ || ending_; };

    std::vector<QString> paths;
    std::vector<bool> icon;
    std::vector<thumbs::Job> jobs;
    for (int slot = 0; slot <= lastSlot; ++slot) {
        paths.push_back(page::joinPath(request.folder, request.names[slot]));
        icon.push_back(showsDocumentIcon(paths.back(), request.rule));
        // Each job carries its slot number, because icon slots are left out and a job's index in
        // the list may differ from its slot.
        if (!icon.back())
            jobs.push_back({slot, paths.back(), takesPluginDecoder(paths.back(), request.rule)});
    }
    std::shared_ptr<thumbs::Batch> batch = pipeline_.start(jobs, S, request.placeholder);
    currentBatch_ = batch;
    bool gaveUp = false;
    bool stopped = false;
    for (state_.renderSlot = 0; state_.renderSlot <= lastSlot; ++state_.renderSlot) {
        // Copied, because events run further down can change renderSlot while this slot is still
        // being finished.
        const int slot = state_.renderSlot;
        const QString& name = request.names[slot];
        state_.currentFilePath = paths[std::size_t(slot)];
        thumbs::Thumb thumb;
        if (icon[std::size_t(slot)]) {
            // The stored icon is fitted like any picture; it needs no worker.
            thumbs::Decoded stored{request.documentIcon, request.documentIcon.size(), true};
            thumb = thumbs::Pipeline::fitIntoCell(stored, S, request.placeholder);
        } else {
            const bool arrived = batch->waitFor(slot, superseded);
            // Tested before arrived, so that a wait cut short by a newer render counts as
            // superseded and not as stopped.
            if (superseded()) {
                gaveUp = true;
                break;
            }
            if (!arrived) {
                stopped = true;
                break;
            }
            thumb = batch->take(slot);
            if (thumb.skipped) {
                stopped = true;
                break;
            }
        }
        PictureBox* cell = cells_[std::size_t(slot)];
        if (!thumb.image.isNull()) {
            thumb.image.setDevicePixelRatio(ratio);
            QPainter p(&cell->image());
            p.drawImage(0, 0, thumb.image);
        }
        cell->refresh();
        state_.pageFileNames[std::size_t(slot)] = name;
        const qint64 bytes = platform::regularFileSize(paths[std::size_t(slot)]);
        state_.pageFileSizes[std::size_t(slot)] = bytes > 0 ? float(bytes) : 0.0f;
        captions_[std::size_t(slot)]->setText(platform::displayText(name));
        if (request.slotDrawn)
            request.slotDrawn(slot);
        // Let the stop button, the scroll bar and the window act.
        QCoreApplication::processEvents();
        // The generation has to be tested before renderSlot: a render nested in those events uses
        // the same renderSlot and leaves its own value there.
        if (superseded()) {
            gaveUp = true;
            break;
        }
        // stop() stores -1. Without this break the loop's increment would make it 0 and draw the
        // page again from the first slot.
        if (state_.renderSlot == -1) {
            stopped = true;
            break;
        }
    }
    batch->cancel();
    if (gaveUp)
        return End::Superseded;  // a newer render has finished the page
    // Reached only by the newest render. A superseded loop returns above, since currentBatch_ may
    // by then belong to its successor.
    currentBatch_.reset();
    if (!stopped && !request.nextNames.isEmpty())
        prefetchWhenIdle(generation, request);
    return stopped ? End::Stopped : End::Complete;
}

void PageDrawing::prefetchWhenIdle(int generation, const Request& request)
{
    std::vector<thumbs::Job> jobs;
    for (int slot = 0; slot < request.nextNames.size(); ++slot) {
        const QString path = page::joinPath(request.folder, request.nextNames[slot]);
        if (!showsDocumentIcon(path, request.rule))
            jobs.push_back({slot, path, takesPluginDecoder(path, request.rule)});
    }
    const int S = deviceCellSide(cells_[0]->drawingRatio());
    // After the events waiting now: a click or key that is already queued goes first, and a
    // render that it starts makes this page's decodes ahead pointless.
    QTimer::singleShot(0, cells_[0], [this, generation, jobs = std::move(jobs), S, ph = request.placeholder] {
        // The timer fires after drawSlots has returned, so the jobs, side and placeholder travel
        // as copies. The depth test also skips the work while any Render is still alive.
        if (generation == generation_ && depth_ == 0 && !ending_)
            pipeline_.prefetch(jobs, S, ph);
    });
}

void PageDrawing::stop()
{
    // A loop that is running events sees the -1 afterwards; cancelling and waking the batch is for
    // a loop that is waiting on a picture.
    state_.renderSlot = -1;
    if (currentBatch_) {
        currentBatch_->cancel();
        currentBatch_->wake();
    }
}

void PageDrawing::endAll()
{
    // Nothing in this class resets ending_, so a later drawSlots gives up as well.
    ending_ = true;
    if (currentBatch_)
        currentBatch_->wake();
}

} // namespace browse
