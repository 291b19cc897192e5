/*
 * Turns a client size into rectangles for the main window, with no widgets involved. compute
 * derives the cell size from the width, and the page area and grid from that. sideColumn holds the
 * fixed tops and sizes of the side controls, and sideLeft finds their left edges from the L that
 * compute returns, matching them by name.
 */
#include "Layout.h"

#include <cmath>
#include <limits>

namespace layout {

const std::vector<SideControl>& sideColumn()
{
    static const std::vector<SideControl> table = {
        {"openFolderButton", 0, 64, 20},   {"openFileButton", 0, 64, 20},    {"driveList", 24, 57, 20},
        {"albumIndexButton", 24, 64, 18},  {"folderList", 45, 129, 48},      {"previousSiblingButton", 95, 33, 16},
        {"menuFolderButton", 95, 53, 16},  {"nextSiblingButton", 95, 33, 16},  {"folderManagerFrame", 115, 129, 36},
        {"drawingProgress", 158, 129, 9},  {"pageInfoLabel", 168, 129, 15},   {"previousPageButton", 184, 50, 25},
        {"nextPageButton", 184, 50, 25},  {"stopDrawingButton", 184, 30, 25}, {"pageList", 208, 129, 40},
        {"slideshowButton", 253, 129, 18}, {"catalogueButton", 275, 129, 18}, {"wizardButton", 293, 129, 18},
        {"wizardCountLabel", 313, 121, 17},   {"printerSettingsButton", 328, 129, 17}, {"fileTypeFrame", 352, 129, 47},
        {"fileManagerButton", 405, 129, 18}, {"renameModeButton", 425, 129, 18}, {"reloadButton", 445, 129, 18},
        {"webButton", 465, 105, 25}, {"supportButton", 465, 25, 25},
    };
    return table;
}

// A name without a case of its own gets L. The offsets share out a 129-pixel column:
// menuFolderButton spans 38 to 91, five pixels clear of its neighbours, which end at 33 and start
// at 96.
int sideLeft(const QString& name, int L)
{
    constexpr int folderListWidth = 129;
    constexpr int siblingButtonWidth = 33;
    constexpr int webButtonWidth = 105;
    if (name == QLatin1String("openFileButton") || name == QLatin1String("albumIndexButton"))
        return L + 65;
    if (name == QLatin1String("menuFolderButton"))
        return L + 38;
    if (name == QLatin1String("nextSiblingButton"))
        return L + folderListWidth - siblingButtonWidth;
    if (name == QLatin1String("nextPageButton"))
        return L + 50;
    if (name == QLatin1String("stopDrawingButton"))
        return L + 100;
    if (name == QLatin1String("supportButton"))
        return L + webButtonWidth;
    return L;
}

// 2.5 gives 2 and 3.5 gives 4. The limits are checked before the cast because converting a double
// beyond the range of int is undefined.
int roundHalfEven(double value)
{
    const double r = std::nearbyint(value);  // the default rounding mode rounds ties to even
    if (r > std::numeric_limits<int>::max())
        return std::numeric_limits<int>::max();
    if (r < std::numeric_limits<int>::min())
        return std::numeric_limits<int>::min();
    return int(r);
}

Result compute(int clientWidth, int clientHeight)
{
    Result r;
    int areaWidth = clientWidth - 20;
    r.S = roundHalfEven((areaWidth - 210) / 5.0);
    const int S = r.S;
    r.pageAreaHeight = 4 * S + 100;
    // Small cells must not cut off the side column, whose last buttons end at 465 + 25 = 490.
    if (r.pageAreaHeight < PageAreaMinHeight)
        r.pageAreaHeight = PageAreaMinHeight;
    areaWidth = clientWidth - ScrollBarWidth;
    r.pageAreaWidth = areaWidth;
    r.pageArea = QRect(0, 0, areaWidth, r.pageAreaHeight);
    r.scrollBar = QRect(areaWidth, 0, ScrollBarWidth, clientHeight);
    r.scrollBarVisible = r.pageAreaHeight > clientHeight;
    r.scrollMaximum = r.pageAreaHeight - clientHeight;
    r.L = areaWidth - SideColumnOffset;
    r.panelLeft = areaWidth - SideColumnOffset;
    r.folderTitle = QRect(20, 2, 5 * S + 40, 15);

    int gridX = 20;
    int gridY = 20;
    // The test below is for equality, so this must use the same step as gridX. With S = 100 the
    // columns start at 20, 130, 240, 350 and 460, and 570 wraps.
    const int wrapAt = 5 * (S + 10) + 20;
    for (int i = 0; i < 20; ++i) {
        r.cells[std::size_t(i)] = QRect(gridX, gridY, S, S);
        gridX += S + 10;
        if (gridX == wrapAt) {
            gridX = 20;
            gridY += S + 20;
        }
    }
    gridX = 20;
    // Two pixels below the cell: with S = 100 the first caption runs from 122 to 134, and the next
    // cells start at 140.
    gridY = S + 22;
    for (int i = 0; i < 20; ++i) {
        r.captions[std::size_t(i)] = QRect(gridX, gridY, S, 12);
        gridX += S + 10;
        if (gridX == wrapAt) {
            gridX = 20;
            gridY += S + 20;
        }
    }
    return r;
}

} // namespace layout
