#pragma once
#include "FileDialogs.h"

namespace platform {

// The open and save dialogs over QFileDialog.
class QtFileDialogs final : public FileDialogs {
public:
    SaveResult save(const SaveRequest& request) override;
    OpenResult open(const OpenRequest& request) override;
};

} // namespace platform
