/*
 * Turns key presses into commands, moves a mark over a paged grid of five by four cells, and
 * reduces wheel events to page turns. commandForKey picks a command from the key, its modifiers
 * and the focus; a mark command then goes to moveMark, which relies on filledSlots to know how
 * many cells of a page it may land on. These functions keep nothing between calls. WheelNotches
 * does carry state from one event to the next, so one object has to see the events in time order.
 */
#include "KeyboardBrowsing.h"

#include <algorithm>
#include <cstdlib>

namespace browse::keys {

Command commandForKey(int key, Qt::KeyboardModifiers modifiers, Context context)
{
    // Other modifier bits are masked off: the keypad's Enter arrives with KeypadModifier set and
    // must still count as plain.
    const Qt::KeyboardModifiers mods = modifiers & (Qt::ShiftModifier | Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier);
    const bool plain = mods == Qt::NoModifier;
    const bool shift = mods == Qt::ShiftModifier;
    if (key == Qt::Key_Escape && plain)
        return Command::StopDrawing;
    if (mods == Qt::ControlModifier && key == Qt::Key_C)
        return Command::Copy;
    if (mods == Qt::AltModifier && key == Qt::Key_Up)
        return Command::ParentFolder;
    if (shift && key == Qt::Key_F10)
        return Command::ContextMenu;
    if (shift && key == Qt::Key_Space && context.focusOnPage && !context.fileManagerMode)
        return Command::PreviousPage;
    // The modified keys that run something are all matched above, so Ctrl+Home, for instance, ends
    // here and does not act as Home.
    if (!plain)
        return Command::None;
    switch (key) {
    case Qt::Key_PageDown: return Command::NextPage;
    case Qt::Key_PageUp: return Command::PreviousPage;
    case Qt::Key_Home: return Command::FirstPage;
    case Qt::Key_End: return Command::LastPage;
    case Qt::Key_Left: return Command::MarkLeft;
    case Qt::Key_Right: return Command::MarkRight;
    case Qt::Key_Up: return Command::MarkUp;
    case Qt::Key_Down: return Command::MarkDown;
    case Qt::Key_Return:
    case Qt::Key_Enter: return Command::Open;
    case Qt::Key_Menu: return Command::ContextMenu;
    case Qt::Key_Delete: return Command::Delete;
    case Qt::Key_Backspace: return Command::ParentFolder;
    case Qt::Key_Space:
        if (!context.focusOnPage)
            return Command::None;
        return context.fileManagerMode ? Command::ToggleSelection : Command::NextPage;
    default: return Command::None;
    }
}

bool movesMark(Command command)
{
    return command == Command::MarkLeft || command == Command::MarkRight || command == Command::MarkUp
        || command == Command::MarkDown;
}

bool runsWhileDrawing(Command command)
{
    return command == Command::StopDrawing;
}

int filledSlots(int page, int fileCount)
{
    // With 45 files, page 2 gives 25, cut to 20, page 3 gives 5, and page 4 gives -15, raised to
    // 0.
    return std::clamp(fileCount - SlotsPerPage * (page - 1), 0, SlotsPerPage);
}

Mark moveMark(Mark mark, Command direction, int fileCount)
{
    const int pageCount = std::max(1, (fileCount + SlotsPerPage - 1) / SlotsPerPage);
    // Past this guard the page holds at least one picture, so last is 0 or more and the clamp
    // below has a valid range.
    if (fileCount <= 0 || mark.page < 1 || mark.page > pageCount)
        return mark;
    const int last = filledSlots(mark.page, fileCount) - 1;
    mark.slot = std::clamp(mark.slot, 0, last);
    const int column = mark.slot % Columns;
    const int row = mark.slot / Columns;
    Mark to = mark;
    switch (direction) {
    case Command::MarkLeft:
        if (mark.slot > 0)
            to.slot = mark.slot - 1;
        else if (mark.page > 1)
            to = {mark.page - 1, SlotsPerPage - 1};
        break;
    case Command::MarkRight:
        if (mark.slot < last)
            to.slot = mark.slot + 1;
        else if (mark.page < pageCount)
            to = {mark.page + 1, 0};
        break;
    case Command::MarkUp:
        if (row > 0)
            to.slot = mark.slot - Columns;
        else if (mark.page > 1)
            to = {mark.page - 1, (Rows - 1) * Columns + column};
        break;
    case Command::MarkDown:
        // With 48 files page 3 ends at slot 7: down from slot 1 goes to 6, down from slot 4 would
        // need 9 and takes 7, and down from slot 6 stays.
        if (row < Rows - 1 && mark.slot + Columns <= last)
            to.slot = mark.slot + Columns;
        else if (row < Rows - 1 && (last / Columns) > row)
            to.slot = last;  // the row below is short of this column
        else if (row == Rows - 1 && mark.page < pageCount)
            to = {mark.page + 1, column};
        break;
    default:
        break;
    }
    // The target page can be shorter: with 42 files, down from slot 18 of page 2 asks for slot 3
    // of page 3 and gets slot 1.
    to.slot = std::clamp(to.slot, 0, filledSlots(to.page, fileCount) - 1);
    return to;
}

int WheelNotches::turn(int angleDelta, long long timeMs, bool drawing)
{
    if (last_ < 0 || timeMs - last_ > PauseMs) {
        accumulated_ = 0;
        turned_ = false;
    }
    // Stored before the early returns, so ignored events prolong the turn too; only a gap of more
    // than PauseMs between two events ends it.
    last_ = timeMs;
    if (drawing) {
        // The rest of this turn of the wheel is spent.
        turned_ = true;
        return 0;
    }
    if (turned_)
        return 0;
    accumulated_ += angleDelta;
    // Fine-grained wheels send small deltas: four events of 30 turn the page at the fourth.
    if (std::abs(accumulated_) < NotchDelta)
        return 0;
    turned_ = true;
    const int direction = accumulated_ > 0 ? -1 : 1;
    accumulated_ = 0;
    return direction;
}

} // namespace browse::keys
