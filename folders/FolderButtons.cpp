/*
 * Wires the window's folder buttons to the member functions of FolderCommands through one table of
 * pairs, skipping null buttons.
 */
#include "FolderButtons.h"

#include <QAbstractButton>

namespace folders {

void connectFolderButtons(FolderCommands& commands, const FolderButtons& buttons)
{
    const std::pair<QAbstractButton*, void (FolderCommands::*)()> handlers[] = {
        {buttons.deleteFolderButton, &FolderCommands::deleteFolder},
        {buttons.moveFolderButton, &FolderCommands::moveFolder},
        {buttons.copyFolderButton, &FolderCommands::copyFolder},
        {buttons.renameFolderButton, &FolderCommands::renameFolder},
        {buttons.newFolderButton, &FolderCommands::createFolder},
    };
    // The button is the context object, so the connection ends with it; commands is held by
    // reference and must outlive the button.
    for (const auto& [button, handler] : handlers)
        if (button)
            QObject::connect(button, &QAbstractButton::clicked, button,
                             [&commands, handler = handler] { (commands.*handler)(); });
}

} // namespace folders
