/*
 * Holds the geometry and state of the sheet. Boxes are kept in sheet coordinates, where the
 * paper's corner is at (10, 10); the fields and the print placements have that origin subtracted.
 * A drag runs from mouseDown, which records the slot and the grab point, through drop to
 * returnToStrip if drop reports a miss, and BuildPrintOrder then reads the boxes out in print
 * order. Apart from usable, the slot methods do not check their index, so callers must pass 0 to
 * 19.
 */
#include "WizardSheet.h"

#include <QRegularExpression>
#include <algorithm>
#include <cmath>
#include <limits>

namespace wizard {

namespace {

// The placement table holds signed 16-bit millimetres; typed positions stay within them.
constexpr int PositionLimit = 32767;
// A typed or dragged width beyond this would only build a picture of thousands of megabytes
// for a box far larger than any paper.
constexpr int MaximumWidth = 2000;

QSize cutToPixels(float w, float h)
{
    return QSize(int(std::floor(w)), int(std::floor(h)));
}

} // namespace

QSize paperSize(Paper paper, bool portrait)
{
    switch (paper) {
    case Paper::A4:
        return portrait ? QSize(210, 297) : QSize(297, 210);
    case Paper::B5:
        return portrait ? QSize(182, 257) : QSize(257, 182);
    case Paper::Postcard:
        break;
    }
    return QSize(97, 145);
}

QPoint homePosition(int slot)
{
    // Slot 7 is column 2, row 1, which gives (440, 80).
    return QPoint(320 + 60 * (slot % 5), 15 + 65 * (slot / 5));
}

QSize fitToSquare(QSize natural, int s)
{
    const float w = float(natural.width());
    const float h = float(natural.height());
    // The larger ratio belongs to the longer side: 4000 x 3000 into 55 gives r = 72.7 and a box of
    // 55 x 41. A size of 0 x 0 gives r = 0, which must not become a divisor.
    float r = std::max(w / float(s), h / float(s));
    if (r == 0.0f)
        r = 1.0f;
    QSize fitted = cutToPixels(w / r, h / r);
    // The longer side is the fit size itself, whatever the rounding of the quotient.
    if (natural.width() >= natural.height())
        fitted.setWidth(s);
    else
        fitted.setHeight(s);
    return fitted;
}

QSize fitToWidth(QSize natural, int n)
{
    // Without a width there is no ratio, and the scale below would be zero or negative.
    if (natural.width() <= 0)
        return QSize(n, 0);
    const float scale = float(natural.width()) / float(n);
    QSize fitted = cutToPixels(float(natural.width()) / scale, float(natural.height()) / scale);
    // The quotient in single precision may fall just under n and be cut to n - 1, so the width is
    // set outright. For 1600 x 1200 at n = 100 the scale is 16 and the box 100 x 75.
    fitted.setWidth(n);
    return fitted;
}

int roundHalfEven(double value)
{
    // 2.5 becomes 2 and 3.5 becomes 4.
    const double r = std::nearbyint(value);  // the default rounding mode rounds ties to even
    // Written as a negated less-than so that NaN ends here too; converting NaN or a value out of
    // range to int is undefined.
    if (!(r < double(std::numeric_limits<int>::max())))
        return std::numeric_limits<int>::max();
    if (!(r > double(std::numeric_limits<int>::min())))
        return std::numeric_limits<int>::min();
    return int(r);
}

std::optional<double> parseNumber(const QString& text)
{
    static const QRegularExpression number(
        QStringLiteral("^[+-]?(?:[0-9]+\\.?[0-9]*|\\.[0-9]+)(?:[eE][+-]?[0-9]+)?$"));
    // Full-width digits, signs and points typed with the input method are the same number.
    const QString plain = text.normalized(QString::NormalizationForm_KC).trimmed();
    if (!number.match(plain).hasMatch())
        return std::nullopt;
    bool ok = false;
    const double v = plain.toDouble(&ok);
    // Text such as "1e999" fits the pattern but overflows, and counts as no number.
    if (!ok || !std::isfinite(v))
        return std::nullopt;
    return v;
}

void WizardSheet::reset(int listCount)
{
    for (int i = 0; i < SlotCount; ++i) {
        boxes_[std::size_t(i)] = QRect(homePosition(i), QSize(ThumbnailSize, ThumbnailSize));
        // An invalid size is what isLoaded takes as "not decoded yet".
        natural_[std::size_t(i)] = QSize();
        failed_[std::size_t(i)] = false;
        printPosition_[std::size_t(i)] = i;
    }
    listCount_ = listCount;
    LoadedCount = listCount;
    CurrentSlot = 0;
    TargetSize = ThumbnailSize;
    GrabX = GrabY = ResizeStartX = 0;
    setPaper(Paper::A4, true);
}

void WizardSheet::setPaper(Paper paper, bool portrait)
{
    paper_ = paper;
    portrait_ = portrait;
    const QSize size = paperSize(paper, portrait);
    paperWidth_ = size.width();
    paperHeight_ = size.height();
}

bool WizardSheet::usable(int slot) const
{
    return slot >= 0 && slot < SlotCount && slot < listCount_ && isLoaded(slot) && !SlotLoadFailed(slot);
}

void WizardSheet::pictureLoaded(int slot, QSize natural, int size, bool byWidth)
{
    QRect& b = boxes_[std::size_t(slot)];
    natural_[std::size_t(slot)] = natural;
    failed_[std::size_t(slot)] = false;
    // The same fit functions as in SlotLoader::fitPicture, so the box and the picture drawn for it
    // have the same size.
    b.setSize(byWidth ? fitToWidth(natural, size) : fitToSquare(natural, size));
}

Fields WizardSheet::fieldsOf(int slot) const
{
    const QRect& b = box(slot);
    return Fields{QString::number(b.left() - PaperOrigin), QString::number(b.top() - PaperOrigin),
                  QString::number(b.width()), QString::number(b.height())};
}

void WizardSheet::raise(int slot)
{
    const int k = printPosition_[std::size_t(slot)];
    // Closes the gap the slot leaves. With k = 3, positions 4 to 19 become 3 to 18 and the slot
    // takes 19, so the positions stay a permutation, which BuildPrintOrder relies on.
    for (int& n : printPosition_)
        if (n > k)
            --n;
    printPosition_[std::size_t(slot)] = SlotCount - 1;
}

bool WizardSheet::mouseDown(int slot, MouseButton button, float x, float y)
{
    // Set even when the slot is unusable, which is why numericEntry checks usable again.
    CurrentSlot = slot;
    if (!usable(slot))
        return false;
    if (button == MouseButton::Right) {
        ResizeStartX = x;
        return false;
    }
    if (button != MouseButton::Left)
        return false;
    GrabX = x;
    GrabY = y;
    raise(slot);
    return true;
}

std::optional<int> WizardSheet::resizeWidth(int slot, MouseButton button, float x) const
{
    if (button != MouseButton::Right || !usable(slot))
        return std::nullopt;
    // The box grows by the distance moved since the press: width 55, pressed at 20 and released at
    // 50, gives 85.
    const int n = roundHalfEven(double(x) - double(ResizeStartX) + box(slot).width());
    return std::clamp(n, MinimumWidth, MaximumWidth);
}

QRect WizardSheet::resizedBox(int slot, int n) const
{
    return QRect(box(slot).topLeft(), fitToWidth(naturalSize(slot), n));
}

QPoint WizardSheet::dropCorner(QPointF p) const
{
    // Subtracting the grab point keeps the picture under the mouse where it was taken hold of.
    const int left = roundHalfEven(p.x() - double(GrabX));
    const int top = roundHalfEven(p.y() - double(GrabY));
    return QPoint(std::max(left, PaperOrigin), std::max(top, PaperOrigin));
}

bool WizardSheet::drop(QPointF p)
{
    const QPoint corner = dropCorner(p);
    // The box moves even when the result is true; the caller then has to bring it back with
    // returnToStrip.
    moveBox(CurrentSlot, corner);
    // Only the corner counts: a picture may hang over the right or bottom edge.
    return corner.x() > paperWidth_ + PaperOrigin || corner.y() > paperHeight_ + PaperOrigin;
}

void WizardSheet::returnToStrip(int slot)
{
    TargetSize = ThumbnailSize;
    QRect& b = boxes_[std::size_t(slot)];
    // Without a natural size there is nothing to fit, so the box keeps its size and only goes
    // home.
    if (isLoaded(slot))
        b.setSize(fitToSquare(naturalSize(slot), ThumbnailSize));
    b.moveTopLeft(homePosition(slot));
}

WizardSheet::Entry WizardSheet::numericEntry(const QString& leftText, const QString& topText,
                                             const QString& widthText)
{
    Entry e;
    // An empty or failed slot has no picture to place.
    if (!usable(CurrentSlot))
        return e;
    const std::optional<double> left = parseNumber(leftText);
    if (!left)
        return e;
    const std::optional<double> top = parseNumber(topText);
    if (!top)
        return e;
    // Compared before rounding, so huge values are refused here. There is no lower limit: a
    // negative position, with the picture starting off the paper, is accepted.
    if (!(*left < paperWidth_ && *top < paperHeight_))
        return e;
    const int l = std::clamp(roundHalfEven(*left), -PositionLimit, PositionLimit);
    const int t = std::clamp(roundHalfEven(*top), -PositionLimit, PositionLimit);
    // Left and top are both checked by now, so the box never moves by half an entry. A typed 50
    // becomes sheet position 60.
    moveBox(CurrentSlot, QPoint(l + PaperOrigin, t + PaperOrigin));
    e.moved = true;
    const std::optional<double> width = parseNumber(widthText);
    if (!width)
        return e;
    // The size of the box is not changed here; the width is handed back for the caller to act on.
    // A width that is no number leaves the move in force.
    TargetSize = std::clamp(roundHalfEven(*width), MinimumWidth, MaximumWidth);
    e.width = TargetSize;
    return e;
}

PrintOrder WizardSheet::BuildPrintOrder(const QStringList& entries) const
{
    PrintOrder order;
    for (int n = 0; n < SlotCount; ++n) {
        // Looks for the slot that holds print position n. Exactly one does, so each pass appends
        // one path and paths stays in step with table; a slot without an entry adds an empty path
        // for the same reason.
        for (int j = 0; j < SlotCount; ++j) {
            if (printPosition(j) != n)
                continue;
            order.paths.append(j < entries.size() ? entries[j] : QString());
            const QRect& b = box(j);
            order.table[std::size_t(n)] =
                Placement{b.left() - PaperOrigin, b.top() - PaperOrigin, b.width(), b.height()};
        }
    }
    return order;
}

QSize exportCanvasSize(int paperWidthMm, int paperHeightMm, double dpi)
{
    // An inch is 25.4 mm: A4 portrait at 96 dpi gives 793 x 1122.
    return QSize(int(paperWidthMm * dpi / 25.4), int(paperHeightMm * dpi / 25.4));
}

QRect toScreenPixels(const Placement& p, double dpi)
{
    // floor and not a plain cast, because positions can be negative: -1 mm at 96 dpi is -3.78,
    // which becomes -4, where a cast would give -3.
    const auto px = [dpi](int mm) { return int(std::floor(mm * dpi / 25.4)); };
    return QRect(px(p.left), px(p.top), px(p.width), px(p.height));
}

bool hasBmpTitle(const QString& fileTitle)
{
    return fileTitle.right(3).compare(QLatin1String("bmp"), Qt::CaseInsensitive) == 0;
}

bool savedIntoFolder(const QString& savedPath, const QString& fileTitle, const QString& currentFolder)
{
    // The title must be the tail of the path, extension included: "/a/b/x.bmp" without "x.bmp"
    // leaves "/a/b/". The slash stays on, so the current folder needs one as well before the two
    // are compared.
    const QString folder = savedPath.left(savedPath.size() - fileTitle.size());
    QString current = currentFolder;
    if (!current.endsWith(QLatin1Char('/')))
        current += QLatin1Char('/');
    return folder.compare(current, Qt::CaseInsensitive) == 0;
}

} // namespace wizard
