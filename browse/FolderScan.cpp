/*
 * Lists a folder's names and decides when an earlier list can stand in for a new read.
 * CachedNames::read() stamps the folder first and lists it again unless the kept stamp, path, kind
 * and key all still hold. Stamping before listing matters: a change made in between then differs
 * from the kept stamp at the next call.
 */
#include "FolderScan.h"

#include "platform/PathText.h"

#include <algorithm>
#include <filesystem>
#include <system_error>
#include <sys/stat.h>
#include <sys/vfs.h>
#include <time.h>

namespace fs = std::filesystem;

namespace folderscan {

QStringList names(const QString& path, Kind kind, const std::function<bool(const QString&)>& accept,
                  bool* sawLinks)
{
    QStringList result;
    if (sawLinks)
        *sawLinks = false;
    std::error_code ec;
    fs::directory_iterator it(fs::path(platform::pathBytesFromText(path).toStdString()),
                              fs::directory_options::skip_permission_denied, ec);
    if (ec)
        return result;
    for (; it != fs::directory_iterator(); it.increment(ec)) {
        if (ec)
            break;
        std::error_code typeError;
        // Looks at the entry itself, while the type tests below follow links, so a link to a
        // folder is listed as a folder.
        if (sawLinks && it->is_symlink(typeError))
            *sawLinks = true;
        const bool wanted = kind == Kind::Files ? it->is_regular_file(typeError)
                                                : it->is_directory(typeError);
        if (!wanted)
            continue;
        const std::string raw = it->path().filename().string();
        if (raw.empty() || raw.front() == '.')
            continue;
        const QString name = platform::textFromPathBytes(QByteArray::fromStdString(raw));
        if (!accept || accept(name))
            result.push_back(name);
    }
    // Names that differ only in case fall back to an exact comparison, so their order does not
    // depend on the order the directory gives them.
    std::sort(result.begin(), result.end(), [](const QString& a, const QString& b) {
        const int c = a.compare(b, Qt::CaseInsensitive);
        return c != 0 ? c < 0 : a < b;
    });
    return result;
}

namespace {

qint64 timeStepOf(const QByteArray& path)
{
    struct statfs fs {};
    // A negative step keeps settled() false, so such a folder is read every time.
    if (::statfs(path.constData(), &fs) != 0)
        return -1;
    switch (quint32(fs.f_type)) {
    case 0x4d44:       // FAT
    case 0x2011bab0:   // exFAT
        return qint64(2'100'000'000);
    case 0x9660:       // ISO 9660
    case 0x15013346:   // UDF
        return qint64(1'100'000'000);
    case 0x6969:       // NFS
    case 0xff534d42:   // CIFS
    case 0xfe534d42:   // SMB2
    case 0x517b:       // SMB
    case 0x65735546:   // FUSE (sshfs and the like)
        return -1;
    default:
        // Local file systems keep nanoseconds, but the kernel stamps them from its coarse
        // clock, which moves in ticks of a few milliseconds.
        return qint64(50'000'000);
    }
}

qint64 nanoseconds(const struct timespec& t) { return qint64(t.tv_sec) * 1'000'000'000 + t.tv_nsec; }

} // namespace

Stamp stampOf(const QString& path)
{
    Stamp s;
    struct timespec now {};
    ::clock_gettime(CLOCK_REALTIME, &now);
    const QByteArray bytes = platform::pathBytesFromText(path);
    struct stat st {};
    if (::stat(bytes.constData(), &st) != 0 || !S_ISDIR(st.st_mode))
        return s;
    s.ok = true;
    s.timeStepNs = timeStepOf(bytes);
    s.device = quint64(st.st_dev);
    s.inode = quint64(st.st_ino);
    s.mtimeNs = nanoseconds(st.st_mtim);
    s.ctimeNs = nanoseconds(st.st_ctim);
    s.readAtNs = nanoseconds(now);
    return s;
}

const QStringList& CachedNames::read(const QString& path, Kind kind, const QString& key,
                                     const std::function<bool(const QString&)>& accept)
{
    const Stamp now = stampOf(path);
    // settled() is asked of the kept stamp: a folder changed 30 ms before it was stamped is within
    // the 50 ms step and is read again. accept is not compared, so key must differ whenever accept
    // would choose other names.
    fromMemory_ = now == stamp_ && stamp_.settled() && !sawLinks_ && path == path_ && kind == kind_ && key == key_;
    if (fromMemory_)
        return names_;
    names_ = names(path, kind, accept, &sawLinks_);
    stamp_ = now;
    path_ = path;
    kind_ = kind;
    key_ = key;
    return names_;
}

} // namespace folderscan
