#pragma once
// Carries out a checked plan: every file to its temporary name, then every temporary file to
// its new name, by renames inside the folder that never replace a file (no copy, no delete:
// nothing can fail half-way through a file, the files keep their dates, and no free space is
// needed). The journal is written before the first rename and removed after the last. A
// failure puts every file back under its old name; a stop of the program or the machine is
// finished or undone from the journal the next time the folder is opened.

#include "Journal.h"
#include "Plan.h"

#include <functional>

namespace seqrename {

enum class Goal { NewNames, OldNames };

struct RunResult {
    enum class Kind {
        Done,        // every file has its new name (or, toward the old names, its old one)
        NotStarted,  // the journal could not be written; nothing was touched
        PutBack,     // a step failed; every file has its old name again
        Stranded,    // a step failed and the names could not all be put back; the journal stays
    };
    Kind kind = Kind::Done;
    int error = 0;    // errno of the failed step
    FsPath name;      // the file the failed step was about
    bool done() const { return kind == Kind::Done; }
};

// How many entries are under which name, as the folder shows them for a journal's stage.
struct Whereabouts {
    int atOld = 0, atTemporary = 0, atNew = 0;
    int missing = 0;     // under neither name of the stage
    int conflicting = 0; // under both
};

class Runner {
public:
    explicit Runner(FileSystem& fs) : fs_(fs) {}

    // Called after every rename with the renames done and the renames of the whole run.
    std::function<void(int done, int total)> progress;

    // A new rename from the old names to the new ones.
    RunResult run(const Plan& plan);
    // Takes up a plan found in a journal, at its stage, toward the goal; removes the journal
    // when the goal is reached.
    RunResult resume(const Plan& plan, Stage stage, Goal goal);

    Whereabouts locate(const Plan& plan, Stage stage);

private:
    struct Move {
        const FsPath& from;
        const FsPath& to;
    };
    // Moves every entry across the stage toward the goal. verify: look where each entry is
    // first (after a failure or a stop); otherwise every entry is known to be at its start.
    int moveAll(const Plan& plan, Stage stage, Goal goal, bool verify, FsPath& failedName);
    // Brings every entry to the goal from the given stage, switching the stage once on the way.
    int drive(const Plan& plan, Stage& stage, Goal goal, bool verify, FsPath& failedName);
    // Whether a name is there; an error other than its absence is returned.
    int exists(const FsPath& path, bool& there);
    int renameEntry(const Plan& plan, const FsPath& from, const FsPath& to, bool leavingOldName);

    FileSystem& fs_;
    int done_ = 0;
    int total_ = 0;
};

} // namespace seqrename
