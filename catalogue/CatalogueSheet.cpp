#include "CatalogueSheet.h"

#include "CatalogueTexts.h"

#include <cmath>

namespace catalogue {

QRectF SheetFurniture::cell(int k)
{
    return QRectF(FirstCellX + CellStepX * (k % Columns), FirstCellY + CellStepY * (k / Columns), CellSide,
                  CellSide);
}

std::array<std::pair<QString, QPointF>, 4> SheetFurniture::dateField()
{
    return {{{texts::shotDateHeading(), QPointF(166, 8)},
             {texts::yearHeading(), QPointF(180, 12)},
             {texts::monthHeading(), QPointF(188, 12)},
             {texts::dayHeading(), QPointF(196, 12)}}};
}

std::array<std::pair<QPointF, QPointF>, 2> SheetFurniture::centreMark()
{
    return {{{QPointF(3, 69), QPointF(13, 69)}, {QPointF(11, 67), QPointF(11, 71)}}};
}

std::pair<QPointF, QPointF> SheetFurniture::memoLine(int i)
{
    const double y = 22.0 + 8.0 * i;
    return {QPointF(168, y), QPointF(200, y)};
}

QSize FitIntoCell(double widthMm, double heightMm)
{
    const double side = SheetFurniture::CellSide;
    double r = std::max(widthMm / side, heightMm / side);
    if (!(r > 0.0))
        r = 1.0;
    const auto fit = [](double v) {
        // Whole millimetres, cut off. A quotient that is whole in exact arithmetic can come out
        // a hair below it (15.875 / (31.75 / 26) gives 12.99999...), so the cut allows for
        // that rounding rather than losing a millimetre. A side of 25 (the long side that lost
        // its last fraction, or a short side nearly as long) fills the cell.
        const int whole = int(std::floor(v + 1e-6));
        return whole == 25 ? 26 : whole;
    };
    return QSize(fit(widthMm / r), fit(heightMm / r));
}

QSizeF naturalSizeMm(QSize pixels, double dpi)
{
    if (!(dpi > 0.0))
        dpi = 96.0;
    return QSizeF(pixels.width() * 25.4 / dpi, pixels.height() * 25.4 / dpi);
}

void DrawSheetFurniture(platform::Printer& p)
{
    for (const auto& [text, at] : SheetFurniture::dateField()) {
        p.setCurrentXY(at.x(), at.y());
        p.printLine(text);
    }
    p.setForeColor(platform::paletteColor(1));
    for (const auto& [from, to] : SheetFurniture::centreMark())
        p.line(from, to, Qt::black);
    for (int i = 0; i < SheetFurniture::MemoLineCount; ++i) {
        const auto [from, to] = SheetFurniture::memoLine(i);
        p.line(from, to, Qt::black);
    }
}

void DrawCellFrames(platform::Printer& p, const std::function<void()>& afterEach)
{
    for (int k = 0; k < SheetFurniture::CellCount; ++k) {
        p.rectangle(SheetFurniture::cell(k), Qt::black);
        if (afterEach)
            afterEach();
    }
}

} // namespace catalogue
