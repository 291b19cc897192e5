#pragma once
// The A5 catalogue sheet: its fixed items at their millimetres from the printable corner (the
// date field to fill in by hand, the centre mark, the memo lines, the 20 cells and their
// frames), the rule that fits a picture into a 26 mm cell, and the drawing of the fixed items.
// The catalogue sheets of a folder and the wizard's album sheet share all of it.

#include "platform/Printer.h"

#include <QPointF>
#include <QRectF>
#include <QSize>
#include <QSizeF>
#include <QString>
#include <array>
#include <functional>
#include <utility>

namespace catalogue {

struct SheetFurniture {
    static constexpr int CellCount = 20;
    static constexpr int Columns = 5;
    static constexpr double CellSide = 26.0;
    static constexpr double FirstCellX = 22.0;
    static constexpr double FirstCellY = 8.0;
    static constexpr double CellStepX = 29.0;
    static constexpr double CellStepY = 31.0;
    // The file name under a picture starts this far below the cell's top.
    static constexpr double NameOffsetY = 27.0;
    static constexpr int MemoLineCount = 14;
    // Width of the frames and lines: a thin but solid line on paper.
    static constexpr double LineWidthMm = 0.2;

    // Cell k (0..19): 26 x 26, five to a row.
    static QRectF cell(int k);
    // Where the folder path and the page number go.
    static QPointF folderAt() { return {22, 2}; }
    static QPointF pageNumberAt() { return {190, 2}; }
    // The date field: each text and the position of its top-left corner.
    static std::array<std::pair<QString, QPointF>, 4> dateField();
    // The centre mark at the left edge: a horizontal and a vertical stroke.
    static std::array<std::pair<QPointF, QPointF>, 2> centreMark();
    // Memo line i (0..13), from x 168 to 200.
    static std::pair<QPointF, QPointF> memoLine(int i);
};

// Fits a picture of the natural size (millimetres) into a cell: the longer side becomes the
// cell's 26 mm, the other in proportion; both are whole millimetres, cut off, and a side that
// comes out as 25 only because of that cut is made 26 again.
QSize FitIntoCell(double widthMm, double heightMm);

// A picture's natural size in millimetres when one pixel is one dot of a screen of dpi.
QSizeF naturalSizeMm(QSize pixels, double dpi);

// The date field in the current font, the text colour dark blue again, then the centre mark
// and the memo lines in black.
void DrawSheetFurniture(platform::Printer& p);
// The 20 cell outlines in black, cell by cell; afterEach runs after every frame.
void DrawCellFrames(platform::Printer& p, const std::function<void()>& afterEach = {});

} // namespace catalogue
