/*
 * Paints a check box whose long caption wraps over several lines in a narrow space. The style
 * draws the box and the focus frame, while the caption is drawn directly by the painter.
 */
#include "WrappingCheckBox.h"

#include <QStyleOptionButton>
#include <QStylePainter>
#include <QTextOption>

WrappingCheckBox::WrappingCheckBox(const QString& text, QWidget* parent) : QCheckBox(text, parent) {}

void WrappingCheckBox::paintEvent(QPaintEvent*)
{
    QStylePainter p(this);
    QStyleOptionButton opt;
    initStyleOption(&opt);
    // The box at the top left, the caption wrapped in the space beside it.
    const int box = style()->pixelMetric(QStyle::PM_IndicatorWidth, &opt, this);
    const int gap = style()->pixelMetric(QStyle::PM_CheckBoxLabelSpacing, &opt, this);
    const int lineHeight = fontMetrics().height();
    QStyleOptionButton indicator = opt;
    // Centres the box on the first text line: a 13 pixel box on a 17 pixel line starts at 2. A box
    // taller than the line starts at 0.
    indicator.rect = QRect(0, std::max(0, (lineHeight - box) / 2), box, box);
    p.drawPrimitive(QStyle::PE_IndicatorCheckBox, indicator);
    const QRect textRect(box + gap, 0, width() - box - gap, height());
    QTextOption wrap(Qt::AlignLeft | Qt::AlignTop);
    // A caption without spaces may break between any characters.
    wrap.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
    // The painter does not grey the text by itself, so the disabled colour is picked here.
    p.setPen(palette().color(isEnabled() ? QPalette::Active : QPalette::Disabled, QPalette::WindowText));
    p.drawText(QRectF(textRect), text(), wrap);
    if (hasFocus()) {
        QStyleOptionFocusRect focus;
        focus.initFrom(this);
        focus.rect = textRect;
        p.drawPrimitive(QStyle::PE_FrameFocusRect, focus);
    }
}
