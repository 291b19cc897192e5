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
    // Repaints the drawing on screen.
    void refresh() { update(); }
    // A sunken border of this many pixels around the drawing area (0: none).
    void setBorderWidth(int pixels);
    int borderWidth() const { return border_; }
    QSize innerSize() const { return size() - QSize(2 * border_, 2 * border_); }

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
    QImage image_;
    QColor back_ = Qt::black;
    int border_ = 0;
};
