#pragma once
#include "Drives.h"

namespace platform {

// Volumes from the mount table, classified by file-system type and block device.
class LinuxDrives final : public Drives {
public:
    std::vector<Drive> drives() override;
    DriveKind kindOf(const QString& path) override;
    bool isReady(const QString& path) override;

    // Classification used by both: by the file-system type, then by the device.
    static DriveKind classify(const QByteArray& fileSystemType, const QByteArray& device);
    static bool isPseudoFileSystem(const QByteArray& fileSystemType);
};

} // namespace platform
