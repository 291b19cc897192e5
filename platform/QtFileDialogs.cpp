#include "QtFileDialogs.h"

#include "ShellTexts.h"
#include "Dialogs.h"
#include "PathText.h"

#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QFileInfo>
#include <QTemporaryDir>

#include <dirent.h>
#include <sys/stat.h>
#include <unistd.h>

namespace platform {

namespace {

// "name (*.jpg *.bmp *.gif)" from the name and a ";"-separated pattern list.
QString nameFilter(const QString& name, QString patterns)
{
    patterns.replace(QLatin1Char(';'), QLatin1Char(' '));
    return name + QStringLiteral(" (") + patterns + QStringLiteral(")");
}

// The folder a dialog opens in, as path text (every byte of the name kept). Qt's dialog cannot
// show a folder whose name is not UTF-8 (an old Shift-JIS name): given one, it opens the parent.
// Such a folder is shown through a link with its name in Japanese, and what the dialog returns
// inside the link is mapped back to the folder's own bytes; a file name the dialog shows decoded
// is mapped back to the file's own bytes.
class DialogFolder {
public:
    explicit DialogFolder(const QString& folder) : folder_(folder), shown_(folder)
    {
        if (folder.isEmpty() || QString::fromUtf8(pathBytesFromText(folder)) == folder)
            return;
        if (!proxy_.isValid())
            return;
        QString name = displayText(QFileInfo(folder).fileName());
        name.replace(QLatin1Char('/'), QLatin1Char('_'));
        const QString link = proxy_.path() + QLatin1Char('/') + (name.isEmpty() ? QStringLiteral("folder") : name);
        if (::symlink(pathBytesFromText(folder).constData(), QFile::encodeName(link).constData()) == 0)
            shown_ = link;
    }
    const QString& shown() const { return shown_; }

    // The path text of what the dialog returned.
    QString actual(const QString& chosen) const
    {
        const QFileInfo info(chosen);
        QString dir = info.absolutePath();
        if (dir == shown_)
            dir = folder_;
        return dir + QLatin1Char('/') + ownName(dir, info.fileName());
    }

private:
    // The entry of dir that the dialog showed as name; name itself when there is none (a new name).
    static QString ownName(const QString& dir, const QString& name)
    {
        struct stat st {};
        if (name.isEmpty() || ::lstat(pathBytesFromText(dir + QLatin1Char('/') + name).constData(), &st) == 0)
            return name;
        DIR* d = ::opendir(pathBytesFromText(dir).constData());
        if (!d)
            return name;
        QString found = name;
        while (dirent* e = ::readdir(d)) {
            const QByteArray bytes(e->d_name);
            if (displayText(textFromPathBytes(bytes)) == name || QFile::decodeName(bytes) == name) {
                found = textFromPathBytes(bytes);
                break;
            }
        }
        ::closedir(d);
        return found;
    }

    QString folder_;
    QString shown_;
    QTemporaryDir proxy_;
};

} // namespace

SaveResult QtFileDialogs::save(const SaveRequest& request)
{
    // The title names the file as the captions do: decoded for display.
    QString title = request.title;
    const QString presetName = QFileInfo(request.initialPath).fileName();
    if (!presetName.isEmpty())
        title.replace(presetName, displayText(presetName));
    QFileDialog dialog(request.owner, displayTextWithin(title));
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    dialog.setFileMode(QFileDialog::AnyFile);
    dialog.setNameFilter(nameFilter(request.filterName, request.filterPatterns));
    if (!request.defaultExtension.isEmpty())
        dialog.setDefaultSuffix(request.defaultExtension);
    if (!(request.flags & OFN_OVERWRITEPROMPT))
        dialog.setOption(QFileDialog::DontConfirmOverwrite);
    dialog.setOption(QFileDialog::ReadOnly, false);

    // The folder and the preset name as path text; both are shown decoded.
    QString folder;
    if (!request.initialFolder.isEmpty())
        folder = isDirectory(request.initialFolder) ? request.initialFolder
                                                    : QFileInfo(request.initialFolder).absolutePath();
    const DialogFolder shownFolder(folder);
    if (!folder.isEmpty())
        dialog.setDirectory(shownFolder.shown());
    if (!request.initialPath.isEmpty())
        dialog.selectFile(displayText(QFileInfo(request.initialPath).fileName()));

    for (;;) {
        if (dialog.exec() != QDialog::Accepted)
            return {};
        const QString chosen = dialog.selectedFiles().value(0);
        if (chosen.isEmpty())
            return {};
        const QString path = shownFolder.actual(chosen);
        const QString parent = QFileInfo(path).absolutePath();
        if ((request.flags & OFN_PATHMUSTEXIST) && !isDirectory(parent)) {
            // Said, not silently opened again.
            if (dialogs_)
                dialogs_->message(&dialog, errorMessage(shelltexts::folderNotFound(displayText(parent)),
                                                        dialog.windowTitle()));
            continue;
        }
        return SaveResult{true, path, QFileInfo(path).fileName()};
    }
}

OpenResult QtFileDialogs::open(const OpenRequest& request)
{
    QFileDialog dialog(request.owner, request.title);
    dialog.setAcceptMode(QFileDialog::AcceptOpen);
    dialog.setFileMode(QFileDialog::ExistingFile);
    dialog.setNameFilter(nameFilter(request.filterName, request.filterPatterns));
    // Picture names such as DSC0001.JPG match "*.jpg" too.
    dialog.setFilter(dialog.filter() & ~QDir::CaseSensitive);
    // Renaming and deleting inside the dialog stay possible.
    dialog.setOption(QFileDialog::ReadOnly, false);
    const DialogFolder shownFolder(isDirectory(request.initialFolder) ? request.initialFolder : QString());
    if (!shownFolder.shown().isEmpty())
        dialog.setDirectory(shownFolder.shown());

    if (dialog.exec() != QDialog::Accepted)
        return {};
    const QString chosen = dialog.selectedFiles().value(0);
    if (chosen.isEmpty())
        return {};
    const QString path = shownFolder.actual(chosen);
    if (regularFileSize(path) < 0)
        return {};
    return OpenResult{true, path, QFileInfo(path).fileName()};
}

} // namespace platform
