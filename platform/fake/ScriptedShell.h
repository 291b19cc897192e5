#pragma once
// A scripted stand-in for the shell. Every file operation is recorded; it is carried out by
// the engine when one is attached (real files in a test folder, questions through the
// scripted dialogs), else answered with the queued result or Done. Folder picks and
// properties results come from queues; an unexpected pick is a test failure.

#include "../Shell.h"

#include <QString>

#include <deque>
#include <functional>
#include <optional>
#include <vector>

namespace platform::fake {

struct FolderPickRequest {
    QString title;
    QString initialFolder;
    int flags = 0;
};

class ScriptedShell final : public Shell {
public:
    std::function<void(const QString&)> onFailure;

    void attachEngine(FileOperationEngine* engine) { engine_ = engine; }
    void expectFileOperationResult(FileOperationResult result) { results_.push_back(std::move(result)); }
    // The folder the picker returns next ("" for a cancel).
    void expectFolderPick(QString folder) { picks_.push_back(std::move(folder)); }
    void setPropertiesResult(long result) { propertiesResult_ = result; }

    FileOperationResult fileOperation(const FileOperation& operation) override;
    QString browseForFolder(QWidget* owner, const QString& title, const QString& initialFolder,
                            int flags) override;
    long showFileProperties(QWidget* owner, const FsPath& path) override;

    const std::vector<FileOperation>& operations() const { return operations_; }
    const std::vector<FolderPickRequest>& folderPicks() const { return pickRequests_; }
    const std::vector<FsPath>& propertiesShown() const { return properties_; }
    void verifyAllUsed();

private:
    void fail(const QString& why)
    {
        if (onFailure)
            onFailure(why);
    }

    FileOperationEngine* engine_ = nullptr;
    std::deque<FileOperationResult> results_;
    std::deque<QString> picks_;
    long propertiesResult_ = PropertiesShown;
    std::vector<FileOperation> operations_;
    std::vector<FolderPickRequest> pickRequests_;
    std::vector<FsPath> properties_;
};

} // namespace platform::fake
