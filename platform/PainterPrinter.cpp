/*
 * Draws a document with a QPainter, taking positions in millimetres and turning them into device
 * dots. A derived class supplies the device and starts painting; from then on each placement is
 * corrected first and scaled second. Drawing calls do nothing while the painter is inactive, so a
 * failed start surfaces only when the document is ended. Text lines follow a cursor in millimetres
 * that moves down line by line and returns to the corner on a new page. The PDF printer at the end
 * is one such derived class.
 */
#include "PainterPrinter.h"

#include <QFontMetricsF>
#include <QPageSize>
#include <QPagedPaintDevice>
#include <QPdfWriter>

namespace platform {

namespace {
constexpr double kMmPerInch = 25.4;
constexpr double kPointsPerInch = 72.0;
} // namespace

// B5 is the JIS size, 182 x 257 mm, not the slightly smaller ISO B5. The return after the switch
// serves values outside the enumeration.
QPageSize pageSizeOf(PaperSize paper)
{
    switch (paper) {
    case PaperSize::A4: return QPageSize(QPageSize::A4);
    case PaperSize::B5: return QPageSize(QPageSize::JisB5);
    case PaperSize::A5: return QPageSize(QPageSize::A5);
    case PaperSize::Postcard: return QPageSize(QPageSize::Postcard);
    }
    return QPageSize(QPageSize::A4);
}

PainterPrinter::PainterPrinter(QString deviceName, PrintCorrection correction)
    : deviceName_(std::move(deviceName)), correction_(correction)
{
    font_ = QFont(QStringLiteral("ＭＳ ゴシック"));
    font_.setPointSizeF(10);
}

bool PainterPrinter::begin(QPagedPaintDevice* device)
{
    device_ = device;
    if (!device_ || !painter_.begin(device_))
        return false;
    began_ = true;
    // The scale is read once, so the device's resolution must be set before begin. At 1200 dots
    // per inch it is 1200 / 25.4, about 47.24 dots per mm.
    dotsPerMmX_ = device_->logicalDpiX() / kMmPerInch;
    dotsPerMmY_ = device_->logicalDpiY() / kMmPerInch;
    painter_.setRenderHint(QPainter::Antialiasing, false);
    painter_.setRenderHint(QPainter::SmoothPixmapTransform, true);
    painter_.setFont(font_);
    return true;
}

QPointF PainterPrinter::toDevice(const QPointF& mm) const
{
    // The correction acts on millimetres, before scaling, so it shifts the print equally at every
    // resolution.
    const QPointF placed = correction_.map(mm);
    return {placed.x() * dotsPerMmX_, placed.y() * dotsPerMmY_};
}

QRectF PainterPrinter::toDevice(const QRectF& mm) const
{
    const QRectF placed = correction_.map(mm);
    return {placed.x() * dotsPerMmX_, placed.y() * dotsPerMmY_, placed.width() * dotsPerMmX_,
            placed.height() * dotsPerMmY_};
}

QPen PainterPrinter::penFor(const QColor& colour) const
{
    // An invalid colour stands for the current fore colour. The width uses the horizontal scale
    // for lines in both directions: 0.3 mm at 1200 dots per inch is about 14 dots.
    QPen pen(colour.isValid() ? colour : foreColor_);
    pen.setWidthF(lineWidthMm_ * dotsPerMmX_);  // 0 is the device's thinnest line
    pen.setCapStyle(Qt::SquareCap);
    pen.setJoinStyle(Qt::MiterJoin);
    return pen;
}

QSizeF PainterPrinter::printableSizeMm() const
{
    if (!device_)
        return {};
    return {device_->width() / dotsPerMmX_, device_->height() / dotsPerMmY_};
}

void PainterPrinter::setFont(const QString& family, double pointSize)
{
    font_ = QFont(family);
    font_.setPointSizeF(pointSize);
    // An inactive painter is left alone; begin hands it whatever font is current by then.
    if (isActive())
        painter_.setFont(font_);
}

void PainterPrinter::setForeColor(const QColor& colour)
{
    foreColor_ = colour;
}

void PainterPrinter::setLineWidth(double mm)
{
    lineWidthMm_ = mm < 0 ? 0 : mm;
}

double PainterPrinter::textHeight() const
{
    // Before there is a device the point size stands in for the line height: 10 pt gives 10 * 25.4
    // / 72, about 3.53 mm. With a device the font's real metrics are used, which usually give
    // more.
    if (!device_)
        return font_.pointSizeF() * kMmPerInch / kPointsPerInch;
    return QFontMetricsF(font_, device_).height() / dotsPerMmY_;
}

double PainterPrinter::textWidth(const QString& text) const
{
    if (!device_)
        return 0.0;
    return QFontMetricsF(font_, device_).horizontalAdvance(text) / dotsPerMmX_;
}

void PainterPrinter::printLine(const QString& text)
{
    if (isActive()) {
        const QFontMetricsF metrics(font_, device_);
        const QPointF topLeft = toDevice(QPointF(currentX_, currentY_));
        painter_.setPen(foreColor_);
        // drawText takes the baseline, so the ascent is added to make the cursor mark the top of
        // the line. It is added in dots, after the conversion.
        painter_.drawText(QPointF(topLeft.x(), topLeft.y() + metrics.ascent()), text);
    }
    // The cursor moves even when nothing is drawn, so a layout that follows it advances the same
    // way.
    currentX_ = 0.0;
    currentY_ += textHeight();
}

void PainterPrinter::line(const QPointF& fromMm, const QPointF& toMm, const QColor& colour)
{
    if (!isActive())
        return;
    painter_.setPen(penFor(colour));
    painter_.drawLine(toDevice(fromMm), toDevice(toMm));
}

void PainterPrinter::rectangle(const QRectF& mm, const QColor& colour)
{
    if (!isActive())
        return;
    painter_.setPen(penFor(colour));
    painter_.setBrush(Qt::NoBrush);
    painter_.drawRect(toDevice(mm));
}

void PainterPrinter::drawPicture(const QImage& picture, const QRectF& targetMm, const QRect& sourcePx)
{
    if (!isActive() || picture.isNull())
        return;
    // A null source rectangle, zero wide and zero high, means the whole picture.
    const QRectF source = sourcePx.isNull() ? QRectF(picture.rect()) : QRectF(sourcePx);
    painter_.drawImage(toDevice(targetMm), picture, source);
}

void PainterPrinter::newPage()
{
    if (isActive())
        device_->newPage();
    currentX_ = 0.0;
    currentY_ = 0.0;
}

PrintFailure PainterPrinter::endDoc()
{
    // A painter that never began is told apart from one already ended. A second call returns None
    // whatever the first reported, so the outcome must be taken from the first call.
    if (!began_)
        return startFailure();
    if (ended_)
        return PrintFailure::None;
    ended_ = true;
    const bool ended = painter_.end();
    return finish(ended);
}

namespace {

// The PDF writer: the true paper, its corner the origin, 1200 dots per inch.
class PdfPrinter final : public PainterPrinter {
public:
    // Resolution and page layout are set before begin, which reads the scale and opens the first
    // page. Paper and orientation default to A4 portrait. The result of begin is not looked at
    // here; endDoc reports a failed start as WriteFailed.
    PdfPrinter(const QString& path, const PrintRequest& request, const PrintCorrection& correction)
        : PainterPrinter(path, correction), writer_(path)
    {
        writer_.setResolution(1200);
        writer_.setTitle(request.jobTitle);
        writer_.setCreator(QStringLiteral("Kestrov photo album"));
        const PaperSize paper = request.paper.value_or(PaperSize::A4);
        const Orientation orientation = request.orientation.value_or(Orientation::Portrait);
        writer_.setPageLayout(QPageLayout(pageSizeOf(paper),
                                          orientation == Orientation::Landscape ? QPageLayout::Landscape
                                                                                : QPageLayout::Portrait,
                                          QMarginsF(0, 0, 0, 0), QPageLayout::Millimeter));
        begin(&writer_);
    }
    // Ending here, not in the base class, matters twice: writer_ still exists while the painter
    // finishes on it, and the virtual finish still reaches this class.
    ~PdfPrinter() override { endDoc(); }

protected:
    PrintFailure finish(bool ended) override { return ended ? PrintFailure::None : PrintFailure::WriteFailed; }
    PrintFailure startFailure() const override { return PrintFailure::WriteFailed; }

private:
    QPdfWriter writer_;
};

} // namespace

// Always returns an object, even when the file cannot be written; the caller learns of that from
// endDoc.
std::unique_ptr<Printer> makePdfPrinter(const QString& path, const PrintRequest& request,
                                        const PrintCorrection& correction)
{
    return std::make_unique<PdfPrinter>(path, request, correction);
}

} // namespace platform
