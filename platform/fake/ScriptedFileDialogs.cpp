/*
 * Plays the open and save dialogs from separate queues, so the order between the two kinds is not
 * checked. Each request is recorded before its queue is looked at, and an empty queue yields a
 * default-constructed result.
 */
#include "ScriptedFileDialogs.h"

#include <QFileInfo>

namespace platform::fake {

void ScriptedFileDialogs::expectSavePath(const QString& path)
{
    answers_.push_back(SaveResult{true, path, QFileInfo(path).fileName()});
}

SaveResult ScriptedFileDialogs::save(const SaveRequest& request)
{
    requests_.push_back(request);
    if (answers_.empty()) {
        if (onFailure)
            onFailure(QStringLiteral("unexpected save dialog: ") + request.title);
        return {};
    }
    SaveResult r = answers_.front();
    answers_.pop_front();
    // With the default extension "txt", path "/t/plan" and title "plan" become "/t/plan.txt" and
    // "plan.txt"; a title with a dot, such as "plan.v2", stays as it is.
    if (r.accepted && !request.defaultExtension.isEmpty() && !r.fileTitle.isEmpty()
        && !r.fileTitle.contains(QLatin1Char('.'))) {
        const QString suffix = QLatin1Char('.') + request.defaultExtension;
        r.path += suffix;
        r.fileTitle += suffix;
    }
    return r;
}

OpenResult ScriptedFileDialogs::open(const OpenRequest& request)
{
    openRequests_.push_back(request);
    if (openAnswers_.empty()) {
        if (onFailure)
            onFailure(QStringLiteral("unexpected open dialog: ") + request.title);
        return {};
    }
    PendingOpen next = std::move(openAnswers_.front());
    // Removed before whileOpen runs, so the callback can queue or open another dialog without
    // meeting this entry again.
    openAnswers_.pop_front();
    if (next.whileOpen)
        next.whileOpen();
    return next.result;
}

void ScriptedFileDialogs::verifyAllUsed()
{
    if (!answers_.empty() && onFailure)
        onFailure(QStringLiteral("scripted save dialog answer never used"));
    if (!openAnswers_.empty() && onFailure)
        onFailure(QStringLiteral("scripted open dialog answer never used"));
    answers_.clear();
    openAnswers_.clear();
}

} // namespace platform::fake
