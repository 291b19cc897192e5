#pragma once
// The open-file command's rules: the dialog it shows, where the chosen file lies in the folder's
// picture list, and whether the list changed while the dialog was open.

#include "platform/FileDialogs.h"

#include <QString>
#include <QStringList>

#include <optional>

class QWidget;

namespace openfile {

// The dialog: picture files of the three types, opening in the current folder; only existing
// files in existing folders can be chosen.
platform::OpenRequest request(QWidget* owner, const QString& currentFolder);

// The folder of the chosen file: the full path without its file-name part and without a
// trailing separator (the root stays "/").
QString folderOf(const QString& fullPath, const QString& fileTitle);

// Position of name in the list, compared without regard to case; nothing when it is not there
// (a hidden file, or a file of another type typed into the dialog).
std::optional<int> positionOf(const QStringList& names, const QString& name);

// The page (from 1) and the slot (0..19) that show a list position.
int pageOf(int position);
int slotOf(int position);

// Whether the list differs from the snapshot: another count, or another name at some position
// (compared without regard to case).
bool differs(const QStringList& snapshot, const QStringList& now);

} // namespace openfile
