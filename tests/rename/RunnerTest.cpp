/*
 * Renames small folders on a real disk and checks names, contents and file attributes afterwards.
 * A test writes files into a scratch folder, has buildPlan turn an order list and its new names
 * into a Plan, and hands that Plan to Runner::run, which moves files through temporary names.
 * buildUndoPlan works from the Plan of a finished run, so it comes after run. For the error paths,
 * a file system that fails or stops at a numbered step replaces the real one; after a stop,
 * findUnfinished, locate and resume continue from the journal left on disk. The last test handles
 * the journal text alone, without files.
 */
#include "RenameFixtures.h"
#include "rename/Journal.h"
#include "rename/Plan.h"
#include "rename/Runner.h"
#include "platform/fake/FaultyFileSystem.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

using namespace seqrename;
using renametest::Folder;
using renametest::readFolder;
using renametest::writeFolder;

namespace {

// Gives each test its own scratch folder, so files left by one test cannot block the plan of
// another.
class RenameRun : public ::testing::Test {
protected:
    // A fatal failure here makes gtest skip the test body, so nothing is written under an invalid
    // folder.
    void SetUp() override { ASSERT_TRUE(tmp.isValid()); }
    std::string dir() const { return tmp.path(); }
    FsPath folder() const { return FsPath(dir()); }

    // The lists are parallel: to[i] becomes the new name of from[i]. Pass fs when planning must go
    // through the same substitute file system as the run.
    CheckResult plan(const std::vector<std::string>& from, const std::vector<std::string>& to, Plan& p,
                     platform::FileSystem& fs = platform::posixFileSystem())
    {
        return buildPlan(fs, folder(), {from.begin(), from.end()}, {to.begin(), to.end()}, p);
    }

