#pragma once
#include "../DisplaySettings.h"

#include <vector>

namespace platform::fake {

// A display with a scripted list of modes; records every change asked of it.
class FakeDisplaySettings final : public DisplaySettings {
public:
    DisplayMode currentMode{24, 1024, 768, 60};
    std::vector<DisplayMode> modes;
    bool changesSucceed = true;
    std::vector<DisplayMode> changes;   // every changeDynamic request, in order
    int modeQueries = 0;                // how many times mode(n) was called

    DisplayMode current() override { return currentMode; }
    std::optional<DisplayMode> mode(int n) override
    {
        ++modeQueries;
        if (n < 0 || n >= int(modes.size()))
            return std::nullopt;
        return modes[std::size_t(n)];
    }
    bool changeDynamic(const DisplayMode& mode) override
    {
        changes.push_back(mode);
        if (changesSucceed)
            currentMode = mode;
        return changesSucceed;
    }
};

} // namespace platform::fake
