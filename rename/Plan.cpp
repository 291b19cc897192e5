#include "Plan.h"

#include "Journal.h"

#include <cerrno>
#include <climits>
#include <fcntl.h>
#include <unistd.h>
#include <unordered_map>
#include <unordered_set>

namespace seqrename {

FsPath caseProbeName()
{
    return FsPath(".kestrov-case-probe");
}

FsPath temporaryName(std::size_t index)
{
    return FsPath(std::to_string(index) + ".tmp");
}

std::string comparableName(const FsPath& name, bool caseInsensitive)
{
    std::string s = name.native();
    if (caseInsensitive)
        for (char& c : s)
            if (c >= 'A' && c <= 'Z')
                c = char(c - 'A' + 'a');
    return s;
}

int probeCaseInsensitive(FileSystem& fs, const FsPath& folder, bool& caseInsensitive)
{
    const std::string name = caseProbeName().native();
    std::string upper = name;
    for (char& c : upper)
        if (c >= 'a' && c <= 'z')
            c = char(c - 'a' + 'A');
    // A probe left by a stop of the program is the album's own.
    platform::FileStatus stale {};
    if (fs.status(folder / name, stale) == 0 && stale.isRegular)
        fs.removeFile(folder / name);
    int fd = -1;
    if (int e = fs.createExclusive(folder / name, 0600, fd))
        return e;
    fs.close(fd);
    platform::FileStatus lower {}, other {};
    caseInsensitive = false;
    if (fs.status(folder / name, lower) == 0 && fs.status(folder / upper, other) == 0)
        caseInsensitive = platform::sameFile(lower, other);
    fs.removeFile(folder / name);
    return 0;
}

namespace {

bool validName(const FsPath& name)
{
    const std::string& s = name.native();
    return !s.empty() && s != "." && s != ".." && s.size() <= NAME_MAX && s.find('/') == std::string::npos
        && s.find('\0') == std::string::npos;
}

// Checks the entries against the folder and fills in their sizes.
CheckResult checkAgainstFolder(FileSystem& fs, Plan& plan)
{
    bool caseInsensitive = false;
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
        if (!listed.insert(comparableName(e.oldName, caseInsensitive)).second)
            return {CheckProblem::Duplicate, e.oldName, 0};
        platform::FileStatus st {};
        if (int err = fs.status(plan.folder / e.oldName, st))
            return {CheckProblem::Missing, e.oldName, err};
        if (!st.isRegular && !st.isLink)
            return {CheckProblem::Missing, e.oldName, 0};
        e.size = st.size;
    }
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
                      const std::vector<FsPath>& newNames, Plan& plan)
{
    plan = Plan{};
    plan.folder = folder;
    if (oldNames.size() != newNames.size())
        return {CheckProblem::BadName, {}, 0};
    plan.entries.reserve(oldNames.size());
    for (std::size_t i = 0; i < oldNames.size(); ++i)
        plan.entries.push_back({oldNames[i], temporaryName(i), newNames[i], 0});
    return checkAgainstFolder(fs, plan);
}

CheckResult buildUndoPlan(FileSystem& fs, const Plan& done, Plan& undo)
{
    undo = Plan{};
    undo.folder = done.folder;
    undo.entries.reserve(done.entries.size());
    for (std::size_t i = 0; i < done.entries.size(); ++i) {
        const PlanEntry& d = done.entries[i];
        platform::FileStatus st {};
        if (fs.status(done.folder / d.newName, st) != 0 || (!st.isRegular && !st.isLink) || st.size != d.size)
            return {CheckProblem::Missing, d.newName, 0};
        undo.entries.push_back({d.newName, temporaryName(i), d.oldName, 0});
    }
    return checkAgainstFolder(fs, undo);
}

} // namespace seqrename
