#pragma once
// Copy, move and delete of the selected files, one file after the other, through the shell
// layer's safe file operation. A file that cannot be handled is skipped and reported; the
// others go on. The work needs no window and may run off the interface thread.

#include "platform/FileSystem.h"
#include "platform/Trash.h"

#include <QString>
#include <QStringList>
#include <atomic>
#include <functional>
#include <vector>

namespace filemanager {

enum class BatchKind { Copy, Move, DeletePermanently, DeleteToTrash };

struct BatchJob {
    BatchKind kind = BatchKind::Copy;
    QString folder;        // the folder of every name
    QStringList names;     // in selection order
    QString destination;   // copy and move: the picked folder
};

struct BatchFailure {
    QString name;
    QString reason;  // in Japanese, for the user
};

struct BatchOutcome {
    QStringList done;                  // handled, in order
    std::vector<BatchFailure> failed;  // skipped, in order
    QStringList failedNames() const;
};

// Whether the destination's files hold a name of the selection, compared as the destination's
// volume compares names; where it ignores letter case, two names of the selection that differ
// only in case would also meet there.
bool sameNameClash(const QStringList& selection, const QStringList& destinationNames, bool destinationIgnoresCase);

// The one message after a batch with failures: how many, which files and why (at most
// maxLines of names, then how many more).
QString failureSummary(BatchKind kind, const BatchOutcome& outcome, int total, int maxLines = 15);

class BatchRunner {
public:
    BatchRunner(platform::FileSystem& fs, platform::TrashSettings trash);

    // Handles every name in order. progress(i) is called after the file at position i (on the
    // calling thread); when stop becomes true the files not yet begun are reported as stopped.
    BatchOutcome run(const BatchJob& job, const std::function<void(int)>& progress = {},
                     const std::atomic<bool>* stop = nullptr);

private:
    platform::FileSystem& fs_;
    platform::TrashSettings trash_;
};

} // namespace filemanager
