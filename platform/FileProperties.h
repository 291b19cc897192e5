#pragma once
// What the program's own properties window shows about a file.

#include "FileSystem.h"

#include <QDateTime>
#include <QSize>
#include <QString>

#include <optional>

namespace platform {

struct FileProperties {
    QString name;
    QString folder;
    qint64 size = 0;
    std::optional<QSize> pixelSize;  // none when the file is not a readable picture
    QDateTime modified;
    bool readOnly = false;           // the owner may not write it
};

// Nothing when the file cannot be looked at.
std::optional<FileProperties> readFileProperties(const FsPath& path);

} // namespace platform
