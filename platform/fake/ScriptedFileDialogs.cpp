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
    return r;
}

void ScriptedFileDialogs::verifyAllUsed()
{
    if (!answers_.empty() && onFailure)
        onFailure(QStringLiteral("scripted save dialog answer never used"));
    answers_.clear();
}

} // namespace platform::fake
