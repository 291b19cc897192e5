// The rules of the main window's keyboard and wheel: keys to commands, the keyboard mark over
// the cells and across page edges, and wheel notches to page turns.

#include "browse/KeyboardBrowsing.h"

#include <gtest/gtest.h>

using namespace browse::keys;

TEST(BrowsingKeys, EachKeyRunsItsCommandWhereItMeansSomething)
{
    const Context page{false, true};
    const Context pageInFileManager{true, true};
    const Context onAButton{false, false};
    struct Case {
        int key;
        Qt::KeyboardModifiers mods;
        Context context;
        Command expected;
    } cases[] = {
        {Qt::Key_PageDown, Qt::NoModifier, page, Command::NextPage},
        {Qt::Key_PageUp, Qt::NoModifier, page, Command::PreviousPage},
        {Qt::Key_Space, Qt::NoModifier, page, Command::NextPage},
        {Qt::Key_Space, Qt::ShiftModifier, page, Command::PreviousPage},
        {Qt::Key_Space, Qt::NoModifier, pageInFileManager, Command::ToggleSelection},
        {Qt::Key_Space, Qt::ShiftModifier, pageInFileManager, Command::None},
        {Qt::Key_Space, Qt::NoModifier, onAButton, Command::None},
        {Qt::Key_Home, Qt::NoModifier, page, Command::FirstPage},
        {Qt::Key_End, Qt::NoModifier, page, Command::LastPage},
        {Qt::Key_Left, Qt::NoModifier, page, Command::MarkLeft},
        {Qt::Key_Down, Qt::NoModifier, page, Command::MarkDown},
        {Qt::Key_Return, Qt::NoModifier, page, Command::Open},
        {Qt::Key_Enter, Qt::KeypadModifier, page, Command::Open},
        {Qt::Key_Menu, Qt::NoModifier, page, Command::ContextMenu},
        {Qt::Key_F10, Qt::ShiftModifier, page, Command::ContextMenu},
        {Qt::Key_F10, Qt::NoModifier, page, Command::None},
        {Qt::Key_Delete, Qt::NoModifier, page, Command::Delete},
        {Qt::Key_Delete, Qt::ShiftModifier, page, Command::None},
        {Qt::Key_Backspace, Qt::NoModifier, onAButton, Command::ParentFolder},
        {Qt::Key_Up, Qt::AltModifier, page, Command::ParentFolder},
        {Qt::Key_C, Qt::ControlModifier, pageInFileManager, Command::Copy},
        {Qt::Key_C, Qt::NoModifier, page, Command::None},
        {Qt::Key_PageDown, Qt::ControlModifier, page, Command::None},
        {Qt::Key_Escape, Qt::NoModifier, onAButton, Command::StopDrawing},
        {Qt::Key_F5, Qt::NoModifier, page, Command::None},
    };
    for (const Case& c : cases)
        EXPECT_EQ(commandForKey(c.key, c.mods, c.context), c.expected) << std::hex << c.key << " " << int(c.mods);
    EXPECT_TRUE(runsWhileDrawing(Command::StopDrawing));
    EXPECT_FALSE(runsWhileDrawing(Command::NextPage));
}

TEST(KeyboardMark, MovesOverTheCellsAndAcrossPageEdges)
{
    // 45 pictures: two full pages and a third of five (one row).
    const int files = 45;
    struct Case {
        Mark from;
        Command move;
        Mark to;
    } cases[] = {
        {{1, 0}, Command::MarkRight, {1, 1}},
        {{1, 4}, Command::MarkRight, {1, 5}},    // the row's end wraps onto the next row
        {{1, 19}, Command::MarkRight, {2, 0}},   // the page's last cell onto the next page
        {{2, 0}, Command::MarkLeft, {1, 19}},
        {{1, 0}, Command::MarkLeft, {1, 0}},     // the folder's first picture
        {{1, 0}, Command::MarkUp, {1, 0}},
        {{1, 7}, Command::MarkDown, {1, 12}},
        {{1, 17}, Command::MarkDown, {2, 2}},    // the bottom row onto the next page's top row
        {{2, 2}, Command::MarkUp, {1, 17}},
        {{2, 18}, Command::MarkDown, {3, 3}},
        {{3, 4}, Command::MarkRight, {3, 4}},    // the folder's last picture
        {{3, 2}, Command::MarkDown, {3, 2}},
        {{3, 1}, Command::MarkUp, {2, 16}},
        {{2, 19}, Command::MarkRight, {3, 0}},
    };
    for (const Case& c : cases) {
        const Mark got = moveMark(c.from, c.move, files);
        EXPECT_EQ(got, c.to) << c.from.page << "/" << c.from.slot << " -> " << got.page << "/" << got.slot;
    }
    // A short last page: down onto it lands on its last picture, and down within a page whose
    // next row is short of the column goes to that row's last picture.
    EXPECT_EQ(moveMark({1, 19}, Command::MarkDown, 23), (Mark{2, 2}));
    EXPECT_EQ(moveMark({1, 9}, Command::MarkDown, 13), (Mark{1, 12}));
    EXPECT_EQ(moveMark({1, 0}, Command::MarkRight, 0), (Mark{1, 0}));
    EXPECT_EQ(filledSlots(3, 45), 5);
    EXPECT_EQ(filledSlots(4, 45), 0);
}

TEST(WheelNotches, OneTurnOfTheWheelTurnsOnePageAndNoneDuringARender)
{
    WheelNotches wheel;
    // A touchpad's small steps add up to one notch; the rest of the same turn does nothing.
    EXPECT_EQ(wheel.turn(-60, 0, false), 0);
    EXPECT_EQ(wheel.turn(-60, 10, false), 1);
    for (int t = 20; t < 400; t += 20)
        EXPECT_EQ(wheel.turn(-120, t, false), 0) << t;
    // After a pause, the next turn the other way.
    EXPECT_EQ(wheel.turn(120, 1000, false), -1);
    // A turn that starts while a page is drawn is spent, however long it goes on after.
    EXPECT_EQ(wheel.turn(-120, 2000, true), 0);
    EXPECT_EQ(wheel.turn(-120, 2100, false), 0);
    EXPECT_EQ(wheel.turn(-120, 2200, false), 0);
    EXPECT_EQ(wheel.turn(-120, 3000, false), 1);
}
