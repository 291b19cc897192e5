/*
 * Works out where the viewer's picture and bars go, how far a drag scrolls and what the title
 * says, keeping no state between calls.
 */
#include "ViewerGeometry.h"

#include "ViewerTexts.h"

#include <cmath>

namespace viewer {

ViewerLayout layoutViewer(QSize client, int vScrollWidth, int hScrollHeight, QSize picture)
{
    ViewerLayout l;
    // Both bars take their room even when hidden: a client 1000 wide with a 20-pixel bar leaves
    // 980, so a picture 1200 wide gets hMaximum 220.
    const int viewW = client.width() - vScrollWidth;
    const int viewH = client.height() - hScrollHeight;
    l.viewport = QRect(0, 0, viewW, viewH);

    if (viewW > picture.width())
        l.centreOffset.setX((viewW - picture.width()) / 2);
    if (viewH > picture.height())
        l.centreOffset.setY((viewH - picture.height()) / 2);

    l.hScroll = QRect(0, viewH, viewW, hScrollHeight);
    l.vScroll = QRect(viewW, 0, vScrollWidth, viewH);

    // The maxima are plain ints: a picture may exceed the viewport by far more than 32,767
    // pixels and still scroll.
    l.hMaximum = picture.width() - viewW;
    l.vMaximum = picture.height() - viewH;
    l.hVisible = picture.width() > viewW;
    l.vVisible = picture.height() > viewH;
    // At exactly the viewport's size the bar is hidden with maximum 0, yet this stays false.
    l.wholePictureVisible = picture.width() < viewW && picture.height() < viewH;
    return l;
}

std::optional<int> dragScrollValue(int value, int maximum, float delta)
{
    const float step = delta / 2.0f;
    const float next = float(value) + step;
    // A negative maximum refuses every step. With room, value 10 and delta 5 give 12.5, which
    // becomes 12.
    if (next < 0.0f || next > float(maximum))
        return std::nullopt;
    // Halves go to the even neighbour.
    return int(std::nearbyint(next));
}

QString viewerTitle(const QString& fileName, QSize picture, bool modeActive)
{
    QString title = fileName + QStringLiteral("   ") + QString::number(picture.width())
        + QStringLiteral("×") + QString::number(picture.height());
    if (!modeActive)
        title += texts::popupHint();
    return title;
}

} // namespace viewer
