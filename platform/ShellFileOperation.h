#pragma once
// The shell's file operation: move, copy, rename or delete one file or one whole folder, with
// the shell's own questions, progress and error messages. The record keeps the shell's
// function codes and flags.
//
// The user's files come first here:
//  - paths are byte paths (FsPath); names that are not valid UTF-8 survive every operation;
//  - nothing is replaced unless the user agreed (or the flags answer for the user), and a
//    replaced file is swapped in by one rename, never truncated and rewritten;
//  - across file systems a file is copied to a hidden temporary name beside the target,
//    flushed, its size checked, renamed into place, and only then is the source removed;
//  - a delete with FOF_ALLOWUNDO goes to the desktop trash (Trash.h);
//  - on any failure the source stays as it was and the user is told why.

#include "Dialogs.h"
#include "FileSystem.h"
#include "Trash.h"

#include <QString>

#include <optional>

class QWidget;

namespace platform {

// Functions.
constexpr int FO_MOVE = 1;
constexpr int FO_COPY = 2;
constexpr int FO_DELETE = 3;
constexpr int FO_RENAME = 4;

// Flags.
constexpr unsigned FOF_RENAMEONCOLLISION = 0x8;  // a clash gets a free new name, no question
constexpr unsigned FOF_NOCONFIRMATION = 0x10;    // answer every question with yes
constexpr unsigned FOF_ALLOWUNDO = 0x40;         // a delete goes to the trash
constexpr unsigned FOF_SILENT = 0x4;             // no progress window (the caller shows its own)
constexpr unsigned FOF_NOERRORUI = 0x400;        // no error box: the caller reports the result

// One operation as the program fills it. from is one file or folder; to is the destination:
// for move and copy an existing folder receives the item under its own name, any other path
// is the new full path; for rename it is always the new full path; empty for delete.
struct FileOperation {
    QWidget* owner = nullptr;
    int function = 0;
    FsPath from;
    FsPath to;
    unsigned flags = 0;
};

enum class OperationOutcome {
    Done,       // carried out
    Cancelled,  // the user said no or stopped it; nothing (more) was changed
    Failed      // an error; the user was told (unless FOF_NOERRORUI), the source is as it was
};

struct FileOperationResult {
    OperationOutcome outcome = OperationOutcome::Done;
    int error = 0;      // errno of the failed step, when there was one
    QString reason;     // the Japanese reason shown to the user
    FsPath target;      // where the item is now (copy, move, rename) or its place in the trash
    FsPath failedItem;  // the entry inside a folder whose step failed; empty when it was the item itself
    bool done() const { return outcome == OperationOutcome::Done; }
};

// The progress window of a long operation. update() is called often during the work; an
// implementation keeps the windows painted there. Returns false when the user asked to stop.
class OperationProgress {
public:
    virtual ~OperationProgress() = default;
    virtual void begin(QWidget* owner, const QString& title, qint64 totalBytes) = 0;
    virtual bool update(const QString& label, qint64 doneBytes) = 0;
    virtual void end() = 0;
};

class FileOperationEngine {
public:
    // trash: where deleted items go; without it the environment is read at each delete.
    explicit FileOperationEngine(Dialogs& dialogs, FileSystem& fs = posixFileSystem(),
                                 OperationProgress* progress = nullptr,
                                 std::optional<TrashSettings> trash = std::nullopt);

    void setProgress(OperationProgress* progress) { progress_ = progress; }

    FileOperationResult run(const FileOperation& operation);

    // Bytes copied between two progress updates, and bytes read and written at a time.
    static constexpr std::size_t chunkSize = 1 << 20;
    static constexpr std::size_t bufferSize = 128 * 1024;

private:
    class Run;

    Dialogs& dialogs_;
    FileSystem& fs_;
    OperationProgress* progress_;
    std::optional<TrashSettings> trash_;
};

} // namespace platform
