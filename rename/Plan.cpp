/*
 * Turns two parallel lists of names into entries that each pass through a temporary name, then
 * holds the whole set against one listing of the folder. Both builders end in checkAgainstFolder,
 * which fills in the sizes and the case rule and returns the first obstacle it meets. It collects
 * the listed old names first, then the new names, since each later test looks names up in the sets
 * before it. A refused plan may be left partly filled, so the result has to be looked at before
 * the plan is used.
 */
#include "Plan.h"

#include "Journal.h"

#include <cerrno>
#include <climits>
#include <fcntl.h>
#include <unistd.h>
#include <unordered_map>
#include <unordered_set>

namespace seqrename {

FsPath temporaryName(std::size_t index)
{
    return FsPath(std::to_string(index) + ".tmp");
}

// Only the ASCII letters A to Z are folded, "IMG_1.JPG" to "img_1.jpg"; other bytes, those of
// UTF-8 sequences included, pass through unchanged.
std::string comparableName(const FsPath& name, bool caseInsensitive)
{
    std::string s = name.native();
    if (caseInsensitive)
        for (char& c : s)
            if (c >= 'A' && c <= 'Z')
                c = char(c - 'A' + 'a');
    return s;
}

namespace {

bool validName(const FsPath& name)
{
    const std::string& s = name.native();
    // NAME_MAX counts bytes, so a name with multi-byte characters reaches it with fewer letters. A
    // slash would lead into another folder, and a NUL would end the name early in a C call.
    return !s.empty() && s != "." && s != ".." && s.size() <= NAME_MAX && s.find('/') == std::string::npos
        && s.find('\0') == std::string::npos;
}

// Checks the entries against the folder and fills in their sizes.
CheckResult checkAgainstFolder(FileSystem& fs, Plan& plan)
{
    bool caseInsensitive = false;
    // The answer decides how names are keyed below, so the probe has to come before the first key
    // is made.
    if (int e = probeCaseInsensitive(fs, plan.folder, caseInsensitive))
        return {CheckProblem::NotWritable, plan.folder, e};
    plan.caseInsensitive = caseInsensitive;

    std::vector<FsPath> present;
    if (int e = fs.list(plan.folder, present))
        return {CheckProblem::Unreadable, plan.folder, e};
    // Every name in the folder as the file system compares it, with the exact names it holds.
    std::unordered_map<std::string, std::vector<std::string>> inFolder;
    for (const FsPath& p : present)
        inFolder[comparableName(p, caseInsensitive)].push_back(p.native());

    std::unordered_set<std::string> listed;
    for (PlanEntry& e : plan.entries) {
        if (!validName(e.oldName))
            return {CheckProblem::Missing, e.oldName, 0};
        // The second member is false when the key was there already; on a case-insensitive volume
        // "A.jpg" and "a.jpg" therefore count as one entry listed twice.
        if (!listed.insert(comparableName(e.oldName, caseInsensitive)).second)
            return {CheckProblem::Duplicate, e.oldName, 0};
        platform::FileStatus st {};
        if (int err = fs.status(plan.folder / e.oldName, st))
            return {CheckProblem::Missing, e.oldName, err};
        // A folder entry keeps the size 0. A directory whose entry is not marked as a folder goes
        // on to the next test and is refused there.
        if (st.isDir && e.folder)
            continue;
        if (!st.isRegular && !st.isLink)
            return {CheckProblem::Missing, e.oldName, 0};
        e.size = st.size;
    }
    // Tells whether a name is taken by something that will not move. Exchanging a.jpg and b.jpg
    // passes, because both are listed and give up their names first. The set of listed names must
    // be complete by then, so the new names get a loop of their own.
    auto outside = [&](const FsPath& name) {
        const std::string key = comparableName(name, caseInsensitive);
        return inFolder.count(key) > 0 && listed.count(key) == 0;
    };
    std::unordered_set<std::string> newNames;
    for (const PlanEntry& e : plan.entries) {
        if (!validName(e.newName))
            return {CheckProblem::BadName, e.newName, 0};
        if (!newNames.insert(comparableName(e.newName, caseInsensitive)).second)
            return {CheckProblem::NamesCollide, e.newName, 0};
        if (outside(e.newName))
            return {CheckProblem::NameInUse, e.newName, 0};
    }
    for (const PlanEntry& e : plan.entries) {
        const std::string key = comparableName(e.tempName, caseInsensitive);
        // A temporary name must be free of everything, the listed files included.
        if (inFolder.count(key) || newNames.count(key) || listed.count(key))
            return {CheckProblem::NameInUse, e.tempName, 0};
    }
    // A journal in the folder belongs to a rename that has not been finished.
    if (inFolder.count(comparableName(journalName(), caseInsensitive)))
        return {CheckProblem::NameInUse, journalName(), 0};
    return {};
}

} // namespace

CheckResult buildPlan(FileSystem& fs, const FsPath& folder, const std::vector<FsPath>& oldNames,
                      const std::vector<FsPath>& newNames, Plan& plan, const PlanOptions& options)
{
    plan = Plan{};
    plan.folder = folder;
    plan.purpose = options.purpose;
    if (oldNames.size() != newNames.size())
        return {CheckProblem::BadName, {}, 0};
    plan.entries.reserve(oldNames.size());
    FsPath (*temporary)(std::size_t) = options.temporaryName ? options.temporaryName : &temporaryName;
    for (std::size_t i = 0; i < oldNames.size(); ++i) {
        PlanEntry e{oldNames[i], temporary(i), newNames[i], 0};
        if (options.foldersToo) {
            // Whether it is a folder is taken from the folder now; the check below sees to the rest.
            platform::FileStatus st {};
            // The name is tested before it is joined to the folder. If the status call fails the
            // flag stays false, and checkAgainstFolder reports the entry.
            e.folder = validName(oldNames[i]) && fs.status(folder / oldNames[i], st) == 0 && st.isDir;
        }
        plan.entries.push_back(std::move(e));
    }
    return checkAgainstFolder(fs, plan);
}

CheckResult buildUndoPlan(FileSystem& fs, const Plan& done, Plan& undo)
{
    undo = Plan{};
    undo.folder = done.folder;
    undo.purpose = done.purpose;
    undo.entries.reserve(done.entries.size());
    for (const PlanEntry& d : done.entries) {
        platform::FileStatus st {};
        const bool same = fs.status(done.folder / d.newName, st) == 0
            && (d.folder ? st.isDir : (st.isRegular || st.isLink) && st.size == d.size);
        if (!same)
            return {CheckProblem::Missing, d.newName, 0};
        // Old and new names change places while the temporary name is carried over, so a plan made
        // with its own temporaryName function is undone through those same names. The size 0 is
        // filled in by the check.
        undo.entries.push_back({d.newName, d.tempName, d.oldName, 0, d.folder});
    }
    undo.undo = true;
    return checkAgainstFolder(fs, undo);
}

} // namespace seqrename
