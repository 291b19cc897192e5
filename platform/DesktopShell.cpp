/*
 * Serves file operations, folder choice and file properties on the desktop. File operations go
 * straight to an engine that reports to the progress window owned by the same object. A properties
 * request reads the file first, then asks the desktop's file manager over D-Bus, and opens the
 * program's own window when that gives no good reply.
 */
#include "DesktopShell.h"

#include "FilePropertiesDialog.h"

#include <QDBusConnectionInterface>
#include <QDBusMessage>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>

namespace platform {

namespace {
const QString fileManagerService = QStringLiteral("org.freedesktop.FileManager1");
} // namespace

// The engine keeps the address of progress_, so progress_ has to stay declared before engine_: it
// is then built first and destroyed last.
DesktopShell::DesktopShell(Dialogs& dialogs, FileSystem& fs)
    : engine_(dialogs, fs, &progress_)
{
}

FileOperationResult DesktopShell::fileOperation(const FileOperation& operation)
{
    return engine_.run(operation);
}

QString DesktopShell::browseForFolder(QWidget* owner, const QString& title, const QString& initialFolder,
                                      int flags)
{
    (void)flags;  // only folders of the file system can be chosen here in any case
    QFileDialog dialog(owner, title);
    dialog.setFileMode(QFileDialog::Directory);
    dialog.setOption(QFileDialog::ShowDirsOnly);
    // "0" names no folder: nothing is pre-selected and the dialog opens at home.
    const QFileInfo initial(initialFolder);
    dialog.setDirectory(initialFolder != QLatin1String("0") && initial.isDir() ? initial.absoluteFilePath()
                                                                               : QDir::homePath());
    if (dialog.exec() != QDialog::Accepted)
        return {};
    const QString chosen = dialog.selectedFiles().value(0);
    // value(0) yields an empty string for an empty selection, which ends in the same empty result
    // as a cancelled dialog.
    return !chosen.isEmpty() && QFileInfo(chosen).isDir() ? QDir::cleanPath(chosen) : QString();
}

QString DesktopShell::fileUri(const FsPath& path)
{
    return QStringLiteral("file://")
        + QString::fromLatin1(QByteArray::fromStdString(path.native()).toPercentEncoding("/"));
}

bool DesktopShell::askFileManager(const FsPath& path)
{
    if (useSessionBus_)
        bus_ = QDBusConnection::sessionBus();
    // After setFileManagerBus(std::nullopt) bus_ stays empty and the request ends here.
    if (!bus_ || !bus_->isConnected())
        return false;
    QDBusConnectionInterface* names = bus_->interface();
    if (!names)
        return false;
    const bool running = names->isServiceRegistered(fileManagerService).value();
    // A service that is not running is still good if the bus can start it; the call below then
    // does so.
    if (!running && !names->activatableServiceNames().value().contains(fileManagerService))
        return false;
    QDBusMessage call = QDBusMessage::createMethodCall(fileManagerService,
                                                       QStringLiteral("/org/freedesktop/FileManager1"),
                                                       fileManagerService,
                                                       QStringLiteral("ShowItemProperties"));
    call << QStringList{fileUri(path)} << QString();
    // Waiting keeps the windows painted.
    const QDBusMessage reply = bus_->call(call, QDBus::BlockWithGui, timeoutMs_);
    // An error reply or a timeout counts as no answer, so the caller falls back to its own window.
    return reply.type() == QDBusMessage::ReplyMessage;
}

long DesktopShell::showFileProperties(QWidget* owner, const FsPath& path)
{
    const std::optional<FileProperties> properties = readFileProperties(path);
    if (!properties)
        return PropertiesFileNotFound;
    // A file URI needs an absolute path; a relative one goes straight to the program's own window.
    if (path.is_absolute() && askFileManager(path))
        return PropertiesShown;
    auto* dialog = new FilePropertiesDialog(owner, *properties);
    dialog->show();
    return PropertiesShown;
}

} // namespace platform
