#include "ModeRules.h"

#include "browse/PageModel.h"

namespace filemanager {

bool clickToggles(int slot, const QString& slotName, int fileCount, int page)
{
    return slot >= 0 && slot < page::SlotsPerPage && !slotName.isEmpty()
        && slot < fileCount - (page - 1) * page::SlotsPerPage;
}

QStringList pageNames(const QStringList& all, int page)
{
    const int first = page::fileIndex(page, 0);
    if (first < 0 || first >= all.size())
        return {};
    return all.mid(first, page::SlotsPerPage);
}

bool moveAndDeleteAllowed(platform::DriveKind kind)
{
    return kind != platform::DriveKind::CdRom;
}

int batchProgressEnd(int stripWidth, int i, int n)
{
    // The bar's share is taken of the whole width, so that it grows with every file even when
    // there are more files than pixels, and ends at the strip's end.
    return int(qint64(stripWidth) * (i + 1) / std::max(1, n)) - 5;
}

} // namespace filemanager
