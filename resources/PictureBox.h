#pragma once
// A picture box that keeps what is drawn into it: it paints a retained image, sized to the
// box, on a background colour, and reports the mouse with the button and position.

#include <QColor>
#include <QImage>
#include <QWidget>

class PictureBox : public QWidget {
    Q_OBJECT
public:
    explicit PictureBox(QWidget* parent = nullptr);

    // The retained drawing. It always has the size of the area inside the border; resizing
    // keeps what fits.
    QImage& image() { return image_; }
    const QImage& image() const { return image_; }
    // Clears the drawing to the background colour.
    void cls();
    void setBackColor(const QColor& color);
    QColor backColor() const { return back_; }
    // Makes the box take the picture's size and show it (a picture assigned to an auto-sizing box).
    void setPicture(const QImage& picture);
    // Makes the box take size and show part at `at` on the colour fill, which covers the rest:
    // a picture larger than what is held of it (a GIF's logical screen around its frame). Only
    // part is retained; the drawing is then part, not the box's size, until cls().
    void setPlacedPicture(QSize size, const QImage& part, QPoint at, const QColor& fill);
    // Makes the box take size and show picture stretched over it, smoothly, without a picture of
    // that size being made (only what is on the screen is drawn): a quick look at a picture until
    // setPicture or cls replaces it.
    void setStretchedPicture(const QImage& picture, QSize size);
    // The picture stretched over the box; null when the box shows its drawing.
    const QImage& stretchedPicture() const { return stretched_; }
    // Repaints the drawing on screen.
    void refresh() { update(); }
    // A sunken border of this many pixels around the drawing area (0: none).
    void setBorderWidth(int pixels);
    int borderWidth() const { return border_; }
    QSize innerSize() const { return size() - QSize(2 * border_, 2 * border_); }
    // Keeps the drawing in the screen's device pixels (its device-pixel ratio set, so that
    // painters still draw in the box's own coordinates) instead of one pixel per logical pixel:
    // pictures drawn 1:1 into it stay sharp on a high-resolution screen. A picture given to
    // setPicture then shows one of its pixels per device pixel.
    void setDevicePixelDrawing(bool on);
    // The device pixels per logical pixel of the drawing (1 without device-pixel drawing).
    qreal drawingRatio() const;
    // The logical size over which a picture of so many pixels shows.
    QSize logicalSizeOf(QSize pixels) const;

signals:
    void mouseDown(Qt::MouseButton button, Qt::KeyboardModifiers modifiers, QPoint pos);
    void mouseUp(Qt::MouseButton button, Qt::KeyboardModifiers modifiers, QPoint pos);
    void mouseMove(Qt::MouseButtons buttons, QPoint pos);
    void dblClick();

protected:
    void paintEvent(QPaintEvent*) override;
    void resizeEvent(QResizeEvent*) override;
    void mousePressEvent(QMouseEvent*) override;
    void mouseReleaseEvent(QMouseEvent*) override;
    void mouseMoveEvent(QMouseEvent*) override;
    void mouseDoubleClickEvent(QMouseEvent*) override;

private:
    // The drawing's size in its own pixels.
    QSize drawingSize() const;

    QImage image_;
    QImage stretched_;
    QColor back_ = Qt::black;
    int border_ = 0;
    bool devicePixels_ = false;
    // A placed picture: the retained drawing lies at placedAt_ on placedFill_.
    bool placed_ = false;
    QPoint placedAt_;
    QColor placedFill_;
};
