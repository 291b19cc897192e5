#pragma once
// A scripted stand-in for the open and save dialogs: answers from queues, records every
// request; an unexpected dialog is a test failure.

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
    // Convenience: the user chooses this full path. As in the real dialog, a name typed
    // without an extension gets the request's default extension.
    void expectSavePath(const QString& path);

    // The next open dialog returns this; whileOpen runs first, as what the user does inside
    // the dialog (renaming or deleting files).
    void expectOpen(OpenResult result, std::function<void()> whileOpen = {})
    {
        openAnswers_.push_back({std::move(result), std::move(whileOpen)});
    }

    SaveResult save(const SaveRequest& request) override;
    OpenResult open(const OpenRequest& request) override;

    const std::vector<SaveRequest>& requests() const { return requests_; }
    const std::vector<OpenRequest>& openRequests() const { return openRequests_; }
    void verifyAllUsed();

private:
    std::deque<SaveResult> answers_;
    std::vector<SaveRequest> requests_;
    struct PendingOpen {
        OpenResult result;
        std::function<void()> whileOpen;
    };
    std::deque<PendingOpen> openAnswers_;
    std::vector<OpenRequest> openRequests_;
};

} // namespace platform::fake
