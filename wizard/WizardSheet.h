#pragma once
// The layout print wizard's sheet without its window: the paper, the 20 slot boxes at one
// sheet pixel per millimetre, their print order, the drag, drop and resize rules and the
// numeric entry. The window (LayoutWizard) shows this model and feeds it the mouse and the fields.

#include <QPoint>
#include <QRect>
#include <QSize>
#include <QString>
#include <QStringList>
#include <array>
#include <optional>
#include <vector>

namespace wizard {

inline constexpr int SlotCount = 20;
// The paper's top-left corner on the sheet.
inline constexpr int PaperOrigin = 10;
// Fit size of a picture in the strip.
inline constexpr int ThumbnailSize = 55;
// No picture gets narrower than this by resizing or typing.
inline constexpr int MinimumWidth = 10;

enum class Paper { A4, B5, Postcard };

// Width and height in millimetres with the orientation applied. The postcard is always
// portrait and is modelled 97 x 145, a little inside the real 100 x 148 card.
QSize paperSize(Paper paper, bool portrait);

// Where slot i rests in the strip: five columns from x = 320, four rows from y = 15.
QPoint homePosition(int slot);

// The box of a picture of natural size w x h fitted into a square of side s: the longer side
// becomes s (small pictures are enlarged), cut to whole pixels.
QSize fitToSquare(QSize natural, int s);
// The box of the picture at width n: the height follows the aspect ratio, in single precision.
QSize fitToWidth(QSize natural, int n);

// Rounds to the nearest whole number, halves to even, as the classic integer conversion does.
int roundHalfEven(double value);
// A number as the user types it into a field: optional spaces, sign, digits with a decimal
// point, an exponent; full-width digits count as digits. Nothing for any other text.
std::optional<double> parseNumber(const QString& text);

// One picture's place for printing: millimetres from the paper's top-left corner.
struct Placement {
    int left = 0;
    int top = 0;
    int width = 0;
    int height = 0;
};

// The placed pictures in print order (first printed first, so later ones lie on top).
struct PrintOrder {
    QStringList paths;                      // wizard-list entry of each print position
    std::array<Placement, SlotCount> table{};  // PlacementTable
};

enum class MouseButton { Left, Right, Other };

// The texts of the numeric fields: left and top on the paper, width, height.
struct Fields {
    QString left, top, width, height;
};

class WizardSheet {
public:
    WizardSheet() { reset(0); }

    // The state at load: every box empty at its home, 55 x 55, print order 0..19, A4 portrait,
    // listCount entries still to load.
    void reset(int listCount);

    // Paper. The window reads its option buttons and check box into these and redraws.
    void setPaper(Paper paper, bool portrait);
    Paper paper() const { return paper_; }
    bool portrait() const { return portrait_; }
    int PaperWidth() const { return paperWidth_; }
    int PaperHeight() const { return paperHeight_; }
    // The postcard's guide line, from (30, 135) to (PaperWidth - 10, 135), and its warning.
    bool showsPostcardGuide() const { return paper_ == Paper::Postcard; }
    QRect paperOutline() const { return QRect(PaperOrigin, PaperOrigin, paperWidth_, paperHeight_); }

    // Slots.
    const QRect& box(int slot) const { return boxes_[std::size_t(slot)]; }
    void moveBox(int slot, QPoint topLeft) { boxes_[std::size_t(slot)].moveTopLeft(topLeft); }
    // Whether the slot's picture has been decoded once (its natural size is known).
    bool isLoaded(int slot) const { return natural_[std::size_t(slot)].isValid(); }
    QSize naturalSize(int slot) const { return natural_[std::size_t(slot)]; }
    bool SlotLoadFailed(int slot) const { return failed_[std::size_t(slot)]; }
    // A slot takes the mouse when it has an entry, its picture was decoded and did not fail.
    bool usable(int slot) const;
    int listCount() const { return listCount_; }
    void setListCount(int count) { listCount_ = count; }

    // A picture's decode for the slot came back: the box takes the size of the fit (a square
    // of side s, or width n when byWidth); the position stays.
    void pictureLoaded(int slot, QSize natural, int size, bool byWidth);
    void pictureFailed(int slot) { failed_[std::size_t(slot)] = true; }

    // The fields showing a slot's box.
    Fields fieldsOf(int slot) const;

    // Print order: printPosition(i) of every slot, a permutation of 0..19.
    int printPosition(int slot) const { return printPosition_[std::size_t(slot)]; }
    // Raises the slot to the top of the print order; the others keep their relative order.
    void raise(int slot);

    // Mouse down on a slot box: the slot becomes current; on a usable slot the left button
    // starts a drag (grab point recorded, print order raised) and the right button records
    // the start of a resize. Returns whether a drag starts.
    bool mouseDown(int slot, MouseButton button, float x, float y);
    // Right button released at x in the box's pixels: the width the picture is redrawn at
    // (nothing for other buttons or unusable slots).
    std::optional<int> resizeWidth(int slot, MouseButton button, float x) const;
    // The box of slot at width n, position kept; needs the natural size.
    QRect resizedBox(int slot, int n) const;

    // Drop of the dragged slot with the mouse at sheet point p: the new top-left corner is
    // p minus the grab point, clamped to 10; returns true when the corner lies past the
    // paper's right or bottom edge, so the picture goes back to the strip.
    bool drop(QPointF p);
    // Where a drop at p puts the dragged box (before the return to the strip).
    QPoint dropCorner(QPointF p) const;
    // Back to the strip: thumbnail size (undoing any resize) at the slot's home.
    void returnToStrip(int slot);

    // Numeric entry on the current slot. The box moves when left and top lie on the paper;
    // it is then resized when the width is a number too.
    struct Entry {
        bool moved = false;
        std::optional<int> width;  // the new width, when the box is to be resized
    };
    Entry numericEntry(const QString& left, const QString& top, const QString& width);

    // Print order and placements of every slot (BuildPrintOrder); entries is the wizard list.
    PrintOrder BuildPrintOrder(const QStringList& entries) const;
    // Whether a print position lies on the paper: its left edge is left of the paper's right edge.
    bool isPlaced(const Placement& p) const { return p.left < paperWidth_; }

    int CurrentSlot = 0;
    int TargetSize = ThumbnailSize;
    int LoadedCount = 0;
    float GrabX = 0, GrabY = 0, ResizeStartX = 0;

private:
    Paper paper_ = Paper::A4;
    bool portrait_ = true;
    int paperWidth_ = 210;
    int paperHeight_ = 297;
    int listCount_ = 0;
    std::array<QRect, SlotCount> boxes_{};
    std::array<QSize, SlotCount> natural_{};
    std::array<bool, SlotCount> failed_{};
    std::array<int, SlotCount> printPosition_{};
};

// The canvas of the BMP export: the paper at the screen's resolution.
QSize exportCanvasSize(int paperWidthMm, int paperHeightMm, double dpi);
// A placement in canvas pixels at the screen's resolution (each value cut to whole pixels).
QRect toScreenPixels(const Placement& p, double dpi);

// Whether the chosen file title ends in "bmp", in any case.
bool hasBmpTitle(const QString& fileTitle);
// Whether the saved file lies directly in the album's current folder (compared without
// regard to case, as the album compares folder names).
bool savedIntoFolder(const QString& savedPath, const QString& fileTitle, const QString& currentFolder);

} // namespace wizard
