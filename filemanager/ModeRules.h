#pragma once
// The rules of the file-manager mode that need no window: which slot clicks count, which
// names a page holds, and the batch progress strip.

#include "platform/Drives.h"

#include <QString>
#include <QStringList>

namespace filemanager {

// Whether a click on slot i of the given page toggles its file: the slot shows a file and lies
// within the folder's list.
bool clickToggles(int slot, const QString& slotName, int fileCount, int page);

// The names of a page of the list, in list order (20 a page, fewer on the last one).
QStringList pageNames(const QStringList& all, int page);

// Move and delete are offered except on an optical drive.
bool moveAndDeleteAllowed(platform::DriveKind kind);

// Right end of the batch progress bar after the file at 0-based position i of n.
int batchProgressEnd(int stripWidth, int i, int n);

} // namespace filemanager
