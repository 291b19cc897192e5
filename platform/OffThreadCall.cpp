#include "OffThreadCall.h"

#include <QElapsedTimer>
#include <QEventLoop>
#include <QCursor>
#include <QGuiApplication>
#include <QTimer>

#include <chrono>
#include <algorithm>
#include <condition_variable>
#include <memory>
#include <mutex>
#include <thread>

namespace platform {

namespace {

// What the asking thread and the waiting one share; it outlives whichever ends last.
struct Call {
    std::mutex mutex;
    std::condition_variable answered;
    bool done = false;
};

// Most answers come within this time; it is waited for without running any event.
constexpr int kQuickAnswerMs = 100;
// How often the waiting loop looks for the answer.
constexpr int kLookEveryMs = 15;

} // namespace

bool runOffThread(std::function<void()> ask, int timeoutMs)
{
    auto call = std::make_shared<Call>();
    try {
        std::thread([call, ask = std::move(ask)] {
            try {
                ask();
            } catch (...) {
                // A failed question counts as answered; what it wrote says what it found.
            }
            std::lock_guard lock(call->mutex);
            call->done = true;
            call->answered.notify_all();
        }).detach();
    } catch (...) {
        return false;  // no thread could be started
    }
    const auto isDone = [&call] {
        std::lock_guard lock(call->mutex);
        return call->done;
    };
    {
        std::unique_lock lock(call->mutex);
        if (call->answered.wait_for(lock, std::chrono::milliseconds(std::min(timeoutMs, kQuickAnswerMs)),
                                    [&call] { return call->done; }))
            return true;
    }
    QElapsedTimer elapsed;
    elapsed.start();
    const bool gui = qobject_cast<QGuiApplication*>(QCoreApplication::instance()) != nullptr;
    if (gui)
        QGuiApplication::setOverrideCursor(QCursor(Qt::BusyCursor));
    QEventLoop loop;
    QTimer look;
    look.setInterval(kLookEveryMs);
    QObject::connect(&look, &QTimer::timeout, &loop, [&] {
        if (isDone() || elapsed.elapsed() + kQuickAnswerMs >= timeoutMs)
            loop.quit();
    });
    look.start();
    // The window keeps painting; a click or key meanwhile does not start anything.
    loop.exec(QEventLoop::ExcludeUserInputEvents);
    if (gui)
        QGuiApplication::restoreOverrideCursor();
    return isDone();
}

} // namespace platform
