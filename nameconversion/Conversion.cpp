#include "Conversion.h"

#include "Cp932.h"

#include <algorithm>
#include <map>
#include <set>
#include <utility>

namespace nameconv {

using seqrename::CheckProblem;
using seqrename::Plan;

FsPath conversionTemporaryName(std::size_t index)
{
    return FsPath(".kestrov-utf8-" + std::to_string(index) + ".tmp");
}

int countForeignNames(FileSystem& fs, const FsPath& folder)
{
    std::vector<FsPath> names;
    if (fs.list(folder, names))
        return -1;
    return int(std::count_if(names.begin(), names.end(), [](const FsPath& n) { return !isUtf8(n.native()); }));
}

std::string escapedName(const std::string& bytes)
{
    static const char digits[] = "0123456789ABCDEF";
    std::string out;
    // Part by part of a path: a UTF-8 part stays as it is; in any other every byte above ASCII
    // is written out, since pairs of Shift-JIS bytes can happen to read as UTF-8 characters.
    std::size_t from = 0;
    for (;;) {
        const std::size_t to = std::min(bytes.find('/', from), bytes.size());
        const std::string_view part = std::string_view(bytes).substr(from, to - from);
        if (isUtf8(part)) {
            out.append(part);
        } else {
            for (const char ch : part) {
                const unsigned char c = static_cast<unsigned char>(ch);
                if (c < 0x80) {
                    out.push_back(ch);
                    continue;
                }
                out += "\\x";
                out += digits[c >> 4];
                out += digits[c & 15];
            }
        }
        if (to == bytes.size())
            return out;
        out.push_back('/');
        from = to + 1;
    }
}

namespace {

struct Walker {
    FileSystem& fs;
    bool subFolders;
    Conversion& out;
    // The folders walked, by device and inode: a folder reached again through another path (a
    // bind mount, a damaged volume's directory loop) would be planned twice, its second plan
    // failing once the first has run, and loops would make the walk endless.
    std::set<std::pair<dev_t, ino_t>> walked;

