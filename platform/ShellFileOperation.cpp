#include "ShellFileOperation.h"

#include "ShellTexts.h"

#include <QStringList>

#include <algorithm>
#include <cerrno>
#include <system_error>
#include <vector>

namespace platform {

using shelltexts::Verb;

namespace {

FsPath normalised(FsPath p)
{
    if (p.empty())
        return p;
    if (p.is_relative()) {
        std::error_code ec;
        p = std::filesystem::absolute(p, ec);
    }
    p = p.lexically_normal();
    while (!p.has_filename() && p != p.root_path())
        p = p.parent_path();
    return p;
}

// inner is outer itself or lies somewhere below it.
bool isInside(const FsPath& inner, const FsPath& outer)
{
    auto i = inner.begin();
    for (auto o = outer.begin(); o != outer.end(); ++o, ++i)
        if (i == inner.end() || *i != *o)
            return false;
    return true;
}

bool isFolder(const FileStatus& st)
{
    return st.isDir && !st.isLink;
}

} // namespace

class FileOperationEngine::Run {
public:
    Run(FileOperationEngine& engine, const FileOperation& op)
        : fs_(engine.fs_), dialogs_(engine.dialogs_), progress_(engine.progress_),
          trash_(engine.trash_), op_(op)
    {
    }

    FileOperationResult execute()
    {
        run();
        if (progressStarted_)
            progress_->end();
        if (result_.outcome == OperationOutcome::Failed && !(op_.flags & FOF_NOERRORUI)) {
            // Inside a folder the user is also told which entry failed, as a path from the folder.
            const QString failed = result_.failedItem.empty()
                ? QString()
                : displayPath(result_.failedItem.lexically_relative(from_.parent_path()));
            dialogs_.message(op_.owner,
                             errorMessage(shelltexts::errorText(verb_, displayName(from_), result_.reason, failed,
                                                                after_),
                                          shelltexts::errorTitle(verb_)));
        }
        return result_;
    }

private:
    bool fail(int error, const QString& reason = {})
    {
        result_.outcome = OperationOutcome::Failed;
        result_.error = error;
        result_.reason = reason.isEmpty() ? shelltexts::reasonOf(error) : reason;
        if (item_ != from_)
            result_.failedItem = item_;
        return false;
    }

    bool cancel()
    {
        result_.outcome = OperationOutcome::Cancelled;
        return false;
    }

    bool ask(const QString& text, const QString& title, Buttons buttons, Answer yes)
    {
        if (op_.flags & FOF_NOCONFIRMATION)
            return true;
        return dialogs_.message(op_.owner, MessageRequest{text, title, buttons, Icon::None, 0}) == yes;
    }

    // Progress of byte copies and of deletes; keeps the windows painted.
    void startProgress()
    {
        if (!progress_ || progressStarted_ || (op_.flags & FOF_SILENT))
            return;
        progressStarted_ = true;
        progress_->begin(op_.owner, shelltexts::progressTitle(verb_), sizeOf(from_));
    }

    bool tick(const FsPath& item, qint64 bytes)
    {
        done_ += bytes;
        if (progressStarted_
            && !progress_->update(shelltexts::progressLabel(verb_, displayName(item)), done_))
            return cancel();
        return true;
    }

    qint64 sizeOf(const FsPath& path)
    {
        FileStatus st;
        if (fs_.status(path, st) != 0)
            return 0;
        if (!isFolder(st))
            return st.isRegular ? qint64(st.size) : 0;
        std::vector<FsPath> names;
        if (fs_.list(path, names) != 0)
            return 0;
        qint64 total = 0;
        for (const FsPath& name : names)
            total += sizeOf(path / name);
        return total;
    }

    // 0 when the entry is there, ENOENT when it is not, another errno when that cannot be told
    // (which is a failure: nothing is done on a guess).
    int probe(const FsPath& path, FileStatus& st)
    {
        const int e = fs_.status(path, st);
        return e == ENOTDIR ? ENOENT : e;
    }

    // A destination given as a folder (also through a link to a folder) receives the item.
    int probeFolder(const FsPath& path, bool& folder)
    {
        FileStatus st;
        folder = false;
        const int e = probe(path, st);
        if (e)
            return e;
        if (st.isLink) {
            std::error_code ec;
            folder = std::filesystem::is_directory(path, ec);
        } else {
            folder = st.isDir;
        }
        return 0;
    }

