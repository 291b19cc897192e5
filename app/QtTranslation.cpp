/*
 * Picks the interface's language and puts the matching translator into the application. install
 * tries the album's English catalogue first when English is asked for, and drops to Qt's Japanese
 * one when that fails, so at most one pointer in Installed is set. remove works from that record
 * alone, so a caller who wants to change the language later has to keep it.
 */
#include "QtTranslation.h"

#include "platform/Settings.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <QLibraryInfo>
#include <QString>
#include <QTranslator>

namespace qtjapanese {

QTranslator* install(QCoreApplication& app, const QString& folder)
{
    const QString from = folder.isEmpty() ? QLibraryInfo::path(QLibraryInfo::TranslationsPath) : folder;
    // Owned by the application, so it lives as long as the windows it translates.
    auto* translator = new QTranslator(&app);
    if (!translator->load(QStringLiteral("qt_ja"), from)) {
        // Deleted at once, as the application would otherwise keep the empty translator as its
        // child until it ends.
        delete translator;
        return nullptr;
    }
    QCoreApplication::installTranslator(translator);
    return translator;
}

} // namespace qtjapanese

namespace translation {

namespace {

const QString catalogueFile = QStringLiteral("kestrov-album_en.qm");

} // namespace

QString catalogueFolder(const QString& programFolder)
{
    const QString folder = programFolder.isEmpty() ? QCoreApplication::applicationDirPath() : programFolder;
    const QString beside = folder + QStringLiteral("/translations");
    // The file is tested rather than the folder, so a translations folder without this catalogue
    // doesn't end the search.
    if (QFileInfo(beside + QLatin1Char('/') + catalogueFile).isFile())
        return beside;
    const QString installed = folder + QStringLiteral("/../share/kestrov-album/translations");
    if (QFileInfo(installed + QLatin1Char('/') + catalogueFile).isFile())
        return QFileInfo(installed).canonicalFilePath();
    // Found in neither place: the path is returned all the same, and loading from it fails in
    // install, which then goes on to Japanese.
    return beside;
}

platform::Language chosenLanguage()
{
    return platform::interfaceLanguage(platform::LocaleEnvironment::current(), platform::interfaceLanguageSetting());
}

Installed install(QCoreApplication& app, platform::Language language, const QString& albumFolder,
                  const QString& qtFolder)
{
    Installed result;
    if (language == platform::Language::English) {
        auto* album = new QTranslator(&app);
        const QString folder = albumFolder.isEmpty() ? catalogueFolder() : albumFolder;
        if (album->load(catalogueFile, folder) && QCoreApplication::installTranslator(album)) {
            result.album = album;
            result.language = platform::Language::English;
            return result;
        }
        delete album;
    }
    // Japanese texts, and Qt's windows beside them in Japanese as well.
    result.qt = qtjapanese::install(app, qtFolder);
    // result.language keeps its default, Japanese, even when this returns null.
    return result;
}

void remove(Installed& installed)
{
    // Pointers to the members, so that the loop can clear them; a second call then finds nothing
    // to delete.
    for (QTranslator** t : {&installed.album, &installed.qt}) {
        if (*t) {
            QCoreApplication::removeTranslator(*t);
            delete *t;
            *t = nullptr;
        }
    }
    installed.language = platform::Language::Japanese;
}

} // namespace translation
