#pragma once
// Qt's own windows (file and folder dialogs, page and printer setup, the edit menu of text
// fields) speak English unless Qt's Japanese catalogue is loaded; the album is a Japanese
// program, so it loads that catalogue whatever the locale says.

class QCoreApplication;
class QString;
class QTranslator;

namespace qtjapanese {

// Installs Qt's Japanese catalogue (qt_ja, which pulls in qtbase_ja) into the application from
// the folder given, or from Qt's own translations folder when it is empty, and returns it (owned
// by the application). Null when the catalogue is not there; Qt's windows then stay in English.
QTranslator* install(QCoreApplication& app, const QString& folder);

} // namespace qtjapanese