    // The first free numbered name; empty (with the failure recorded) when none can be found.
    FsPath freeName(const FsPath& target, bool folder)
    {
        FileStatus st;
        for (int n = 2; n < 100000; ++n) {
            const FsPath candidate = target.parent_path() / numberedName(target.filename(), n, folder);
            const int e = probe(candidate, st);
            if (e == ENOENT)
                return candidate;
            if (e) {
                fail(e);
                return {};
            }
        }
        fail(EEXIST, shelltexts::reasonTargetExists());
        return {};
    }

    void run()
    {
        switch (op_.function) {
        case FO_MOVE:
            verb_ = Verb::Move;
            break;
        case FO_COPY:
            verb_ = Verb::Copy;
            break;
        case FO_DELETE:
            verb_ = (op_.flags & FOF_ALLOWUNDO) ? Verb::Trash : Verb::Delete;
            break;
        case FO_RENAME:
            verb_ = Verb::Rename;
            break;
        default:
            fail(EINVAL, shelltexts::reasonBadOperation());
            return;
        }
        from_ = normalised(op_.from);
        if (from_.empty() || from_ == from_.root_path()) {
            fail(EINVAL, shelltexts::reasonBadOperation());
            return;
        }
        FileStatus source;
        if (int e = fs_.status(from_, source)) {
            fail(e);
            return;
        }
        if (!source.isDir && !source.isRegular && !source.isLink) {
            fail(EINVAL, shelltexts::reasonUnsupportedEntry());
            return;
        }
        if (op_.function == FO_DELETE) {
            remove(source);
            return;
        }
        transfer(source);
    }

    void remove(const FileStatus& source)
    {
        const bool toTrash = op_.flags & FOF_ALLOWUNDO;
        if (!ask(shelltexts::deleteQuestion(displayName(from_), isFolder(source), toTrash),
                 shelltexts::deleteConfirmTitle(), Buttons::OkCancel, Answer::Ok)) {
            cancel();
            return;
        }
        if (toTrash) {
            if (std::optional<FsPath> trashed = moveToTrash(from_))
                result_.target = *trashed;
            return;
        }
        if (isFolder(source))
            startProgress();
        removeTree(from_);
    }

    // Into the trash, the info file first; a failure is reported and leaves the item in place.
    std::optional<FsPath> moveToTrash(const FsPath& path)
    {
        Trash trash(fs_, trash_ ? *trash_ : TrashSettings::fromEnvironment());
        const TrashResult r = trash.moveToTrash(path);
        if (!r.ok()) {
            fail(r.error ? r.error : ENOSPC, r.noTrash ? shelltexts::reasonNoTrash() : QString());
            return std::nullopt;
        }
        return r.trashedFile;
    }

    bool removeTree(const FsPath& path)
    {
        item_ = path;
        FileStatus st;
        if (int e = fs_.status(path, st))
            return fail(e);
        if (isFolder(st)) {
            std::vector<FsPath> names;
            if (int e = fs_.list(path, names))
                return fail(e);
            for (const FsPath& name : names)
                if (!removeTree(path / name))
                    return false;
            item_ = path;
            if (int e = fs_.removeDir(path))
                return fail(e);
        } else {
            if (int e = fs_.removeFile(path))
                return fail(e);
        }
        // Only a delete counts removed bytes; a move counted them when copying.
        return tick(path, verb_ == Verb::Delete && st.isRegular ? st.size : 0);
    }

    // Removes what an abandoned copy left, as far as it goes; the failure already recorded
    // is the one the user hears about.
    void discard(const FsPath& path)
    {
        FileStatus st;
        if (fs_.status(path, st) != 0)
            return;
        if (isFolder(st)) {
            std::vector<FsPath> names;
            fs_.list(path, names);
            for (const FsPath& name : names)
                discard(path / name);
            fs_.removeDir(path);
        } else {
            fs_.removeFile(path);
        }
    }

