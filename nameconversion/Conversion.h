#pragma once
// Turning the names of a folder's entries that are not UTF-8 into their CP932 reading in UTF-8,
// through the sequential rename's checked plans, journal and runner: one plan per folder (the
// folder itself first, then, when asked, every sub-folder under the name it is given), every
// plan checked before anything moves, and a failure undoing what was done, in reverse order.

#include "rename/Plan.h"
#include "rename/Runner.h"

#include <functional>
#include <string>
#include <vector>

namespace nameconv {

using platform::FileSystem;
using platform::FsPath;

// The number of entries of the folder whose names are not UTF-8; -1 when it cannot be listed.
int countForeignNames(FileSystem& fs, const FsPath& folder);

// One entry that gets a new name, as paths relative to the converted folder.
struct Renaming {
    FsPath oldPath;
    FsPath newPath;
    bool folder = false;
};

struct Conversion {
    FsPath root;
    // In the order they run: the root's own first; each plan's folder is the path it has once
    // the plans before it have run.
    std::vector<seqrename::Plan> plans;
    std::vector<Renaming> renamings;
    // Names that are not CP932 either, left as they are (relative to the root).
    std::vector<FsPath> undecodable;
    bool empty() const { return renamings.empty(); }
};

struct Refusal {
    seqrename::CheckResult check;
    FsPath folder;   // the folder whose plan was refused, as it is now
    bool ok() const { return check.ok(); }
};

// Lists the folder (and, with subFolders, every sub-folder below it; symbolic links are not
// followed), decodes the names and checks every plan: a new name that exists already, two
// entries given one new name, a name the file system refuses (too long once in UTF-8), a
// folder that cannot be changed. Nothing is renamed. A refused conversion has no plans; its
// renamings and left-alone names are those found up to the refusal.
Refusal prepare(FileSystem& fs, const FsPath& root, bool subFolders, Conversion& out);

// The plans that give the names back, in the order they must run (the last plan's first),
// all checked against the folders as they are now.
Refusal prepareUndo(FileSystem& fs, const std::vector<seqrename::Plan>& done, std::vector<seqrename::Plan>& undo);

struct Outcome {
    enum class Kind {
        Done,      // every plan ran
        PutBack,   // a step failed; every name is as it was before
        Partly,    // a step failed and some folders could not be given their names back
        Stranded,  // a step failed in a folder whose journal stays for the next visit
    };
    Kind kind = Kind::Done;
    int error = 0;
    FsPath path;   // the entry or journal the failed step was about
    bool done() const { return kind == Kind::Done; }
};

// Runs the plans in order with one progress over all of them.
Outcome runPlans(FileSystem& fs, const std::vector<seqrename::Plan>& plans,
                 const std::function<void(int done, int total)>& progress = {});

// Where a path under the converted folder is after the renamings (or, backwards, before them).
FsPath follow(const Conversion& conversion, const FsPath& path, bool backwards = false);
// Whether the path is an entry renamed by the conversion or lies in a renamed folder.
bool touches(const Conversion& conversion, const FsPath& path);

// The temporary name of entry i of a conversion's plan.
FsPath conversionTemporaryName(std::size_t index);

// A name or relative path as bytes to read: a UTF-8 part as it is, in another part every byte
// above ASCII as \xNN.
std::string escapedName(const std::string& bytes);

} // namespace nameconv
