/*
 * Wraps single POSIX file calls: each step first asks the before hook, which can make it fail,
 * then turns the system's result into 0 or an errno value. Successful renames and file removals
 * are passed on to a listener kept under a mutex. The free functions built on these steps find out
 * whether a folder's volume ignores letter case, first with a probe file and then from the names
 * already there.
 */
#include "FileSystem.h"

#include "PathText.h"

#include <QFile>

#include <cerrno>
#include <cstdio>
#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace platform {

FsPath toFsPath(const QString& path)
{
    return FsPath(pathBytesFromText(path).toStdString());
}

QString displayPath(const FsPath& path)
{
    return displayText(textFromPathBytes(QByteArray::fromStdString(path.native())));
}

QString displayName(const FsPath& path)
{
    // A path ending in a slash has an empty filename: for "/a/b/" the parent is "/a/b", which
    // gives "b". For "/" the result stays empty.
    FsPath name = path.filename();
    if (name.empty())
        name = path.parent_path().filename();
    return displayPath(name);
}

namespace {

int fillStatus(const struct stat& st, FileStatus& out)
{
    out.isDir = S_ISDIR(st.st_mode);
    out.isRegular = S_ISREG(st.st_mode);
    out.isLink = S_ISLNK(st.st_mode);
    out.device = st.st_dev;
    out.inode = st.st_ino;
    out.size = st.st_size;
    out.mode = st.st_mode;
    out.owner = st.st_uid;
    out.modified = st.st_mtim;
    return 0;
}

// The same file under another spelling that differs only in letter case (ASCII): what a
// case-insensitive volume reports when the target of a case-only rename is looked up.
bool caseVariant(const FsPath& a, const FsPath& b)
{
    // Only the last component may differ in case; the parent paths must match exactly. Non-ASCII
    // bytes are compared as they are.
    const std::string x = a.filename().native();
    const std::string y = b.filename().native();
    if (x.size() != y.size() || a.parent_path() != b.parent_path())
        return false;
    for (std::size_t i = 0; i < x.size(); ++i) {
        unsigned char c = x[i], d = y[i];
        if (c >= 'A' && c <= 'Z')
            c = c - 'A' + 'a';
        if (d >= 'A' && d <= 'Z')
            d = d - 'A' + 'a';
        if (c != d)
            return false;
    }
    return true;
}

} // namespace

// The default lets every step go ahead; a subclass overrides this to make chosen steps fail.
int FileSystem::before(Step, const FsPath&)
{
    return 0;
}

int FileSystem::beforeRename(const FsPath&, const FsPath& to)
{
    return before(Step::Rename, to);
}

int FileSystem::status(const FsPath& path, FileStatus& out)
{
    if (int e = before(Step::Status, path))
        return e;
    struct stat st {};
    if (::lstat(path.c_str(), &st) != 0)
        return errno;
    return fillStatus(st, out);
}

void FileSystem::setChangeListener(std::shared_ptr<FileChangeListener> listener)
{
    const std::lock_guard lock(listenerMutex_);
    listener_ = std::move(listener);
}

std::shared_ptr<FileChangeListener> FileSystem::changeListener()
{
    // The caller gets its own reference, so the listener stays alive during a notification even if
    // another thread replaces it. The lock is released before the listener is called, so the
    // listener may itself call setChangeListener.
    const std::lock_guard lock(listenerMutex_);
    return listener_;
}

int FileSystem::rename(const FsPath& from, const FsPath& to, bool replace)
{
    // All the ways a rename can succeed end in renameNow's 0, so the listener is told in this one
    // place, and not after a failure.
    const int e = renameNow(from, to, replace);
    if (e == 0)
        if (const std::shared_ptr<FileChangeListener> listener = changeListener())
            listener->renamed(from, to);
    return e;
}

int FileSystem::renameNow(const FsPath& from, const FsPath& to, bool replace)
{
    if (int e = beforeRename(from, to))
        return e;
    if (replace)
        return ::rename(from.c_str(), to.c_str()) == 0 ? 0 : errno;

    struct stat src {}, dst {};
    if (::lstat(from.c_str(), &src) != 0)
        return errno;
    const bool targetSeen = ::lstat(to.c_str(), &dst) == 0;
    // On a volume that ignores case, looking up "Photo.jpg" finds the source "photo.jpg" itself,
    // which must not count as a taken name. Equal device and inode alone are not enough: two
    // differently named hard links also share them, and these go on to EEXIST.
    if (targetSeen && src.st_dev == dst.st_dev && src.st_ino == dst.st_ino && caseVariant(from, to))
        return ::rename(from.c_str(), to.c_str()) == 0 ? 0 : errno;
    if (targetSeen)
        return EEXIST;
    // The kernel checks and renames in one step, so a target created since the lookup above is not
    // replaced but reported as EEXIST.
    if (::renameat2(AT_FDCWD, from.c_str(), AT_FDCWD, to.c_str(), RENAME_NOREPLACE) == 0)
        return 0;
    const int e = errno;
    // These three codes can mean that the flag or the call is not supported; other errors are
    // final.
    if (e != EINVAL && e != ENOSYS && e != ENOTSUP)
        return e;
    // The file system cannot refuse to replace: look once more just before acting.
    if (::lstat(to.c_str(), &dst) == 0)
        return EEXIST;
    return ::rename(from.c_str(), to.c_str()) == 0 ? 0 : errno;
}

