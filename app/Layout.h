#pragma once
// The main window's layout pass as plain geometry: where the page area, the scroll bar, the
// 20 cells with their captions and the side column go for a given client size.

#include <QRect>
#include <QString>
#include <array>
#include <vector>

namespace layout {

// The narrowest client area the window may take: keeps the cells at 50 pixels, half their
// designed size, where a thumbnail still shows what it is.
inline constexpr int MinimumClientWidth = 480;
inline constexpr int MinimumClientHeight = 240;
inline constexpr int ScrollBarWidth = 17;      // designed width of pageScrollBar
inline constexpr int ScrollSmallStep = 20;
inline constexpr int PageAreaMinHeight = 500;
inline constexpr int SideColumnOffset = 140;   // L = page-area width - 140

// One control of the side column: its name, designed top and size, and how its left edge
// follows the left edge L of the page list.
struct SideControl {
    const char* name;
    int top;
    int width;
    int height;
};

// The side column in designed order, top to bottom.
const std::vector<SideControl>& sideColumn();

// Left edge of a side-column control for page-list left L.
int sideLeft(const QString& name, int L);

struct Result {
    int S = 0;                     // thumbCellSize
    int pageAreaWidth = 0;         // after step 5: client width - scroll bar width
    int pageAreaHeight = 0;
    QRect pageArea;
    QRect scrollBar;
    bool scrollBarVisible = false;
    int scrollMaximum = 0;
    int L = 0;                     // left edge of pageList
    std::array<QRect, 20> cells{};
    std::array<QRect, 20> captions{};
    QRect folderTitle;             // the folder's caption above the cells
    int panelLeft = 0;             // fileManagerFrame / renameFrame when their mode is active
};

// Rounds like the platform's integer conversion: to nearest, ties to even.
int roundHalfEven(double value);

Result compute(int clientWidth, int clientHeight);

} // namespace layout
