#pragma once
// Asking a service that may not answer without freezing the window: the question runs on a
// thread of its own while the interface thread waits a bounded time, painting meanwhile.

#include <functional>

namespace platform {

// Runs ask on a thread of its own and waits at most timeoutMs for it to return. A quick answer
// is waited for without running any event; a slower one with the interface's events running
// (painting, timers) except user input, under a busy cursor. True when ask returned in time.
// Otherwise ask goes on alone and ends whenever the service answers: whatever it writes must be
// owned by ask itself (captured by shared pointer), and the caller reads it only after true.
bool runOffThread(std::function<void()> ask, int timeoutMs);

} // namespace platform
