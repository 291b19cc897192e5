#pragma once
// The album's settings file: the user's config folder, kestrov-album/settings.ini. It holds
// what the user set up once and keeps between runs (the printers' position corrections, the
// web page address when it is changed from the built-in one, the interface's language).

#include "Language.h"

#include <QString>

#include <optional>

namespace platform {

QString settingsFilePath();

// [Interface] language= of the settings file (settingsFilePath() when the path is empty): the
// language it names, or nothing when it is missing, names no language the album speaks, or
// the file is not a regular file of a sensible size.
std::optional<Language> interfaceLanguageSetting(const QString& settingsPath = {});

} // namespace platform
