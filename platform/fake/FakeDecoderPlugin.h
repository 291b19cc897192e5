#pragma once
#include "../DecoderPlugin.h"

#include <QStringList>
#include <QMutex>
#include <functional>

namespace platform::fake {

// A decoder plug-in whose answers a test decides; it records the paths it was asked for.
class FakeDecoderPlugin final : public DecoderPlugin {
public:
    bool present = true;
    // The answer for one call; the default fails as a plug-in that cannot read the file.
    std::function<PluginPicture(const QString& path, int minLongSide)> answer =
        [](const QString&, int) {
            PluginPicture p;
            p.status = PluginPicture::Status::Failed;
            p.code = 2;
            return p;
        };

    bool available() const override { return present; }
    PluginPicture preview(const QString& path, int minLongSide = 0) const override
    {
        {
            QMutexLocker lock(&mutex_);
            calls_.append(path);
        }
        if (!present)
            return {};
        return answer(path, minLongSide);
    }
    QStringList calls() const
    {
        QMutexLocker lock(&mutex_);
        return calls_;
    }

private:
    mutable QMutex mutex_;
    mutable QStringList calls_;
};

} // namespace platform::fake
