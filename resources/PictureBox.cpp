#include "PictureBox.h"

#include <QMouseEvent>
#include <QPainter>

PictureBox::PictureBox(QWidget* parent) : QWidget(parent)
{
    setAttribute(Qt::WA_OpaquePaintEvent);
}

void PictureBox::setBorderWidth(int pixels)
{
    border_ = std::max(0, pixels);
    cls();
}

void PictureBox::cls()
{
    if (image_.size() != innerSize())
        image_ = QImage(innerSize().expandedTo(QSize(1, 1)), QImage::Format_RGB32);
    image_.fill(back_);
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
    resize(picture.size() + QSize(2 * border_, 2 * border_));
    image_ = picture.convertToFormat(QImage::Format_RGB32);
    update();
}

void PictureBox::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    p.fillRect(rect(), back_);
    if (!image_.isNull())
        p.drawImage(border_, border_, image_);
    if (border_ > 0) {
        // Sunken: dark above and to the left, light below and to the right.
        const QRect r = rect();
        for (int i = 0; i < border_; ++i) {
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
    if (image_.size() == innerSize())
        return;
    QImage next(innerSize().expandedTo(QSize(1, 1)), QImage::Format_RGB32);
    next.fill(back_);
    if (!image_.isNull()) {
        QPainter p(&next);
        p.drawImage(0, 0, image_);
    }
    image_ = next;
}

void PictureBox::mousePressEvent(QMouseEvent* e)
{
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
    emit dblClick();
}
