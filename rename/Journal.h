#pragma once
// The journal of a sequential rename: a hidden file in the renamed folder that holds the
// whole plan and the stage the rename is in, so that a rename stopped by a crash or a power
// cut can be finished or undone the next time the folder is opened.
//
// Every entry of a plan is, at any moment, under exactly one of two names that the stage
// tells: in the first stage under its old or its temporary name, in the second under its
// temporary or its new name. The two names of a stage never belong to another entry, so the
// folder itself says how far each entry got; the journal changes only when the stage does,
// and only once every entry is under its temporary name and that is on disk.

#include "Plan.h"

#include <string>

namespace seqrename {

enum class Stage {
    OldOrTemporary,
    TemporaryOrNew,
};

// ".kestrov-rename-journal"
FsPath journalName();

std::string serializeJournal(const Plan& plan, Stage stage);
// False when the text is not a complete journal.
bool parseJournal(const std::string& text, const FsPath& folder, Plan& plan, Stage& stage);

// Writes the journal beside the files and flushes it and the folder. The first write refuses
// to replace a journal that is already there (EEXIST).
int writeJournal(FileSystem& fs, const Plan& plan, Stage stage, bool first);
// ENOENT when the folder has no journal, EINVAL when it cannot be read as one.
int readJournal(FileSystem& fs, const FsPath& folder, Plan& plan, Stage& stage);
// Flushes the folder (so that every rename is on disk) and then removes the journal.
int removeJournal(FileSystem& fs, const FsPath& folder);
bool hasJournal(FileSystem& fs, const FsPath& folder);
// What a folder holds of an unfinished rename: first removes the album's own scratch files
// that a stop can leave (the unfinished copy of a journal, the case probe), then reads the
// journal. ENOENT when there is none.
int findUnfinished(FileSystem& fs, const FsPath& folder, Plan& plan, Stage& stage);

} // namespace seqrename
