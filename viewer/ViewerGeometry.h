#pragma once
// Where the full-size viewer puts the picture, its viewport and its two scroll bars, and how a
// drag moves the view. Every value is in pixels.

#include <QPoint>
#include <QRect>
#include <QSize>
#include <QString>
#include <optional>

namespace viewer {

struct ViewerLayout {
    QRect viewport;          // the viewport: the client area without the scroll bars
    QPoint centreOffset;     // position of a picture smaller than the viewport, else 0
    QRect hScroll;           // the horizontal bar, along the bottom of the viewport
    QRect vScroll;           // the vertical bar, along its right edge
    // Scroll maxima: picture size minus viewport size; negative where the picture fits.
    int hMaximum = 0;
    int vMaximum = 0;
    bool hVisible = false;   // the picture is wider than the viewport
    bool vVisible = false;   // the picture is taller than the viewport
    // The whole picture is visible (strictly smaller in both directions): the picture cursor;
    // otherwise the drag cursor.
    bool wholePictureVisible = false;
};

// vScrollWidth and hScrollHeight are the designed thicknesses of the two bars.
ViewerLayout layoutViewer(QSize client, int vScrollWidth, int hScrollHeight, QSize picture);

// One drag step in one direction: the pointer moved by delta pixels (in the picture's own
// coordinates), the view follows at half that speed. Returns the new scroll value, or nothing
// when value + delta / 2 would leave 0..maximum; such a step is ignored, not clamped.
std::optional<int> dragScrollValue(int value, int maximum, float delta);

// The viewer's title: the file name, three spaces and the picture's size; while the main
// window is in neither of its two modes, the hint that a right-click opens the pop-up menu.
QString viewerTitle(const QString& fileName, QSize picture, bool modeActive);

} // namespace viewer
