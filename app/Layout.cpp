#include "Layout.h"

#include <cmath>
#include <limits>

namespace layout {

const std::vector<SideControl>& sideColumn()
{
    static const std::vector<SideControl> table = {
        {"Command39", 0, 64, 20},   {"Command5", 0, 64, 20},    {"Drive1", 24, 57, 20},
        {"Command10", 24, 64, 18},  {"Dir1", 45, 129, 48},      {"Command41", 95, 33, 16},
        {"Command43", 95, 53, 16},  {"Command42", 95, 33, 16},  {"Frame1", 115, 129, 36},
        {"Picture5", 158, 129, 9},  {"Label2", 168, 129, 15},   {"Command2", 184, 50, 25},
        {"Command1", 184, 50, 25},  {"Command40", 184, 30, 25}, {"List1", 208, 129, 40},
        {"Command3", 253, 129, 18}, {"Command8", 275, 129, 18}, {"Command9", 293, 129, 18},
        {"Label3", 313, 121, 17},   {"Command6", 328, 129, 17}, {"Frame3", 352, 129, 47},
        {"Command16", 405, 129, 18}, {"Command11", 425, 129, 18}, {"Command4", 445, 129, 18},
        {"Command7", 465, 105, 25}, {"Command44", 465, 25, 25},
    };
    return table;
}

int sideLeft(const QString& name, int L)
{
    constexpr int list1Width = 129;
    constexpr int command42Width = 33;
    constexpr int command7Width = 105;
    if (name == QLatin1String("Command5") || name == QLatin1String("Command10"))
        return L + 65;
    if (name == QLatin1String("Command43"))
        return L + 38;
    if (name == QLatin1String("Command42"))
        return L + list1Width - command42Width;
    if (name == QLatin1String("Command1"))
        return L + 50;
    if (name == QLatin1String("Command40"))
        return L + 100;
    if (name == QLatin1String("Command44"))
        return L + command7Width;
    return L;
}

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
    r.label6 = QRect(20, 2, 5 * S + 40, 15);

    int gridX = 20;
    int gridY = 20;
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
