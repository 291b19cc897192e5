#pragma once
// The shell on the Linux desktop: the file operation with a progress window, the folder
// picker over QFileDialog, and the properties window of the desktop file manager over D-Bus
// (org.freedesktop.FileManager1.ShowItemProperties), else the program's own.

#include "QtOperationProgress.h"
#include "Shell.h"

#include <QDBusConnection>

#include <optional>

namespace platform {

class DesktopShell final : public Shell {
public:
    explicit DesktopShell(Dialogs& dialogs, FileSystem& fs = posixFileSystem());

    FileOperationResult fileOperation(const FileOperation& operation) override;
    QString browseForFolder(QWidget* owner, const QString& title, const QString& initialFolder,
                            int flags) override;
    long showFileProperties(QWidget* owner, const FsPath& path) override;

    // The bus to look for the file manager on (the session bus unless set); none skips it.
    void setFileManagerBus(std::optional<QDBusConnection> bus) { bus_ = std::move(bus); useSessionBus_ = false; }
    // Milliseconds to wait for the file manager's answer.
    void setFileManagerTimeout(int ms) { timeoutMs_ = ms; }

    static QString fileUri(const FsPath& path);

private:
    bool askFileManager(const FsPath& path);

    QtOperationProgress progress_;
    FileOperationEngine engine_;
    std::optional<QDBusConnection> bus_;
    bool useSessionBus_ = true;
    int timeoutMs_ = 5000;
};

} // namespace platform
