#pragma once
#include "DisplaySettings.h"

namespace platform {

// The running X11 or Wayland display. Its depth cannot be changed while it runs, so the only
// mode on offer is the one in force, and a change succeeds only when it asks for that mode.
class ScreenDisplaySettings final : public DisplaySettings {
public:
    DisplayMode current() override;
    std::optional<DisplayMode> mode(int n) override;
    bool changeDynamic(const DisplayMode& mode) override;
};

} // namespace platform
