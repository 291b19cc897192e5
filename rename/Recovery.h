#pragma once
// Taking up a rename found stopped in a folder's journal, for every command that renames through
// plans: a journal whose entries all have one set of names is finished toward it without a
// question; otherwise the user chooses to finish, to go back, or to leave it for now. A failure
// is told with the name it was about, under the rename's error title.

#include "Journal.h"
#include "Runner.h"

#include <QString>

#include <functional>

class QWidget;
namespace platform {
class Dialogs;
}

namespace seqrename {

struct RecoveryTexts {
    // For a stopped run and for a stopped undo: count entries, done of them at the run's new names.
    std::function<QString(int count, int done)> question;
    QString title;
    std::function<QString(int count, int done)> undoQuestion;
    QString undoTitle;
    QString cannotRecover;          // first line of the failure message
};

struct RecoveryContext {
    FileSystem& fs;
    platform::Dialogs& dialogs;
    QWidget* owner = nullptr;
    // Called with true before the renames and with false after them.
    std::function<void(bool)> busy;
};

// Returns whether the found run has been finished toward its new names from a mixed state, so
// that it can be offered for undoing (a finished undo is not).
bool takeUpStoppedRun(const RecoveryContext& context, const Plan& found, Stage stage, const RecoveryTexts& texts);

} // namespace seqrename
