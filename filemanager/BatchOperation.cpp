#include "BatchOperation.h"

#include "FileManagerTexts.h"
#include "browse/PageModel.h"
#include "platform/Dialogs.h"
#include "platform/PathText.h"
#include "platform/ShellFileOperation.h"
#include "platform/ShellTexts.h"

#include <cerrno>
#include <sys/stat.h>

namespace filemanager {

using platform::FileOperation;
using platform::FileOperationResult;
using platform::FsPath;
using platform::OperationOutcome;

namespace {

// A batch asks nothing once it runs: every question of the file operation is answered with
// no, so a name that turns up in the destination meanwhile is left alone, and its error boxes
// are not shown (the batch reports all failures together at the end).
class NoQuestions final : public platform::Dialogs {
public:
    platform::Answer message(QWidget*, const platform::MessageRequest& request) override
    {
        return request.buttons == platform::Buttons::Ok ? platform::Answer::Ok : platform::Answer::Cancel;
    }
    platform::InputResult input(QWidget*, const platform::InputRequest&) override { return {}; }
};

FileOperation operationFor(const BatchJob& job, const FsPath& source, const FsPath& destination)
{
    FileOperation op;
    op.from = source;
    switch (job.kind) {
    case BatchKind::Copy:
        // No confirmation flag: a clash that was not there at the same-name test is refused.
        op.function = platform::FO_COPY;
        op.to = destination;
        break;
    case BatchKind::Move:
        op.function = platform::FO_MOVE;
        op.to = destination;
        break;
    case BatchKind::DeletePermanently:
        op.function = platform::FO_DELETE;
        op.flags = platform::FOF_NOCONFIRMATION;
        break;
    case BatchKind::DeleteToTrash:
        op.function = platform::FO_DELETE;
        op.flags = platform::FOF_ALLOWUNDO | platform::FOF_NOCONFIRMATION;
        break;
    }
    return op;
}

bool isAccessError(int error)
{
    return error == EACCES || error == EPERM;
}

// Moves and deletes that fail for want of access are tried once more after the file has been
// given its owner's write permission again (the read-only attribute cleared). A file that
// still cannot be handled gets its permissions back.
FileOperationResult runWithAccessRetry(platform::FileOperationEngine& engine, const FileOperation& op)
{
    FileOperationResult result = engine.run(op);
    if (op.function == platform::FO_COPY || result.outcome != OperationOutcome::Failed
        || !isAccessError(result.error))
        return result;
    struct stat st {};
    if (::lstat(op.from.c_str(), &st) != 0 || S_ISLNK(st.st_mode))
        return result;
    const mode_t before = st.st_mode & 07777;
    const bool changed = (before & S_IWUSR) == 0;
    if (changed && ::chmod(op.from.c_str(), before | S_IWUSR) != 0)
        return result;
    result = engine.run(op);
    if (!result.done() && changed && ::lstat(op.from.c_str(), &st) == 0)
        ::chmod(op.from.c_str(), before);
    return result;
}

QString reasonOf(const FileOperationResult& result)
{
    if (result.outcome == OperationOutcome::Cancelled)
        return platform::shelltexts::reasonTargetExists();
    return result.reason.isEmpty() ? platform::shelltexts::reasonOf(result.error) : result.reason;
}

} // namespace

QStringList BatchOutcome::failedNames() const
{
    QStringList names;
    for (const BatchFailure& f : failed)
        names << f.name;
    return names;
}

bool sameNameClash(const QStringList& selection, const QStringList& destinationNames, bool destinationIgnoresCase)
{
    const Qt::CaseSensitivity rule = destinationIgnoresCase ? Qt::CaseInsensitive : Qt::CaseSensitive;
    for (qsizetype i = 0; i < selection.size(); ++i) {
        for (const QString& there : destinationNames)
            if (selection[i].compare(there, rule) == 0)
                return true;
        for (qsizetype j = i + 1; destinationIgnoresCase && j < selection.size(); ++j)
            if (selection[i].compare(selection[j], rule) == 0)
                return true;
    }
    return false;
}

QString failureSummary(BatchKind kind, const BatchOutcome& outcome, int total, int maxLines)
{
    QString verb;
    switch (kind) {
    case BatchKind::Copy:
        verb = fmtexts::copyVerb();
        break;
    case BatchKind::Move:
        verb = fmtexts::moveVerb();
        break;
    case BatchKind::DeletePermanently:
        verb = fmtexts::deleteVerb();
        break;
    case BatchKind::DeleteToTrash:
        verb = fmtexts::trashVerb();
        break;
    }
    const int failed = int(outcome.failed.size());
    QString text = fmtexts::failuresHeading(verb, failed, total);
    text += QLatin1Char('\n');
    for (int i = 0; i < failed && i < maxLines; ++i) {
        const BatchFailure& f = outcome.failed[std::size_t(i)];
        text += QLatin1Char('\n') + fmtexts::failureLine(platform::displayText(f.name), f.reason);
    }
    if (failed > maxLines)
        text += QLatin1Char('\n') + fmtexts::moreFailures(failed - maxLines);
    return text;
}

BatchRunner::BatchRunner(platform::FileSystem& fs, platform::TrashSettings trash)
    : fs_(fs), trash_(std::move(trash))
{
}

BatchOutcome BatchRunner::run(const BatchJob& job, const std::function<void(int)>& progress,
                              const std::atomic<bool>* stop)
{
    NoQuestions dialogs;
    platform::FileOperationEngine engine(dialogs, fs_, nullptr, trash_);
    const bool transfer = job.kind == BatchKind::Copy || job.kind == BatchKind::Move;
    const FsPath destination = transfer ? platform::toFsPath(job.destination) : FsPath();
    BatchOutcome outcome;
    for (int i = 0; i < job.names.size(); ++i) {
        const QString& name = job.names[i];
        if (stop && stop->load()) {
            outcome.failed.push_back({name, fmtexts::reasonStopped()});
            continue;
        }
        const FsPath source = platform::toFsPath(page::joinPath(job.folder, name));
        // A move within one file system is one rename that never replaces (the shell layer's
        // own); anything else it meets (another file system, a refusal) takes the whole
        // operation below.
        if (job.kind == BatchKind::Move) {
            const int e = fs_.rename(source, destination / source.filename(), false);
            if (e == 0 || e == EEXIST) {
                if (e == 0)
                    outcome.done << name;
                else
                    outcome.failed.push_back({name, platform::shelltexts::reasonTargetExists()});
                if (progress)
                    progress(i);
                continue;
            }
        }
        // The destination must still be a folder: the operation would take any other path as
        // the new name of the file.
        std::error_code ec;
        if (transfer && !std::filesystem::is_directory(destination, ec)) {
            outcome.failed.push_back({name, fmtexts::reasonDestinationGone(job.kind == BatchKind::Move)});
        } else {
            const FileOperationResult result = runWithAccessRetry(engine, operationFor(job, source, destination));
            if (result.done())
                outcome.done << name;
            else
                outcome.failed.push_back({name, reasonOf(result)});
        }
        if (progress)
            progress(i);
    }
    return outcome;
}

} // namespace filemanager
