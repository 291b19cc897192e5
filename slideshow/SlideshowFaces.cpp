/*
 * Paints the button images afresh on each call, with the shape and colour chosen by the face and
 * grey used for the disabled form. The words come from the slideshow's texts.
 */
#include "SlideshowFaces.h"

#include "SlideshowTexts.h"

#include <QFont>
#include <QPainter>
#include <QPolygonF>

namespace slideshow {

namespace {

// The upright side spans the full height of the rectangle and the tip lies at mid-height on the
// opposite side.
void triangle(QPainter& p, const QRectF& r, bool pointsLeft)
{
    QPolygonF t;
    if (pointsLeft)
        t << r.topRight() << r.bottomRight() << QPointF(r.left(), r.center().y());
    else
        t << r.topLeft() << r.bottomLeft() << QPointF(r.right(), r.center().y());
    p.drawPolygon(t);
}

} // namespace

QImage buttonFace(ButtonFace face, bool enabled)
{
    const bool wide = face == ButtonFace::Play || face == ButtonFace::Stop;
    QImage img(wide ? 80 : 40, 20, QImage::Format_ARGB32_Premultiplied);
    // A new QImage has undefined pixels, so it must be cleared before painting.
    img.fill(Qt::transparent);
    QPainter p(&img);
    p.setRenderHint(QPainter::Antialiasing, true);
    p.setRenderHint(QPainter::TextAntialiasing, true);
    const QColor grey(150, 150, 150);
    // Shapes are filled without an outline; the words need a pen, which is set just before they
    // are drawn.
    p.setPen(Qt::NoPen);
    switch (face) {
    case ButtonFace::Play:
    case ButtonFace::Stop: {
        const bool play = face == ButtonFace::Play;
        p.setBrush(enabled ? (play ? QColor(0, 130, 40) : QColor(200, 20, 20)) : grey);
        if (play)
            triangle(p, QRectF(12, 4, 11, 12), false);
        else
            p.drawRect(QRectF(12, 5, 10, 10));
        QFont font(QStringLiteral("Arial"));
        font.setPixelSize(12);
        font.setBold(true);
        p.setFont(font);
        p.setPen(enabled ? Qt::black : grey);
        p.drawText(QRectF(28, 0, 50, 20), Qt::AlignLeft | Qt::AlignVCenter,
                   play ? texts::playWord() : texts::stopWord());
        break;
    }
    case ButtonFace::Previous:
    case ButtonFace::Next: {
        const bool left = face == ButtonFace::Previous;
        p.setBrush(enabled ? QColor(0, 60, 160) : grey);
        // The two triangles meet at x = 20 and span 9 to 31, leaving 9 pixels free on each side of
        // the 40.
        triangle(p, QRectF(9, 4, 11, 12), left);
        triangle(p, QRectF(20, 4, 11, 12), left);
        break;
    }
    }
    return img;
}

} // namespace slideshow
