#pragma once
// The folder picker as every command of the album opens it: no pre-selection, only folders of
// the file system, the result kept in pickedFolder.

#include "state/SharedState.h"
#include "platform/Shell.h"

#include <QString>

class QWidget;

// Opens the folder picker with the title and returns the chosen folder ("" when the user
// cancelled); the caller does nothing with an empty result. initialFolder is what the picker
// pre-selects: "0", the callers' value, names no folder, so the picker opens without one.
inline QString BrowseForFolder(SharedState& state, platform::Shell& shell, QWidget* owner, const QString& title,
                               const QString& initialFolder = QStringLiteral("0"),
                               int flags = platform::BIF_RETURNONLYFSDIRS)
{
    state.browseInitialFolder = initialFolder;
    state.pickedFolder = shell.browseForFolder(owner, title, initialFolder, flags);
    return state.pickedFolder;
}
