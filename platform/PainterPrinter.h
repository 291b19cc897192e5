#pragma once
// The printer object drawn with a QPainter onto a paged device (a QPrinter or a QPdfWriter):
// millimetres from the device's origin (the printable area's corner) turned into device dots,
// with a position correction applied to every placement.

#include "Printer.h"

#include <QFont>
#include <QPainter>

class QPageSize;
class QPagedPaintDevice;

namespace platform {

// The page size Qt knows for the paper.
QPageSize pageSizeOf(PaperSize paper);

class PainterPrinter : public Printer {
public:
    QString deviceName() const override { return deviceName_; }
    QSizeF printableSizeMm() const override;
    QPointF printableOriginMm() const override { return origin_; }
    void setFont(const QString& family, double pointSize) override;
    void setForeColor(const QColor& colour) override;
    void setLineWidth(double mm) override;
    double textHeight() const override;
    double textWidth(const QString& text) const override;
    void printLine(const QString& text) override;
    void line(const QPointF& fromMm, const QPointF& toMm, const QColor& colour) override;
    void rectangle(const QRectF& mm, const QColor& colour) override;
    void drawPicture(const QImage& picture, const QRectF& targetMm, const QRect& sourcePx) override;
    void newPage() override;
    PrintFailure endDoc() override;
    bool isActive() const override { return painter_.isActive(); }

protected:
    PainterPrinter(QString deviceName, PrintCorrection correction);
    // Begins painting on the device; false when the painter did not begin.
    bool begin(QPagedPaintDevice* device);
    // The printable corner's place on the paper, as the device reports it.
    void setPrintableOrigin(const QPointF& mm) { origin_ = mm; }
    // The correction every placement gets from here on.
    void setCorrection(const PrintCorrection& correction) { correction_ = correction; }
    // Runs after the painter ended (ended tells whether that succeeded); says what became of
    // the document.
    virtual PrintFailure finish(bool ended) = 0;
    // What endDoc reports when the painter never began.
    virtual PrintFailure startFailure() const { return PrintFailure::CannotStart; }

private:
    QPointF toDevice(const QPointF& mm) const;
    QRectF toDevice(const QRectF& mm) const;
    QPen penFor(const QColor& colour) const;

    QString deviceName_;
    PrintCorrection correction_;
    QPagedPaintDevice* device_ = nullptr;
    QPainter painter_;
    QFont font_;
    QColor foreColor_ = Qt::black;
    double lineWidthMm_ = 0.0;
    double dotsPerMmX_ = 1.0;
    double dotsPerMmY_ = 1.0;
    QPointF origin_;
    bool began_ = false;
    bool ended_ = false;
};

} // namespace platform
