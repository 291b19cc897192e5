#pragma once
#include "Drives.h"

#include <memory>

class QSocketNotifier;

namespace platform {

// Volumes from the mount table, classified by file-system type and block device. The mount
// table is followed: each change of it (a medium mounted or removed) calls changed.
class LinuxDrives final : public Drives {
public:
    LinuxDrives();
    ~LinuxDrives() override;
    std::vector<Drive> drives() override;
    DriveKind kindOf(const QString& path) override;
    bool isReady(const QString& path) override;

    // Classification used by both: by the file-system type, then by the device.
    static DriveKind classify(const QByteArray& fileSystemType, const QByteArray& device);
    static bool isPseudoFileSystem(const QByteArray& fileSystemType);

private:
    int mountTable_ = -1;
    std::unique_ptr<QSocketNotifier> watcher_;
};

} // namespace platform
