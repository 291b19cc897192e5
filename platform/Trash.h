#pragma once
// The desktop trash as freedesktop.org desktops keep it: the home trash under
// $XDG_DATA_HOME/Trash for files on the home trash's mount, a mount's own
// $topdir/.Trash/$uid or $topdir/.Trash-$uid for the others, $topdir being the folder the
// file's mount is mounted on. Mounts, not devices, decide: a bind mount shows the same device
// as its source, yet nothing can be renamed across it. The info file is written first
// (created exclusively and flushed), then the item is renamed into files/; when either step
// fails nothing is left behind and the item stays where it was.

#include "FileSystem.h"

#include <QDateTime>
#include <QString>

#include <functional>
#include <optional>

namespace platform {

struct TrashSettings {
    FsPath homeTrash;  // $XDG_DATA_HOME/Trash, or ~/.local/share/Trash
    uid_t uid = 0;
    std::function<QDateTime()> now;
    // The folder on which the mount holding an absolute, symlink-free path is mounted; empty
    // when that cannot be told (the device then decides). From /proc/self/mountinfo by default.
    std::function<FsPath(const FsPath&)> mountTopOf;

    // Read from the environment at the time of the call.
    static TrashSettings fromEnvironment();
};

struct TrashResult {
    int error = 0;     // errno of the failed step, 0 on success
    bool noTrash = false; // no usable trash folder for this volume
    FsPath infoFile;
    FsPath trashedFile;
    bool ok() const { return error == 0 && !noTrash; }
};

// What an info file says.
struct TrashInfo {
    FsPath path;            // the original location, absolute
    QString deletionDate;   // as written, yyyy-MM-ddThh:mm:ss
};

// The longest mount point of a mount table (the text of /proc/self/mountinfo) that holds the
// path; empty when there is none.
FsPath mountTopIn(const QByteArray& mountInfo, const FsPath& path);
// The same from this process's own mount table.
FsPath processMountTop(const FsPath& path);

// Reads an info file of a trash folder; relative paths are resolved against topdir.
std::optional<TrashInfo> readTrashInfo(const FsPath& infoFile, const FsPath& topdir = {});

class Trash {
public:
    explicit Trash(FileSystem& fs = posixFileSystem(), TrashSettings settings = TrashSettings::fromEnvironment());

    // path must be absolute and name an existing item (file, folder or link).
    TrashResult moveToTrash(const FsPath& path);

    // The trash folder that would receive the item, and the folder its info paths are relative
    // to (empty for the home trash, whose paths are absolute). Creates nothing.
    struct Location {
        FsPath trashDir;
        FsPath topdir;
        bool needsCreate = false;
    };
    std::optional<Location> locate(const FsPath& path);

private:
    // The mount's own trash folder under topdir.
    std::optional<Location> volumeLocation(const FsPath& topdir);
    TrashResult moveInto(const Location& where, const FsPath& path);
    int ensureDir(const FsPath& dir);
    int ensureTree(const FsPath& dir);

    FileSystem& fs_;
    TrashSettings settings_;
};

} // namespace platform
