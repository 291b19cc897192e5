#pragma once
// A stand-in for the program launcher: records the pictures and answers as told.

#include "../ProgramLauncher.h"

#include <vector>

namespace platform::fake {

class RecordingLauncher final : public ProgramLauncher {
public:
    bool starts = true;
    bool openInPaint(const FsPath& picture) override
    {
        opened.push_back(picture);
        return starts;
    }
    std::vector<FsPath> opened;
};

} // namespace platform::fake
