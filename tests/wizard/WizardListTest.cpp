/*
 * Exercises a list of picture paths that holds at most twenty entries, through its counter text,
 * its change callback and its two lookups. Each test builds its own list, so no state passes
 * between them. The file lookup is tried with and without regard to case, while the folder lookup
 * runs from a table in which each row gives one entry, one folder and the expected answer.
 */
#include "wizard/WizardList.h"

#include <gtest/gtest.h>

namespace {

TEST(WizardList, TakesTwentyPathsInOrderAndRefusesTheTwentyFirst)
{
    WizardList list;
    int changes = 0;
    list.changed = [&] { ++changes; };
    EXPECT_EQ(list.currentCounterText(), QStringLiteral("↑選択済画像数 0/20"));
    // Nineteen distinct paths, /p/0.jpg to /p/18.jpg, leave one place for the repeated path below.
    for (int i = 0; i < 19; ++i)
        ASSERT_TRUE(list.append(QStringLiteral("/p/%1.jpg").arg(i)));
    // The same path may take a second place.
    ASSERT_TRUE(list.append(QStringLiteral("/p/0.jpg")));
    EXPECT_EQ(list.count(), 20);
    EXPECT_TRUE(list.isFull());
    EXPECT_EQ(list.entries().front(), QStringLiteral("/p/0.jpg"));
    EXPECT_EQ(list.entries().back(), QStringLiteral("/p/0.jpg"));
    EXPECT_EQ(list.entries()[5], QStringLiteral("/p/5.jpg"));
    EXPECT_EQ(list.currentCounterText(), QStringLiteral("↑選択済画像数 20/20"));

    EXPECT_FALSE(list.append(QStringLiteral("/p/extra.jpg")));
    EXPECT_EQ(list.count(), 20);
    // Twenty-one appends were tried but only the twenty accepted ones notify; this is checked
    // before clear(), so the test does not settle whether clearing notifies.
    EXPECT_EQ(changes, 20);
    EXPECT_EQ(list.currentCounterText(), QStringLiteral("↑選択済画像数 20/20"));

    list.clear();
    EXPECT_EQ(list.count(), 0);
    EXPECT_EQ(list.currentCounterText(), QStringLiteral("↑選択済画像数 0/20"));
}

TEST(WizardList, HoldsFileIgnoringCaseOrExactly)
{
    WizardList list;
    list.append(QStringLiteral("/photos/a.jpg"));
    EXPECT_TRUE(list.WizardHoldsFile(QStringLiteral("/Photos/A.JPG")));
    EXPECT_TRUE(list.WizardHoldsFile(QStringLiteral("/photos/a.jpg"), Qt::CaseSensitive));
    EXPECT_FALSE(list.WizardHoldsFile(QStringLiteral("/Photos/A.JPG"), Qt::CaseSensitive));
    // The whole path must match: an entry that is only the beginning of the path asked for does
    // not count.
    EXPECT_FALSE(list.WizardHoldsFile(QStringLiteral("/photos/a.jpg.bak")));
}

struct FolderCase {
    // Becomes the test name suffix, so it must be unique and hold only letters, digits or
    // underscores.
    const char* name;
    QString entry;
    QString folder;
    bool holds;
};

class WizardHoldsFolder : public ::testing::TestWithParam<FolderCase> {};

TEST_P(WizardHoldsFolder, ComparesTheFolderPartOfEachEntry)
{
    WizardList list;
    list.append(GetParam().entry);
    EXPECT_EQ(list.WizardHoldsFolder(GetParam().folder), GetParam().holds);
}

// 95 letters plus the four of ".jpg" make 99 characters; the next name has 96 + 4 = 100, the first
// length expected to match no folder.
const QString name99 = QString(95, QLatin1Char('n')) + QStringLiteral(".jpg");
const QString name100 = QString(96, QLatin1Char('n')) + QStringLiteral(".jpg");

// The last row pairs a 151-character folder with a short name and still matches, so the limit
// falls on the file name and not on the whole path.
INSTANTIATE_TEST_SUITE_P(
    Cases, WizardHoldsFolder,
    ::testing::Values(
        FolderCase{"SameFolderOtherCase", QStringLiteral("/photos/a.jpg"), QStringLiteral("/Photos"), true},
        FolderCase{"SubFolderIsNotTheFolder", QStringLiteral("/Photos/Sub/b.jpg"), QStringLiteral("/Photos"), false},
        FolderCase{"ParentIsNotTheFolder", QStringLiteral("/Photos/a.jpg"), QStringLiteral("/Photos/Sub"), false},
        FolderCase{"Name99Characters", QStringLiteral("/photos/") + name99, QStringLiteral("/photos"), true},
        FolderCase{"Name100CharactersHasNoFolder", QStringLiteral("/photos/") + name100, QStringLiteral("/photos"), false},
        FolderCase{"LongFolderShortName", QStringLiteral("/") + QString(150, QLatin1Char('d')) + QStringLiteral("/a.jpg"),
                   QStringLiteral("/") + QString(150, QLatin1Char('d')), true}),
    [](const ::testing::TestParamInfo<FolderCase>& info) { return std::string(info.param.name); });

} // namespace
