#include "Settings.h"

#include <QFileInfo>
#include <QSettings>
#include <QStandardPaths>

namespace platform {

QString settingsFilePath()
{
    return QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation)
           + QStringLiteral("/kestrov-album/settings.ini");
}

std::optional<Language> interfaceLanguageSetting(const QString& settingsPath)
{
    const QString path = settingsPath.isEmpty() ? settingsFilePath() : settingsPath;
    // A settings file holds a few short lines; anything else (a pipe, a device, a huge file)
    // is not read at start-up.
    constexpr qint64 largestSettingsFile = 1 << 20;
    const QFileInfo file(path);
    if (!file.isFile() || file.size() > largestSettingsFile)
        return std::nullopt;
    const QSettings settings(path, QSettings::IniFormat);
    const QVariant value = settings.value(QStringLiteral("Interface/language"));
    if (value.typeId() != QMetaType::QString)
        return std::nullopt;
    return languageNamed(value.toString());
}

} // namespace platform