    void transfer(const FileStatus& source)
    {
        if (op_.to.empty()) {
            fail(EINVAL, shelltexts::reasonBadOperation());
            return;
        }
        const FsPath to = normalised(op_.to);
        FsPath target = to;
        bool folder = false;
        if (op_.function != FO_RENAME) {
            const int e = probeFolder(to, folder);
            if (e && e != ENOENT) {
                fail(e);
                return;
            }
            if (folder)
                target = to / from_.filename();
        }
        if (int e = probeFolder(target.parent_path(), folder); e || !folder) {
            fail(e ? e : ENOTDIR);
            return;
        }
        // A folder copied into its own parent gets a numbered copy beside itself, as it would
        // beside a folder of the same name anywhere else.
        const bool copyBesideItself
            = target == from_ && op_.function == FO_COPY && (op_.flags & FOF_RENAMEONCOLLISION);
        if (isFolder(source) && isInside(target, from_) && !copyBesideItself) {
            fail(EINVAL, target == from_ ? shelltexts::reasonSameFile() : shelltexts::reasonIntoItself());
            return;
        }

        bool replace = false;
        bool merge = false;
        FileStatus existing;
        const int there = probe(target, existing);
        if (there && there != ENOENT) {
            fail(there);
            return;
        }
        if (there == 0) {
            if (target == from_) {
                if (op_.function == FO_RENAME)
                    return;  // the name is already the one asked for
                if (op_.function == FO_COPY && (op_.flags & FOF_RENAMEONCOLLISION)) {
                    target = freeName(target, isFolder(source));
                    if (target.empty())
                        return;
                } else {
                    fail(EINVAL, shelltexts::reasonSameFile());
                    return;
                }
            } else if (sameFile(source, existing) && op_.function != FO_COPY
                       && target.parent_path() == from_.parent_path()) {
                // Another spelling of the same name (a case-only rename); the rename knows it.
            } else if (op_.flags & FOF_RENAMEONCOLLISION) {
                target = freeName(target, isFolder(source));
                if (target.empty())
                    return;
            } else if (op_.function == FO_RENAME) {
                fail(EEXIST, shelltexts::reasonTargetExists());
                return;
            } else if (isFolder(source) != isFolder(existing)) {
                fail(EEXIST, isFolder(source) ? shelltexts::reasonFolderOntoFile()
                                              : shelltexts::reasonFileOntoFolder());
                return;
            } else if (sameFile(source, existing)) {
                fail(EINVAL, shelltexts::reasonSameFile());
                return;
            } else {
                const bool copy = op_.function == FO_COPY;
                const QString name = displayName(target);
                const bool yes = isFolder(source)
                    ? ask(shelltexts::mergeQuestion(name, copy), shelltexts::mergeConfirmTitle(),
                          Buttons::YesNoCancel, Answer::Yes)
                    : ask(shelltexts::overwriteQuestion(name, copy), shelltexts::overwriteConfirmTitle(),
                          Buttons::YesNoCancel, Answer::Yes);
                if (!yes) {
                    cancel();
                    return;
                }
                replace = !isFolder(source);
                merge = isFolder(source);
            }
        }

        bool ok = false;
        if (op_.function == FO_COPY) {
            startProgress();
            ok = merge ? mergeInto(from_, target, false) : copyItem(from_, source, target, replace);
        } else if (merge && source.device != existing.device) {
            // Across file systems the folders are first put together by copying, and the
            // source goes only once all of it is there: a failure leaves the source complete.
            ok = sourceMayGo(from_);
            if (ok) {
                startProgress();
                ok = mergeInto(from_, target, false) && removeMovedSource(from_, source, target, true);
            }
        } else {
            ok = merge ? mergeInto(from_, target, true) : moveItem(from_, source, target, replace);
        }
        if (ok)
            result_.target = target;
    }

    // Moves by renaming; across file systems by a safe copy, then removing the source.
    bool moveItem(const FsPath& from, const FileStatus& st, const FsPath& to, bool replace)
    {
        const int e = fs_.rename(from, to, replace);
        if (e == 0)
            return true;
        if (e == EEXIST)
            return fail(e, shelltexts::reasonTargetExists());
        if (e != EXDEV)
            return fail(e);
        // A source that cannot be removed (a read-only medium) is not copied at all.
        if (!sourceMayGo(from))
            return false;
        startProgress();
        if (!copyItem(from, st, to, replace))
            return false;
        return removeMovedSource(from, st, to, replace);
    }

    // Refuses a move across file systems whose source folder cannot be changed.
    bool sourceMayGo(const FsPath& from)
    {
        item_ = from;
        const int e = fs_.mayChange(from.parent_path());
        return e == 0 || fail(e, shelltexts::reasonSourceCannotBeRemoved(shelltexts::reasonOf(e)));
    }

