/*
 * Shrinks the text pixel by pixel until it fits the label's width, and leaves painting to QLabel
 * when no shrinking was needed.
 */
#include "FittingLabel.h"

#include <QFontMetricsF>
#include <QPainter>

namespace {
constexpr int SmallestPixelSize = 6;
}

QFont FittingLabel::fittedFont() const
{
    QFont f = font();
    const qreal room = contentsRect().width();
    // A font sized in points reports -1 here, so the loop below needs the resolved pixel size to
    // count down from.
    if (f.pixelSize() <= 0)
        f.setPixelSize(QFontInfo(f).pixelSize());
    // Stops at the smallest size even if the text is still too wide.
    while (QFontMetricsF(f).horizontalAdvance(text()) > room && f.pixelSize() > SmallestPixelSize)
        f.setPixelSize(f.pixelSize() - 1);
    return f;
}

void FittingLabel::paintEvent(QPaintEvent* event)
{
    const QFont f = fittedFont();
    if (f.pixelSize() == QFontInfo(font()).pixelSize() || text().isEmpty()) {
        QLabel::paintEvent(event);
        return;
    }
    QPainter p(this);
    p.setFont(f);
    p.setPen(palette().color(isEnabled() ? QPalette::Active : QPalette::Disabled, foregroundRole()));
    p.drawText(contentsRect(), int(alignment()) | Qt::TextSingleLine, text());
}
