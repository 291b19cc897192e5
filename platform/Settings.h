#pragma once
// The album's settings file: the user's config folder, kestrov-album/settings.ini. It holds
// what the user set up once and keeps between runs (the printers' position corrections, the
// web page address when it is changed from the built-in one).

#include <QString>

namespace platform {

QString settingsFilePath();

} // namespace platform
