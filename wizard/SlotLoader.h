#pragma once
// Decodes the wizard's slot pictures on worker threads (the thumbnail pipeline's pool and
// memory budget) at the size the slot shows them, so that a strip of 20 large photos loads
// without freezing the window. Results arrive on the interface thread; a newer request for a
// slot supersedes an older one still running.

#include "WizardSheet.h"

#include <QImage>
#include <QObject>
#include <QSize>
#include <QString>
#include <array>
#include <atomic>
#include <memory>

namespace thumbs {
class Pipeline;
}

namespace wizard {

// A picture fitted for one slot: into a square of side size, or at width size when byWidth.
struct SlotPicture {
    int slot = 0;
    QSize natural;
    int size = ThumbnailSize;
    bool byWidth = false;
    QImage image;  // drawn on white at the fitted size
};

class SlotLoader : public QObject {
    Q_OBJECT
public:
    explicit SlotLoader(QObject* parent = nullptr);
    ~SlotLoader() override;

    // Tests replace the decoder through the pipeline.
    thumbs::Pipeline& pipeline() { return *pipeline_; }

    // Starts decoding path for slot. naturalHint, when known, lets the decode read no more
    // pixels than the fitted box needs.
    void request(int slot, const QString& path, int size, bool byWidth, QSize naturalHint = QSize());
    // Stops what is still running for the slot: its result will be dropped.
    void cancel(int slot);
    // Whether any request has not come back yet.
    bool busy() const { return outstanding_ > 0; }

    // The fitted picture: scaled smoothly, composited on white.
    static QImage fitPicture(const QImage& decoded, QSize natural, int size, bool byWidth);

signals:
    void loaded(const wizard::SlotPicture& picture);
    void failed(int slot);
    // Every request has come back.
    void idle();

private:
    void arrive(int slot, int generation, bool ok, SlotPicture picture);

    std::unique_ptr<thumbs::Pipeline> pipeline_;
    std::array<int, SlotCount> generation_{};
    // The stop of each slot's latest decode.
    std::array<std::shared_ptr<std::atomic<bool>>, SlotCount> stops_{};
    int outstanding_ = 0;
};

} // namespace wizard
