#pragma once
// A scripted stand-in for the message and input boxes: each expected question is queued with
// its canned answer; what was asked is recorded. An unexpected question, or an answer that was
// never used, is a test failure (reported through the failure handler).

#include "../Dialogs.h"

#include <deque>
#include <functional>
#include <optional>
#include <vector>

namespace platform::fake {

struct AskedMessage {
    MessageRequest request;
    Answer answer;
};

class ScriptedDialogs final : public Dialogs {
public:
    // Called with a description of what went wrong; tests install ADD_FAILURE here.
    std::function<void(const QString&)> onFailure;

    // Queue an answer for the next message box. When text is given, the question must match it.
    void expectMessage(Answer answer, std::optional<QString> text = std::nullopt);
    void expectInput(InputResult result, std::optional<QString> prompt = std::nullopt);

    Answer message(QWidget* owner, const MessageRequest& request) override;
    InputResult input(QWidget* owner, const InputRequest& request) override;

    const std::vector<AskedMessage>& messages() const { return messages_; }
    const std::vector<InputRequest>& inputs() const { return inputs_; }
    bool allAnswersUsed() const { return pendingMessages_.empty() && pendingInputs_.empty(); }
    // Reports every queued answer that was not used, then forgets them.
    void verifyAllUsed();
    void clear();

private:
    void fail(const QString& why);

    struct PendingMessage {
        Answer answer;
        std::optional<QString> text;
    };
    struct PendingInput {
        InputResult result;
        std::optional<QString> prompt;
    };
    std::deque<PendingMessage> pendingMessages_;
    std::deque<PendingInput> pendingInputs_;
    std::vector<AskedMessage> messages_;
    std::vector<InputRequest> inputs_;
};

} // namespace platform::fake
