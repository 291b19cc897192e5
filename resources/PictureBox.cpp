/*
 * Shows one of three things: a retained drawing the size of the inner area, a picture stretched
 * when painted, or a part placed on a fill colour. The fields placed_ and stretched_ select
 * between them, and paintEvent and resizeEvent both branch on them. The setters therefore update
 * these fields before calling resize, and cls returns the box to a plain drawing. Sizes of
 * drawings are in their own pixels, while the widget and its border are in logical pixels, with
 * drawingRatio converting between them.
 */
#include "PictureBox.h"

#include <QMouseEvent>
#include <QPainter>

namespace {

// The size that so many pixels take at the ratio of pixels to logical pixels.
QSize logicalSizeAt(QSize pixels, qreal ratio)
{
    return ratio == 1.0 ? pixels : QSize(qRound(pixels.width() / ratio), qRound(pixels.height() / ratio));
}

// Whether the drawing has the size and the ratio.
bool drawingFits(const QImage& drawing, QSize size, qreal ratio)
{
    return drawing.size() == size && drawing.devicePixelRatio() == ratio;
}

// A drawing of the size and the ratio in the colour.
QImage blankDrawing(QSize size, qreal ratio, const QColor& back)
{
    QImage drawing(size, QImage::Format_RGB32);
    drawing.setDevicePixelRatio(ratio);
    drawing.fill(back);
    return drawing;
}

} // namespace

PictureBox::PictureBox(QWidget* parent) : QWidget(parent)
{
    // paintEvent fills the whole rectangle itself, so Qt need not erase the background first.
    setAttribute(Qt::WA_OpaquePaintEvent);
}

void PictureBox::setBorderWidth(int pixels)
{
    border_ = std::max(0, pixels);
    // The border takes its room from the inner area, so the drawing is made anew at the new size
    // and its content is lost.
    cls();
}

void PictureBox::setDevicePixelDrawing(bool on)
{
    devicePixels_ = on;
    cls();
}

qreal PictureBox::drawingRatio() const
{
    return devicePixels_ ? devicePixelRatioF() : 1.0;
}

QSize PictureBox::logicalSizeOf(QSize pixels) const
{
    return logicalSizeAt(pixels, drawingRatio());
}

QSize PictureBox::drawingSize() const
{
    const qreal r = drawingRatio();
    // A box no larger than its borders still gets a 1 x 1 drawing, since a painter cannot draw on
    // a null image. At a ratio of 1.5, an inner width of 100 gives 150 pixels.
    const QSize inner = innerSize().expandedTo(QSize(1, 1));
    return r == 1.0 ? inner : QSize(qRound(inner.width() * r), qRound(inner.height() * r));
}

void PictureBox::cls()
{
    placed_ = false;
    stretched_ = QImage();
    // Reuses the buffer when its size and ratio still match, otherwise makes a new one.
    if (drawingFits(image_, drawingSize(), drawingRatio()))
        image_.fill(back_);
    else
        image_ = blankDrawing(drawingSize(), drawingRatio(), back_);
    update();
}

void PictureBox::setBackColor(const QColor& color)
{
    back_ = color;
    cls();
}

void PictureBox::setPicture(const QImage& picture)
{
    if (picture.isNull()) {
        cls();
        return;
    }
    placed_ = false;
    stretched_ = QImage();
    // The picture first, so that the resize has nothing to keep of the drawing before.
    image_ = picture.convertToFormat(QImage::Format_RGB32);
    // Without device-pixel drawing, a picture drawn for a high-resolution screen keeps its own ratio.
    const qreal r = devicePixels_ ? drawingRatio() : picture.devicePixelRatio();
    image_.setDevicePixelRatio(r);
    // The border is added after the conversion: 300 pixels at ratio 1.5 with a border of 2 make a
    // box 204 wide.
    resize(logicalSizeAt(picture.size(), r) + QSize(2 * border_, 2 * border_));
    update();
}

