#pragma once
#include "FileDialogs.h"

namespace platform {

// The open and save dialogs over QFileDialog.
class Dialogs;

class QtFileDialogs final : public FileDialogs {
public:
    // dialogs tells the user about a folder that does not exist; without it the dialog opens again.
    explicit QtFileDialogs(Dialogs* dialogs = nullptr) : dialogs_(dialogs) {}
    SaveResult save(const SaveRequest& request) override;
    OpenResult open(const OpenRequest& request) override;

private:
    Dialogs* dialogs_;
};

} // namespace platform
