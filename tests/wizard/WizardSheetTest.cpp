// The wizard's sheet without its window: paper, homes, fits, drop and resize rules, print
// order, numeric entry and the placements printing and export read.

#include "wizard/WizardSheet.h"
#include "wizard/WizardTexts.h"

#include <gtest/gtest.h>

using namespace wizard;

namespace {

// A sheet whose first n slots hold decoded pictures of the given natural size.
WizardSheet sheetWith(int n, QSize natural = {300, 200})
{
    // reset() must come before the loads, because it leaves no slot usable. The default 300x200
    // picture then ends up as a 55x36 box in its strip home.
    WizardSheet s;
    s.reset(n);
    for (int i = 0; i < n; ++i)
        s.pictureLoaded(i, natural, ThumbnailSize, false);
    return s;
}

// Postcard is the one paper here that ignores the orientation flag: it is 97 x 145 either way,
// while A4 and B5 swap their sides.
TEST(WizardSheet, PaperTable)
{
    struct Case {
        Paper paper;
        bool portrait;
        QSize size;
    } cases[] = {
        {Paper::A4, true, {210, 297}},       {Paper::A4, false, {297, 210}},
        {Paper::B5, true, {182, 257}},       {Paper::B5, false, {257, 182}},
        {Paper::Postcard, true, {97, 145}},  {Paper::Postcard, false, {97, 145}},
    };
    for (const Case& c : cases) {
        // A fresh sheet for each case keeps the previous case's paper from hiding a setPaper()
        // that does nothing.
        WizardSheet s;
        s.setPaper(c.paper, c.portrait);
        EXPECT_EQ(QSize(s.PaperWidth(), s.PaperHeight()), c.size) << int(c.paper) << c.portrait;
        EXPECT_EQ(s.showsPostcardGuide(), c.paper == Paper::Postcard);
    }
}

// The sheet is disturbed first, by a raise and a change of paper, so the second reset() has
// something to undo. It must restore portrait A4 as well as the boxes and the print order.
TEST(WizardSheet, ResetPutsEveryBoxHomeInPrintOrder)
{
    WizardSheet s = sheetWith(3);
    s.raise(1);
    s.setPaper(Paper::B5, false);
    s.reset(3);
    EXPECT_EQ(QSize(s.PaperWidth(), s.PaperHeight()), QSize(210, 297));
    // The strip is a grid of five columns and four rows, 65 apart both ways. Slot 7 is in column 7
    // % 5 = 2 and row 7 / 5 = 1, so its home is (440, 80).
    const int columns[5] = {320, 380, 440, 500, 560};
    const int rows[4] = {15, 80, 145, 210};
    for (int i = 0; i < SlotCount; ++i) {
        EXPECT_EQ(s.box(i), QRect(columns[i % 5], rows[i / 5], 55, 55)) << i;
        EXPECT_EQ(s.printPosition(i), i);
        EXPECT_FALSE(s.usable(i));  // nothing decoded yet
    }
    // The text fields count from the paper's corner, which lies at (10, 10) on the sheet. Slot 0
    // at x = 320 therefore reads 310, and slot 19 at y = 210 reads 200.
    EXPECT_EQ(s.fieldsOf(0).left, QStringLiteral("310"));
    EXPECT_EQ(s.fieldsOf(19).top, QStringLiteral("200"));
}

TEST(WizardSheet, FitsIntoTheSquareAndToAWidth)
{
    struct Case {
        QSize natural;
        int size;
        bool byWidth;
        QSize box;
    } cases[] = {
        {{300, 200}, 55, false, {55, 36}},
        {{200, 300}, 55, false, {36, 55}},
        {{20, 10}, 55, false, {55, 27}},      // small pictures are enlarged
        {{640, 480}, 55, false, {55, 41}},
        {{1000, 1}, 55, false, {55, 0}},
        {{300, 200}, 85, true, {85, 56}},
        {{300, 200}, 10, true, {10, 6}},
        {{200, 300}, 100, true, {100, 150}},
        {{3, 7}, 97, true, {97, 226}},
    };
    for (const Case& c : cases) {
        const QSize got = c.byWidth ? fitToWidth(c.natural, c.size) : fitToSquare(c.natural, c.size);
        EXPECT_EQ(got, c.box) << c.natural.width() << "x" << c.natural.height() << " at " << c.size;
    }
}

// The paper starts at 10, so portrait A4 ends at x = 220 and y = 307. A corner before the left or
// top edge is pulled back to 10. One on the far edge stays, and one past it sends the box home.
// Postcard ends at 10 + 97 = 107, so 108 already returns.
TEST(WizardSheet, DropClampsToThePaperAndReturnsPastItsEdge)
{
    struct Case {
        const char* name;
        Paper paper;
        bool portrait;
        QPointF corner;  // where the box's top-left corner is dropped
        bool returns;
        QPoint at;
    } cases[] = {
        {"ClampedLeft", Paper::A4, true, {5, 40}, false, {10, 40}},
        {"ClampedBoth", Paper::A4, true, {-30, -2}, false, {10, 10}},
        {"OnTheRightEdgeStays", Paper::A4, true, {220, 100}, false, {220, 100}},
        {"PastTheRightEdgeReturns", Paper::A4, true, {221, 100}, true, {320, 15}},
        {"OnTheBottomEdgeStays", Paper::A4, true, {50, 307}, false, {50, 307}},
        {"PastTheBottomEdgeReturns", Paper::A4, true, {50, 308}, true, {320, 15}},
        {"LandscapeIsWider", Paper::A4, false, {300, 100}, false, {300, 100}},
        {"PostcardNarrow", Paper::Postcard, false, {108, 50}, true, {320, 15}},
    };
    for (const Case& c : cases) {
        WizardSheet s = sheetWith(1);
        s.setPaper(c.paper, c.portrait);
        // The press at (7, 9) inside the box is the grab point. drop() takes the mouse position,
        // so the same offset is added to the wanted corner below and has to be taken off again by
        // the sheet.
        ASSERT_TRUE(s.mouseDown(0, MouseButton::Left, 7, 9));
        const QPointF mouse = c.corner + QPointF(7, 9);
        const bool back = s.drop(mouse);
        // drop() reports that the box belongs back in the strip, and the caller then makes the
        // return. CurrentSlot still names the slot that the press selected.
        if (back)
            s.returnToStrip(s.CurrentSlot);
        EXPECT_EQ(back, c.returns) << c.name;
        EXPECT_EQ(s.box(0).topLeft(), c.at) << c.name;
        EXPECT_EQ(s.box(0).size(), QSize(55, 36)) << c.name;
    }
}

// The box goes back to slot 1's home at thumbnail size, and TargetSize falls back to 55 with it,
// so the earlier width of 150 is not carried on.
TEST(WizardSheet, ReturnToTheStripUndoesAResize)
{
    WizardSheet s = sheetWith(2);
    // No press happens in this test, so the current slot is set by hand.
    s.CurrentSlot = 1;
    s.pictureLoaded(1, {300, 200}, 150, true);
    s.moveBox(1, {40, 40});
    s.returnToStrip(1);
    EXPECT_EQ(s.box(1), QRect(380, 15, 55, 36));
    EXPECT_EQ(s.TargetSize, 55);
}

// The new width is the old one plus the horizontal distance dragged: 55 + (40 - 10) = 85. It is
// held at 10 or more, and halves go to the even neighbour, so 57.5 and 58.5 both give 58.
TEST(WizardSheet, RightDragResizes)
{
    struct Case {
        float start, end;
        std::optional<int> width;
    } cases[] = {
        {10, 40, 85},      // 30 to the right of a 55-wide picture
        {40, -500, 10},    // far left: never narrower than 10
        {20, 20, 55},      // a plain right click redraws at the same width
        {0, 2.5f, 58},     // 57.5 rounds to even
        {0, 3.5f, 58},     // 58.5 rounds to even
    };
    for (const Case& c : cases) {
        WizardSheet s = sheetWith(1);
        // A right press returns false because it starts no move, yet its x position is kept as the
        // start of the resize.
        EXPECT_FALSE(s.mouseDown(0, MouseButton::Right, c.start, 5));
        EXPECT_EQ(s.resizeWidth(0, MouseButton::Right, c.end), c.width) << c.start << " -> " << c.end;
        EXPECT_EQ(s.resizeWidth(0, MouseButton::Left, c.end), std::nullopt);
    }
    WizardSheet s = sheetWith(1);
    // A resize keeps the top-left corner and takes the height from the picture's shape: 85 * 200 /
    // 300 gives 56.
    EXPECT_EQ(s.resizedBox(0, 85), QRect(320, 15, 85, 56));
}

// Raising a slot gives it the last position, 19, and moves down by one each slot that was above
// it. Slots below it keep their positions, as 0 and 1 do here.
TEST(WizardSheet, LeftPressRaisesThePrintOrder)
{
    WizardSheet s = sheetWith(4);
    EXPECT_TRUE(s.mouseDown(2, MouseButton::Left, 0, 0));
    const int expected[SlotCount] = {0, 1, 19, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16, 17, 18};
    for (int i = 0; i < SlotCount; ++i)
        EXPECT_EQ(s.printPosition(i), expected[i]) << i;
    // Pressing the top one again keeps the order; another press keeps the others' order.
    s.mouseDown(2, MouseButton::Left, 0, 0);
    EXPECT_EQ(s.printPosition(2), 19);
    // Slot 0 leaves the bottom, so the others each drop by one: slot 2 from 19 to 18, slot 1 from
    // 1 to 0 and slot 3 from 2 to 1.
    s.mouseDown(0, MouseButton::Left, 0, 0);
    EXPECT_EQ(s.printPosition(0), 19);
    EXPECT_EQ(s.printPosition(2), 18);
    EXPECT_EQ(s.printPosition(1), 0);
    EXPECT_EQ(s.printPosition(3), 1);
    // A right press and a press on an empty or failed slot change nothing but the current slot.
    s.mouseDown(1, MouseButton::Right, 0, 0);
    EXPECT_EQ(s.printPosition(1), 0);
    EXPECT_FALSE(s.mouseDown(7, MouseButton::Left, 0, 0));
    EXPECT_EQ(s.CurrentSlot, 7);
    // Slot 7 stands at 5 because the raises of slots 2 and 0 each moved it down by one. Its own
    // press added nothing.
    EXPECT_EQ(s.printPosition(7), 5);
    s.pictureFailed(3);
    EXPECT_FALSE(s.mouseDown(3, MouseButton::Left, 0, 0));
    EXPECT_EQ(s.printPosition(3), 1);
}

// Typed positions count from the paper's corner, so 50 becomes x = 60. Unlike a drop, an entry
// equal to the paper's height is refused, and negative values are not clamped. A bad left or top
// stops the whole entry, while a bad width stops only the resize.
TEST(WizardSheet, NumericEntry)
{
    struct Case {
        const char* name;
        QString left, top, width;
        QPoint at;             // box corner afterwards
        std::optional<int> resizeTo;
    } cases[] = {
        {"MovesAndSizes", "50", "20", "100", {60, 30}, 100},
        {"LeftOffThePaperDoesNothing", "300", "20", "100", {320, 15}, std::nullopt},
        {"TopOffThePaperDoesNothing", "50", "297", "100", {320, 15}, std::nullopt},
        {"BadWidthMovesOnly", "50", "20", "abc", {60, 30}, std::nullopt},
        {"BadLeftDoesNothing", "x", "20", "100", {320, 15}, std::nullopt},
        {"EmptyTopDoesNothing", "50", "", "100", {320, 15}, std::nullopt},
        {"NegativeGoesOffThePaper", "-5", "-10", "40", {5, 0}, 40},
        {"NarrowIsTen", "0", "0", "3", {10, 10}, 10},
        {"HalvesToEven", "1.5", " 2.5 ", "60.5", {12, 12}, 60},
        {"FullWidthDigits", "５０", "２０", "１００", {60, 30}, 100},
        {"Exponent", "1e1", "+2", ".5e2", {20, 12}, 50},
    };
    for (const Case& c : cases) {
        WizardSheet s = sheetWith(1);
        s.CurrentSlot = 0;
        const WizardSheet::Entry e = s.numericEntry(c.left, c.top, c.width);
        EXPECT_EQ(s.box(0).topLeft(), c.at) << c.name;
        EXPECT_EQ(e.width, c.resizeTo) << c.name;
        // Every accepted case lands away from the home corner (320, 15), so comparing with that
        // corner gives the expected flag.
        EXPECT_EQ(e.moved, c.at != QPoint(320, 15)) << c.name;
    }
    // An empty slot has no picture to place.
    WizardSheet s = sheetWith(1);
    s.CurrentSlot = 5;
    EXPECT_FALSE(s.numericEntry(QStringLiteral("50"), QStringLiteral("20"), QStringLiteral("100")).moved);
    EXPECT_EQ(s.box(5).topLeft(), QPoint(320, 80));
}

// Both lists are indexed by print position, not by slot. With slot 0 raised to 19, position 0
// holds slot 1 and position 1 holds slot 2.
TEST(WizardSheet, PrintOrderAndPlacements)
{
    const QStringList entries{QStringLiteral("/p/a.jpg"), QStringLiteral("/p/b.jpg"), QStringLiteral("/p/c.jpg")};
    WizardSheet s = sheetWith(3);
    s.moveBox(0, {15, 20});
    s.pictureLoaded(0, {300, 200}, 55, true);
    s.moveBox(2, {40, 30});
    s.raise(0);  // a lies on top of c
    const PrintOrder order = s.BuildPrintOrder(entries);
    // The order has one place for each of the 20 slots however few entries there are. Places
    // without an entry hold an empty path.
    ASSERT_EQ(order.paths.size(), 20);
    EXPECT_EQ(order.paths[0], QStringLiteral("/p/b.jpg"));
    EXPECT_EQ(order.paths[1], QStringLiteral("/p/c.jpg"));
    EXPECT_EQ(order.paths[2], QString());  // slot 3, no entry
    EXPECT_EQ(order.paths[19], QStringLiteral("/p/a.jpg"));
    const Placement a = order.table[19];
    // Placements are relative to the paper: the box at (15, 20) becomes (5, 10).
    EXPECT_EQ(QRect(a.left, a.top, a.width, a.height), QRect(5, 10, 55, 36));
    EXPECT_TRUE(s.isPlaced(a));
    EXPECT_TRUE(s.isPlaced(order.table[1]));
    EXPECT_FALSE(s.isPlaced(order.table[0]));  // still in the strip

    // A corner exactly on the right edge stays on the sheet but is not placed.
    s.moveBox(2, {220, 30});
    EXPECT_FALSE(s.isPlaced(s.BuildPrintOrder(entries).table[1]));
    // The strip is never placed, whatever the paper.
    s.setPaper(Paper::A4, false);
    // Landscape A4 is 297 wide, and slot 1's home lies at 380 - 10 = 370 from its left edge.
    EXPECT_FALSE(s.isPlaced(s.BuildPrintOrder(entries).table[0]));
}

TEST(WizardSheet, ExportGeometryAndNames)
{
    // Millimetres become pixels by dpi / 25.4 with the fraction dropped: 210 * 96 / 25.4 = 793.7
    // gives 793.
    EXPECT_EQ(exportCanvasSize(210, 297, 96), QSize(793, 1122));
    EXPECT_EQ(exportCanvasSize(97, 145, 96), QSize(366, 548));
    EXPECT_EQ(toScreenPixels(Placement{5, 10, 55, 40}, 96), QRect(18, 37, 207, 151));
    // Positions round down, not toward zero: -3.78 becomes -4.
    EXPECT_EQ(toScreenPixels(Placement{-1, 0, 1, 1}, 96).left(), -4);

    EXPECT_TRUE(hasBmpTitle(QStringLiteral("sheet.bmp")));
    EXPECT_TRUE(hasBmpTitle(QStringLiteral("SHEET.BMP")));
    EXPECT_FALSE(hasBmpTitle(QStringLiteral("sheet.png")));
    EXPECT_FALSE(hasBmpTitle(QString()));

    // The folder is compared without regard to case, and a file in a subfolder does not count as
    // saved into its parent.
    EXPECT_TRUE(savedIntoFolder(QStringLiteral("/photos/Trip/s.bmp"), QStringLiteral("s.bmp"), QStringLiteral("/photos/trip")));
    EXPECT_TRUE(savedIntoFolder(QStringLiteral("/s.bmp"), QStringLiteral("s.bmp"), QStringLiteral("/")));
    EXPECT_FALSE(savedIntoFolder(QStringLiteral("/photos/trip/sub/s.bmp"), QStringLiteral("s.bmp"), QStringLiteral("/photos/trip")));
}

TEST(WizardHelp, PagesWrapAround)
{
    using namespace wizard::texts;
    EXPECT_EQ(previousHelpPage(0), 7);
    EXPECT_EQ(nextHelpPage(7), 0);
    EXPECT_EQ(nextHelpPage(3), 4);
    EXPECT_EQ(helpIndicator(0), QStringLiteral("1/8"));
    EXPECT_EQ(helpIndicator(7), QStringLiteral("8/8"));
    EXPECT_TRUE(helpText(0).startsWith(QStringLiteral("画像を枠内にドラッグドロップ")));
    EXPECT_TRUE(helpText(7).endsWith(QStringLiteral("　　　　　ちゃお！")));
    // Together with the line above, this fixes the indent exactly: one more full-width space must
    // not match.
    EXPECT_FALSE(helpText(7).endsWith(QStringLiteral("　　　　　　ちゃお！")));
    for (int p = 0; p < HelpPageCount; ++p)
        EXPECT_FALSE(helpText(p).isEmpty()) << p;
}

} // namespace
