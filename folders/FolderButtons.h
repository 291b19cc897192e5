#pragma once
// The window side of the folder manager: its buttons on the main window call the commands.
// A button that is not there (the new-folder button before its panel exists) is left out.

#include "FolderCommands.h"

class QAbstractButton;

namespace folders {

struct FolderButtons {
    QAbstractButton* deleteFolderButton = nullptr;
    QAbstractButton* moveFolderButton = nullptr;
    QAbstractButton* copyFolderButton = nullptr;
    QAbstractButton* renameFolderButton = nullptr;
    QAbstractButton* newFolderButton = nullptr;
};

void connectFolderButtons(FolderCommands& commands, const FolderButtons& buttons);

} // namespace folders
