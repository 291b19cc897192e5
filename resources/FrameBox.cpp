/*
 * Paints an etched frame whose top line is interrupted by the caption, and repaints when the
 * caption, font or enabled state changes.
 */
#include "FrameBox.h"

#include <QEvent>
#include <QPainter>

FrameBox::FrameBox(const QString& caption, QWidget* parent) : QWidget(parent), caption_(caption) {}

void FrameBox::setCaption(const QString& caption)
{
    caption_ = caption;
    update();
}

void FrameBox::changeEvent(QEvent* e)
{
    if (e->type() == QEvent::EnabledChange || e->type() == QEvent::FontChange)
        update();
    QWidget::changeEvent(e);
}

void FrameBox::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    const QFontMetrics fm(font());
    // The top line runs through the middle of the caption: a font height of 16 puts it at y = 8.
    const int lineY = caption_.isEmpty() ? 0 : fm.height() / 2;
    const QRect r = rect().adjusted(0, lineY, -1, -1);
    p.setPen(palette().color(QPalette::Mid));
    p.drawRect(r);
    p.setPen(palette().color(QPalette::Light));
    // The light right and bottom edges cover the dark ones; the left and top edges lie one pixel
    // inside.
    p.drawRect(r.translated(1, 1).adjusted(0, 0, -1, -1));
    if (caption_.isEmpty())
        return;
    const int textWidth = fm.horizontalAdvance(caption_) + 4;
    const QRect textRect(6, 0, textWidth, fm.height());
    // Erases the frame lines behind the caption, so it must follow them.
    p.fillRect(textRect, palette().color(QPalette::Window));
    p.setPen(palette().color(isEnabled() ? QPalette::Active : QPalette::Disabled, QPalette::WindowText));
    p.drawText(textRect, Qt::AlignCenter, caption_);
}
