#pragma once
// The display's colour depth and resolution.

#include <QMargins>
#include <QRect>
#include <QSize>

#include <optional>

namespace platform {

struct DisplayMode {
    int bitsPerPixel = 0;
    int width = 0;   // pixels
    int height = 0;  // pixels
    int frequency = 0;  // Hz, 0 when unknown
    bool operator==(const DisplayMode&) const = default;
};

class DisplaySettings {
public:
    virtual ~DisplaySettings() = default;
    // The settings in force.
    virtual DisplayMode current() = 0;
    // Mode number n (0, 1, 2, ...); nothing when there is no such mode.
    virtual std::optional<DisplayMode> mode(int n) = 0;
    // Switches to the mode for this session only (never stored). Returns whether it took effect.
    virtual bool changeDynamic(const DisplayMode& mode) = 0;
};

// The screen's size in pixels: as the display settings report it, else the primary screen's, else
// 1024 x 768.
QSize screenSizeOf(DisplaySettings* display);

// Where a window over the whole screen goes: the screen of that size at 0,0, less what the
// desktop keeps for its panels when the primary screen is that screen.
QRect desktopAreaOf(DisplaySettings* display);

// The client rectangle of a window whose frame (title bar and borders, of these margins) fills
// area: the frame's margins come off each side; never a negative size.
QRect clientRectWithin(const QRect& area, const QMargins& frame);

} // namespace platform
