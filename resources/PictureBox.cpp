#include "PictureBox.h"

#include <QMouseEvent>
#include <QPainter>

PictureBox::PictureBox(QWidget* parent) : QWidget(parent)
{
    setAttribute(Qt::WA_OpaquePaintEvent);
}

void PictureBox::cls()
{
    if (image_.size() != size())
        image_ = QImage(size().expandedTo(QSize(1, 1)), QImage::Format_RGB32);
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
    resize(picture.size());
    image_ = picture.convertToFormat(QImage::Format_RGB32);
    update();
}

void PictureBox::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    p.fillRect(rect(), back_);
    if (!image_.isNull())
        p.drawImage(0, 0, image_);
}

void PictureBox::resizeEvent(QResizeEvent*)
{
    if (image_.size() == size())
        return;
    QImage next(size().expandedTo(QSize(1, 1)), QImage::Format_RGB32);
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
