/*
 * Answers from the primary screen as Qt reports it at each call; the mode list and the change
 * check both build on current(), with nothing cached.
 */
#include "ScreenDisplaySettings.h"

#include <QGuiApplication>
#include <QScreen>
#include <cmath>

namespace platform {

DisplayMode ScreenDisplaySettings::current()
{
    QScreen* screen = QGuiApplication::primaryScreen();
    if (!screen)
        return {};
    const QRect g = screen->geometry();
    // Rounded, not cut: 59.94 Hz gives 60.
    return DisplayMode{screen->depth(), g.width(), g.height(),
                       int(std::lround(screen->refreshRate()))};
}

std::optional<DisplayMode> ScreenDisplaySettings::mode(int n)
{
    if (n != 0 || !QGuiApplication::primaryScreen())
        return std::nullopt;
    return current();
}

bool ScreenDisplaySettings::changeDynamic(const DisplayMode& mode)
{
    const DisplayMode now = current();
    // The refresh rate is not compared, so a request differing only there still succeeds.
    return mode.bitsPerPixel == now.bitsPerPixel && mode.width == now.width
        && mode.height == now.height;
}

} // namespace platform