int FileSystem::openRead(const FsPath& path, int& fd)
{
    if (int e = before(Step::OpenRead, path))
        return e;
    // O_NOFOLLOW makes the open fail when the last component is a symbolic link, in keeping with
    // status, which reports links as themselves.
    fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NOFOLLOW);
    return fd >= 0 ? 0 : errno;
}

int FileSystem::createExclusive(const FsPath& path, mode_t mode, int& fd)
{
    if (int e = before(Step::CreateExclusive, path))
        return e;
    // O_EXCL fails with EEXIST if the name is taken, so an existing file is never truncated or
    // written over.
    fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC | O_NOFOLLOW, mode);
    return fd >= 0 ? 0 : errno;
}

int FileSystem::read(int fd, char* buffer, std::size_t size, std::size_t& got)
{
    if (int e = before(Step::Read, {}))
        return e;
    for (;;) {
        // One successful read may return less than size, and got is 0 at the end of the file, so
        // callers must loop until then.
        const ssize_t n = ::read(fd, buffer, size);
        if (n >= 0) {
            got = std::size_t(n);
            return 0;
        }
        if (errno != EINTR)
            return errno;
    }
}

int FileSystem::write(int fd, const char* data, std::size_t size)
{
    if (int e = before(Step::Write, {}))
        return e;
    // A write may take only part of the data: if 4 of 10 bytes are taken, the next round starts at
    // byte 4 with 6 left.
    while (size > 0) {
        const ssize_t n = ::write(fd, data, size);
        if (n < 0) {
            if (errno == EINTR)
                continue;
            return errno;
        }
        // No progress without an error would loop forever, so it is reported as a full volume.
        if (n == 0)
            return ENOSPC;
        data += n;
        size -= std::size_t(n);
    }
    return 0;
}

int FileSystem::sync(int fd)
{
    if (int e = before(Step::Sync, {}))
        return e;
    return ::fsync(fd) == 0 ? 0 : errno;
}

int FileSystem::copyMetadata(int fd, const FileStatus& from)
{
    if (int e = before(Step::CopyMetadata, {}))
        return e;
    // The mask drops the file type that st_mode also carries: 0100644 becomes 0644. EPERM is
    // tolerated, so the copy may keep the mode it was created with.
    if (::fchmod(fd, from.mode & 07777) != 0 && errno != EPERM)
        return errno;
    // The first entry is the access time, which is left alone; the second sets the modification
    // time.
    const struct timespec times[2] = {{0, UTIME_OMIT}, from.modified};
    // Volumes that cannot keep the time (some network shares) still get the copy.
    if (::futimens(fd, times) != 0 && errno != EPERM && errno != EACCES)
        return errno;
    return 0;
}

int FileSystem::fileSize(int fd, off_t& size)
{
    if (int e = before(Step::FileSize, {}))
        return e;
    struct stat st {};
    if (::fstat(fd, &st) != 0)
        return errno;
    size = st.st_size;
    return 0;
}

int FileSystem::close(int fd)
{
    const int injected = before(Step::Close, {});
    // The descriptor is closed even when the hook reports a failure, so an injected error does not
    // leak it.
    const int r = ::close(fd);
    if (injected)
        return injected;
    // Linux has already released the descriptor when close returns EINTR; a retry could close one
    // that another thread has just opened.
    return r == 0 || errno == EINTR ? 0 : errno;
}

int FileSystem::makeDir(const FsPath& path, mode_t mode)
{
    if (int e = before(Step::MakeDir, path))
        return e;
    return ::mkdir(path.c_str(), mode) == 0 ? 0 : errno;
}

int FileSystem::removeDir(const FsPath& path)
{
    if (int e = before(Step::RemoveDir, path))
        return e;
    return ::rmdir(path.c_str()) == 0 ? 0 : errno;
}

int FileSystem::mayChange(const FsPath& folder)
{
    if (int e = before(Step::MayChange, folder))
        return e;
    // Adding or removing entries takes both write and search permission on the folder.
    return ::access(folder.c_str(), W_OK | X_OK) == 0 ? 0 : errno;
}

int FileSystem::removeFile(const FsPath& path)
{
    if (int e = before(Step::RemoveFile, path))
        return e;
    if (::unlink(path.c_str()) != 0)
        return errno;
    // unlink removes a symbolic link itself, so the path reported is that of the link, not of its
    // target.
    if (const std::shared_ptr<FileChangeListener> listener = changeListener())
        listener->removed(path);
    return 0;
}

