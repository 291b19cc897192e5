#include "FolderButtons.h"

#include <QAbstractButton>

namespace folders {

void connectFolderButtons(FolderCommands& commands, const FolderButtons& buttons)
{
    const std::pair<QAbstractButton*, void (FolderCommands::*)()> handlers[] = {
        {buttons.Command12, &FolderCommands::Command12_Click},
        {buttons.Command13, &FolderCommands::Command13_Click},
        {buttons.Command14, &FolderCommands::Command14_Click},
        {buttons.Command15, &FolderCommands::Command15_Click},
        {buttons.Command26, &FolderCommands::Command26_Click},
    };
    for (const auto& [button, handler] : handlers)
        if (button)
            QObject::connect(button, &QAbstractButton::clicked, button,
                             [&commands, handler = handler] { (commands.*handler)(); });
}

} // namespace folders
