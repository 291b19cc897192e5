/*
 * Moves an item into the desktop trash by writing an info file and then renaming the item, without
 * copying its data. moveToTrash asks locate which trash folder serves the item's mount, and
 * moveInto does the work there, with one further attempt on the item's own mount when the home
 * trash answers EXDEV. Changes on disk go through fs_, while the mount table, link resolution and
 * readTrashInfo use the real system directly. Errors travel as errno values, 0 meaning success.
 */
#include "Trash.h"

#include <QByteArray>

#include <cerrno>
#include <fstream>
#include <iterator>
#include <cstdlib>
#include <sys/stat.h>
#include <unistd.h>

namespace platform {

namespace {

// Unset, empty and relative values all come back as an empty path, so callers need only test
// empty().
FsPath fromEnv(const char* name)
{
    const char* value = std::getenv(name);
    if (!value || !*value || value[0] != '/')
        return {};
    return FsPath(value);
}

QByteArray infoContent(const FsPath& recorded, const QDateTime& when)
{
    QByteArray text("[Trash Info]\nPath=");
    // Encoding the raw bytes keeps names in any character set intact and stops a newline in a name
    // from splitting the line. Slashes stay readable: "/a b/c" becomes "/a%20b/c".
    text += QByteArray::fromStdString(recorded.native()).toPercentEncoding("/");
    text += "\nDeletionDate=";
    text += when.toString(QStringLiteral("yyyy-MM-ddThh:mm:ss")).toLatin1();
    text += "\n";
    return text;
}

} // namespace

FsPath mountTopIn(const QByteArray& mountInfo, const FsPath& path)
{
    const std::string p = path.native();
    std::string best;
    for (const QByteArray& line : mountInfo.split('\n')) {
        // id parent major:minor root mount-point options ...; the point escapes space, tab,
        // newline and backslash as octal.
        const QList<QByteArray> fields = line.split(' ');
        if (fields.size() < 5)
            continue;
        const QByteArray& escaped = fields[4];
        std::string point;
        for (qsizetype i = 0; i < escaped.size(); ++i) {
            // For "\040" the three digits are read as octal 32, a space; i += 3 plus the loop's
            // own step passes all four characters. A backslash with fewer than three characters
            // after it is kept as it stands.
            if (escaped[i] == '\\' && i + 3 < escaped.size()) {
                point += char(escaped.mid(i + 1, 3).toInt(nullptr, 8));
                i += 3;
            } else {
                point += escaped[i];
            }
        }
        if (point.empty() || point[0] != '/')
            continue;
        // The character after the mount point must be a slash, so /media/usb holds /media/usb/a
        // but not /media/usb2/a. The root is tested apart because its name already ends in that
        // slash.
        const bool holds = point == "/" || p == point
            || (p.size() > point.size() && p.compare(0, point.size(), point) == 0 && p[point.size()] == '/');
        if (holds && point.size() >= best.size())
            best = point;
    }
    return FsPath(best);
}

FsPath processMountTop(const FsPath& path)
{
    std::ifstream in("/proc/self/mountinfo", std::ios::binary);
    // The empty result makes Trash::locate fall back to comparing devices.
    if (!in)
        return {};
    const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    return mountTopIn(QByteArray::fromStdString(text), path);
}

TrashSettings TrashSettings::fromEnvironment()
{
    TrashSettings s;
    FsPath data = fromEnv("XDG_DATA_HOME");
    if (data.empty()) {
        const FsPath home = fromEnv("HOME");
        data = home.empty() ? FsPath("/root/.local/share") : home / ".local" / "share";
    }
    s.homeTrash = data / "Trash";
    // The user id names the volume trash folders and is compared with their owner in
    // volumeLocation.
    s.uid = ::getuid();
    s.now = [] { return QDateTime::currentDateTime(); };
    s.mountTopOf = [](const FsPath& p) { return processMountTop(p); };
    return s;
}

std::optional<TrashInfo> readTrashInfo(const FsPath& infoFile, const FsPath& topdir)
{
    std::ifstream in(infoFile, std::ios::binary);
    if (!in)
        return std::nullopt;
    const std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    const QByteArray all = QByteArray::fromStdString(bytes);
    const QList<QByteArray> lines = all.split('\n');
    // The header must be the first line, and both a path and a date must follow, or the file
    // counts as unreadable.
    if (lines.isEmpty() || lines.first().trimmed() != "[Trash Info]")
        return std::nullopt;
    TrashInfo info;
    bool havePath = false;
    for (const QByteArray& line : lines) {
        if (line.startsWith("Path=")) {
            const FsPath p(QByteArray::fromPercentEncoding(line.mid(5)).toStdString());
            // With topdir /mnt/x, a recorded "a/b.jpg" becomes /mnt/x/a/b.jpg, the reverse of what
            // moveInto records for a volume trash.
            info.path = p.is_absolute() ? p : topdir / p;
            havePath = !p.empty();
        } else if (line.startsWith("DeletionDate=")) {
            info.deletionDate = QString::fromLatin1(line.mid(13));
        }
    }
    if (!havePath || info.deletionDate.isEmpty())
        return std::nullopt;
    return info;
}

Trash::Trash(FileSystem& fs, TrashSettings settings)
    : fs_(fs), settings_(std::move(settings))
{
}

// Creates first and looks afterwards, so a folder made by another process in between does no harm.
// An existing name passes only as a real folder; a link or a file gives ENOTDIR.
int Trash::ensureDir(const FsPath& dir)
{
    const int e = fs_.makeDir(dir, 0700);
    if (e == 0 || e != EEXIST)
        return e;
    FileStatus st;
    if (int s = fs_.status(dir, st))
        return s;
    return st.isDir && !st.isLink ? 0 : ENOTDIR;
}

// Recurses up to the nearest existing folder and creates the missing levels on the way back. With
// only /home/u present, .local, share and Trash are made in that order. The root is its own
// parent, which ends the recursion.
int Trash::ensureTree(const FsPath& dir)
{
    FileStatus st;
    if (fs_.status(dir, st) == 0)
        return st.isDir ? 0 : ENOTDIR;
    if (dir.has_parent_path() && dir.parent_path() != dir)
        if (int e = ensureTree(dir.parent_path()))
            return e;
    return ensureDir(dir);
}

namespace {

// The path with its folder's symbolic links resolved (the item itself may be a link).
FsPath withRealFolder(const FsPath& path)
{
    std::error_code ec;
    // Resolving the whole path would follow the item when it is a link and trash its target. If
    // /home/u/pics links to /mnt/d, then /home/u/pics/a.jpg becomes /mnt/d/a.jpg, the link-free
    // form mountTopOf needs.
    const FsPath folder = std::filesystem::canonical(path.parent_path(), ec);
    return ec ? path : folder / path.filename();
}

} // namespace

std::optional<Trash::Location> Trash::locate(const FsPath& given)
{
    FileStatus item;
    if (fs_.status(given, item) != 0)
        return std::nullopt;
    const FsPath path = withRealFolder(given);

    // The home trash's nearest existing folder tells which mount it is on.
    FsPath probe = settings_.homeTrash;
    FileStatus st;
    // When the loop ends, st describes the last probe tried, so st.device below is the device of
    // the nearest existing folder.
    while (!probe.empty() && fs_.status(probe, st) != 0 && probe.has_parent_path()
           && probe.parent_path() != probe)
        probe = probe.parent_path();
    const FsPath itemTop = settings_.mountTopOf ? settings_.mountTopOf(path) : FsPath();
    if (!itemTop.empty()) {
        std::error_code ec;
        const FsPath realProbe = std::filesystem::canonical(probe, ec);
        const FsPath homeTop = settings_.mountTopOf(ec ? probe : realProbe);
        // Mount and device must both agree. The last field is true when the probe had to climb,
        // meaning the home trash does not exist yet.
        if (!settings_.homeTrash.empty() && homeTop == itemTop && st.device == item.device)
            return Location{settings_.homeTrash, {}, probe != settings_.homeTrash};
        return volumeLocation(itemTop);
    }

    // Without a mount table: by device, the top folder found by climbing while the parent is
    // on the same file system.
    if (!settings_.homeTrash.empty() && st.device == item.device)
        return Location{settings_.homeTrash, {}, probe != settings_.homeTrash};
    FsPath topdir = path.parent_path();
    // For /mnt/x/a/b.jpg with /mnt on another device, the climb goes from /mnt/x/a to /mnt/x and
    // stops there. At the root the parent equals the folder itself, which also ends it.
    for (;;) {
        const FsPath up = topdir.parent_path();
        if (up == topdir)
            break;
        FileStatus upStatus;
        if (fs_.status(up, upStatus) != 0 || upStatus.device != item.device)
            break;
        topdir = up;
    }
    return volumeLocation(topdir);
}

// For uid 1000 the candidates are .Trash/1000 and then .Trash-1000. The shared .Trash counts only
// as a real folder with the sticky bit, which keeps users from removing each other's entries.
std::optional<Trash::Location> Trash::volumeLocation(const FsPath& topdir)
{
    const std::string uid = std::to_string(settings_.uid);
    FileStatus shared;
    if (fs_.status(topdir / ".Trash", shared) == 0 && shared.isDir && !shared.isLink
        && (shared.mode & S_ISVTX)) {
        FileStatus mine;
        const bool exists = fs_.status(topdir / ".Trash" / uid, mine) == 0;
        // A missing user folder is acceptable because moveInto creates it. One that is a link or
        // belongs to somebody else is passed over in favour of .Trash-uid.
        if (!exists || (mine.isDir && !mine.isLink && mine.owner == settings_.uid))
            return Location{topdir / ".Trash" / uid, topdir, !exists};
    }
    const FsPath own = topdir / (".Trash-" + uid);
    FileStatus mine;
    const bool exists = fs_.status(own, mine) == 0;
    if (exists && (!mine.isDir || mine.isLink || mine.owner != settings_.uid))
        return std::nullopt;
    return Location{own, topdir, !exists};
}

TrashResult Trash::moveToTrash(const FsPath& path)
{
    TrashResult result;
    const std::optional<Location> where = locate(path);
    if (!where) {
        // locate gives nothing both for an unreadable item and for a volume without a usable
        // trash. A second status call tells them apart: an errno for the first, noTrash for the
        // second.
        FileStatus st;
        result.error = fs_.status(path, st);
        result.noTrash = result.error == 0;
        return result;
    }
    // A volume trash records paths relative to topdir, which works only on a path whose folder
    // links are resolved. The home trash records the path as given.
    result = moveInto(*where, where->topdir.empty() ? path : withRealFolder(path));
    if (result.error != EXDEV || !where->topdir.empty())
        return result;
    // The home trash turned out to lie beyond a mount after all: the item goes to the trash of
    // its own mount instead.
    const FsPath real = withRealFolder(path);
    FsPath top = settings_.mountTopOf ? settings_.mountTopOf(real) : FsPath();
    if (top.empty())
        top = real.parent_path();
    const std::optional<Location> own = volumeLocation(top);
    if (!own)
        return result;
    return moveInto(*own, real);
}

TrashResult Trash::moveInto(const Location& where, const FsPath& path)
{
    TrashResult result;
    const FsPath filesDir = where.trashDir / "files";
    const FsPath infoDir = where.trashDir / "info";
    // The home trash may lack several parent levels, whereas for a volume trash only the last one
    // can be missing.
    if (int e = where.topdir.empty() ? ensureTree(where.trashDir) : ensureDir(where.trashDir)) {
        result.error = e;
        return result;
    }
    if (int e = ensureDir(filesDir)) {
        result.error = e;
        return result;
    }
    if (int e = ensureDir(infoDir)) {
        result.error = e;
        return result;
    }

    // For topdir /mnt/x, /mnt/x/a/b.jpg is recorded as a/b.jpg, which stays valid when the volume
    // is mounted elsewhere.
    const FsPath recorded = where.topdir.empty() ? path : path.lexically_relative(where.topdir);
    const QByteArray content = infoContent(recorded, settings_.now());
    FsPath name = path.filename();
    // A path with a trailing slash has no file name: /a/b/ takes "b" from its parent path.
    if (name.empty())
        name = path.parent_path().filename();

    for (int n = 1; n <= 10000; ++n) {
        const FsPath candidate = numberedName(name, n);
        const FsPath info = infoDir / FsPath(candidate.native() + ".trashinfo");
        int fd = -1;
        // Exclusive creation reserves the name among processes using the same trash; a taken name
        // leads to the next number.
        int e = fs_.createExclusive(info, 0600, fd);
        if (e == EEXIST)
            continue;
        if (e) {
            result.error = e;
            return result;
        }
        e = fs_.write(fd, content.constData(), std::size_t(content.size()));
        if (!e)
            e = fs_.sync(fd);
        // The descriptor is closed even after a failed write, and the earliest error is the one
        // kept.
        const int closed = fs_.close(fd);
        if (!e)
            e = closed;
        // The info entry is flushed before the item moves, so a crash should not leave a trashed
        // item without its record.
        if (!e)
            e = fs_.syncDir(infoDir);
        if (e) {
            fs_.removeFile(info);
            result.error = e;
            return result;
        }
        const FsPath target = filesDir / candidate;
        e = fs_.rename(path, target, false);
        // files/ can hold this name without an info file. The reservation is withdrawn and the
        // next number tried.
        if (e == EEXIST) {
            fs_.removeFile(info);
            continue;
        }
        if (e) {
            fs_.removeFile(info);
            result.error = e;
            return result;
        }
        // The item has already moved, so the outcome of this flush does not change the result.
        fs_.syncDir(filesDir);
        result.infoFile = info;
        result.trashedFile = target;
        return result;
    }
    result.error = EEXIST;
    return result;
}

} // namespace platform
