#pragma once
// Drawing the slots of a thumbnail page, shared by the browsing page and the modes that show
// the folder in the same cells. The renderers differ in where the names come from, which files
// go to which decoder and what is drawn beside each slot (a progress strip, a cursor, a
// selection mark); those differences are the parameters of one drawing loop.

#include "state/SharedState.h"

#include <QColor>
#include <QImage>
#include <QStringList>
#include <array>
#include <functional>
#include <memory>

class PictureBox;
class QLabel;
namespace thumbs {
class Pipeline;
class Batch;
}

namespace browse {

// Which decoder a slot's file goes to.
enum class DecoderRule {
    // A path ending in "jpg" or "JPG" (exactly) to the plug-in first, every other one to the
    // platform loader.
    Browsing,
    // By the path's last three characters without regard to case: "jpg" to the plug-in first,
    // "bmp" and "gif" to the platform loader, anything else shows the document icon.
    ByExtensionWithIcon,
};

// Whether a path shows the document icon under the rule instead of being decoded.
bool showsDocumentIcon(const QString& path, DecoderRule rule);
// Whether a path goes to the plug-in decoder first under the rule.
bool takesPluginDecoder(const QString& path, DecoderRule rule);

class PageDrawing {
public:
    PageDrawing(SharedState& state, thumbs::Pipeline& pipeline, const std::array<PictureBox*, 20>& cells,
                const std::array<QLabel*, 20>& captions);
    ~PageDrawing();

    // A render from its start to its end; a newer one makes the loops of older ones give up.
    class Render {
    public:
        explicit Render(PageDrawing& drawing);
        ~Render();
        Render(const Render&) = delete;
        Render& operator=(const Render&) = delete;
        int generation() const { return generation_; }

    private:
        PageDrawing& drawing_;
        int generation_;
    };

    struct Request {
        QString folder;
        QStringList names;   // the names of slots 0 .. names.size() - 1
        DecoderRule rule = DecoderRule::Browsing;
        QImage placeholder;  // drawn for a file that cannot be read
        QImage documentIcon; // drawn for a file that is no picture (ByExtensionWithIcon)
        // Called after a slot's picture, name, size and caption are set.
        std::function<void(int slot)> slotDrawn;
        // The names of the page likely to be asked for next, decoded ahead into the pipeline's
        // cell cache once every slot is drawn and the window is idle.
        QStringList nextNames;
    };

    enum class End {
        Complete,   // every slot drawn
        Stopped,    // the stop button ended the loop
        Superseded  // a newer render (or the end of the program) took over; leave the page alone
    };

    // Empties every slot: no picture, the caption " " on white, the default pointer, no name,
    // size 0.
    void clearSlots();
    // Decodes ahead on the workers and draws each slot as its picture arrives, letting the
    // window's events run after each one.
    End drawSlots(const Render& render, const Request& request);

    // The stop button: ends the running loop after the slot it is drawing.
    void stop();
    // The program ends: every running loop stops waiting and gives up.
    void endAll();
    bool ending() const { return ending_; }
    bool rendering() const { return depth_ > 0; }

    void setCaptionBackground(int slot, const QColor& color);

private:
    // The cells' side in the drawing's pixels at this device-pixel ratio.
    int deviceCellSide(qreal ratio) const;
    void prefetchWhenIdle(int generation, const Request& request);

    SharedState& state_;
    thumbs::Pipeline& pipeline_;
    std::array<PictureBox*, 20> cells_;
    std::array<QLabel*, 20> captions_;
    std::shared_ptr<thumbs::Batch> currentBatch_;
    int generation_ = 0;
    int depth_ = 0;
    bool ending_ = false;
};

} // namespace browse
