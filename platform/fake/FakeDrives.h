#pragma once
#include "../Drives.h"

#include <QMap>

namespace platform::fake {

// Drives as a test sets them: a kind by path prefix, and roots that are not ready.
class FakeDrives final : public Drives {
public:
    std::vector<Drive> list;
    DriveKind defaultKind = DriveKind::Fixed;
    QMap<QString, DriveKind> kindByPrefix;
    QStringList notReady;

    std::vector<Drive> drives() override { return list; }
    DriveKind kindOf(const QString& path) override
    {
        QString best;
        DriveKind kind = defaultKind;
        for (auto it = kindByPrefix.begin(); it != kindByPrefix.end(); ++it)
            if (path.startsWith(it.key()) && it.key().size() > best.size()) {
                best = it.key();
                kind = it.value();
            }
        return kind;
    }
    bool isReady(const QString& path) override
    {
        for (const QString& p : notReady)
            if (path.startsWith(p))
                return false;
        return true;
    }
};

} // namespace platform::fake
