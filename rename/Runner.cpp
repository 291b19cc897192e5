/*
 * Takes a plan's files from their old names to their new ones by way of temporary names, or back
 * again. The detour lets two files swap names without either meeting the other. drive() goes
 * through one or two stages, moveAll() renames entry by entry within a stage, and the journal
 * records on disk which stage the folder is in. run() starts afresh and turns back after a
 * failure, while resume() continues from a journal and checks where each file is. Both reset the
 * counters done_ and total_ that the progress callback reports, so a Runner handles one run at a
 * time.
 */
#include "Runner.h"

#include <cerrno>
#include <sys/stat.h>

namespace seqrename {

namespace {

// The two names of an entry in a stage: where it comes from and where it goes, toward a goal.
std::pair<const FsPath*, const FsPath*> namesOf(const PlanEntry& e, Stage stage, Goal goal)
{
    // The pointers lead into the entry itself, so it must outlive them. Toward the old names the
    // pairs are turned round: in the second stage a file goes from newName to tempName.
    if (stage == Stage::OldOrTemporary)
        return goal == Goal::NewNames ? std::pair{&e.oldName, &e.tempName} : std::pair{&e.tempName, &e.oldName};
    return goal == Goal::NewNames ? std::pair{&e.tempName, &e.newName} : std::pair{&e.newName, &e.tempName};
}

// The stage the goal ends in: the new names are in the second stage, the old in the first.
Stage goalStage(Goal goal)
{
    return goal == Goal::NewNames ? Stage::TemporaryOrNew : Stage::OldOrTemporary;
}

} // namespace

int Runner::exists(const FsPath& path, bool& there)
{
    platform::FileStatus st {};
    const int e = fs_.status(path, st);
    there = e == 0;
    // Absence is an answer and not an error: it returns 0 with there set to false.
    return e == ENOENT || e == ENOTDIR ? 0 : e;
}

int Runner::renameEntry(const Plan& plan, const FsPath& from, const FsPath& to, bool leavingOldName)
{
    const FsPath source = plan.folder / from;
    int e = fs_.rename(source, plan.folder / to, false);
    if ((e == EACCES || e == EPERM) && leavingOldName) {
        // What a read-only file causes on some volumes: give the owner write permission (the
        // "normal" attributes) and try once more.
        platform::FileStatus st {};
        // The mask drops the file-type bits that the status also holds: a mode of 0100444 is set
        // as 0644. If any step here fails, e still holds the first rename's error.
        if (fs_.status(source, st) == 0 && st.isRegular && fs_.setMode(source, (st.mode | S_IWUSR) & 07777) == 0)
            e = fs_.rename(source, plan.folder / to, false);
    }
    return e;
}

int Runner::moveAll(const Plan& plan, Stage stage, Goal goal, bool verify, FsPath& failedName)
{
    for (const PlanEntry& entry : plan.entries) {
        const auto [from, to] = namesOf(entry, stage, goal);
        if (verify) {
            bool atFrom = false, atTo = false;
            if (int e = exists(plan.folder / *from, atFrom)) {
                failedName = *from;
                return e;
            }
            if (int e = exists(plan.folder / *to, atTo)) {
                failedName = *to;
                return e;
            }
            // This entry was moved before the stop or failure, so it counts as done without a
            // rename.
            if (atTo && !atFrom) {
                ++done_;
                continue;
            }
            if (!atFrom) {
                failedName = *from;
                return ENOENT;
            }
            // Both names exist, so moving on would put one file in the way of another; the run
            // stops instead.
            if (atTo) {
                failedName = *to;
                return EEXIST;
            }
        }
        const bool leavingOld = stage == Stage::OldOrTemporary && goal == Goal::NewNames;
        if (int e = renameEntry(plan, *from, *to, leavingOld)) {
            failedName = *from;
            return e;
        }
        ++done_;
        if (progress)
            progress(done_, total_);
    }
    return 0;
}

int Runner::drive(const Plan& plan, Stage& stage, Goal goal, bool verify, FsPath& failedName)
{
    if (stage != goalStage(goal)) {
        // Every entry to its temporary name within this stage, then the switch to the other.
        if (int e = moveAll(plan, stage, goal, verify, failedName))
            return e;
        // The renames must reach the disk before the journal names the next stage. Otherwise a
        // stop could leave a file under its old name while the journal says temporary or new, and
        // locate() would count it as missing.
        if (int e = fs_.syncDir(plan.folder)) {
            failedName = journalName();
            return e;
        }
        if (int e = writeJournal(fs_, plan, goalStage(goal), false)) {
            failedName = journalName();
            return e;
        }
        // Changed only after the journal is written. If that fails, run() still sees the old stage
        // and can lead the temporary names back from there.
        stage = goalStage(goal);
    }
    return moveAll(plan, stage, goal, verify, failedName);
}

RunResult Runner::run(const Plan& plan)
{
    RunResult result;
    done_ = 0;
    // Two renames for each entry: 35 files make 70 steps.
    total_ = int(plan.entries.size()) * 2;
    Stage stage = Stage::OldOrTemporary;
    if (int e = writeJournal(fs_, plan, stage, true))
        return {RunResult::Kind::NotStarted, e, journalName()};
    FsPath failed;
    const int e = drive(plan, stage, Goal::NewNames, false, failed);
    if (!e) {
        removeJournal(fs_, plan.folder);
        return result;
    }
    result.error = e;
    result.name = failed;
    // Put every name back, looking where each file is.
    total_ = done_ * 2;
    done_ = 0;
    // An error on the way back is dropped; the result keeps the first one, which caused the
    // return.
    FsPath ignored;
    if (drive(plan, stage, Goal::OldNames, true, ignored) == 0) {
        result.kind = RunResult::Kind::PutBack;
        removeJournal(fs_, plan.folder);
    } else {
        result.kind = RunResult::Kind::Stranded;
    }
    return result;
}

RunResult Runner::resume(const Plan& plan, Stage stage, Goal goal)
{
    RunResult result;
    done_ = 0;
    // One stage is left if the journal is already in the goal's stage, otherwise two.
    total_ = int(plan.entries.size()) * (stage == goalStage(goal) ? 1 : 2);
    FsPath failed;
    if (int e = drive(plan, stage, goal, true, failed)) {
        result.kind = RunResult::Kind::Stranded;
        result.error = e;
        result.name = failed;
        return result;
    }
    if (int e = removeJournal(fs_, plan.folder)) {
        // Every file is where it should be; only the journal could not go.
        result.error = e;
        // kind stays Done here, so a caller has to look at error as well as done() to notice the
        // journal.
        result.name = journalName();
    }
    return result;
}

Whereabouts Runner::locate(const Plan& plan, Stage stage)
{
    Whereabouts w;
    for (const PlanEntry& e : plan.entries) {
        // The stage decides which two names are looked at. In the second stage a file found only
        // under newName adds to atNew, and atOld stays 0.
        const FsPath& first = stage == Stage::OldOrTemporary ? e.oldName : e.tempName;
        const FsPath& second = stage == Stage::OldOrTemporary ? e.tempName : e.newName;
        bool a = false, b = false;
        exists(plan.folder / first, a);
        exists(plan.folder / second, b);
        if (a && b)
            ++w.conflicting;
        else if (!a && !b)
            ++w.missing;
        else if (b)
            (stage == Stage::OldOrTemporary ? w.atTemporary : w.atNew)++;
        else
            (stage == Stage::OldOrTemporary ? w.atOld : w.atTemporary)++;
    }
    return w;
}

} // namespace seqrename
