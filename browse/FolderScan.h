#pragma once
// Reading the names in a folder as the browsing lists show them: hidden entries left out, sorted
// by name without regard to case.

#include <QString>
#include <QStringList>
#include <algorithm>
#include <functional>

namespace folderscan {

enum class Kind { Files, Folders };

// The names of the regular files or the sub-folders of path that accept() takes. A folder that
// cannot be read gives no names. sawLinks, when given, tells whether any entry was a symbolic
// link (whose target can change without the folder changing).
QStringList names(const QString& path, Kind kind,
                  const std::function<bool(const QString&)>& accept = {}, bool* sawLinks = nullptr);

// What a folder's own entry says about its listing. A folder gets a new modification time
// whenever a name in it is added, removed or renamed, so an unchanged stamp means an unchanged
// listing, as long as the listing was read well after the last change: file systems keep times
// in steps (two seconds on FAT, a few milliseconds of the kernel's coarse clock elsewhere), and
// a change within the step of the last one keeps the time. Network file systems, whose times
// come from another machine's clock, are always read.
struct Stamp {
    bool ok = false;
    quint64 device = 0, inode = 0;
    qint64 mtimeNs = 0, ctimeNs = 0;
    qint64 readAtNs = 0;   // wall-clock time just before the listing was read
    qint64 timeStepNs = -1;   // the file system's time step; -1: its times are not to be trusted
    // Whether a listing read at readAtNs is later than the last change by more than a step.
    bool settled() const { return ok && timeStepNs >= 0 && readAtNs - std::max(mtimeNs, ctimeNs) > timeStepNs; }
    bool operator==(const Stamp& o) const
    {
        return ok && o.ok && device == o.device && inode == o.inode && mtimeNs == o.mtimeNs && ctimeNs == o.ctimeNs;
    }
};
Stamp stampOf(const QString& path);

// A listing kept for reuse while its folder has not changed.
class CachedNames {
public:
    // The names as names() gives them, from memory when the folder is unchanged since they were
    // read; key tells listings of one folder apart (the pattern of a file list).
    const QStringList& read(const QString& path, Kind kind, const QString& key,
                            const std::function<bool(const QString&)>& accept);
    // The next read goes to the disk.
    void forget() { stamp_ = {}; }
    // Whether the last read came from memory.
    bool lastFromMemory() const { return fromMemory_; }

private:
    QString path_, key_;
    Kind kind_ = Kind::Files;
    Stamp stamp_;
    bool sawLinks_ = false;
    bool fromMemory_ = false;
    QStringList names_;
};

} // namespace folderscan
