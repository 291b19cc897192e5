#pragma once
// What the album is asked to do from its command line: `kestrov-album [FOLDER | PICTURE]`,
// `--help` and `--version`. Paths are taken as the bytes they are, so a folder whose name is
// not UTF-8 opens like any other.

#include <QByteArray>
#include <QList>
#include <QString>

namespace platform {
class Dialogs;
}

namespace cmdline {

struct StartRequest {
    enum Kind {
        CurrentFolder,   // no path: start where the program was started
        Folder,          // start in `folder`
        Picture,         // start in `folder`, on the page that holds `fileName`, its caption marked
        NotAPicture,     // a file the album does not list (not .jpg, .bmp or .gif): say so, start in `folder`
        Unusable,        // the path does not exist or cannot be read: say so, start as CurrentFolder
        Help,
        Version,
        UnknownOption,   // an option the album does not know: said on standard error, exit status 2
        ExtraArgument,   // a second path: likewise
    };
    Kind kind = CurrentFolder;
    // Byte-preserving path texts (see platform/PathText.h); `folder` has no trailing "/" except "/".
    QString folder;
    QString fileName;
    // The argument as given, for the message of an unusable path or a wrong usage.
    QString given;
};

// `args` are the arguments after the program's name. Relative paths are resolved against
// `workingFolder` (a byte-preserving path text). One path at most; after "--" every argument is a
// path, even one that starts with "-". The toolkit's own options (-platform, -style, …) are to be
// taken out before (QApplication does).
StartRequest parse(const QList<QByteArray>& args, const QString& workingFolder);

// Makes the asked-for folder the process's current folder, where the album starts. A path that
// cannot be used (or entered) is told in a message, and the album starts where it was started.
void enterStartFolder(StartRequest& start, platform::Dialogs& dialogs);

// Texts of --help and --version, in the interface's language.
QString helpText();
QString versionText();
// What standard error says of an UnknownOption or ExtraArgument request.
QString usageErrorText(const StartRequest& wrong);
constexpr int UsageErrorStatus = 2;
// The message shown before the main window opens when the path cannot be used.
QString unusablePathMessage(const QString& given);
QString unusablePathTitle();
// The message shown before the main window opens when the file is not one the album lists.
QString notAPictureMessage(const QString& given);

} // namespace cmdline