    // now: the folder as it is; later: where it is once the plans before its own have run;
    // oldRel and newRel: the same relative to the root.
    Refusal walk(const FsPath& now, const FsPath& later, const FsPath& oldRel, const FsPath& newRel, int depth)
    {
        platform::FileStatus self {};
        if (fs.status(now, self) == 0 && !walked.insert({self.device, self.inode}).second)
            return {};
        std::vector<FsPath> names;
        if (int e = fs.list(now, names))
            return {{CheckProblem::Unreadable, now, e}, now};
        std::sort(names.begin(), names.end());
        std::vector<FsPath> oldNames, newNames;
        struct Sub {
            FsPath before, after;
        };
        std::vector<Sub> subs;
        for (const FsPath& name : names) {
            platform::FileStatus st {};
            if (fs.status(now / name, st))
                continue;  // gone since the listing; nothing of it is renamed
            const bool descend = st.isDir && subFolders;
            if (isUtf8(name.native())) {
                if (descend)
                    subs.push_back({name, name});
                continue;
            }
            const std::optional<std::string> decoded =
                st.isDir || st.isRegular || st.isLink ? cp932ToUtf8(name.native()) : std::nullopt;
            if (!decoded) {
                out.undecodable.push_back(oldRel / name);
                if (descend)
                    subs.push_back({name, name});
                continue;
            }
            oldNames.push_back(name);
            newNames.push_back(FsPath(*decoded));
            out.renamings.push_back({oldRel / name, newRel / *decoded, st.isDir});
            if (descend)
                subs.push_back({name, FsPath(*decoded)});
        }
        if (!oldNames.empty()) {
            if (int e = fs.mayChange(now))
                return {{CheckProblem::NotWritable, now, e}, now};
            Plan plan;
            const seqrename::PlanOptions options{true, &conversionTemporaryName, seqrename::Purpose::NameConversion};
            const seqrename::CheckResult check = seqrename::buildPlan(fs, now, oldNames, newNames, plan, options);
            if (!check.ok())
                return {check, now};
            plan.folder = later;
            out.plans.push_back(std::move(plan));
        }
        // Deeper than any real tree; a bound all the same.
        if (depth >= 256)
            return {};
        for (const Sub& s : subs) {
            const Refusal r = walk(now / s.before, later / s.after, oldRel / s.before, newRel / s.after, depth + 1);
            if (!r.ok())
                return r;
        }
        return {};
    }
};

// The path relative to the root, component by component; false when it is not under the root.
bool relativeTo(const FsPath& root, const FsPath& path, FsPath& rel)
{
    auto r = root.begin();
    auto p = path.begin();
    for (; r != root.end(); ++r) {
        if (r->empty())
            continue;  // a trailing separator
        while (p != path.end() && p->empty())
            ++p;
        if (p == path.end() || *p != *r)
            return false;
        ++p;
    }
    rel.clear();
    for (; p != path.end(); ++p)
        if (!p->empty())
            rel /= *p;
    return true;
}

} // namespace

Refusal prepare(FileSystem& fs, const FsPath& root, bool subFolders, Conversion& out)
{
    out = Conversion{};
    out.root = root;
    Walker walker{fs, subFolders, out, {}};
    const Refusal r = walker.walk(root, root, {}, {}, 0);
    // A refused conversion keeps what it found, up to the refusal, for the question to show.
    if (!r.ok())
        out.plans.clear();
    return r;
}

Refusal prepareUndo(FileSystem& fs, const std::vector<Plan>& done, std::vector<Plan>& undo)
{
    undo.clear();
    for (auto it = done.rbegin(); it != done.rend(); ++it) {
        Plan u;
        const seqrename::CheckResult check = seqrename::buildUndoPlan(fs, *it, u);
        if (!check.ok()) {
            undo.clear();
            return {check, it->folder};
        }
        undo.push_back(std::move(u));
    }
    return {};
}

Outcome runPlans(FileSystem& fs, const std::vector<Plan>& plans, const std::function<void(int, int)>& progress)
{
    int total = 0;
    for (const Plan& p : plans)
        total += int(p.entries.size()) * 2;
    int base = 0;
    for (std::size_t k = 0; k < plans.size(); ++k) {
        seqrename::Runner runner(fs);
        runner.progress = [&](int done, int) {
            if (progress)
                progress(base + done, total);
        };
        const seqrename::RunResult result = runner.run(plans[k]);
        if (result.done()) {
            base += int(plans[k].entries.size()) * 2;
            continue;
        }
        Outcome outcome;
        outcome.error = result.error;
        outcome.path = plans[k].folder / result.name;
        if (result.kind == seqrename::RunResult::Kind::Stranded) {
            outcome.kind = Outcome::Kind::Stranded;
            return outcome;
        }
        // This plan put its own names back; the folders done before it get theirs back too,
        // the last one first.
        outcome.kind = Outcome::Kind::PutBack;
        for (std::size_t j = k; j-- > 0;) {
            Plan back;
            if (!seqrename::buildUndoPlan(fs, plans[j], back).ok()) {
                outcome.kind = Outcome::Kind::Partly;
                continue;
            }
            const seqrename::RunResult undone = seqrename::Runner(fs).run(back);
            if (undone.kind == seqrename::RunResult::Kind::Stranded)
                outcome.kind = Outcome::Kind::Stranded;
            else if (!undone.done() && outcome.kind == Outcome::Kind::PutBack)
                outcome.kind = Outcome::Kind::Partly;
        }
        return outcome;
    }
    return {};
}

FsPath follow(const Conversion& conversion, const FsPath& path, bool backwards)
{
    FsPath rel;
    if (!relativeTo(conversion.root, path, rel) || rel.empty())
        return path;
    std::map<std::string, FsPath> moved;
    for (const Renaming& r : conversion.renamings)
        moved[(backwards ? r.newPath : r.oldPath).native()] = backwards ? r.oldPath : r.newPath;
    FsPath source, target;
    for (const FsPath& part : rel) {
        source /= part;
        const auto it = moved.find(source.native());
        target = it != moved.end() ? it->second : target / part;
    }
    return conversion.root / target;
}

bool touches(const Conversion& conversion, const FsPath& path)
{
    FsPath rel;
    if (!relativeTo(conversion.root, path, rel))
        return false;
    std::vector<std::string> renamed;
    for (const Renaming& r : conversion.renamings)
        renamed.push_back(r.oldPath.native());
    std::sort(renamed.begin(), renamed.end());
    FsPath source;
    for (const FsPath& part : rel) {
        source /= part;
        if (std::binary_search(renamed.begin(), renamed.end(), source.native()))
            return true;
    }
    return false;
}

} // namespace nameconv
