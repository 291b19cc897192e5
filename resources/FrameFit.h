#pragma once
// Keeps a top-level window's frame, title bar and borders included, within an area of the
// screen. A window manager frames a window outside its client area, and tells the frame's size
// only once it has framed the window after it was shown: the client is then set where the whole
// frame fits the area, and the window lays itself out again as on any resize.

#include <QMargins>
#include <QObject>
#include <QRect>
#include <functional>

class QWidget;

class FrameFit : public QObject {
    Q_OBJECT
public:
    explicit FrameFit(QWidget* window);

    // Puts the window's frame over area: before its frame is known (not shown yet, or no window
    // manager), the frame's corner at area's corner and the client of area's size.
    void fitInto(const QRect& area);
    // Fits the window again when its frame's margins differ from those it was last fitted for.
    void refit();
    // Where the frame's margins are read; the window's own by default. Tests set their own.
    void setFrameMarginsSource(std::function<QMargins()> source);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QMargins frameMargins() const;

    QWidget* window_;
    QRect area_;
    QMargins fittedFor_;
    bool fitted_ = false;
    std::function<QMargins()> source_;
};

// The window's FrameFit (made on first use) after fitting it into area.
FrameFit* fitFrameInto(QWidget* window, const QRect& area);