    renametest::ScratchDir tmp;
};

// The new names are also the current names, so a direct rename of PIC0003.jpg to PIC0001.jpg would
// replace the file holding "one".
TEST_F(RenameRun, ReversedNamesSwapWithoutLoss)
{
    writeFolder(dir(), {{"PIC0001.jpg", "one"}, {"PIC0002.jpg", "two"}, {"PIC0003.jpg", "three"}});
    Plan p;
    ASSERT_TRUE(plan({"PIC0003.jpg", "PIC0002.jpg", "PIC0001.jpg"}, {"PIC0001.jpg", "PIC0002.jpg", "PIC0003.jpg"}, p)
                    .ok());
    Runner runner(platform::posixFileSystem());
    // Each entry counts two moves, old to temporary and temporary to new, so 3 entries give 6
    // calls with done going from 1 to 6. PIC0002.jpg counts too, although it keeps its name.
    int calls = 0;
    runner.progress = [&](int done, int total) {
        ++calls;
        EXPECT_EQ(total, 6);
        EXPECT_EQ(done, calls);
    };
    EXPECT_TRUE(runner.run(p).done());
    EXPECT_EQ(calls, 6);
    EXPECT_EQ(readFolder(dir()), (Folder{{"PIC0001.jpg", "three"}, {"PIC0002.jpg", "two"}, {"PIC0003.jpg", "one"}}));
}

TEST_F(RenameRun, KeepsTheFilesDatesAndPermissions)
{
    writeFolder(dir(), {{"b.jpg", "b"}, {"a.jpg", "a"}});
    ::chmod((dir() + "/a.jpg").c_str(), 0444);
    // UTIME_OMIT leaves the access time alone. The modification time is set far in the past, so a
    // copy made in place of a rename would show up as newer.
    const struct timespec times[2] = {{0, UTIME_OMIT}, {1000000000, 0}};
    ::utimensat(AT_FDCWD, (dir() + "/a.jpg").c_str(), times, 0);
    Plan p;
    ASSERT_TRUE(plan({"b.jpg", "a.jpg"}, {"PIC0001.jpg", "PIC0002.jpg"}, p).ok());
    EXPECT_TRUE(Runner(platform::posixFileSystem()).run(p).done());
    struct stat st {};
    ASSERT_EQ(::stat((dir() + "/PIC0002.jpg").c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0444u);
    EXPECT_EQ(st.st_mtim.tv_sec, 1000000000);
    EXPECT_EQ(readFolder(dir()), (Folder{{"PIC0001.jpg", "b"}, {"PIC0002.jpg", "a"}}));
    ::chmod((dir() + "/PIC0002.jpg").c_str(), 0644);
}

TEST_F(RenameRun, AReadOnlyRefusalIsRetriedOnceAfterMakingTheFileWritable)
{
    writeFolder(dir(), {{"a.jpg", "a"}});
    ::chmod((dir() + "/a.jpg").c_str(), 0444);
    platform::fake::FaultyFileSystem fs;
    Plan p;
    ASSERT_TRUE(plan({"a.jpg"}, {"PIC0001.jpg"}, p, fs).ok());
    // Count the steps of a run without faults, then fail its first rename of a picture.
    fs.reset(0, 0);
    {
        // The recording run uses a second folder with an equal single entry, so its steps match
        // those of p while a.jpg in the first folder keeps its old name.
        renametest::ScratchDir other;
        const std::string d = other.path();
        writeFolder(d, {{"a.jpg", "a"}});
        Plan q;
        ASSERT_TRUE(buildPlan(fs, FsPath(d), {"a.jpg"}, {"PIC0001.jpg"}, q).ok());
        // buildPlan went through fs as well; without this second reset its steps would shift the
        // positions in taken away from those of the run.
        fs.reset(0, 0);
        ASSERT_TRUE(Runner(fs).run(q).done());
    }
    int firstRename = 0;
    // Positions in taken start at 0 but steps at 1: a second rename at position 5 would give
    // firstRename 6.
    for (std::size_t i = 0, renames = 0; i < fs.taken.size(); ++i)
        if (fs.taken[i] == platform::FileSystem::Step::Rename && ++renames == 2) {  // after the journal's
            firstRename = int(i) + 1;
            break;
        }
    ASSERT_GT(firstRename, 0);
    for (int error : {EACCES, EPERM}) {
        SCOPED_TRACE(error);
        fs.reset(firstRename, error);
        EXPECT_TRUE(Runner(fs).run(p).done());
        struct stat st {};
        ASSERT_EQ(::stat((dir() + "/PIC0001.jpg").c_str(), &st), 0);
        // The file began as 0444 and a plain rename keeps the mode, so the owner's write bit shows
        // that the retry took place.
        EXPECT_TRUE(st.st_mode & S_IWUSR);
        // Back to the start for the second error.
        ::rename((dir() + "/PIC0001.jpg").c_str(), (dir() + "/a.jpg").c_str());
        ::chmod((dir() + "/a.jpg").c_str(), 0444);
    }
    ::chmod((dir() + "/a.jpg").c_str(), 0644);
}

TEST_F(RenameRun, ShiftJisNamesAreRenamedAndPutBackByUndo)
{
    // Neither name is valid UTF-8, so the undo has to restore the exact bytes, not a text made
    // from them.
    const std::string sjis1 = "\x83\x65\x83\x58\x83\x67.jpg";   // テスト in Shift-JIS
    const std::string sjis2 = "\x8e\xca\x90\x5e.JPG";           // 写真
    writeFolder(dir(), {{sjis1, "first"}, {sjis2, "second"}});
    Plan p;
    ASSERT_TRUE(plan({sjis2, sjis1}, {"PIC0001.jpg", "PIC0002.jpg"}, p).ok());
    ASSERT_TRUE(Runner(platform::posixFileSystem()).run(p).done());
    EXPECT_EQ(readFolder(dir()), (Folder{{"PIC0001.jpg", "second"}, {"PIC0002.jpg", "first"}}));

    Plan undo;
    ASSERT_TRUE(buildUndoPlan(platform::posixFileSystem(), p, undo).ok());
    ASSERT_TRUE(Runner(platform::posixFileSystem()).run(undo).done());
    EXPECT_EQ(readFolder(dir()), (Folder{{sjis1, "first"}, {sjis2, "second"}}));
}

TEST_F(RenameRun, UndoRefusesWhenARenamedFileChanged)
{
    writeFolder(dir(), {{"a.jpg", "a"}, {"b.jpg", "b"}});
    Plan p;
    ASSERT_TRUE(plan({"a.jpg", "b.jpg"}, {"b.jpg", "a.jpg"}, p).ok());
    ASSERT_TRUE(Runner(platform::posixFileSystem()).run(p).done());
    // After the swap a.jpg holds the single byte "b"; now it holds six bytes. A changed file is
    // reported as Missing, like one that is gone.
    writeFolder(dir(), {{"a.jpg", "edited"}});
    Plan undo;
    const CheckResult r = buildUndoPlan(platform::posixFileSystem(), p, undo);
    EXPECT_EQ(r.problem, CheckProblem::Missing);
    EXPECT_EQ(r.name, FsPath("a.jpg"));
    ::unlink((dir() + "/b.jpg").c_str());
    // a.jpg is still edited, yet b.jpg is the name reported: it is the new name of the plan's
    // first entry.
    EXPECT_EQ(buildUndoPlan(platform::posixFileSystem(), p, undo).name, FsPath("b.jpg"));
}

// Two entries use the temporary names 0.tmp and 1.tmp, so a stray 1.tmp blocks the plan although
// it matches no new name.
TEST_F(RenameRun, ThePlanIsRefusedWhenANameIsInTheWay)
{
    struct Case {
        const char* what;
        Folder extra;               // files that are not in the order list
        std::vector<std::string> to;
        CheckProblem problem;
        const char* name;
    } cases[] = {
        {"a temporary name", {{"1.tmp", "x"}}, {"P1.jpg", "P2.jpg"}, CheckProblem::NameInUse, "1.tmp"},
        {"a hidden file with a new name", {{".P1.jpg", "x"}}, {".P1.jpg", "P2.jpg"}, CheckProblem::NameInUse, ".P1.jpg"},
        {"two equal new names", {}, {"P1.jpg", "P1.jpg"}, CheckProblem::NamesCollide, "P1.jpg"},
        {"a separator", {}, {"x/P1.jpg", "P2.jpg"}, CheckProblem::BadName, "x/P1.jpg"},
        {"an unfinished rename", {{".kestrov-rename-journal", "x"}}, {"P1.jpg", "P2.jpg"}, CheckProblem::NameInUse,
         ".kestrov-rename-journal"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        renametest::ScratchDir d;
        const std::string path = d.path();
        Folder files{{"a.jpg", "a"}, {"b.jpg", "b"}};
        files.insert(c.extra.begin(), c.extra.end());
        writeFolder(path, files);
        Plan p;
        const CheckResult r = buildPlan(platform::posixFileSystem(), FsPath(path), {"a.jpg", "b.jpg"},
                                        {c.to.begin(), c.to.end()}, p);
        EXPECT_EQ(r.problem, c.problem);
        EXPECT_EQ(r.name, FsPath(c.name));
        // A refusal must leave the folder untouched, strays included.
        EXPECT_EQ(readFolder(path), files);
    }
    // A folder with the new name, and a folder that cannot be written.
    writeFolder(dir(), {{"a.jpg", "a"}});
    ::mkdir((dir() + "/P1.jpg").c_str(), 0755);
    Plan p;
    EXPECT_EQ(plan({"a.jpg"}, {"P1.jpg"}, p).problem, CheckProblem::NameInUse);
    ::rmdir((dir() + "/P1.jpg").c_str());
    // Root can write whatever the mode bits say, so for root the 0555 folder would not be refused.
    if (::geteuid() != 0) {
        ::chmod(dir().c_str(), 0555);
        EXPECT_EQ(plan({"a.jpg"}, {"P1.jpg"}, p).problem, CheckProblem::NotWritable);
        ::chmod(dir().c_str(), 0755);
    }
    EXPECT_EQ(plan({"gone.jpg"}, {"P1.jpg"}, p).problem, CheckProblem::Missing);
}

TEST_F(RenameRun, AFailedStepPutsEveryNameBack)
{
    const Folder start{{"PIC0001.jpg", "1"}, {"PIC0002.jpg", "2"}, {"PIC0003.jpg", "3"}, {"x.gif", "x"}};
    platform::fake::FaultyFileSystem fs;
    // Moves the fault one step further each round, in a fresh folder, until a run ends before
    // reaching it; that run must succeed.
    for (int at = 1;; ++at) {
        renametest::ScratchDir d;
        const std::string path = d.path();
        writeFolder(path, start);
        Plan p;
        ASSERT_TRUE(buildPlan(fs, FsPath(path), {"x.gif", "PIC0003.jpg", "PIC0002.jpg", "PIC0001.jpg"},
                              {"PIC0001.gif", "PIC0002.jpg", "PIC0003.jpg", "PIC0004.jpg"}, p)
                        .ok());
        // Set after planning, so that at counts the steps of the run and the plan itself is
        // complete.
        fs.reset(at, ENOSPC);
        const RunResult r = Runner(fs).run(p);
        if (!fs.failed()) {
            EXPECT_TRUE(r.done());
            break;  // every step has had its turn to fail
        }
        SCOPED_TRACE(at);
        if (r.done()) {
            // Only the final flush or the removal of the journal failed: the rename holds.
            EXPECT_EQ(readFolder(path).count("PIC0004.jpg"), 1u);
            continue;
        }
        EXPECT_TRUE(r.kind == RunResult::Kind::PutBack || r.kind == RunResult::Kind::NotStarted);
        EXPECT_EQ(r.error, ENOSPC);
        EXPECT_EQ(readFolder(path), start);
    }
}

TEST_F(RenameRun, AStoppedRenameIsFinishedOrUndoneFromItsJournal)
{
    const Folder start{{"b.jpg", "b"}, {"a.jpg", "a"}, {"c.jpg", "c"}};
    // The names form a ring: a to b, b to c, c to a. Each new name is taken at the start, so "c"
    // ends up in a.jpg.
    const Folder finished{{"a.jpg", "c"}, {"b.jpg", "a"}, {"c.jpg", "b"}};
    for (Goal goal : {Goal::NewNames, Goal::OldNames}) {
        for (int stopAt = 1; stopAt < 40; ++stopAt) {
            SCOPED_TRACE(stopAt);
            renametest::ScratchDir d;
            const std::string path = d.path();
            writeFolder(path, start);
            renametest::StoppingFileSystem fs;
            Plan p;
            ASSERT_TRUE(buildPlan(fs, FsPath(path), {"a.jpg", "b.jpg", "c.jpg"}, {"b.jpg", "c.jpg", "a.jpg"}, p).ok());
            // Set once the plan is built, so the stop cuts off the run and not the planning.
            fs.stopAt = stopAt;
            Runner(fs).run(p);

            Plan found;
            Stage stage {};
            const int e = findUnfinished(platform::posixFileSystem(), FsPath(path), found, stage);
            // Without a journal nothing can be resumed, so the names must already be all old or
            // all new. A stopAt beyond the last step also ends here, with the finished names.
            if (e == ENOENT) {
                const Folder now = readFolder(path);
                EXPECT_TRUE(now == start || now == finished);
                continue;
            }
            ASSERT_EQ(e, 0);
            // Recovery uses the real file system and just what is on disk. Each entry must be
            // found in one place before resume may move anything.
            const Whereabouts w = Runner(platform::posixFileSystem()).locate(found, stage);
            EXPECT_EQ(w.missing + w.conflicting, 0);
            EXPECT_TRUE(Runner(platform::posixFileSystem()).resume(found, stage, goal).done());
            EXPECT_EQ(readFolder(path), goal == Goal::NewNames ? finished : start);
        }
    }
}

TEST(RenameJournal, KeepsAnyNameBytes)
{
    Plan p;
    p.folder = "/x";
    p.caseInsensitive = true;
    // A line break, bytes that are not UTF-8, a space and a size of 0 would each upset a format
    // that relied on plain text lines.
    p.entries = {{"line\nbreak.jpg", "0.tmp", "P 1.jpg", 12}, {"\xff\xfe.gif", "1.tmp", "P2.gif", 0}};
    Plan back;
    Stage stage {};
    ASSERT_TRUE(parseJournal(serializeJournal(p, Stage::TemporaryOrNew), "/x", back, stage));
    EXPECT_EQ(stage, Stage::TemporaryOrNew);
    EXPECT_TRUE(back.caseInsensitive);
    EXPECT_FALSE(back.undo);
    p.undo = true;
    ASSERT_TRUE(parseJournal(serializeJournal(p, Stage::TemporaryOrNew), "/x", back, stage));
    EXPECT_TRUE(back.undo);
    ASSERT_EQ(back.entries.size(), 2u);
    EXPECT_EQ(back.entries[0].oldName, p.entries[0].oldName);
    EXPECT_EQ(back.entries[1].oldName, p.entries[1].oldName);
    EXPECT_EQ(back.entries[0].size, 12);
    // A cut-off journal is not read as one.
    const std::string text = serializeJournal(p, Stage::OldOrTemporary);
    // Four bytes less at the very end must be enough for a refusal, even with the earlier entries
    // intact.
    EXPECT_FALSE(parseJournal(text.substr(0, text.size() - 4), "/x", back, stage));
}

} // namespace
