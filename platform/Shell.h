#pragma once
// The desktop shell as the album uses it: the file operation, the folder picker, the
// properties window and the silent permanent delete.

#include "ShellFileOperation.h"

#include <QString>

class QWidget;

namespace platform {

// Browse flag: only file-system folders can be chosen (every caller passes it).
constexpr int BIF_RETURNONLYFSDIRS = 1;

class Shell {
public:
    virtual ~Shell() = default;

    virtual FileOperationResult fileOperation(const FileOperation& operation) = 0;

    // The chosen folder's path, or "" when the user cancelled or chose no folder. The text
    // "0" as initialFolder (what every caller passes) means no pre-selection.
    virtual QString browseForFolder(QWidget* owner, const QString& title, const QString& initialFolder,
                                    int flags) = 0;

    // Opens a properties window for the file and returns at once: a value above 32 when a
    // window was shown, 32 or less when none could be.
    virtual long showFileProperties(QWidget* owner, const FsPath& path) = 0;

    // Deletes a file or a whole folder permanently, without asking. flag is ignored.
    void shellDelete(QWidget* owner, const FsPath& path, int flag = 0)
    {
        (void)flag;
        fileOperation(FileOperation{owner, FO_DELETE, path, {}, FOF_NOCONFIRMATION});
    }
};

// Launch results of showFileProperties.
constexpr long PropertiesShown = 42;
constexpr long PropertiesFileNotFound = 2;  // the file is not there
constexpr long PropertiesFailed = 0;

} // namespace platform
