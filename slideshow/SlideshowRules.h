#pragma once
// The slideshow's rules without a window: how a picture is fitted into the display area, how
// the position steps through the list, the interval's limits and the texts of the controls.

#include <QPoint>
#include <QSize>
#include <QString>
#include <QTime>

namespace slideshow {

// Where and how large a picture is drawn in the display area. The ratios and the factor are
// single precision and the sizes their integer parts, so a side meant to touch the area's
// edge can come out one pixel short (100 x 100 in 924 x 700 gives 699 x 699).
struct Fit {
    float widthRatio = 0;
    float heightRatio = 0;
    float shrinkFactor = 1;
    bool naturalSize = false;   // drawn at its own size, centred
    QSize size;                 // of the drawing surface
    QPoint offset;              // of the drawing surface in the display area
};

// picture: the picture's own size; area: the display area. With naturalSizeWhenSmaller, a
// picture narrower and lower than the area (both strictly) keeps its size; every other
// picture is scaled, keeping its aspect, until one side meets the area's edge.
Fit fitPicture(QSize picture, QSize area, bool naturalSizeWhenSmaller);

// The smallest long side a decode must deliver so that the fit can be drawn from it without
// enlarging; 0 when only the picture's full size will do.
int decodeLongSide(QSize picture, const Fit& fit);

// Stepping through a list of count entries, wrapping at both ends.
int nextIndex(int index, int count);
int previousIndex(int index, int count);

// The advance interval: 500 ms steps between 500 and 10000 ms.
constexpr int InitialIntervalMs = 1000;
constexpr int IntervalStepMs = 500;
constexpr int MinIntervalMs = 500;
constexpr int MaxIntervalMs = 10000;
int shorterInterval(int ms);
int longerInterval(int ms);

// Texts of the controls.
QString windowTitle(const QString& fileName);            // "スライドショー   " and the name
QString positionText(int index, int count);              // "3 / 25"; "0 / 0" for an empty list
QString intervalText(int ms);                            // "+1000ms"
QString clockText(const QTime& time);                    // "09時05分"

} // namespace slideshow
