/*
 * Does the arithmetic and wording behind a page of 20 pictures: page counts, the scaled size of a
 * picture, captions and paths. The functions keep no state and depend only on their arguments,
 * apart from the captions, whose wording comes from the installed translation.
 */
#include "PageModel.h"

#include <QCoreApplication>

#include <cmath>
#include <limits>
#include <cstdio>

namespace page {

Model compute(int n, int currentPage)
{
    Model m;
    // 40 files give 2 pages and 41 give 3; an empty folder gives 0, raised to 1 below.
    m.pageCount = (n % SlotsPerPage == 0) ? n / SlotsPerPage : n / SlotsPerPage + 1;
    if (m.pageCount == 0)
        m.pageCount = 1;
    m.currentPage = currentPage > m.pageCount ? m.pageCount : currentPage;
    if (m.currentPage < 1)
        m.currentPage = 1;
    // 45 files on page 3 give 45 - 40 - 1 = 4. With no files the result is -1, which tells callers
    // there is nothing to draw.
    m.lastSlot = (m.currentPage == m.pageCount) ? n - SlotsPerPage * (m.pageCount - 1) - 1
                                                : SlotsPerPage - 1;
    return m;
}

QStringList pageListItems(int pageCount)
{
    QStringList items;
    for (int p = 1; p <= pageCount; ++p)
        items << QStringLiteral("Page ") + QString::number(p);
    return items;
}

QSize fit(int width, int height, int cellSize)
{
    const float w = float(width);
    const float h = float(height);
    const float inner = float(cellSize - 4);
    // The larger ratio decides: 1000 x 500 in a cell of 104 gives r = 10 and 100 x 50. Small
    // pictures are enlarged, as r is then below 1. It is 0 only when both sides are 0, and the
    // replacement avoids dividing by it.
    float r = std::max(w / inner, h / inner);
    if (r == 0.0f)
        r = 1.0f;
    return QSize(int(std::trunc(w / r)), int(std::trunc(h / r)));
}

QString countCaption(int n, int currentPage, int pageCount)
{
    return QCoreApplication::translate("Browse", "%n枚　　Page　%1 / %2", nullptr, n).arg(currentPage).arg(pageCount);
}

QString singleToText(float value)
{
    if (value == 0.0f)
        return QStringLiteral("0");
    const double v = double(value);
    const double a = std::fabs(v);
    char buf[64];
    if (a >= 1e7 || a < 1e-3) {
        std::snprintf(buf, sizeof buf, "%.6E", v);
        // Trim the mantissa's trailing zeros: 1.000000E+07 -> 1E+07.
        std::string s(buf);
        const auto e = s.find('E');
        std::string mantissa = s.substr(0, e);
        std::string exponent = s.substr(e);
        if (mantissa.find('.') != std::string::npos) {
            while (!mantissa.empty() && mantissa.back() == '0')
                mantissa.pop_back();
            if (!mantissa.empty() && mantissa.back() == '.')
                mantissa.pop_back();
        }
        return QString::fromStdString(mantissa + exponent);
    }
    // Between 0.001 and 1e7 the G format never switches to an exponent at 7 digits, and it drops
    // trailing zeros itself.
    std::snprintf(buf, sizeof buf, "%.7G", v);
    return QString::fromLatin1(buf);
}

// As a float the largest int rounds up to 2147483648, so the comparison with >= keeps values too
// big for an int away from the cast.
QString sizeCaption(float bytes)
{
    // The count only picks the English form; the number is written as the caption writes it.
    const int count = bytes >= float(std::numeric_limits<int>::max()) ? std::numeric_limits<int>::max() : int(bytes);
    return QCoreApplication::translate("Browse", "%1バイト", nullptr, count).arg(singleToText(bytes));
}

QString joinPath(const QString& folder, const QString& name)
{
    if (folder.endsWith(QLatin1Char('/')))
        return folder + name;
    return folder + QLatin1Char('/') + name;
}

QString ownName(const QString& folder)
{
    // "/pics/cats" gives "cats", the root "/" gives an empty name, and text without a separator
    // comes back whole.
    const int i = folder.lastIndexOf(QLatin1Char('/'));
    return i < 0 ? folder : folder.mid(i + 1);
}

bool takesJpegDecoder(const QString& path)
{
    const QString tail = path.right(3);
    return tail == QLatin1String("jpg") || tail == QLatin1String("JPG");
}

} // namespace page