int FileSystem::list(const FsPath& dir, std::vector<FsPath>& names)
{
    if (int e = before(Step::List, dir))
        return e;
    names.clear();
    DIR* d = ::opendir(dir.c_str());
    if (!d)
        return errno;
    int result = 0;
    for (;;) {
        // readdir returns null both at the end and on an error; only errno tells them apart, so it
        // is cleared before each call. After an error, names holds what was read so far.
        errno = 0;
        const dirent* entry = ::readdir(d);
        if (!entry) {
            result = errno;
            break;
        }
        const std::string name = entry->d_name;
        if (name != "." && name != "..")
            names.emplace_back(name);
    }
    ::closedir(d);
    return result;
}

int FileSystem::syncDir(const FsPath& dir)
{
    if (int e = before(Step::SyncDir, dir))
        return e;
    const int fd = ::open(dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0)
        return errno;
    // Some file systems cannot flush a folder; the files in it were flushed already.
    const int r = ::fsync(fd) == 0 || errno == EINVAL ? 0 : errno;
    ::close(fd);
    return r;
}

int FileSystem::readLink(const FsPath& path, FsPath& target)
{
    if (int e = before(Step::ReadLink, path))
        return e;
    std::string buffer(4096, '\0');
    const ssize_t n = ::readlink(path.c_str(), buffer.data(), buffer.size());
    if (n < 0)
        return errno;
    // readlink adds no terminating zero; its return value is the only length.
    buffer.resize(std::size_t(n));
    target = FsPath(buffer);
    return 0;
}

int FileSystem::makeLink(const FsPath& target, const FsPath& path)
{
    if (int e = before(Step::MakeLink, path))
        return e;
    return ::symlink(target.c_str(), path.c_str()) == 0 ? 0 : errno;
}

int FileSystem::setMode(const FsPath& path, mode_t mode)
{
    if (int e = before(Step::SetMode, path))
        return e;
    return ::chmod(path.c_str(), mode & 07777) == 0 ? 0 : errno;
}

FsPath numberedName(const FsPath& name, int n, bool folder)
{
    if (n <= 1)
        return name;
    const std::string suffix = " (" + std::to_string(n) + ")";
    const std::string stem = name.stem().native();
    const std::string ext = name.extension().native();
    // Only the last extension counts: "a.tar.gz" with n = 3 gives "a.tar (3).gz". A name such as
    // ".hidden" has no extension, so it becomes ".hidden (2)".
    if (folder || stem.empty() || ext.empty())
        return FsPath(name.native() + suffix);
    return FsPath(stem + suffix + ext);
}

FsPath caseProbeName()
{
    return FsPath(".kestrov-case-probe");
}

namespace {

// Upper-case ASCII letters become lower-case ones and the other way round.
std::string otherCase(std::string s)
{
    for (char& c : s) {
        if (c >= 'a' && c <= 'z')
            c = char(c - 'a' + 'A');
        else if (c >= 'A' && c <= 'Z')
            c = char(c - 'A' + 'a');
    }
    return s;
}

} // namespace

int probeCaseInsensitive(FileSystem& fs, const FsPath& folder, bool& caseInsensitive)
{
    const std::string name = caseProbeName().native();
    const std::string upper = otherCase(name);  // the probe's name is lower-case
    // A probe left by a stop of the program is the album's own.
    FileStatus stale {};
    // A leftover probe would make the exclusive creation below fail with EEXIST. Only a regular
    // file is removed.
    if (fs.status(folder / name, stale) == 0 && stale.isRegular)
        fs.removeFile(folder / name);
    int fd = -1;
    if (int e = fs.createExclusive(folder / name, 0600, fd))
        return e;
    fs.close(fd);
    FileStatus lower {}, other {};
    caseInsensitive = false;
    // Finding the other spelling is not enough, since a case-sensitive volume may hold a separate
    // file of that name; both must be the same file.
    if (fs.status(folder / name, lower) == 0 && fs.status(folder / upper, other) == 0)
        caseInsensitive = sameFile(lower, other);
    fs.removeFile(folder / name);
    return 0;
}

std::optional<bool> namesIgnoreCase(FileSystem& fs, const FsPath& folder)
{
    bool ignores = false;
    if (probeCaseInsensitive(fs, folder, ignores) == 0)
        return ignores;
    std::vector<FsPath> names;
    if (fs.list(folder, names) != 0)
        return std::nullopt;
    // The first name that gives a clear answer decides. ENOENT for the other spelling, or a
    // different file under it, means that case matters; the same file means that it is ignored.
    // After any other error the next name is tried.
    for (const FsPath& name : names) {
        const std::string other = otherCase(name.native());
        if (other == name.native())
            continue;   // no letter to look up
        FileStatus self {}, variant {};
        if (fs.status(folder / name, self) != 0)
            continue;
        const int e = fs.status(folder / other, variant);
        if (e == ENOENT)
            return false;
        if (e == 0)
            return sameFile(self, variant);
    }
    return std::nullopt;
}

FileSystem& posixFileSystem()
{
    // Created on first use and shared by all callers, so a listener set on it hears of the changes
    // made by all of them.
    static FileSystem fs;
    return fs;
}

} // namespace platform
