/*
 * Checks the paging arithmetic, the caption texts and the rules that enable the album window's
 * commands, with plain values and no window. Pages hold twenty files and count from 1, while slots
 * and file indexes count from 0. The command rules run as one parameterised test: a table row
 * packs the inputs for availability::compute and names commands that must be on or off in the
 * result.
 */
#include "browse/Availability.h"
#include "browse/PageModel.h"

#include <gtest/gtest.h>

namespace {

// One row of the paging table: n files and the page asked for go in, the rest is expected.
// lastSlot is the 0-based slot of the page's last picture, or -1 without files.
struct ModelCase {
    int n;
    int asked;
    int pageCount;
    int currentPage;
    int lastSlot;
};

TEST(PageModel, PagesOfTwentyWithTheCurrentPageClamped)
{
    // 47 files fill two pages and leave 7, so page 3 ends at slot 6, and asking for page 9 gives
    // that same page. An empty folder still has one page; exactly 20 or 40 files start no further
    // one.
    const ModelCase cases[] = {
        {0, 1, 1, 1, -1},   {1, 1, 1, 1, 0},    {20, 1, 1, 1, 19}, {21, 1, 2, 1, 19},
        {21, 2, 2, 2, 0},   {47, 3, 3, 3, 6},   {47, 2, 3, 2, 19}, {47, 9, 3, 3, 6},
        {40, 2, 2, 2, 19},  {10000, 1, 500, 1, 19},
    };
    for (const ModelCase& c : cases) {
        const page::Model m = page::compute(c.n, c.asked);
        EXPECT_EQ(m.pageCount, c.pageCount) << c.n << " files, page " << c.asked;
        EXPECT_EQ(m.currentPage, c.currentPage) << c.n << " files, page " << c.asked;
        EXPECT_EQ(m.lastSlot, c.lastSlot) << c.n << " files, page " << c.asked;
    }
    // (3 - 1) * 20 + 6 = 46, the last of 47 files.
    EXPECT_EQ(page::fileIndex(3, 6), 46);
    EXPECT_EQ(page::pageListItems(3), QStringList({"Page 1", "Page 2", "Page 3"}));
}

TEST(PageModel, FitKeepsTheAspectAndMakesTheLongSideTheInnerCell)
{
    // The long side becomes the cell side less 4: 100 gives 96, 338 gives 334. The short side is
    // cut, not rounded: 334 * 4000 / 6000 = 222.67 gives 222, and 96 / 1000 gives 0. Small
    // pictures are enlarged, and a 0 x 0 size has to come back as it is, without a division by
    // zero.
    EXPECT_EQ(page::fit(1600, 1200, 100), QSize(96, 72));
    EXPECT_EQ(page::fit(50, 80, 100), QSize(60, 96));
    EXPECT_EQ(page::fit(100, 100, 100), QSize(96, 96));
    EXPECT_EQ(page::fit(6000, 4000, 338), QSize(334, 222));
    EXPECT_EQ(page::fit(1, 1000, 100), QSize(0, 96));
    EXPECT_EQ(page::fit(0, 0, 100), QSize(0, 0));
}

TEST(PageModel, Texts)
{
    EXPECT_EQ(page::countCaption(57, 2, 3), QStringLiteral("57枚　　Page　2 / 3"));
    EXPECT_EQ(page::countCaption(0, 1, 1), QStringLiteral("0枚　　Page　1 / 1"));
    // At most seven significant digits are expected, with the exponent form from 10000000 on. A
    // float holds 9999999 exactly, so that row tests the last whole number before the switch.
    const struct {
        float value;
        const char* text;
    } numbers[] = {{345678.0f, "345678"}, {12345678.0f, "1.234568E+07"}, {9999999.0f, "9999999"},
                   {10000000.0f, "1E+07"},  {0.0f, "0"},                  {1.5f, "1.5"},
                   {123456789.0f, "1.234568E+08"}};
    for (const auto& n : numbers)
        EXPECT_EQ(page::singleToText(n.value), QString::fromLatin1(n.text)) << n.text;
    EXPECT_EQ(page::sizeCaption(12345678.0f), QStringLiteral("1.234568E+07バイト"));
    EXPECT_EQ(page::joinPath("/", "a.jpg"), QStringLiteral("/a.jpg"));
    EXPECT_EQ(page::joinPath("/photos", "a.jpg"), QStringLiteral("/photos/a.jpg"));
    EXPECT_TRUE(page::takesJpegDecoder("/a/b.jpg"));
    EXPECT_TRUE(page::takesJpegDecoder("/a/b.JPG"));
    EXPECT_FALSE(page::takesJpegDecoder("/a/b.Jpg"));
    EXPECT_FALSE(page::takesJpegDecoder("/a/b.bmp"));
}

// A command in neither list goes unchecked. -2 is kept apart from -1, which is a real result: no
// menu folder was found.
struct AvailabilityCase {
    const char* name;
    availability::Inputs in;
    QStringList on;
    QStringList off;
    int siblingIndex;      // -2: not set
    int menuFolderIndex;   // -2: not set
};

class AvailabilityTable : public ::testing::TestWithParam<AvailabilityCase> {};

TEST_P(AvailabilityTable, Rules)
{
    const AvailabilityCase& c = GetParam();
    const availability::Result r = availability::compute(c.in);
    for (const QString& name : c.on)
        EXPECT_TRUE(r.enabled.contains(name)) << name.toStdString() << " should be enabled";
    for (const QString& name : c.off)
        EXPECT_FALSE(r.enabled.contains(name)) << name.toStdString() << " should be disabled";
    // The index is compared only where the row expects one, but the flag is checked for every row,
    // so -2 also demands that the result leaves the index unset.
    if (c.siblingIndex != -2)
        EXPECT_EQ(r.siblingIndex, c.siblingIndex);
    EXPECT_EQ(r.siblingIndexSet, c.siblingIndex != -2);
    if (c.menuFolderIndex != -2)
        EXPECT_EQ(r.menuFolderIndex, c.menuFolderIndex);
}

availability::Inputs inputs(int n, int page, int pages, platform::DriveKind kind, int subs,
                            QString folder, QStringList siblings, int wizard = 0)
{
    availability::Inputs in;
    in.fileCount = n;
    in.currentPage = page;
    in.pageCount = pages;
    in.driveKind = kind;
    in.subfolderCount = subs;
    in.currentFolder = std::move(folder);
    in.siblings = std::move(siblings);
    in.wizardCount = wizard;
    return in;
}

using platform::DriveKind;

// Some rows hold one input against another: the wizard button is on in an empty folder once the
// wizard holds 3 pictures, and subfolders enable the album index on a fixed drive but not on a
// removable or CD drive. The root has no siblings, hence its two -2 values. The closing lambda
// makes the row's name part of the test name, so names must be unique and free of spaces and
// punctuation.
INSTANTIATE_TEST_SUITE_P(
    Cases, AvailabilityTable,
    ::testing::Values(
        AvailabilityCase{"EmptyFolder",
                         inputs(0, 1, 1, DriveKind::Fixed, 0, "/p/a", {"/p/a"}),
                         {"reloadButton", "openFileButton", "openFolderButton", "driveList", "pageList"},
                         {"nextPageButton", "previousPageButton", "slideshowButton", "printerSettingsButton", "catalogueButton", "wizardButton",
                          "albumIndexButton", "renameModeButton", "stopDrawingButton", "previousSiblingButton", "nextSiblingButton"},
                         0, -1},
        AvailabilityCase{"EmptyFolderWizardHoldsPictures",
                         inputs(0, 1, 1, DriveKind::Fixed, 0, "/p/a", {"/p/a"}, 3),
                         {"wizardButton"}, {"slideshowButton", "catalogueButton"}, 0, -1},
        AvailabilityCase{"MiddlePageFixedDrive",
                         inputs(47, 2, 3, DriveKind::Fixed, 2, "/p/b", {"/p/a", "/p/b", "/p/c"}),
                         {"nextPageButton", "previousPageButton", "albumIndexButton", "renameModeButton", "previousSiblingButton", "nextSiblingButton"},
                         {"menuFolderButton"}, 1, -1},
        AvailabilityCase{"RemovableDriveNoAlbumIndexOrRename",
                         inputs(47, 3, 3, DriveKind::Removable, 2, "/m/x", {"/m/x"}),
                         {"previousPageButton", "deleteFolderButton", "moveFolderButton"},
                         {"nextPageButton", "albumIndexButton", "renameModeButton"}, 0, -1},
        AvailabilityCase{"CdRom",
                         inputs(5, 1, 1, DriveKind::CdRom, 3, "/cd/x", {"/cd/x"}),
                         {"copyFolderButton", "fileManagerButton", "slideshowButton"},
                         {"albumIndexButton", "renameModeButton", "deleteFolderButton", "moveFolderButton", "renameFolderButton"}, 0, -1},
        // "afoo" sorts before "foo" and must not be taken for it; "Menu" and "summermenu" are
        // not the album index, "menu" is.
        AvailabilityCase{"SiblingsAndMenu",
                         inputs(5, 1, 1, DriveKind::Fixed, 0, "/p/foo",
                                {"/p/afoo", "/p/foo", "/p/Menu", "/p/summermenu", "/p/menu"}),
                         {"previousSiblingButton", "nextSiblingButton", "menuFolderButton"}, {"albumIndexButton"}, 1, 4},
        AvailabilityCase{"MenuOnlyInOtherCase",
                         inputs(5, 1, 1, DriveKind::Fixed, 0, "/p/foo",
                                {"/p/foo", "/p/Menu", "/p/summermenu"}),
                         {"nextSiblingButton"}, {"previousSiblingButton", "menuFolderButton"}, 0, -1},
        AvailabilityCase{"LastSibling",
                         inputs(5, 1, 1, DriveKind::Fixed, 0, "/p/z", {"/p/a", "/p/z"}),
                         {"previousSiblingButton"}, {"nextSiblingButton"}, 1, -1},
        AvailabilityCase{"Root",
                         inputs(5, 1, 1, DriveKind::Fixed, 4, "/", {}),
                         {"albumIndexButton"}, {"previousSiblingButton", "nextSiblingButton", "menuFolderButton"}, -2, -2}),
    [](const auto& info) { return std::string(info.param.name); });

} // namespace