void PictureBox::setStretchedPicture(const QImage& picture, QSize size)
{
    if (picture.isNull() || size.isEmpty()) {
        cls();
        return;
    }
    placed_ = false;
    stretched_ = picture.convertToFormat(QImage::Format_RGB32);
    // Drops the retained drawing; resizeEvent makes no new one while stretched_ is set, so image()
    // stays null until another setter or cls.
    image_ = QImage();
    resize(logicalSizeOf(size) + QSize(2 * border_, 2 * border_));
    update();
}

void PictureBox::setPlacedPicture(QSize size, const QImage& part, QPoint at, const QColor& fill)
{
    placed_ = true;
    stretched_ = QImage();
    const qreal r = drawingRatio();
    // The offset arrives in picture pixels but is painted in logical ones: 30 at ratio 1.5 becomes
    // 20.
    placedAt_ = r == 1.0 ? at : QPoint(qRound(at.x() / r), qRound(at.y() / r));
    placedFill_ = fill;
    image_ = part.convertToFormat(QImage::Format_RGB32);
    image_.setDevicePixelRatio(r);
    resize(logicalSizeOf(size) + QSize(2 * border_, 2 * border_));
    update();
}

void PictureBox::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    p.fillRect(rect(), back_);
    if (placed_)
        p.fillRect(rect().adjusted(border_, border_, -border_, -border_), placedFill_);
    if (!stretched_.isNull()) {
        p.setRenderHint(QPainter::SmoothPixmapTransform);
        p.drawImage(QRect(QPoint(border_, border_), innerSize()), stretched_);
    } else if (!image_.isNull())
        p.drawImage(border_ + (placed_ ? placedAt_.x() : 0), border_ + (placed_ ? placedAt_.y() : 0), image_);
    if (border_ > 0) {
        // Sunken: dark above and to the left, light below and to the right.
        const QRect r = rect();
        for (int i = 0; i < border_; ++i) {
            // Each pass draws one ring further in; the extra -1 keeps the right and bottom lines
            // inside the widget.
            const QRect e = r.adjusted(i, i, -i - 1, -i - 1);
            p.setPen(i == 0 ? QColor(128, 128, 128) : QColor(64, 64, 64));
            p.drawLine(e.topLeft(), e.topRight());
            p.drawLine(e.topLeft(), e.bottomLeft());
            p.setPen(i == 0 ? QColor(255, 255, 255) : QColor(212, 208, 200));
            p.drawLine(e.bottomLeft(), e.bottomRight());
            p.drawLine(e.topRight(), e.bottomRight());
        }
    }
}

void PictureBox::resizeEvent(QResizeEvent*)
{
    // Stretched and placed pictures are not tied to the box's size, and a drawing that already
    // fits is kept untouched.
    if (placed_ || !stretched_.isNull() || drawingFits(image_, drawingSize(), drawingRatio()))
        return;
    QImage next = blankDrawing(drawingSize(), drawingRatio(), back_);
    if (!image_.isNull()) {
        QPainter p(&next);
        // Anchored at the top left: a smaller box crops the right and bottom, a larger one shows
        // the background colour there.
        p.drawImage(0, 0, image_);
    }
    image_ = next;
}

void PictureBox::mousePressEvent(QMouseEvent* e)
{
    // Positions are in the widget's coordinates, so they include the border.
    emit mouseDown(e->button(), e->modifiers(), e->position().toPoint());
}

void PictureBox::mouseReleaseEvent(QMouseEvent* e)
{
    emit mouseUp(e->button(), e->modifiers(), e->position().toPoint());
}

void PictureBox::mouseMoveEvent(QMouseEvent* e)
{
    emit mouseMove(e->buttons(), e->position().toPoint());
}

void PictureBox::mouseDoubleClickEvent(QMouseEvent*)
{
    // Qt sends this event in place of the second press, so a double click gives mouseDown,
    // mouseUp, dblClick, mouseUp.
    emit dblClick();
}
