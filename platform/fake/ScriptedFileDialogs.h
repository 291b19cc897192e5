#pragma once
// A scripted stand-in for the save dialog: answers from a queue, records every request; an
// unexpected dialog is a test failure.

#include "../FileDialogs.h"

#include <deque>
#include <functional>
#include <vector>

namespace platform::fake {

class ScriptedFileDialogs final : public FileDialogs {
public:
    std::function<void(const QString&)> onFailure;

    // The next save dialog returns this; accepted = false for a cancel.
    void expectSave(SaveResult result) { answers_.push_back(std::move(result)); }
    // Convenience: the user chooses this full path.
    void expectSavePath(const QString& path);

    SaveResult save(const SaveRequest& request) override;

    const std::vector<SaveRequest>& requests() const { return requests_; }
    void verifyAllUsed();

private:
    std::deque<SaveResult> answers_;
    std::vector<SaveRequest> requests_;
};

} // namespace platform::fake
