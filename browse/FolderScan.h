#pragma once
// Reading the names in a folder as the browsing lists show them: hidden entries left out, sorted
// by name without regard to case.

#include <QString>
#include <QStringList>
#include <functional>

namespace folderscan {

enum class Kind { Files, Folders };

// The names of the regular files or the sub-folders of path that accept() takes. A folder that
// cannot be read gives no names.
QStringList names(const QString& path, Kind kind,
                  const std::function<bool(const QString&)>& accept = {});

} // namespace folderscan
