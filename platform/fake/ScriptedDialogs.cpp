/*
 * Answers message and input boxes from two first-in, first-out queues and keeps a history of what
 * was asked. A test queues answers with the expect calls, runs its code, then calls verifyAllUsed
 * to catch leftovers. A mismatch is reported through onFailure, if set, and the call still returns
 * a result.
 */
#include "ScriptedDialogs.h"

#include <algorithm>

namespace platform::fake {

void ScriptedDialogs::expectMessage(Answer answer, std::optional<QString> text)
{
    pendingMessages_.push_back({answer, std::move(text)});
}

void ScriptedDialogs::expectInput(InputResult result, std::optional<QString> prompt)
{
    pendingInputs_.push_back({std::move(result), std::move(prompt)});
}

void ScriptedDialogs::fail(const QString& why)
{
    if (onFailure)
        onFailure(why);
}

Answer ScriptedDialogs::message(QWidget*, const MessageRequest& request)
{
    const std::vector<Answer> possible = answersOf(request.buttons);
    // The last possible button is the fallback when nothing is queued or the scripted answer is
    // not among the buttons.
    Answer answer = possible.back();
    if (pendingMessages_.empty()) {
        fail(QStringLiteral("unexpected message box: ") + request.title + QStringLiteral(" / ")
             + request.text);
    } else {
        PendingMessage next = pendingMessages_.front();
        pendingMessages_.pop_front();
        // A differing text is reported, but the entry is already consumed and its answer still
        // applies; an entry without a text matches any question.
        if (next.text && *next.text != request.text)
            fail(QStringLiteral("message box text differs: got \"") + request.text
                 + QStringLiteral("\", expected \"") + *next.text + QStringLiteral("\""));
        if (std::find(possible.begin(), possible.end(), next.answer) == possible.end())
            fail(QStringLiteral("scripted answer is not a button of: ") + request.text);
        else
            answer = next.answer;
    }
    messages_.push_back({request, answer});
    return answer;
}

InputResult ScriptedDialogs::input(QWidget*, const InputRequest& request)
{
    // Recorded before the queue is checked, so an unexpected request also shows up in inputs().
    inputs_.push_back(request);
    if (pendingInputs_.empty()) {
        fail(QStringLiteral("unexpected input box: ") + request.prompt);
        return {};
    }
    PendingInput next = pendingInputs_.front();
    pendingInputs_.pop_front();
    if (next.prompt && *next.prompt != request.prompt)
        fail(QStringLiteral("input box prompt differs: ") + request.prompt);
    return next.result;
}

void ScriptedDialogs::verifyAllUsed()
{
    for (const PendingMessage& m : pendingMessages_)
        fail(QStringLiteral("scripted message answer never used")
             + (m.text ? QStringLiteral(": ") + *m.text : QString()));
    for (const PendingInput& i : pendingInputs_)
        fail(QStringLiteral("scripted input never used")
             + (i.prompt ? QStringLiteral(": ") + *i.prompt : QString()));
    pendingMessages_.clear();
    pendingInputs_.clear();
}

void ScriptedDialogs::clear()
{
    // Unlike verifyAllUsed, this drops pending answers without a report and empties the history
    // too.
    pendingMessages_.clear();
    pendingInputs_.clear();
    messages_.clear();
    inputs_.clear();
}

} // namespace platform::fake
