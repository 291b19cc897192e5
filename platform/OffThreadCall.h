#pragma once
// Asking a service that may not answer without freezing the window: the question runs on a
// thread of its own while the interface thread waits a bounded time, painting meanwhile.

#include <functional>
#include <memory>

namespace platform {

// Questions of one kind, asked one at a time: a service that stops answering holds at most one
// thread of the kind, however often it is asked. A question asked while the previous one still
// waits for its answer waits for that one first, within its own time-out, and is given up on
// without a thread of its own when the previous one does not end in that time.
class QuestionLane {
public:
    QuestionLane();
    // A copy is the same lane (a printer object keeps the lane of its print system's jobs).

    // Runs ask on a thread of its own and waits at most timeoutMs in all (the wait for the
    // previous question included) for it to return. A quick answer is waited for without
    // running any event; a slower one with the interface's events running (painting, timers)
    // except user input, under a busy cursor. True when ask returned in time. Otherwise ask
    // goes on alone (or never starts) and ends whenever the service answers: whatever it writes
    // must be owned by ask itself (captured by shared pointer), and the caller reads it only
    // after true.
    bool run(std::function<void()> ask, int timeoutMs);
    // True while a question of this lane has not returned.
    bool busy() const;

    // What the lane's questions and their askers share (OffThreadCall.cpp).
    struct State;

private:
    std::shared_ptr<State> state_;
};

// False before the application object exists and once it is gone: a question that waited past
// the application's end must not touch Qt any more (only the service's own calls).
bool applicationRunning();

} // namespace platform
