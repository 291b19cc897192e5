#include "PictureButton.h"

#include <QIcon>
#include <QPainter>
#include <QPixmap>
#include <QStyleOptionButton>
#include <QStylePainter>

PictureButton::PictureButton(const faces::Face& face, QWidget* parent)
    : QAbstractButton(parent), face_(face)
{
    setFocusPolicy(Qt::TabFocus);
    setToolTip(face.text);
}

void PictureButton::setFace(const faces::Face& face)
{
    face_ = face;
    image_ = QImage();
    update();
}

void PictureButton::setFaceImage(const QImage& image)
{
    image_ = image;
    update();
}

void PictureButton::paintEvent(QPaintEvent*)
{
    QStylePainter p(this);
    QStyleOptionButton opt;
    opt.initFrom(this);
    if (isDown())
        opt.state |= QStyle::State_Sunken;
    else
        opt.state |= QStyle::State_Raised;
    p.drawControl(QStyle::CE_PushButtonBevel, opt);
    if (hasFocus()) {
        // The focus shows as the style's dotted frame inside the bevel, as on a text button.
        QStyleOptionFocusRect focus;
        focus.initFrom(this);
        focus.rect = rect().adjusted(3, 3, -3, -3);
        p.drawPrimitive(QStyle::PE_FrameFocusRect, focus);
    }
    QRect inner = rect().adjusted(2, 2, -2, -2);
    if (isDown())
        inner.translate(1, 1);
    if (!image_.isNull()) {
        // In logical pixels: a face drawn for a high-resolution screen shows 1:1 on it.
        const QSize size = image_.deviceIndependentSize().toSize();
        const QRect target(QPoint(inner.center().x() - size.width() / 2 + 1,
                                  inner.center().y() - size.height() / 2 + 1),
                           size);
        if (isEnabled()) {
            p.drawImage(target, image_);
        } else {
            // A stored face greys out as Qt's disabled icons do, like the drawn faces.
            const QPixmap grey = style()->generatedIconPixmap(QIcon::Disabled, QPixmap::fromImage(image_), &opt);
            p.drawPixmap(target, grey);
        }
        return;
    }
    faces::paint(p, inner, face_, isEnabled());
}