    // The last step of a move across file systems: the copy at to is complete and verified, the
    // source goes. When it cannot, the user learns where the files are: a file's copy is taken
    // back so that one file remains; a folder keeps its complete copy and the user hears which
    // entries are still at the source.
    bool removeMovedSource(const FsPath& from, const FileStatus& st, const FsPath& to, bool replaced)
    {
        if (removeTree(from))
            return true;
        if (result_.outcome != OperationOutcome::Failed)
            return false;  // cancelled
        const int e = result_.error;
        const FsPath failedItem = result_.failedItem;
        fail(e, isFolder(st) ? shelltexts::reasonSourceRemovedInPart(shelltexts::reasonOf(e))
                             : shelltexts::reasonSourceCannotBeRemoved(shelltexts::reasonOf(e)));
        result_.failedItem = failedItem;
        if (!isFolder(st)) {
            if (replaced)
                after_ = shelltexts::afterMoveReplacedAndSourceKept();
            else
                after_ = fs_.removeFile(to) == 0 ? shelltexts::afterMoveCopyTakenBack()
                                                 : shelltexts::afterMoveCopyKept();
            return false;
        }
        QStringList left;
        int more = 0;
        listLeft(from, from.parent_path(), left, more);
        after_ = shelltexts::afterFolderMovedInPart(displayPath(to), left, more);
        return false;
    }

    // The files and links still below a folder, as paths from base; the first few by name.
    void listLeft(const FsPath& folder, const FsPath& base, QStringList& left, int& more)
    {
        constexpr int shown = 10;
        std::vector<FsPath> names;
        if (fs_.list(folder, names) != 0)
            return;
        std::sort(names.begin(), names.end());
        for (const FsPath& name : names) {
            FileStatus st;
            if (fs_.status(folder / name, st) != 0)
                continue;
            if (isFolder(st)) {
                listLeft(folder / name, base, left, more);
            } else if (left.size() < shown) {
                left << displayPath((folder / name).lexically_relative(base));
            } else {
                ++more;
            }
        }
    }

    bool copyItem(const FsPath& from, const FileStatus& st, const FsPath& to, bool replace)
    {
        item_ = from;
        if (st.isLink)
            return copyLink(from, to);
        if (st.isRegular)
            return copyFile(from, st, to, replace);
        if (isFolder(st))
            return copyFolder(from, st, to);
        return fail(EINVAL, shelltexts::reasonUnsupportedEntry());
    }

    bool copyLink(const FsPath& from, const FsPath& to)
    {
        FsPath target;
        if (int e = fs_.readLink(from, target))
            return fail(e);
        if (int e = fs_.makeLink(target, to))
            return fail(e, e == EEXIST ? shelltexts::reasonTargetExists() : QString());
        return true;
    }

    // A hidden name beside the target for the copy in progress.
    FsPath partName(const FsPath& to, int n)
    {
        return to.parent_path()
            / FsPath("." + to.filename().native() + ".kestrov-" + std::to_string(n) + ".part");
    }

    // The copy is written under a hidden temporary name, flushed and its size checked, and
    // only then renamed onto the target: the target is never seen half written, and an
    // existing one (replace) is swapped in one step.
    bool copyFile(const FsPath& from, const FileStatus& st, const FsPath& to, bool replace)
    {
        FsPath part;
        int out = -1;
        for (int n = 1;; ++n) {
            part = partName(to, n);
            const int e = fs_.createExclusive(part, 0600, out);
            if (e == 0)
                break;
            if (e != EEXIST || n > 1000)
                return fail(e);
        }
        int in = -1;
        if (int e = fs_.openRead(from, in)) {
            fs_.close(out);
            fs_.removeFile(part);
            return fail(e);
        }
        auto abandon = [&](int error, const QString& reason = {}) {
            if (in >= 0)
                fs_.close(in);
            if (out >= 0)
                fs_.close(out);
            fs_.removeFile(part);
            return error ? fail(error, reason) : false;
        };

        // One buffer for the whole operation, small enough to stay in the processor's cache;
        // the progress hears of every chunk.
        if (buffer_.empty())
            buffer_.resize(bufferSize);
        qint64 copied = 0;
        qint64 untold = 0;
        for (;;) {
            std::size_t got = 0;
            if (int e = fs_.read(in, buffer_.data(), buffer_.size(), got))
                return abandon(e);
            if (got == 0)
                break;
            if (int e = fs_.write(out, buffer_.data(), got))
                return abandon(e);
            copied += qint64(got);
            untold += qint64(got);
            if (untold >= qint64(chunkSize)) {
                if (!tick(from, untold))
                    return abandon(0);
                untold = 0;
            }
        }
        if (untold > 0 && !tick(from, untold))
            return abandon(0);
        fs_.close(in);
        in = -1;
        if (copied != qint64(st.size))
            return abandon(EIO, shelltexts::reasonSizeMismatch());
        if (int e = fs_.copyMetadata(out, st))
            return abandon(e);
        if (int e = fs_.sync(out))
            return abandon(e);
        off_t written = 0;
        if (int e = fs_.fileSize(out, written))
            return abandon(e);
        if (written != st.size)
            return abandon(EIO, shelltexts::reasonSizeMismatch());
        const int closed = fs_.close(out);
        out = -1;
        if (closed)
            return abandon(closed);
        if (int e = fs_.rename(part, to, replace)) {
            fs_.removeFile(part);
            return fail(e, e == EEXIST ? shelltexts::reasonTargetExists() : QString());
        }
        // The source of a move may only go once the new name is on the disk. A copy leaves its
        // source in place, so the folder is not flushed for each of its files.
        if (op_.function != FO_COPY)
            if (int e = fs_.syncDir(to.parent_path()))
                return fail(e);
        return true;
    }

