#pragma once
// The file-system calls the shell file operation and the trash are built on, as one small
// class so that tests can make any single step fail. Paths are the bytes the file system
// holds (std::filesystem::path on Linux is a byte string), never decoded text.

#include <QString>

#include <cstddef>
#include <filesystem>
#include <memory>
#include <mutex>
#include <optional>
#include <sys/types.h>
#include <vector>

namespace platform {

using FsPath = std::filesystem::path;

// Path text (see PathText.h: every byte kept) → file-system bytes, and bytes → the text to
// show (a Shift-JIS name shown as Japanese).
FsPath toFsPath(const QString& path);
QString displayPath(const FsPath& path);
QString displayName(const FsPath& path);

struct FileStatus {
    bool isDir = false;
    bool isRegular = false;
    bool isLink = false;
    dev_t device = 0;
    ino_t inode = 0;
    off_t size = 0;
    mode_t mode = 0;
    uid_t owner = 0;
    struct timespec modified {};
};

// Told of the names that a file system's calls have changed, right after each change succeeded,
// on the thread that made it: what is kept about a file under its path (thumbnails) is then
// dropped, since another file may come to stand there with the same size and time.
class FileChangeListener {
public:
    virtual ~FileChangeListener() = default;
    // A file or folder moved from one path to another; what stood at the target was replaced.
    virtual void renamed(const FsPath& from, const FsPath& to) = 0;
    virtual void removed(const FsPath& path) = 0;
};

// Each call returns 0 or an errno value.
class FileSystem {
public:
    enum class Step {
        Status, Rename, OpenRead, CreateExclusive, Read, Write, Sync, CopyMetadata, FileSize,
        Close, MakeDir, RemoveDir, RemoveFile, List, SyncDir, ReadLink, MakeLink, MayChange, SetMode
    };

    virtual ~FileSystem() = default;

    // lstat: a symbolic link is reported as itself.
    int status(const FsPath& path, FileStatus& out);
    // Renames without ever replacing an existing target unless replace is set. Uses
    // renameat2(RENAME_NOREPLACE); where the file system cannot do that, the target is
    // checked just before the plain rename. A target that is the source itself under another
    // spelling (a case-only rename on a case-insensitive volume) counts as free.
    int rename(const FsPath& from, const FsPath& to, bool replace);
    int openRead(const FsPath& path, int& fd);
    int createExclusive(const FsPath& path, mode_t mode, int& fd);
    int read(int fd, char* buffer, std::size_t size, std::size_t& got);
    // Writes the whole buffer or fails.
    int write(int fd, const char* data, std::size_t size);
    int sync(int fd);
    // Gives the file the permission bits and modification time of the status.
    int copyMetadata(int fd, const FileStatus& from);
    int fileSize(int fd, off_t& size);
    int close(int fd);
    int makeDir(const FsPath& path, mode_t mode);
    int removeDir(const FsPath& path);
    int removeFile(const FsPath& path);
    // The names in a folder, without "." and "..".
    int list(const FsPath& dir, std::vector<FsPath>& names);
    int syncDir(const FsPath& dir);
    int readLink(const FsPath& path, FsPath& target);
    int makeLink(const FsPath& target, const FsPath& path);
    // Whether entries of the folder may be added or removed now: EROFS on a read-only medium,
    // EACCES without the right, 0 when they may.
    int mayChange(const FsPath& folder);
    // Sets the permission bits of a file.
    int setMode(const FsPath& path, mode_t mode);

    // Who is told of the renames and removals made through this object (none by default).
    void setChangeListener(std::shared_ptr<FileChangeListener> listener);

protected:
    // Called before every step; a non-zero errno makes the step fail without acting.
    virtual int before(Step step, const FsPath& path);
    // Called before a rename; by default the same as before(Step::Rename, to).
    virtual int beforeRename(const FsPath& from, const FsPath& to);

private:
    int renameNow(const FsPath& from, const FsPath& to, bool replace);
    std::shared_ptr<FileChangeListener> changeListener();

    std::mutex listenerMutex_;
    std::shared_ptr<FileChangeListener> listener_;
};

FileSystem& posixFileSystem();

// Whether the folder's volume treats names that differ only in letter case as one (vfat,
// exFAT), found by creating a small hidden probe file and looking it up under another spelling.
// Fails (non-zero errno) when nothing can be created in the folder.
int probeCaseInsensitive(FileSystem& fs, const FsPath& folder, bool& caseInsensitive);
// ".kestrov-case-probe"
FsPath caseProbeName();
// The same for a folder that may be read-only: where no probe can be made, one of the folder's
// own names with a letter is looked up under its other spelling. Nothing when neither tells.
std::optional<bool> namesIgnoreCase(FileSystem& fs, const FsPath& folder);

// A free-name candidate: "photo.jpg", "photo (2).jpg", "photo (3).jpg" …; folders and names
// without an extension get the number at the end.
FsPath numberedName(const FsPath& name, int n, bool folder = false);

// Two statuses of one and the same file (also under two spellings of its name).
inline bool sameFile(const FileStatus& a, const FileStatus& b)
{
    return a.device == b.device && a.inode == b.inode;
}

} // namespace platform
