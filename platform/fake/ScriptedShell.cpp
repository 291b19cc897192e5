/*
 * Records each shell request first, then answers it from a queue, the attached engine or a fixed
 * value, so the history includes unexpected requests.
 */
#include "ScriptedShell.h"

namespace platform::fake {

FileOperationResult ScriptedShell::fileOperation(const FileOperation& operation)
{
    operations_.push_back(operation);
    // A queued result takes precedence over the engine, which then does not run: a test can script
    // one outcome and let later operations reach the engine.
    if (!results_.empty()) {
        FileOperationResult r = results_.front();
        results_.pop_front();
        return r;
    }
    if (engine_)
        return engine_->run(operation);
    return {};
}

QString ScriptedShell::browseForFolder(QWidget*, const QString& title, const QString& initialFolder, int flags)
{
    pickRequests_.push_back({title, initialFolder, flags});
    if (picks_.empty()) {
        fail(QStringLiteral("unexpected folder picker: ") + title);
        return {};
    }
    QString folder = picks_.front();
    picks_.pop_front();
    return folder;
}

long ScriptedShell::showFileProperties(QWidget*, const FsPath& path)
{
    properties_.push_back(path);
    return propertiesResult_;
}

void ScriptedShell::verifyAllUsed()
{
    // Unused picks are reported one by one, leftover operation results once for the whole queue.
    for (const QString& folder : picks_)
        fail(QStringLiteral("scripted folder pick never used: ") + folder);
    if (!results_.empty())
        fail(QStringLiteral("scripted file operation result never used"));
    picks_.clear();
    results_.clear();
}

} // namespace platform::fake
