// Names that are not UTF-8 to their CP932 reading: the decoding, the plans checked before
// anything moves, the run over a folder and its sub-folders, and the undo, byte-exact.

#include "../rename/RenameFixtures.h"
#include "nameconversion/Conversion.h"
#include "nameconversion/Cp932.h"
#include "rename/Journal.h"
#include "platform/fake/FaultyFileSystem.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <cstring>
#include <sys/mount.h>

using namespace nameconv;
using renametest::Folder;
using renametest::readTree;
using renametest::writeTree;

namespace {

struct DecodeCase {
    const char* name;
    std::string bytes;
    std::optional<std::string> utf8;
};

const DecodeCase decodeCases[] = {
    {"Katakana", "\x83\x65\x83\x58\x83\x67.jpg", "テスト.jpg"},
    {"Kanji", "\x8e\xca\x90\x5e", "写真"},
    {"HalfWidthKana", "\xb1\xb2", "ｱｲ"},
    {"NecSpecialCircledOne", "\x87\x40", "①"},
    {"NecSelectedIbmExtension", "\xed\x40", "纊"},
    {"IbmExtension", "\xfa\x40", "ⅰ"},
    {"WaveDashAsWindowsReadsIt", "\x81\x60", "～"},
    {"TrailByteThatIsABackslash", "\x95\x5c", "表"},
    {"InvalidTrailByte", std::string("\x81\x20", 2), std::nullopt},
    {"LeadByteAtTheEnd", "abc\x82", std::nullopt},
    {"UnassignedSingleByte", "\x80", std::nullopt},
    {"UnassignedPair", "\xeb\x40", std::nullopt},
    {"UserDefinedArea", "\xf0\x40", std::nullopt},
};

class Cp932Decoding : public ::testing::TestWithParam<DecodeCase> {};

TEST_P(Cp932Decoding, GivesTheWindowsReadingOrNothing)
{
    EXPECT_EQ(cp932ToUtf8(GetParam().bytes), GetParam().utf8);
}

INSTANTIATE_TEST_SUITE_P(Table, Cp932Decoding, ::testing::ValuesIn(decodeCases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(Utf8Check, AcceptsOnlyStrictUtf8)
{
    EXPECT_TRUE(isUtf8("photo.jpg"));
    EXPECT_TRUE(isUtf8("写真①.jpg"));
    EXPECT_TRUE(isUtf8("\xf0\x9f\x93\xb7"));
    EXPECT_FALSE(isUtf8("\x83\x65\x83\x58"));      // Shift-JIS
    EXPECT_FALSE(isUtf8("\xc0\xaf"));              // overlong "/"
    EXPECT_FALSE(isUtf8("\xed\xa0\x80"));          // a surrogate
    EXPECT_FALSE(isUtf8("\xf4\x90\x80\x80"));      // above U+10FFFF
    EXPECT_FALSE(isUtf8("\xe5\x86"));              // cut short
    // Shift-JIS whose bytes partly read as UTF-8 (\xCA\x90 is ʐ) is written out whole.
    EXPECT_EQ(escapedName("\x8e\xca\x90\x5e.jpg"), "\\x8E\\xCA\\x90^.jpg");
    EXPECT_EQ(escapedName("写真/\x83\x65.jpg"), "写真/\\x83e.jpg");
}

// Shift-JIS names: テスト.jpg, 写真 (a folder holding 旅行.jpg and a folder 古い), and a
// UTF-8 name beside them.
const std::string SjisTest = "\x83\x65\x83\x58\x83\x67";
const std::string Photo = "\x8e\xca\x90\x5e";
const std::string Trip = "\x97\xb7\x8d\x73";
const std::string Old = "\x8c\xc3\x82\xa2";

Folder shiftJisTree()
{
    return {
        {SjisTest + ".jpg", "test picture"},
        {Photo, "<dir>"},
        {Photo + "/" + Trip + ".jpg", "trip picture"},
        {Photo + "/" + Old, "<dir>"},
        {Photo + "/" + Old + "/" + "\x87\x40.gif", "circled one"},
        {"utf8写真.bmp", "already UTF-8"},
    };
}

class Conversion_ : public ::testing::Test {
protected:
    renametest::ScratchDir tmp;
    FsPath root() const { return FsPath(tmp.path()); }
    platform::FileSystem& fs = platform::posixFileSystem();

    void SetUp() override { ASSERT_TRUE(tmp.isValid()); }

    // Prepares and runs; returns the conversion.
    Conversion convert(bool subFolders)
    {
        Conversion c;
        const Refusal r = prepare(fs, root(), subFolders, c);
        EXPECT_TRUE(r.ok()) << int(r.check.problem) << " " << r.check.name;
        EXPECT_TRUE(runPlans(fs, c.plans).done());
        return c;
    }
};

TEST_F(Conversion_, RenamesFilesAndFoldersAndTheUndoGivesTheBytesBack)
{
    const Folder start = shiftJisTree();
    writeTree(tmp.path(), start);
    EXPECT_EQ(countForeignNames(fs, root()), 2);

    const Conversion c = convert(true);
    EXPECT_EQ(readTree(tmp.path()), (Folder{
                                        {"テスト.jpg", "test picture"},
                                        {"写真", "<dir>"},
                                        {"写真/旅行.jpg", "trip picture"},
                                        {"写真/古い", "<dir>"},
                                        {"写真/古い/①.gif", "circled one"},
                                        {"utf8写真.bmp", "already UTF-8"},
                                    }));
    EXPECT_EQ(countForeignNames(fs, root()), 0);
    ASSERT_EQ(c.renamings.size(), 5u);
    EXPECT_EQ(follow(c, root() / Photo / Old / "\x87\x40.gif"), root() / "写真/古い/①.gif");
    EXPECT_EQ(follow(c, root() / "写真/古い", true), root() / Photo / Old);
    EXPECT_TRUE(touches(c, root() / Photo / "x.jpg"));
    EXPECT_FALSE(touches(c, root() / "utf8写真.bmp"));
    EXPECT_EQ(follow(c, root()), root()) << "the folder itself keeps its path, spelled as it was";

    std::vector<seqrename::Plan> undo;
    ASSERT_TRUE(prepareUndo(fs, c.plans, undo).ok());
    ASSERT_TRUE(runPlans(fs, undo).done());
    EXPECT_EQ(readTree(tmp.path()), start);
}

TEST_F(Conversion_, WithoutSubFoldersOnlyTheFolderOwnEntriesAreRenamed)
{
    writeTree(tmp.path(), shiftJisTree());
    convert(false);
    const Folder now = readTree(tmp.path());
    EXPECT_EQ(now.count("テスト.jpg"), 1u);
    EXPECT_EQ(now.count("写真/" + Trip + ".jpg"), 1u) << "the sub-folder's contents keep their names";
    EXPECT_EQ(now.count("写真/" + Old), 1u);
}

TEST_F(Conversion_, ANameThatIsNotCp932IsListedAndLeftAlone)
{
    const std::string stray = "\x80\xff.jpg";
    writeTree(tmp.path(), {{stray, "not Shift-JIS"}, {SjisTest + ".jpg", "test"}});
    Conversion c;
    ASSERT_TRUE(prepare(fs, root(), true, c).ok());
    EXPECT_EQ(c.undecodable, std::vector<FsPath>{FsPath(stray)});
    ASSERT_TRUE(runPlans(fs, c.plans).done());
    EXPECT_EQ(readTree(tmp.path()), (Folder{{stray, "not Shift-JIS"}, {"テスト.jpg", "test"}}));
}

// A folder that holds itself again further down, as a bind mount or a damaged volume's
// directory loop shows it: the folder is planned once, not once per path that reaches it (which
// planned its names over and over, so that the run failed at the second plan, and two such
// loops walked on without end).
TEST_F(Conversion_, AFolderReachedAgainBelowItselfIsPlannedOnce)
{
    writeTree(tmp.path(), {{SjisTest + ".jpg", "test"}, {"inner", "<dir>"}, {"inner/" + Trip + ".jpg", "trip"}});
    const std::string loop = tmp.path() + "/inner/again";
    ASSERT_EQ(::mkdir(loop.c_str(), 0755), 0);
    if (::mount(tmp.path().c_str(), loop.c_str(), nullptr, MS_BIND, nullptr) != 0)
        GTEST_SKIP() << "a bind mount is needed for the loop: " << std::strerror(errno);
    struct Unmount {
        std::string at;
        ~Unmount() { ::umount2(at.c_str(), MNT_DETACH); }
    } unmount{loop};

    Conversion c;
    ASSERT_TRUE(prepare(fs, root(), true, c).ok());
    EXPECT_EQ(c.plans.size(), 2u);
    EXPECT_EQ(c.renamings.size(), 2u);
    ASSERT_TRUE(runPlans(fs, c.plans).done());
    ::umount2(loop.c_str(), MNT_DETACH);
    EXPECT_EQ(readTree(tmp.path()), (Folder{{"テスト.jpg", "test"}, {"inner", "<dir>"}, {"inner/again", "<dir>"},
                                            {"inner/旅行.jpg", "trip"}}));
}

// A read-only folder, as a read-only medium refuses it (tests run as root, whom permissions
// do not stop).
class ReadOnlyFolder final : public platform::FileSystem {
public:
    FsPath folder;

protected:
    int before(Step step, const FsPath& path) override
    {
        return step == Step::MayChange && path == folder ? EROFS : 0;
    }
};

struct RefusalCase {
    const char* name;
    Folder start;
    bool subFolders;
    seqrename::CheckProblem problem;
    std::string blockingName;
    std::string folder;   // relative to the root, where the refusal is
};

const RefusalCase refusalCases[] = {
    {"NewNameThatExistsAsUtf8", {{SjisTest + ".jpg", "old"}, {"テスト.jpg", "new"}}, false,
     seqrename::CheckProblem::NameInUse, "テスト.jpg", ""},
    // ED40 and FA5C are both 纊 in CP932.
    {"TwoNamesGivingOneNewName", {{"\xed\x40.jpg", "a"}, {"\xfa\x5c.jpg", "b"}, {SjisTest, "c"}}, false,
     seqrename::CheckProblem::NamesCollide, "纊.jpg", ""},
    // 100 kanji: 200 bytes of Shift-JIS, 300 of UTF-8.
    {"NameTooLongInUtf8", {{[] { std::string s; for (int i = 0; i < 100; ++i) s += Photo.substr(0, 2); return s; }(), "long"}, {SjisTest, "t"}},
     false, seqrename::CheckProblem::BadName, "", ""},
    {"CollisionInASubFolder", {{SjisTest, "t"}, {"d", "<dir>"}, {"d/" + Trip, "1"}, {"d/旅行", "2"}}, true,
     seqrename::CheckProblem::NameInUse, "旅行", "d"},
};

class ConversionRefusal : public ::testing::TestWithParam<RefusalCase> {};

TEST_P(ConversionRefusal, IsRefusedBeforeAnythingMoves)
{
    const RefusalCase& rc = GetParam();
    renametest::ScratchDir tmp;
    writeTree(tmp.path(), rc.start);
    Conversion c;
    const Refusal r = prepare(platform::posixFileSystem(), FsPath(tmp.path()), rc.subFolders, c);
    EXPECT_EQ(r.check.problem, rc.problem);
    if (!rc.blockingName.empty()) {
        EXPECT_EQ(r.check.name, FsPath(rc.blockingName));
    }
    EXPECT_EQ(r.folder, rc.folder.empty() ? FsPath(tmp.path()) : FsPath(tmp.path()) / rc.folder);
    EXPECT_TRUE(c.plans.empty());
    EXPECT_EQ(readTree(tmp.path()), rc.start);
}

INSTANTIATE_TEST_SUITE_P(Table, ConversionRefusal, ::testing::ValuesIn(refusalCases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(Conversion_, AReadOnlyFolderIsRefused)
{
    writeTree(tmp.path(), shiftJisTree());
    ReadOnlyFolder readOnly;
    readOnly.folder = root() / Photo;
    Conversion c;
    const Refusal r = prepare(readOnly, root(), true, c);
    EXPECT_EQ(r.check.problem, seqrename::CheckProblem::NotWritable);
    EXPECT_EQ(r.folder, root() / Photo);
    EXPECT_EQ(readTree(tmp.path()), shiftJisTree());
}

TEST_F(Conversion_, AFailureInALaterFolderGivesTheEarlierOnesTheirNamesBack)
{
    writeTree(tmp.path(), shiftJisTree());
    Conversion c;
    ASSERT_TRUE(prepare(fs, root(), true, c).ok());
    ASSERT_EQ(c.plans.size(), 3u);
    // Count the steps of the whole run, then fail each rename of the last folder in turn.
    platform::fake::FaultyFileSystem counting;
    {
        renametest::ScratchDir copy;
        writeTree(copy.path(), shiftJisTree());
        Conversion other;
        ASSERT_TRUE(prepare(fs, FsPath(copy.path()), true, other).ok());
        ASSERT_TRUE(runPlans(counting, other.plans).done());
    }
    const int steps = counting.steps;
    for (int at = 1; at <= steps; ++at) {
        platform::fake::FaultyFileSystem faulty;
        faulty.reset(at, EIO);
        const Outcome o = runPlans(faulty, c.plans);
        SCOPED_TRACE(at);
        if (o.done()) {
            // The failed step was one whose failure leaves the names as they should be (a flush,
            // the journal's removal: the next visit removes it); start again.
            for (const seqrename::Plan& p : c.plans) {
                seqrename::Plan found;
                seqrename::Stage stage {};
                if (seqrename::findUnfinished(fs, p.folder, found, stage) == 0) {
                    ASSERT_TRUE(seqrename::Runner(fs).resume(found, stage, seqrename::Goal::NewNames).done());
                }
            }
            std::vector<seqrename::Plan> undo;
            ASSERT_TRUE(prepareUndo(fs, c.plans, undo).ok());
            ASSERT_TRUE(runPlans(fs, undo).done());
        } else {
            EXPECT_EQ(o.kind, Outcome::Kind::PutBack);
        }
        EXPECT_EQ(readTree(tmp.path()), shiftJisTree());
    }
}

} // namespace
