#pragma once
// The volumes the user can browse, and the kind and readiness of the volume holding a path.

#include <QString>
#include <functional>
#include <vector>

namespace platform {

enum class DriveKind { Unknown, Removable, Fixed, Network, CdRom, RamDisk };

struct Drive {
    QString rootPath;   // where the volume is mounted ("/", "/media/user/USB")
    QString label;      // what the drive list shows
    DriveKind kind = DriveKind::Fixed;
};

class Drives {
public:
    virtual ~Drives() = default;
    // The volumes to offer in the drive list: the root, the home folder and removable,
    // optical and other real mounts; no pseudo file systems.
    virtual std::vector<Drive> drives() = 0;
    virtual DriveKind kindOf(const QString& path) = 0;
    // Whether the volume holding the path can be read now.
    virtual bool isReady(const QString& path) = 0;

    // Called when volumes may have come or gone (a stick plugged in, a disc taken out); set by
    // the window that shows them.
    std::function<void()> changed;
};

} // namespace platform
