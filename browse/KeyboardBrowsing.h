#pragma once
// The main window's keyboard and wheel, as plain rules: which command a key runs, where the
// keyboard mark goes on the 20 cells (across page edges), and how wheel notches turn pages.

#include <QtCore/qnamespace.h>

namespace browse::keys {

enum class Command {
    None,
    NextPage,
    PreviousPage,
    FirstPage,
    LastPage,
    MarkLeft,
    MarkRight,
    MarkUp,
    MarkDown,
    Open,             // as a double-click on the marked cell
    ContextMenu,      // the marked cell's pop-up menu
    Delete,           // the pop-up menu's delete command on the marked picture
    ToggleSelection,  // the file-manager mode's selection of the marked cell
    ParentFolder,
    Copy,             // the marked picture (or the selection) to the clipboard
    StopDrawing,
};

struct Context {
    bool fileManagerMode = false;
    // Space turns pages only where the page has the focus (not on a button or a list).
    bool focusOnPage = true;
};

Command commandForKey(int key, Qt::KeyboardModifiers modifiers, Context context);
// The commands that move the keyboard mark.
bool movesMark(Command command);
// Whether the command may run while a page is being drawn (only stopping it may).
bool runsWhileDrawing(Command command);

constexpr int Columns = 5;
constexpr int Rows = 4;
constexpr int SlotsPerPage = Columns * Rows;

struct Mark {
    int page = 1;  // from 1
    int slot = 0;  // 0 .. 19, row by row
    friend bool operator==(const Mark&, const Mark&) = default;
};

// The number of cells that hold a picture on the page.
int filledSlots(int page, int fileCount);
// Where a mark command moves the mark. Left from the first cell and up from the top row go to
// the previous page (its last cell, or the same column of its bottom row), right from the last
// cell and down from the bottom row to the next page (its first cell, or the same column of its
// top row); on a page that holds fewer pictures the mark lands on the last one. At the first
// or the last picture of the folder the mark stays.
Mark moveMark(Mark mark, Command direction, int fileCount);

// Wheel notches to page turns. The notches of one turn of the wheel (events less than a
// pause apart) turn one page at most, and a turn that arrives while a page is being drawn turns
// none: however many events arrive during a render, no page is skipped.
class WheelNotches {
public:
    static constexpr int NotchDelta = 120;
    static constexpr int PauseMs = 250;
    // One wheel event: its vertical angle delta (positive away from the user), its time in
    // milliseconds, and whether a page is being drawn. Returns -1 for the previous page, +1 for
    // the next one, 0 for none.
    int turn(int angleDelta, long long timeMs, bool drawing);

private:
    int accumulated_ = 0;
    bool turned_ = false;
    long long last_ = -1;
};

} // namespace browse::keys
