/*
 * Works out the room for a window over the whole screen, from the screen's size through the
 * desktop's panels to the client area inside the frame.
 */
#include "DisplaySettings.h"

#include <QGuiApplication>
#include <QScreen>

#include <algorithm>

namespace platform {

QSize screenSizeOf(DisplaySettings* display)
{
    if (display) {
        const DisplayMode m = display->current();
        if (m.width > 0 && m.height > 0)
            return {m.width, m.height};
    }
    if (QGuiApplication::primaryScreen())
        return QGuiApplication::primaryScreen()->size();
    return {1024, 768};
}

QRect desktopAreaOf(DisplaySettings* display)
{
    const QRect screen(QPoint(0, 0), screenSizeOf(display));
    const QScreen* primary = QGuiApplication::primaryScreen();
    // availableGeometry belongs to Qt's primary screen, so it is used only when position and size
    // both match.
    if (primary && primary->geometry() == screen)
        return primary->availableGeometry();
    return screen;
}

QRect clientRectWithin(const QRect& area, const QMargins& frame)
{
    // A 1024 x 768 area at 0,0 with margins of 4, 30, 4 and 4 (left, top, right, bottom) gives
    // 1016 x 734 at 4,30.
    return {area.left() + frame.left(), area.top() + frame.top(),
            std::max(0, area.width() - frame.left() - frame.right()),
            std::max(0, area.height() - frame.top() - frame.bottom())};
}

} // namespace platform
