#include "Settings.h"

#include <QStandardPaths>

namespace platform {

QString settingsFilePath()
{
    return QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation)
           + QStringLiteral("/kestrov-album/settings.ini");
}

} // namespace platform