    // A folder is built under a hidden temporary name and renamed into place when complete.
    bool copyFolder(const FsPath& from, const FileStatus& st, const FsPath& to)
    {
        FsPath part;
        for (int n = 1;; ++n) {
            part = partName(to, n);
            const int e = fs_.makeDir(part, (st.mode & 07777) | 0700);
            if (e == 0)
                break;
            if (e != EEXIST || n > 1000)
                return fail(e);
        }
        if (!copyContents(from, part)) {
            discard(part);
            return false;
        }
        item_ = from;
        if (int e = fs_.rename(part, to, false)) {
            discard(part);
            return fail(e, e == EEXIST ? shelltexts::reasonTargetExists() : QString());
        }
        if (int e = fs_.syncDir(to.parent_path()))
            return fail(e);
        return true;
    }

    bool copyContents(const FsPath& from, const FsPath& into)
    {
        std::vector<FsPath> names;
        if (int e = fs_.list(from, names))
            return fail(e);
        for (const FsPath& name : names) {
            item_ = from / name;
            FileStatus st;
            if (int e = fs_.status(from / name, st))
                return fail(e);
            if (isFolder(st)) {
                if (int e = fs_.makeDir(into / name, (st.mode & 07777) | 0700))
                    return fail(e);
                if (!copyContents(from / name, into / name))
                    return false;
            } else if (!copyItem(from / name, st, into / name, false)) {
                return false;
            }
        }
        return true;
    }

    // Puts a folder's contents into an existing folder of the same name; files of the same
    // name are replaced (the user agreed to that). A move removes the emptied source folders.
    bool mergeInto(const FsPath& from, const FsPath& into, bool move)
    {
        std::vector<FsPath> names;
        if (int e = fs_.list(from, names))
            return fail(e);
        for (const FsPath& name : names) {
            item_ = from / name;
            FileStatus st, there;
            if (int e = fs_.status(from / name, st))
                return fail(e);
            const FsPath target = into / name;
            const int found = probe(target, there);
            if (found && found != ENOENT)
                return fail(found);
            bool ok;
            if (found == ENOENT)
                ok = move ? moveItem(from / name, st, target, false) : copyItem(from / name, st, target, false);
            else if (isFolder(st) && isFolder(there))
                ok = mergeInto(from / name, target, move);
            else if (isFolder(st) != isFolder(there))
                ok = fail(EEXIST, isFolder(st) ? shelltexts::reasonFolderOntoFile()
                                               : shelltexts::reasonFileOntoFolder());
            else if (!moveToTrash(target))
                ok = false;  // the file that would be replaced stays, and so does the rest
            else
                // The replaced file is in the trash, from where the user can take it back.
                ok = move ? moveItem(from / name, st, target, false) : copyItem(from / name, st, target, false);
            if (!ok)
                return false;
        }
        item_ = from;
        if (move)
            if (int e = fs_.removeDir(from))
                return fail(e);
        return true;
    }

    FileSystem& fs_;
    Dialogs& dialogs_;
    OperationProgress* progress_;
    const std::optional<TrashSettings>& trash_;
    const FileOperation& op_;
    Verb verb_ = Verb::Copy;
    QString after_;  // where the files are, when the usual closing sentence would not be true
    FsPath from_;
    FsPath item_;  // the entry being worked on
    std::vector<char> buffer_;
    FileOperationResult result_;
    bool progressStarted_ = false;
    qint64 done_ = 0;
};

FileOperationEngine::FileOperationEngine(Dialogs& dialogs, FileSystem& fs, OperationProgress* progress,
                                         std::optional<TrashSettings> trash)
    : dialogs_(dialogs), fs_(fs), progress_(progress), trash_(std::move(trash))
{
}

FileOperationResult FileOperationEngine::run(const FileOperation& operation)
{
    Run run(*this, operation);
    return run.execute();
}

} // namespace platform
