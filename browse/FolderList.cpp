/*
 * Joins cached names to the current path, so refresh() must follow setPath() before list() gives
 * paths that belong together.
 */
#include "FolderList.h"

#include "FolderScan.h"

void FolderList::refresh()
{
    names_ = cache_.read(path_, folderscan::Kind::Folders, {}, {});
}

QString FolderList::list(int index) const
{
    if (index < 0 || index >= names_.size())
        return {};
    return path_.endsWith(QLatin1Char('/')) ? path_ + names_[index]
                                            : path_ + QLatin1Char('/') + names_[index];
}
