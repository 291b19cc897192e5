/*
 * Builds the request for the open-file dialog and works out what its answer means for the picture
 * list. folderOf gives the folder to list, positionOf finds the file in it, pageOf and slotOf turn
 * that position into a cell, and differs compares two states of the list.
 */
#include "OpenFile.h"

#include "CommandTexts.h"
#include "PageModel.h"

namespace openfile {

platform::OpenRequest request(QWidget* owner, const QString& currentFolder)
{
    platform::OpenRequest r;
    r.owner = owner;
    r.filterName = browsetexts::openFilterName();
    r.filterPatterns = browsetexts::openFilterPatterns();
    r.title = browsetexts::openTitle();
    r.initialFolder = currentFolder;
    r.flags = platform::OFN_FILEMUSTEXIST | platform::OFN_PATHMUSTEXIST | platform::OFN_HIDEREADONLY;
    return r;
}

QString folderOf(const QString& fullPath, const QString& fileTitle)
{
    // "/pics/a.jpg" less the 5 characters of "a.jpg" leaves "/pics/", and the loop below drops the
    // slash.
    QString folder = fullPath.left(std::max<qsizetype>(0, fullPath.size() - fileTitle.size()));
    while (folder.size() > 1 && folder.endsWith(QLatin1Char('/')))
        folder.chop(1);
    return folder.isEmpty() ? QStringLiteral("/") : folder;
}

std::optional<int> positionOf(const QStringList& names, const QString& name)
{
    // The last match wins, as a scan over every position does.
    std::optional<int> found;
    for (int i = 0; i < names.size(); ++i)
        if (names[i].compare(name, Qt::CaseInsensitive) == 0)
            found = i;
    return found;
}

int pageOf(int position)
{
    // Position 45 is slot 5 of page 3.
    return position / page::SlotsPerPage + 1;
}

int slotOf(int position)
{
    return position % page::SlotsPerPage;
}

bool differs(const QStringList& snapshot, const QStringList& now)
{
    if (snapshot.size() != now.size())
        return true;
    for (int i = 0; i < now.size(); ++i)
        if (snapshot[i].compare(now[i], Qt::CaseInsensitive) != 0)
            return true;
    return false;
}

} // namespace openfile
