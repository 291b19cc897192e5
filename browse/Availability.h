#pragma once
// Which commands of the browsing side column are available after a page is drawn.

#include "platform/Drives.h"

#include <QSet>
#include <QString>
#include <QStringList>

namespace availability {

struct Inputs {
    int fileCount = 0;
    int currentPage = 1;
    int pageCount = 1;
    int wizardCount = 0;
    platform::DriveKind driveKind = platform::DriveKind::Fixed;
    int subfolderCount = 0;
    QString currentFolder;   // after the trailing separator is removed
    QStringList siblings;    // full paths of the parent's sub-folders, in order
};

struct Result {
    QSet<QString> enabled;   // names of the enabled controls among those decided here
    int siblingIndex = 0;
    int menuFolderIndex = 0;
    bool siblingIndexSet = false;
    bool menuFolderIndexSet = false;
};

// The controls decided after a render, by name.
const QStringList& decidedControls();

Result compute(const Inputs& in);

// Whether a folder is the root of the file system.
bool isRoot(const QString& folder);

} // namespace availability
