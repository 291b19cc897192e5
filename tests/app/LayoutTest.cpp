/*
 * Checks the arithmetic that turns a client size into the window's layout, without opening a
 * window. A table of sizes goes through layout::compute for the cell size, the page height and the
 * scroll bar. Two further tests take the 728 x 503 result and check single rectangles and the left
 * edges of the side column. The tests share no state, so they can run in any order.
 */
#include "app/Layout.h"

#include <gtest/gtest.h>

namespace {

struct LayoutCase {
    const char* name;
    int clientWidth;
    int clientHeight;
    int S;
    int pageAreaHeight;
    bool scrollBarVisible;
    int scrollMaximum;
};

class LayoutTable : public ::testing::TestWithParam<LayoutCase> {};

TEST_P(LayoutTable, CellSizePageAreaAndScrollBar)
{
    const LayoutCase& c = GetParam();
    const layout::Result r = layout::compute(c.clientWidth, c.clientHeight);
    EXPECT_EQ(r.S, c.S);
    EXPECT_EQ(r.pageAreaHeight, c.pageAreaHeight);
    EXPECT_EQ(r.scrollBarVisible, c.scrollBarVisible);
    // A hidden bar's maximum is not compared, so the 0 in those rows is only a filler.
    if (c.scrollBarVisible)
        EXPECT_EQ(r.scrollMaximum, c.scrollMaximum);
    // The bar's 17 pixels come off the width even while it is hidden: 728 gives a page area 711
    // wide and L = 711 - 140 = 571.
    EXPECT_EQ(r.pageArea, QRect(0, 0, c.clientWidth - 17, c.pageAreaHeight));
    EXPECT_EQ(r.scrollBar, QRect(c.clientWidth - 17, 0, 17, c.clientHeight));
    EXPECT_EQ(r.L, c.clientWidth - 17 - 140);
}

INSTANTIATE_TEST_SUITE_P(
    ClientSizes, LayoutTable,
    ::testing::Values(
        // 708 - 210 = 498, /5 = 99.6 -> 100; 4*100+100 = 500, not above 503.
        LayoutCase{"Designed", 728, 503, 100, 500, false, 0},
        // 980 - 210 = 770 -> 154; 716 > 700.
        LayoutCase{"Wider", 1000, 700, 154, 716, true, 16},
        LayoutCase{"Taller", 728, 900, 100, 500, false, 0},
        // Below the page area's 500: the bar appears with the difference as its maximum.
        LayoutCase{"Lower", 728, 400, 100, 500, true, 100},
        // The narrowest window: 460 - 210 = 250 -> 50.
        LayoutCase{"Narrowest", layout::MinimumClientWidth, 300, 50, 500, true, 200},
        // 1920 - 230 = 1690 -> 338; 4*338+100 = 1452.
        LayoutCase{"FullHd", 1920, 1080, 338, 1452, true, 372},
        // 737 - 230 = 507 -> 101.4 rounds down; 739 -> 101.8 rounds up.
        LayoutCase{"RoundsDown", 737, 503, 101, 504, true, 1},
        LayoutCase{"RoundsUp", 739, 600, 102, 508, false, 0}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(Layout, CellsAndCaptionsFollowTheGrid)
{
    // Columns step by S + 10 and rows by S + 20. Cell 7 is column 2 of row 1, so x = 20 + 2 * 110
    // = 240 and y = 20 + 120 = 140; its caption starts at 140 + 100 + 2 = 242.
    const layout::Result r = layout::compute(728, 503);
    EXPECT_EQ(r.cells[0], QRect(20, 20, 100, 100));
    EXPECT_EQ(r.cells[4], QRect(460, 20, 100, 100));
    EXPECT_EQ(r.cells[5], QRect(20, 140, 100, 100));
    EXPECT_EQ(r.cells[7], QRect(240, 140, 100, 100));
    EXPECT_EQ(r.cells[19], QRect(460, 380, 100, 100));
    EXPECT_EQ(r.captions[0], QRect(20, 122, 100, 12));
    EXPECT_EQ(r.captions[7], QRect(240, 242, 100, 12));
    EXPECT_EQ(r.captions[19], QRect(460, 482, 100, 12));
    EXPECT_EQ(r.folderTitle.x(), 20);
    EXPECT_EQ(r.folderTitle.width(), 540);
    // The grid never reaches the side column.
    for (const QRect& cell : r.cells)
        EXPECT_LT(cell.right(), r.L);
}

TEST(Layout, SideColumnLeftEdges)
{
    const int L = layout::compute(728, 503).L;
    // The edges below are absolute and hold for this L alone, so another value stops the test
    // here; 636, for one, is L + 65.
    ASSERT_EQ(L, 571);
    const struct {
        const char* name;
        int left;
    } expected[] = {
        {"openFolderButton", 571}, {"openFileButton", 636},  {"driveList", 571},    {"albumIndexButton", 636},
        {"folderList", 571},      {"previousSiblingButton", 571}, {"menuFolderButton", 609}, {"nextSiblingButton", 667},
        {"folderManagerFrame", 571},    {"previousPageButton", 571},  {"nextPageButton", 621},  {"stopDrawingButton", 671},
        {"pageList", 571},     {"wizardCountLabel", 571},    {"webButton", 571},  {"supportButton", 676},
    };
    for (const auto& e : expected)
        EXPECT_EQ(layout::sideLeft(QString::fromLatin1(e.name), L), e.left) << e.name;
}

} // namespace
