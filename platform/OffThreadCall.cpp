#include "OffThreadCall.h"

#include <QCursor>
#include <QDeadlineTimer>
#include <QEventLoop>
#include <QGuiApplication>
#include <QTimer>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <mutex>
#include <thread>

namespace platform {

// What the asking threads and the waiting ones share; it outlives whichever ends last.
struct QuestionLane::State {
    std::mutex mutex;
    std::condition_variable changed;
    bool busy = false;        // a question of the lane runs
    unsigned long ended = 0;  // how many questions of the lane have returned
};

namespace {

// Most answers come within this time; it is waited for without running any event.
constexpr int kQuickAnswerMs = 100;
// How often the waiting loop looks for the answer.
constexpr int kLookEveryMs = 15;

// Waits until ready() (asked under the state's lock) or the deadline, the interface's events
// running after the first kQuickAnswerMs. True when ready.
template <class Ready>
bool waitUntil(QuestionLane::State& state, Ready ready, const QDeadlineTimer& deadline)
{
    {
        std::unique_lock lock(state.mutex);
        const auto quick = std::chrono::milliseconds(std::min<qint64>(deadline.remainingTime(), kQuickAnswerMs));
        if (state.changed.wait_for(lock, quick, ready))
            return true;
        if (deadline.hasExpired())
            return false;
    }
    const auto isReady = [&] {
        std::lock_guard lock(state.mutex);
        return ready();
    };
    const bool gui = qobject_cast<QGuiApplication*>(QCoreApplication::instance()) != nullptr;
    if (gui)
        QGuiApplication::setOverrideCursor(QCursor(Qt::BusyCursor));
    QEventLoop loop;
    QTimer look;
    look.setInterval(kLookEveryMs);
    QObject::connect(&look, &QTimer::timeout, &loop, [&] {
        if (isReady() || deadline.hasExpired())
            loop.quit();
    });
    look.start();
    // The window keeps painting; a click or key meanwhile does not start anything.
    loop.exec(QEventLoop::ExcludeUserInputEvents);
    if (gui)
        QGuiApplication::restoreOverrideCursor();
    return isReady();
}

} // namespace

namespace {
std::atomic<bool> applicationEnded{false};
} // namespace

bool applicationRunning()
{
    return QCoreApplication::instance() && !applicationEnded;
}

QuestionLane::QuestionLane() : state_(std::make_shared<State>()) {}

bool QuestionLane::busy() const
{
    std::lock_guard lock(state_->mutex);
    return state_->busy;
}

bool QuestionLane::run(std::function<void()> ask, int timeoutMs)
{
    if (QCoreApplication::instance()) {
        static const bool watched = [] {
            qAddPostRoutine([] { applicationEnded = true; });
            return true;
        }();
        Q_UNUSED(watched);
    }
    const QDeadlineTimer deadline(std::max(timeoutMs, 0));
    const std::shared_ptr<State> state = state_;
    unsigned long mine = 0;
    for (;;) {
        // The previous question first: while it hangs, no further thread is started.
        if (!waitUntil(*state, [&state] { return !state->busy; }, deadline))
            return false;
        std::lock_guard lock(state->mutex);
        if (!state->busy) {
            state->busy = true;
            mine = state->ended + 1;
            break;
        }
    }
    try {
        std::thread([state, ask = std::move(ask)]() mutable {
            try {
                ask();
            } catch (...) {
                // A failed question counts as answered; what it wrote says what it found.
            }
            // What the question holds goes here, before the lane is free for the next one.
            ask = nullptr;
            std::lock_guard lock(state->mutex);
            state->busy = false;
            ++state->ended;
            state->changed.notify_all();
        }).detach();
    } catch (...) {
        std::lock_guard lock(state->mutex);
        state->busy = false;
        state->changed.notify_all();
        return false;  // no thread could be started
    }
    return waitUntil(*state, [&state, mine] { return state->ended >= mine; }, deadline);
}

} // namespace platform
