// Random folders, random orders, stray files named like the temporary or the new names, and a
// failure or a stop at a random step, followed by recovery or undo: no picture may be lost,
// overwritten or left under a temporary name.
//
// The run is fixed by its seed: KESTROV_RENAME_SEED (default below) and KESTROV_RENAME_CASES
// (default 300) choose it, KESTROV_RENAME_FILES (default 500) the largest folder;
// scripts/rename-property-long.sh runs folders of 10,000 files.

#include "RenameFixtures.h"
#include "nameconversion/Conversion.h"
#include "platform/fake/FaultyFileSystem.h"
#include "rename/Journal.h"
#include "rename/Plan.h"
#include "rename/Runner.h"

#include <gtest/gtest.h>
#include <rapidcheck.h>

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <optional>
#include <random>

using namespace seqrename;
using renametest::Folder;
using renametest::readFolder;
using renametest::writeFolder;

namespace {

int envInt(const char* name, int fallback)
{
    const char* v = std::getenv(name);
    return v && *v ? std::atoi(v) : fallback;
}

std::string newName(const std::string& base, int number, const std::string& ext)
{
    std::string digits = std::to_string(number);
    if (digits.size() < 4)
        digits.insert(0, 4 - digits.size(), '0');
    return base + digits + ext;
}

// Names the folder may start with: some already numbered like the new names, some plain,
// some with Shift-JIS bytes or upper-case extensions.
std::string startName(int i, int style)
{
    static const char* exts[] = {".jpg", ".JPG", ".gif", ".bmp"};
    const std::string ext = exts[(i + style) % 4];
    switch (style % 4) {
    case 0:
        return newName("PIC", i + 1, ext);
    case 1:
        return "photo" + std::to_string(i) + ext;
    case 2:
        return "\x8e\xca\x90\x5e" + std::to_string(i) + ext;
    default:
        return newName("PIC", i * 2 + 1, ext);
    }
}

enum class Trouble { None, Failure, Stop };

// Whether the folder holds exactly the expected files; the first difference goes to the log
// (a whole folder would be too long to read).
bool holds(const std::string& dir, const Folder& expected)
{
    const Folder now = readFolder(dir);
    if (now == expected)
        return true;
    for (const auto& [name, contents] : now)
        if (!expected.count(name) || expected.at(name) != contents) {
            RC_LOG() << "unexpected: " << name << "\n";
            return false;
        }
    for (const auto& [name, contents] : expected)
        if (!now.count(name)) {
            RC_LOG() << "missing: " << name << "\n";
            return false;
        }
    return false;
}

void renameProperty(int maxFiles, bool exact)
{
    const int n = exact ? maxFiles : *rc::gen::inRange(1, maxFiles + 1);
    const int style = *rc::gen::inRange(0, 4);
    const int strays = *rc::gen::weightedOneOf<int>({{6, rc::gen::just(0)}, {1, rc::gen::inRange(1, 4)}});
    const Trouble trouble = *rc::gen::element(Trouble::None, Trouble::Failure, Trouble::Stop);
    const bool undoAfter = *rc::gen::arbitrary<bool>();
    const bool recoverForward = *rc::gen::arbitrary<bool>();
    const int error = *rc::gen::element(EIO, ENOSPC, EACCES, EPERM, EROFS);
    // The step at which the trouble starts, anywhere in the journal, checks and renames.
    const int at = *rc::gen::inRange(1, 6 * n + 40);
    const unsigned shuffleSeed = *rc::gen::arbitrary<unsigned>();

    renametest::ScratchDir tmp;
    RC_ASSERT(tmp.isValid());
    const std::string dir = tmp.path();

    Folder start;
    std::vector<FsPath> order;
    for (int i = 0; i < n; ++i) {
        const std::string name = startName(i, style);
        if (start.count(name))
            continue;
        start[name] = "contents of " + std::to_string(i) + " " + name;
        order.push_back(name);
    }
    std::mt19937 shuffle(shuffleSeed);
    std::shuffle(order.begin(), order.end(), shuffle);
    std::vector<FsPath> targets;
    for (std::size_t i = 0; i < order.size(); ++i) {
        const std::string& old = order[i].native();
        targets.push_back(newName("PIC", int(i) + 1, old.substr(old.size() - 4)));
    }
    // Stray files outside the order list: a temporary name, or a hidden or folder-less file
    // holding a new name.
    std::vector<std::string> strayNames;
    for (int s = 0; s < strays; ++s) {
        const int k = *rc::gen::inRange(0, int(order.size()));
        strayNames.push_back(*rc::gen::arbitrary<bool>() ? std::to_string(k) + ".tmp" : "." + targets[std::size_t(k)].native());
    }
    for (const std::string& s : strayNames) {
        if (s[0] == '.') {
            // A hidden new name: the plan gives this entry the hidden name too.
            const std::string visible = s.substr(1);
            for (FsPath& t : targets)
                if (t.native() == visible)
                    t = s;
        }
        start[s] = "stray " + s;
    }
    writeFolder(dir, start);

    // What the folder must hold when every entry has its new name.
    Folder finished;
    for (const auto& [name, contents] : start)
        if (std::find(order.begin(), order.end(), FsPath(name)) == order.end())
            finished[name] = contents;
    for (std::size_t i = 0; i < order.size(); ++i)
        finished[targets[i].native()] = start[order[i].native()];

    platform::fake::FaultyFileSystem faulty;
    renametest::StoppingFileSystem stopping;
    platform::FileSystem& fs = trouble == Trouble::Stop ? static_cast<platform::FileSystem&>(stopping) : faulty;
    if (trouble == Trouble::Failure)
        faulty.reset(at, error);
    if (trouble == Trouble::Stop)
        stopping.stopAt = at;

    // After a stop, the album opens the folder again: it clears its own leftovers and takes
    // up a journal it finds, toward the new names or back to the old ones.
    auto reopen = [&](Folder expectedWithoutJournal) {
        Plan found;
        Stage stage {};
        const int e = findUnfinished(platform::posixFileSystem(), FsPath(dir), found, stage);
        if (e == ENOENT) {
            RC_ASSERT(holds(dir, expectedWithoutJournal));
            return expectedWithoutJournal == finished;
        }
        RC_ASSERT(e == 0);
        const Whereabouts w = Runner(platform::posixFileSystem()).locate(found, stage);
        RC_ASSERT(w.missing == 0 && w.conflicting == 0);
        // A journal whose files all have the one set of names or the other asks nothing.
        const int n = int(found.entries.size());
        Goal goal = recoverForward ? Goal::NewNames : Goal::OldNames;
        if (w.atNew == n)
            goal = Goal::NewNames;
        else if (w.atOld == n)
            goal = Goal::OldNames;
        RC_ASSERT(Runner(platform::posixFileSystem()).resume(found, stage, goal).done());
        RC_ASSERT(holds(dir, (goal == Goal::NewNames ? finished : start)));
        return goal == Goal::NewNames;
    };

    Plan plan;
    const CheckResult check = buildPlan(fs, FsPath(dir), order, targets, plan);
    const bool mustRefuse = !strayNames.empty();
    if (!check.ok()) {
        RC_ASSERT(mustRefuse || trouble != Trouble::None);
        if (trouble == Trouble::Stop)
            reopen(start);
        RC_ASSERT(holds(dir, start));
        return;
    }
    RC_ASSERT(!mustRefuse);
    const RunResult result = Runner(fs).run(plan);
    if (trouble != Trouble::Stop && !result.done())
        RC_ASSERT(result.kind == RunResult::Kind::PutBack || result.kind == RunResult::Kind::NotStarted);
    const bool renamed = reopen(result.done() ? finished : start);
    if (!renamed)
        return;
    if (!undoAfter)
        return;
    // Undo, once more with the trouble at a random step.
    Plan undo;
    faulty.reset(trouble == Trouble::Failure ? at : 0, error);
    stopping.steps = 0;
    stopping.stopAt = 0;
    const CheckResult again = buildUndoPlan(faulty, plan, undo);
    if (!again.ok()) {
        RC_ASSERT(trouble == Trouble::Failure);
        RC_ASSERT(holds(dir, finished));
        return;
    }
    const RunResult back = Runner(faulty).run(undo);
    RC_ASSERT(holds(dir, (back.done() ? start : finished)));
}

TEST(RenameProperty, NoPictureIsLostOverwrittenOrStranded)
{
    rc::detail::TestParams params = rc::detail::configuration().testParams;
    if (!std::getenv("RC_PARAMS")) {
        params.seed = std::uint64_t(envInt("KESTROV_RENAME_SEED", 20261218));
        params.maxSuccess = envInt("KESTROV_RENAME_CASES", 300);
    }
    const int maxFiles = envInt("KESTROV_RENAME_FILES", 500);
    const bool exact = envInt("KESTROV_RENAME_EXACT", 0) != 0;
    rc::detail::TestMetadata metadata;
    metadata.id = "RenameProperty/NoPictureIsLostOverwrittenOrStranded";
    const rc::detail::TestResult result =
        rc::detail::checkTestable([&] { renameProperty(maxFiles, exact); }, metadata, params);
    std::ostringstream message;
    rc::detail::printResultMessage(result, message);
    EXPECT_TRUE(result.is<rc::detail::SuccessResult>()) << message.str();
}

// The name conversion's plan of one folder (Shift-JIS names of files and of a sub-folder beside
// UTF-8 ones and one that is not CP932), stopped at every step in turn, the stop's own journal
// taken up on the next visit toward the new names or back to the old ones, and the same for the
// undo of a finished conversion: every entry ends under one whole set of names, byte-exact.
TEST(RenameProperty, ANameConversionStoppedAtAnyStepIsFinishedOrUndoneFromItsJournal)
{
    const Folder start = {
        {"\x83\x65\x83\x58\x83\x67.jpg", "test"},
        {"\x8e\xca\x90\x5e", "<dir>"},
        {"\x8e\xca\x90\x5e/inside.jpg", "inside"},
        {"\x87\x40\x87\x41.gif", "circled"},
        {"\x80\xff.bmp", "not CP932"},
        {"plain.jpg", "plain"},
        {"0.tmp", "a stray of the sequential rename"},
    };
    const Folder converted = {
        {"テスト.jpg", "test"},
        {"写真", "<dir>"},
        {"写真/inside.jpg", "inside"},
        {"①②.gif", "circled"},
        {"\x80\xff.bmp", "not CP932"},
        {"plain.jpg", "plain"},
        {"0.tmp", "a stray of the sequential rename"},
    };
    platform::FileSystem& real = platform::posixFileSystem();
    // After a stop the folder is opened again: its leftovers go and a journal is taken up.
    // Returns the names it took the entries to, if it found a journal; as the album does, a
    // journal whose entries all have one set of names is finished toward that set.
    auto reopen = [&](const std::string& dir, Goal goal) -> std::optional<Goal> {
        Plan found;
        Stage stage {};
        const int e = findUnfinished(real, FsPath(dir), found, stage);
        if (e == ENOENT)
            return std::nullopt;
        EXPECT_EQ(e, 0);
        EXPECT_EQ(found.purpose, Purpose::NameConversion);
        const Whereabouts w = Runner(real).locate(found, stage);
        EXPECT_EQ(w.missing + w.conflicting, 0);
        const int n = int(found.entries.size());
        if (w.atNew == n)
            goal = Goal::NewNames;
        else if (w.atOld == n)
            goal = Goal::OldNames;
        EXPECT_TRUE(Runner(real).resume(found, stage, goal).done());
        return goal;
    };
    for (const bool undoing : {false, true})
        for (const Goal goal : {Goal::NewNames, Goal::OldNames})
            for (int stopAt = 1;; ++stopAt) {
                SCOPED_TRACE(testing::Message() << (undoing ? "undo" : "conversion") << " toward "
                                                << (goal == Goal::NewNames ? "new" : "old") << " names, stop at step " << stopAt);
                renametest::ScratchDir tmp;
                ASSERT_TRUE(tmp.isValid());
                renametest::writeTree(tmp.path(), start);
                nameconv::Conversion conversion;
                ASSERT_TRUE(nameconv::prepare(real, FsPath(tmp.path()), false, conversion).ok());
                ASSERT_EQ(conversion.plans.size(), 1u);
                std::vector<Plan> plans = conversion.plans;
                if (undoing) {
                    ASSERT_TRUE(nameconv::runPlans(real, plans).done());
                    std::vector<Plan> undo;
                    ASSERT_TRUE(nameconv::prepareUndo(real, plans, undo).ok());
                    plans = undo;
                }
                const Folder before = undoing ? converted : start;
                const Folder after = undoing ? start : converted;
                renametest::StoppingFileSystem stopping;
                stopping.stopAt = stopAt;
                const nameconv::Outcome outcome = nameconv::runPlans(stopping, plans);
                const bool stopped = stopping.steps >= stopAt;
                const std::optional<Goal> took = reopen(tmp.path(), goal);
                const Folder now = renametest::readTree(tmp.path());
                if (!stopped) {
                    EXPECT_TRUE(outcome.done());
                    EXPECT_EQ(now, after);
                    break;
                }
                // A journal takes every entry where it was sent; without one (a stop before
                // the journal, or after its removal) the names are all old or all new.
                if (took) {
                    EXPECT_EQ(now, *took == Goal::NewNames ? after : before);
                } else {
                    EXPECT_TRUE(now == after || now == before) << "a mixture of names";
                }
                ASSERT_LT(stopAt, 200) << "the run never ends";
            }
}

} // namespace
