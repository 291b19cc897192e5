#include "DisplaySettings.h"

#include <QGuiApplication>
#include <QScreen>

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

} // namespace platform
