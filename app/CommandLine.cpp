/*
 * Turns the program's arguments into one StartRequest and acts on the part of it that concerns
 * folders. parse finds help and version requests first, then accepts at most one path, makes it
 * absolute and sorts it by what the file system says of it; it only fills in its result.
 * enterStartFolder takes that result, changes the process's current folder and shows a message
 * where one is due. It may turn the kind into Unusable, so the kind is final only after that call.
 * The other functions build the translated texts.
 */
#include "CommandLine.h"

#include <QCoreApplication>

#include "platform/Dialogs.h"
#include "platform/PathText.h"

#include <QFileInfo>

#include <cstdlib>
#include <sys/stat.h>
#include <unistd.h>

namespace cmdline {

namespace {

QString joined(const QString& folder, const QString& name)
{
    return folder.endsWith(QLatin1Char('/')) ? folder + name : folder + QLatin1Char('/') + name;
}

// Folds "." and ".." and repeated separators of an absolute path text, as the shell would show
// it; the bytes of every name are kept.
QString tidied(const QString& absolute)
{
    // Works on text alone and follows no links: "/link/../x" becomes "/x" wherever "link" points.
    // A ".." with nothing left to remove is dropped, so "/a/../../b" gives "/b".
    QStringList kept;
    for (const QString& part : absolute.split(QLatin1Char('/'), Qt::SkipEmptyParts)) {
        if (part == QLatin1String("."))
            continue;
        if (part == QLatin1String("..")) {
            if (!kept.isEmpty())
                kept.removeLast();
            continue;
        }
        kept.append(part);
    }
    return QLatin1Char('/') + kept.join(QLatin1Char('/'));
}

bool readableFile(const QByteArray& path)
{
    struct stat st {};
    // stat follows symbolic links, so a link to a regular file passes, while folders, pipes and
    // devices do not.
    return ::stat(path.constData(), &st) == 0 && S_ISREG(st.st_mode) && ::access(path.constData(), R_OK) == 0;
}

// The main window lists a folder's files by the patterns *.jpg, *.bmp and *.gif, ignoring case;
// a file named otherwise has no page and no caption to mark.
bool listedAsPicture(const QString& fileName)
{
    // Only the end of the name counts, the content is not read. "A.JPG" passes and "a.jpeg" does
    // not.
    for (const char* ext : {".jpg", ".bmp", ".gif"})
        if (fileName.endsWith(QLatin1String(ext), Qt::CaseInsensitive))
            return true;
    return false;
}

} // namespace

StartRequest parse(const QList<QByteArray>& args, const QString& workingFolder)
{
    StartRequest r;
    // This first pass lets help and version win over errors the second pass would report: "a b
    // --help" is Help, not ExtraArgument. If both are given, the earlier one decides.
    for (const QByteArray& a : args) {
        if (a == "--")
            break;
        if (a == "--help" || a == "-h") {
            r.kind = StartRequest::Help;
            return r;
        }
        if (a == "--version" || a == "-V") {
            r.kind = StartRequest::Version;
            return r;
        }
    }
    const QByteArray* first = nullptr;
    bool options = true;
    for (const QByteArray& a : args) {
        if (options && a == "--") {
            options = false;
            continue;
        }
        // A lone "-" has size 1 and is taken as a path, not as an option.
        if (options && a.startsWith('-') && a.size() > 1) {
            r.kind = StartRequest::UnknownOption;
            r.given = platform::textFromPathBytes(a);
            return r;
        }
        // An empty argument counts as not given and does not use up the one path allowed.
        if (a.isEmpty())
            continue;
        if (first) {
            r.kind = StartRequest::ExtraArgument;
            r.given = platform::textFromPathBytes(a);
            return r;
        }
        first = &a;
    }
    if (!first)
        return r;

    const QString given = platform::textFromPathBytes(*first);
    r.given = given;
    // The tests below use this tidied path, while `given` keeps the user's own wording for
    // messages. With working folder "/home/u", "x/../a.jpg" becomes "/home/u/a.jpg".
    const QString path = tidied(given.startsWith(QLatin1Char('/')) ? given : joined(workingFolder, given));
    const QByteArray bytes = platform::pathBytesFromText(path);
    if (platform::isReadableDirectory(path)) {
        r.kind = StartRequest::Folder;
        r.folder = path;
        return r;
    }
    if (readableFile(bytes)) {
        // The path is absolute, so a slash is always found. For "/a.jpg" it is at 0, where left(0)
        // would give an empty folder; "/" is used instead.
        const int slash = path.lastIndexOf(QLatin1Char('/'));
        r.folder = slash == 0 ? QStringLiteral("/") : path.left(slash);
        r.fileName = path.mid(slash + 1);
        // A file can be readable inside a folder that cannot be listed; such a path falls through
        // to Unusable.
        if (platform::isReadableDirectory(r.folder)) {
            r.kind = listedAsPicture(r.fileName) ? StartRequest::Picture : StartRequest::NotAPicture;
            return r;
        }
    }
    r.kind = StartRequest::Unusable;
    // The file branch may have filled these before its folder failed the test.
    r.folder.clear();
    r.fileName.clear();
    return r;
}

void enterStartFolder(StartRequest& start, platform::Dialogs& dialogs)
{
    // This comes before both message tests because a failed chdir changes the kind they look at.
    // After a failure the process is still in its old folder, which is what the Unusable message
    // announces.
    if ((start.kind == StartRequest::Folder || start.kind == StartRequest::Picture
         || start.kind == StartRequest::NotAPicture)
        && ::chdir(platform::pathBytesFromText(start.folder).constData()) != 0)
        start.kind = StartRequest::Unusable;
    if (start.kind == StartRequest::Unusable)
        dialogs.message(nullptr, platform::errorMessage(unusablePathMessage(start.given), unusablePathTitle()));
    if (start.kind == StartRequest::NotAPicture)
        dialogs.message(nullptr, platform::errorMessage(notAPictureMessage(start.given), unusablePathTitle()));
}

QString helpText()
{
    return QCoreApplication::translate("CommandLine",
                                       "使い方: kestrov-album [フォルダ | 画像ファイル]\n"
                                       "フォルダの写真（JPEG・BMP・GIF）を20枚ずつのサムネイルで表示するフォトアルバムです。\n"
                                       "\n"
                                       "  フォルダ        そのフォルダを開いて起動します\n"
                                       "  画像ファイル    その画像のフォルダを開き、画像のあるページを表示して名前に印を付けます\n"
                                       "  （指定がなければ、起動したフォルダを開きます）\n"
                                       "\n"
                                       "  -h, --help      この説明を表示して終了します\n"
                                       "  -V, --version   版数を表示して終了します\n");
}

QString versionText() { return QCoreApplication::translate("CommandLine", "Kestrovフォトアルバム Ver.2.26\n"); }

QString usageErrorText(const StartRequest& wrong)
{
    // Any kind other than UnknownOption gets the text about a second path, so call this only for
    // the two usage errors.
    const QString given = platform::displayText(wrong.given);
    return wrong.kind == StartRequest::UnknownOption
        ? QCoreApplication::translate("CommandLine", "kestrov-album: 不明なオプションです: %1\n"
                                                     "使い方は「kestrov-album --help」で表示できます。\n").arg(given)
        : QCoreApplication::translate("CommandLine", "kestrov-album: 指定できるフォルダまたは画像ファイルは一つだけです: %1\n"
                                                     "使い方は「kestrov-album --help」で表示できます。\n").arg(given);
}

QString unusablePathMessage(const QString& given)
{
    // The name is inserted in a single arg call, so a "%1" inside the name itself stays as it is.
    return QCoreApplication::translate("CommandLine", "指定されたフォルダまたはファイルが見つからないか、読み込めません。\n%1\n\n"
                                                      "起動したフォルダを開きます。")
        .arg(platform::displayText(given));
}

QString unusablePathTitle() { return QCoreApplication::translate("CommandLine", "Kestrovフォトアルバム"); }

QString notAPictureMessage(const QString& given)
{
    return QCoreApplication::translate("CommandLine", "指定されたファイルはアルバムに表示されません。\n"
                                                      "表示されるのは拡張子が jpg・bmp・gif の画像ファイルです。\n%1\n\n"
                                                      "そのファイルのあるフォルダを開きます。")
        .arg(platform::displayText(given));
}

} // namespace cmdline
