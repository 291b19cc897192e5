// The widget-free rules of the file manager: the selection commands, clicks that count, the
// progress strips, the same-name test and the failure summary.

#include "filemanager/BatchOperation.h"
#include "filemanager/ModeRules.h"
#include "filemanager/Selection.h"
#include "modepanel/ModeRules.h"
#include "platform/PathText.h"
#include "tests/platform/PlatformTestSupport.h"

#include <gtest/gtest.h>

using filemanager::Selection;

namespace {

// A script of selection commands: "+x" toggles x, "page:a,b,c" selects a page holding a, b, c,
// "folder:a,b" selects the folder, "clear" empties, "exact" makes case count (a case-sensitive
// volume).
struct SelectionCase {
    const char* name;
    std::vector<const char*> commands;
    QStringList expected;
};

class SelectionCommands : public ::testing::TestWithParam<SelectionCase> {};

// Runs each script on a new Selection, which ignores case until "exact" is given; that command
// therefore stands first in its rows. A command of no known form is skipped silently, so a
// misspelt one shows only through a wrong result.
TEST_P(SelectionCommands, KeepSelectionOrderWithoutDuplicates)
{
    Selection s;
    for (const char* command : GetParam().commands) {
        const QString c = QString::fromUtf8(command);
        if (c == QStringLiteral("exact"))
            s.setIgnoresCase(false);
        else if (c.startsWith(QLatin1Char('+')))
            s.toggle(c.mid(1));
        else if (c.startsWith(QStringLiteral("page:")))
            s.addMissing(c.mid(5).split(QLatin1Char(',')));
        else if (c.startsWith(QStringLiteral("folder:")))
            s.replace(c.mid(7).split(QLatin1Char(',')));
        else if (c == QStringLiteral("clear"))
            s.clear();
    }
    // Compares the lists in order, so a right set of names in a wrong order fails too.
    EXPECT_EQ(s.names(), GetParam().expected);
    EXPECT_EQ(s.count(), GetParam().expected.size());
}

// In the mixed row the selection is p3, P1 when the page p0 to p4 is added: p3 is present, p1
// matches P1 without regard to case, and p0, p2, p4 go to the end. Replacing by a folder does not
// merge spellings, so a.jpg and A.jpg both stay even while case is ignored.
INSTANTIATE_TEST_SUITE_P(
    Table, SelectionCommands,
    ::testing::Values(
        SelectionCase{"UnselectingKeepsTheOthersInOrder", {"+b", "+a", "+c", "+a"}, {"b", "c"}},
        SelectionCase{"ClickingTwiceLeavesItAsItWas", {"+a", "+b", "+b"}, {"a"}},
        SelectionCase{"MembershipIgnoresCase", {"+Photo.JPG", "+photo.jpg"}, {}},
        SelectionCase{"OnACaseSensitiveVolumeTwoSpellingsAreTwoFiles", {"exact", "+A.jpg", "+a.jpg"}, {"A.jpg", "a.jpg"}},
        SelectionCase{"OnACaseSensitiveVolumeThePageAddsEachSpelling", {"exact", "+A.jpg", "page:A.jpg,a.jpg,b.jpg"},
                      {"A.jpg", "a.jpg", "b.jpg"}},
        SelectionCase{"OnACaseSensitiveVolumeUnselectingTakesOnlyThatSpelling", {"exact", "folder:A.jpg,a.jpg", "+a.jpg"},
                      {"A.jpg"}},
        SelectionCase{"ThePageAddsOnlyMissingOnesAtTheEnd", {"+p3", "+P1", "page:p0,p1,p2,p3,p4"},
                      {"p3", "P1", "p0", "p2", "p4"}},
        SelectionCase{"TheFolderRebuildsInListOrder", {"+z", "+b", "folder:a,b,c"}, {"a", "b", "c"}},
        SelectionCase{"TheFolderKeepsNamesThatDifferOnlyInCase", {"folder:a.jpg,A.jpg"}, {"a.jpg", "A.jpg"}},
        SelectionCase{"ClearEmpties", {"+a", "page:b,c", "clear"}, {}}),
    [](const auto& info) { return std::string(info.param.name); });

// A page has 20 slots. Of 23 files page 2 shows the indexes 20 to 22, so slot 2 counts (20 + 2 =
// 22) and slot 3 does not. Slot 20 never belongs to a page, although 60 files would have an index
// 20, and a slot without a name is no file.
TEST(FileManagerRules, AClickCountsOnlyOnAFilledSlotOfTheList)
{
    struct Case {
        int slot;
        const char* name;
        int files;
        int page;
        bool toggles;
    } cases[] = {{0, "a.jpg", 1, 1, true},  {1, "", 1, 1, false},      {2, "x.jpg", 23, 2, true},
                 {3, "x.jpg", 23, 2, false}, {19, "x.jpg", 40, 2, true}, {20, "x.jpg", 60, 1, false}};
    for (const Case& c : cases)
        EXPECT_EQ(filemanager::clickToggles(c.slot, QString::fromLatin1(c.name), c.files, c.page), c.toggles)
            << c.slot << " " << c.files << " " << c.page;
    const QStringList all{"a", "b", "c"};
    EXPECT_EQ(filemanager::pageNames(all, 1), all);
    // A page past the end gives an empty list, not an error.
    EXPECT_TRUE(filemanager::pageNames(all, 2).isEmpty());
}

TEST(FileManagerRules, ProgressStrips)
{
    // The drawing strip: whole steps of the width per slot.
    EXPECT_EQ(modepanel::renderProgressEnd(125, 19, 19), 6 * 20 - 5);
    // A single slot takes the whole width as its step: 125 - 5 = 120.
    EXPECT_EQ(modepanel::renderProgressEnd(125, 0, 0), 120);
    // The batch strip grows with every file even for more files than pixels, and ends full.
    EXPECT_EQ(filemanager::batchProgressEnd(113, 999, 1000), 108);
    EXPECT_LT(filemanager::batchProgressEnd(113, 99, 1000), filemanager::batchProgressEnd(113, 199, 1000));
    // A step rounded to whole pixels first would be 113 / 1000 = 0, and the end would stay at 0 -
    // 5 = -5 for each file.
    EXPECT_GT(filemanager::batchProgressEnd(113, 99, 1000), -5);
    EXPECT_EQ(filemanager::batchProgressEnd(113, 0, 1), 108);
}

// The case rule is that of the destination, passed in by the caller. The first two rows hold the
// same names and differ only in that rule: Photo.JPG meets photo.jpg when case is ignored and not
// otherwise. The row with bb.jpg shows that part of a name is no match, and an empty selection
// clashes with nothing.
TEST(FileManagerRules, TheSameNameTestFollowsTheDestinationsRule)
{
    struct Case {
        QStringList selection, there;
        bool ignoresCase, clash;
    };
    const Case cases[] = {
        {{"b.jpg", "Photo.JPG"}, {"a.txt", "photo.jpg"}, true, true},
        {{"b.jpg", "Photo.JPG"}, {"a.txt", "photo.jpg"}, false, false},
        {{"b.jpg", "Photo.JPG"}, {"Photo.JPG"}, false, true},
        {{"b.jpg"}, {"a.jpg", "bb.jpg"}, true, false},
        {{}, {"a.jpg"}, true, false},
        // Two files of a case-sensitive folder would meet under one name.
        {{"A.jpg", "a.jpg"}, {}, true, true},
        {{"A.jpg", "a.jpg"}, {}, false, false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(filemanager::sameNameClash(c.selection, c.there, c.ignoresCase), c.clash)
            << c.selection.join(u',').toStdString() << " / " << c.there.join(u',').toStdString() << " " << c.ignoresCase;
}

// One file of five is done and four failed, and the limit of 2 names the first two failures in
// order. The other two, f1.jpg and f2.jpg, are only counted in the last line.
TEST(FileManagerRules, TheFailureSummaryNamesEachFileAndWhy)
{
    filemanager::BatchOutcome outcome;
    outcome.done = {"a.jpg"};
    // This name comes from bytes that are not UTF-8; the summary has to show it in readable form.
    outcome.failed.push_back({platform::textFromPathBytes(QByteArray::fromStdString(platformtest::sjisName)),
                              QStringLiteral("理由")});
    for (int i = 0; i < 3; ++i)
        outcome.failed.push_back({QStringLiteral("f%1.jpg").arg(i), QStringLiteral("満杯")});
    const QString text = filemanager::failureSummary(filemanager::BatchKind::Move, outcome, 5, 2);
    EXPECT_EQ(text, QStringLiteral("5個のうち　4個のファイルを移動できませんでした。\n"
                                   "これらのファイルは元の場所に残り、選択されたままです。\n"
                                   "\n日本.jpg：理由\nf0.jpg：満杯\nほか　2個"));
}

} // namespace
