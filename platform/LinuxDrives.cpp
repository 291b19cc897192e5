/*
 * Lists the volumes worth showing to a user, tells what kind of drive holds a path, and reports
 * mount changes. The list is built afresh on each call from Qt's volume information, with one
 * classification shared by the list and by queries about a single path. Separately, an open
 * descriptor on the kernel's mount table feeds a notifier that calls back when something is
 * mounted or removed. The callback depends on a running Qt event loop; the queries do not.
 */
#include "LinuxDrives.h"

#include "ShellTexts.h"
#include "PathText.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QSocketNotifier>
#include <QStorageInfo>

#include <algorithm>

#include <fcntl.h>
#include <unistd.h>

namespace platform {

namespace {

// Reads the mount table to its end: the kernel signals the next change only after that.
void drain(int fd)
{
    // The content is thrown away; only reaching the end matters. The seek is needed because the
    // previous drain left the position there.
    char buffer[8192];
    ::lseek(fd, 0, SEEK_SET);
    while (::read(fd, buffer, sizeof buffer) > 0) {
    }
}

} // namespace

LinuxDrives::LinuxDrives()
{
    // The mount table reports a change as an exceptional condition on its open file.
    mountTable_ = ::open("/proc/self/mountinfo", O_RDONLY | O_CLOEXEC);
    // Without the table there is no notifier and no change report, but listing and classifying
    // still work.
    if (mountTable_ < 0)
        return;
    drain(mountTable_);
    watcher_ = std::make_unique<QSocketNotifier>(mountTable_, QSocketNotifier::Exception);
    QObject::connect(watcher_.get(), &QSocketNotifier::activated, [this] {
        // Draining comes before the callback, so the table is armed again by the time the listener
        // looks at the drives.
        drain(mountTable_);
        if (changed)
            changed();
    });
}

LinuxDrives::~LinuxDrives()
{
    // The notifier must go before its descriptor is closed, or it would watch a closed number, or
    // one reused for another file.
    watcher_.reset();
    if (mountTable_ >= 0)
        ::close(mountTable_);
}

bool LinuxDrives::isPseudoFileSystem(const QByteArray& t)
{
    static const QList<QByteArray> pseudo = {
        "proc", "sysfs", "devtmpfs", "devpts", "cgroup", "cgroup2", "securityfs", "pstore",
        "bpf", "debugfs", "tracefs", "mqueue", "hugetlbfs", "fusectl", "configfs", "autofs",
        "binfmt_misc", "efivarfs", "nsfs", "rpc_pipefs", "squashfs", "fuse.portal",
        "fuse.gvfsd-fuse", "selinuxfs", "ramfs", "tmpfs", "overlay"};
    return pseudo.contains(t);
}

// The type is judged before the device, since network and memory file systems have no block device
// to ask. Whatever matches nothing, or whose removable flag cannot be read, counts as Fixed.
DriveKind LinuxDrives::classify(const QByteArray& type, const QByteArray& device)
{
    if (type == "iso9660" || type == "udf")
        return DriveKind::CdRom;
    if (type.startsWith("nfs") || type == "cifs" || type == "smbfs" || type == "smb3"
        || type == "fuse.sshfs" || type == "9p" || type == "afs")
        return DriveKind::Network;
    if (type == "tmpfs" || type == "ramfs")
        return DriveKind::RamDisk;
    const QString dev = QString::fromLocal8Bit(device);
    static const QRegularExpression optical(QStringLiteral("^/dev/sr\\d+$"));
    if (optical.match(dev).hasMatch())
        return DriveKind::CdRom;
    if (dev.startsWith(QLatin1String("/dev/"))) {
        // The whole disk of a partition: sdb1 -> sdb, mmcblk0p1 -> mmcblk0, nvme0n1p2 -> nvme0n1.
        QString block = dev.mid(5);
        static const QRegularExpression part(QStringLiteral("^((?:mmcblk|nvme\\d+n)\\d+)p\\d+$"));
        const auto m = part.match(block);
        // Partitions have no entry of their own directly under /sys/block, so the flag is read
        // from the disk. The "p" form is tried first; only sd and vd names lose bare trailing
        // digits, because in "nvme0n1" the last digit belongs to the disk's name.
        if (m.hasMatch())
            block = m.captured(1);
        else if (block.startsWith(QLatin1String("sd")) || block.startsWith(QLatin1String("vd")))
            block.remove(QRegularExpression(QStringLiteral("\\d+$")));
        QFile removable(QStringLiteral("/sys/block/%1/removable").arg(block));
        if (removable.open(QIODevice::ReadOnly) && removable.readAll().trimmed() == "1")
            return DriveKind::Removable;
    }
    return DriveKind::Fixed;
}

std::vector<Drive> LinuxDrives::drives()
{
    std::vector<Drive> result;
    // The root and the home folder come first, whether or not home is a mount of its own; the loop
    // below skips both so that neither appears twice.
    result.push_back({QStringLiteral("/"), QStringLiteral("/"), kindOf(QStringLiteral("/"))});
    const QString home = QDir::homePath();
    if (home != QLatin1String("/"))
        result.push_back({home, shelltexts::homeDrive(), kindOf(home)});
    for (const QStorageInfo& v : QStorageInfo::mountedVolumes()) {
        const QString root = v.rootPath();
        if (root == QLatin1String("/") || root == home)
            continue;
        // tmpfs and ramfs drop out here, so RamDisk never comes from this loop, though kindOf can
        // still return it.
        if (isPseudoFileSystem(v.fileSystemType()))
            continue;
        const bool userMount = root.startsWith(QLatin1String("/media/"))
            || root.startsWith(QLatin1String("/run/media/")) || root.startsWith(QLatin1String("/mnt/"))
            || root == QLatin1String("/mnt") || root.startsWith(home + QLatin1Char('/'));
        const DriveKind kind = classify(v.fileSystemType(), v.device());
        // A fixed or network volume is listed only under a folder where users mount things: /boot
        // on the internal disk is left out, while a USB stick is listed wherever it is mounted.
        if (!userMount && kind != DriveKind::CdRom && kind != DriveKind::Removable)
            continue;
        const QString label = v.displayName().isEmpty() ? root : v.displayName();
        result.push_back({root, label, kind});
    }
    return result;
}

namespace {

// The volume that holds a path. QStorageInfo takes the path as text and cannot find a folder
// whose name is not UTF-8 (its bytes are kept as lone surrogates, see PathText.h); such a folder
// lies on the volume of its nearest ancestor whose name is.
QStorageInfo volumeOf(const QString& path)
{
    QString probe = path;
    // With a byte escape in "b", "/a/b/c" is cut to "/a/b" and then to "/a". A path with no slash,
    // or only the leading one, ends at "/", which stops the loop.
    while (probe.size() > 1 && std::any_of(probe.cbegin(), probe.cend(), [](QChar c) { return c.isSurrogate(); })) {
        const qsizetype slash = probe.lastIndexOf(QLatin1Char('/'));
        probe = slash <= 0 ? QStringLiteral("/") : probe.left(slash);
    }
    return QStorageInfo(probe);
}

} // namespace

DriveKind LinuxDrives::kindOf(const QString& path)
{
    const QStorageInfo v = volumeOf(path);
    if (!v.isValid())
        return DriveKind::Unknown;
    return classify(v.fileSystemType(), v.device());
}

bool LinuxDrives::isReady(const QString& path)
{
    const QStorageInfo v = volumeOf(path);
    if (!v.isValid() || !v.isReady())
        return false;
    // The volume may have been found through an ancestor, so the folder itself is still checked
    // here, by its real bytes.
    return isReadableDirectory(path);
}

} // namespace platform
