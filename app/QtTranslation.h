#pragma once
// The interface's language. The album's texts are written in Japanese; for English, the album's
// own catalogue (kestrov-album_en.qm) translates them. Qt's own windows (file and folder
// dialogs, page and printer setup, the edit menu of text fields) speak English unless Qt's
// Japanese catalogue is loaded, so a Japanese interface loads that one.

#include "platform/Language.h"

class QCoreApplication;
class QString;
class QTranslator;

namespace qtjapanese {

// Installs Qt's Japanese catalogue (qt_ja, which pulls in qtbase_ja) into the application from
// the folder given, or from Qt's own translations folder when it is empty, and returns it (owned
// by the application). Null when the catalogue is not there; Qt's windows then stay in English.
QTranslator* install(QCoreApplication& app, const QString& folder);

} // namespace qtjapanese

namespace translation {

// The folder of the album's catalogues: translations/ beside the program (the build folder), else
// ../share/kestrov-album/translations from the program's folder (an installed program). The
// program's own folder when programFolder is empty.
QString catalogueFolder(const QString& programFolder = {});

// The language the user asked for: the settings file's, else the locale's.
platform::Language chosenLanguage();

struct Installed {
    platform::Language language = platform::Language::Japanese;  // the language the texts now speak
    QTranslator* album = nullptr;  // the album's English catalogue, when installed
    QTranslator* qt = nullptr;     // Qt's Japanese catalogue, when installed
};

// Installs the catalogues for the language (owned by the application): for English the album's
// catalogue from albumFolder (catalogueFolder() when empty); for Japanese, and for English whose
// catalogue is missing, Qt's Japanese one from qtFolder (Qt's own folder when empty).
Installed install(QCoreApplication& app, platform::Language language, const QString& albumFolder = {},
                  const QString& qtFolder = {});

// Takes the catalogues out again and deletes them.
void remove(Installed& installed);

} // namespace translation
