#pragma once
#include "FileDialogs.h"

namespace platform {

// The save dialog over QFileDialog.
class QtFileDialogs final : public FileDialogs {
public:
    SaveResult save(const SaveRequest& request) override;
};

} // namespace platform
