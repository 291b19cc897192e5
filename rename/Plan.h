#pragma once
// The plan of one sequential rename, built and checked before any file is touched: for each
// entry its present name, the temporary name it passes through and its new name, all inside
// one folder. A plan that cannot run safely is refused with the name that is in the way.

#include "platform/FileSystem.h"

#include <string>
#include <sys/types.h>
#include <vector>

namespace seqrename {

using platform::FileSystem;
using platform::FsPath;

struct PlanEntry {
    FsPath oldName;
    FsPath tempName;
    FsPath newName;
    off_t size = 0;   // the size of the file when the plan was made
    bool folder = false;  // a sub-folder rather than a file (its size plays no part)
};

// What a plan is for: the journal tells a stopped run of one from a stopped run of the other.
enum class Purpose {
    SequentialRename,
    NameConversion,   // names that are not UTF-8 to their decoded form
};

struct Plan {
    FsPath folder;
    std::vector<PlanEntry> entries;
    // Whether the folder's file system treats names that differ only in letter case as one.
    bool caseInsensitive = false;
    // Whether the plan gives the files of an earlier rename their names from before it back.
    bool undo = false;
    Purpose purpose = Purpose::SequentialRename;
};

// How a plan is made: whether sub-folders may be among its entries, and the temporary name of
// entry i (temporaryName below by default).
struct PlanOptions {
    bool foldersToo = false;
    FsPath (*temporaryName)(std::size_t index) = nullptr;
    Purpose purpose = Purpose::SequentialRename;
};

enum class CheckProblem {
    None,
    NotWritable,     // the folder cannot be written (name: the folder)
    Missing,         // an entry is no longer in the folder or is not a file
    NameInUse,       // a temporary or new name belongs to a file outside the order list
    NamesCollide,    // two entries would get the same new name
    BadName,         // a new name is empty, too long, or holds a separator
    Unreadable,      // the folder cannot be listed
    Duplicate,       // an entry appears twice in the order list
};

struct CheckResult {
    CheckProblem problem = CheckProblem::None;
    FsPath name;     // the name that is in the way
    int error = 0;   // errno, where a call failed
    bool ok() const { return problem == CheckProblem::None; }
};

// The temporary name of entry i: "0.tmp", "1.tmp", …
FsPath temporaryName(std::size_t index);

// The case probe of the folder's volume and its file's name (platform/FileSystem.h).
using platform::caseProbeName;
using platform::probeCaseInsensitive;

// Two names as the folder's file system compares them.
std::string comparableName(const FsPath& name, bool caseInsensitive);

// Builds the plan for renaming oldNames[i] to newNames[i] and checks it against the folder:
// every entry is there, the folder is writable, no two new names are the same, and no file
// outside the list (hidden ones included) has a temporary or a new name.
CheckResult buildPlan(FileSystem& fs, const FsPath& folder, const std::vector<FsPath>& oldNames,
                      const std::vector<FsPath>& newNames, Plan& plan, const PlanOptions& options = {});

// The plan that puts back the names of a completed plan, through the same temporary names:
// checks first that every new name is still there with the size its file had (a sub-folder:
// that it is still a folder), then as buildPlan.
CheckResult buildUndoPlan(FileSystem& fs, const Plan& done, Plan& undo);

} // namespace seqrename
