#pragma once
// The folder manager's commands on the folder being browsed and the new-folder command:
// delete, move, save a copy of and rename the folder, and create a new folder. They go through
// the shell's file operation, the folder picker and the input box of the services, and show the
// main window a folder through showFolder.
//
// Before a delete, move or rename the folder is surveyed: anything but pictures draws the
// command's warning (Cancel by default), and a folder holding a picture sent to the layout
// print wizard is refused. The root, the home folder and the folders above it are refused too.

#include "FolderTexts.h"
#include "platform/FileSystem.h"
#include "platform/Services.h"
#include "platform/ShellFileOperation.h"

#include <QString>
#include <functional>

class FileList;
class QWidget;
class WizardList;
struct SharedState;

namespace folders {

class FolderCommands {
public:
    struct Context {
        QWidget* owner = nullptr;  // the main window
        SharedState* state = nullptr;
        platform::Services services;
        WizardList* wizard = nullptr;
        // The main window's file list, re-read after a delete or move.
        FileList* fileList = nullptr;
        // Points the main window's folder tree at a folder, which shows it.
        std::function<void(const QString&)> showFolder;
        platform::FileSystem* fs = &platform::posixFileSystem();
        // The user's home folder; the home of the process unless set.
        QString home;
    };

    explicit FolderCommands(Context context);

    void deleteFolder();  // delete the folder
    void moveFolder();  // move the folder into a picked folder
    void copyFolder();  // save a copy of the folder into a picked folder
    void renameFolder();  // rename the folder
    void createFolder();  // create a new folder inside a picked folder

    // The main window's shell operation record, as the last command filled it, and the
    // shell's answer.
    platform::FileOperation FileOp;
    platform::FileOperationResult FileOpResult;

private:
    enum class Check { Go, Stop };
    // Trims currentFolder, stores it back and returns it.
    QString trimCurrentFolder();
    // The refusals and the survey's warning of delete, move and rename.
    Check mayChange(texts::Command command, const QString& folder);
    platform::FileOperationResult runShell(int function, const QString& from, const QString& to, unsigned flags);
    QString pickFolder(const QString& title);
    // After a delete or move: when the old folder's file list is empty now, show its parent.
    void stepUp();
    void refuseNewFolder();

    Context context_;
};

} // namespace folders
