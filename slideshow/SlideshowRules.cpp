/*
 * Pure calculations for the show: each result depends only on the arguments and fixed limits, and
 * no state is kept. decodeLongSide works on the result of fitPicture for the same picture.
 */
#include "SlideshowRules.h"

#include "SlideshowTexts.h"

#include <algorithm>

namespace slideshow {

Fit fitPicture(QSize picture, QSize area, bool naturalSizeWhenSmaller)
{
    Fit fit;
    const int picW = std::max(0, picture.width());
    const int picH = std::max(0, picture.height());
    const int availW = area.width();
    const int availH = area.height();
    if (availW <= 0 || availH <= 0) {
        // No room to draw in: nothing is drawn.
        fit.size = QSize(0, 0);
        return fit;
    }
    fit.widthRatio = float(picW) / float(availW);
    fit.heightRatio = float(picH) / float(availH);
    // The larger ratio belongs to the side that meets the edge first. A 4000 x 3000 picture in
    // 1820 x 1080 has ratios of about 2.20 and 2.78; dividing by 2.78 gives about 1440 x 1080,
    // with 190 pixels free at the left. A factor below 1 enlarges.
    fit.shrinkFactor = fit.heightRatio > fit.widthRatio ? fit.heightRatio : fit.widthRatio;
    // Zero arises only when both sides of the picture are zero; 1 avoids dividing by zero below.
    if (fit.shrinkFactor == 0.0f)
        fit.shrinkFactor = 1.0f;

    if (naturalSizeWhenSmaller && availW > picW && picH < availH) {
        fit.naturalSize = true;
        fit.size = QSize(picW, picH);
        fit.offset = QPoint((availW - picW) / 2, (availH - picH) / 2);
        return fit;
    }
    const float scaledW = float(picW) / fit.shrinkFactor;
    const float scaledH = float(picH) / fit.shrinkFactor;
    const int newW = int(scaledW);
    const int newH = int(scaledH);
    fit.size = QSize(newW, newH);
    fit.offset = QPoint(availW > newW ? (availW - newW) / 2 : 0, newH < availH ? (availH - newH) / 2 : 0);
    return fit;
}

int decodeLongSide(QSize picture, const Fit& fit)
{
    const int drawn = std::max(fit.size.width(), fit.size.height());
    const int own = std::max(picture.width(), picture.height());
    if (fit.naturalSize || drawn >= own)
        return 0;
    // At least 1, because 0 would ask for the full size. A 4000 x 3000 picture drawn at 1440 x
    // 1080 gives 1440.
    return std::max(1, drawn);
}

int nextIndex(int index, int count)
{
    return index + 1 >= count ? 0 : index + 1;
}

int previousIndex(int index, int count)
{
    // An empty list gives 0 rather than -1.
    return index <= 0 ? std::max(0, count - 1) : index - 1;
}

int shorterInterval(int ms)
{
    return std::clamp(ms - IntervalStepMs, MinIntervalMs, MaxIntervalMs);
}

int longerInterval(int ms)
{
    return std::clamp(ms + IntervalStepMs, MinIntervalMs, MaxIntervalMs);
}

QString windowTitle(const QString& fileName)
{
    return texts::titlePrefix() + fileName;
}

QString positionText(int index, int count)
{
    if (count <= 0)
        return QStringLiteral("0 / 0");
    return QStringLiteral("%1 / %2").arg(index + 1).arg(count);
}

QString intervalText(int ms)
{
    return QStringLiteral("+%1ms").arg(ms);
}

QString clockText(const QTime& time)
{
    return texts::clock(time.hour(), time.minute());
}

} // namespace slideshow
