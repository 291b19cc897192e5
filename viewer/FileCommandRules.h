#pragma once
// The rules of the single-file commands that need no window: the full path of a picture, the
// extension rule of a name typed into the save dialog, and whether a copy lands in the
// picture's own folder.

#include <QString>

namespace viewer {

// The folder, a "/" unless the folder already ends with one (the root), and the name.
QString fullPath(const QString& folder, const QString& fileName);

// A name chosen in the save dialog: the full path and its file-name part.
struct ChosenName {
    QString path;
    QString title;
    bool operator==(const ChosenName&) const = default;
};

// When the last three characters of the chosen name differ from those of the picture's name
// (its extension), "." and the picture's extension are appended to both the path and the
// name: for a.jpg, "b" becomes b.jpg and "b.bmp" becomes b.bmp.jpg.
ChosenName applyExtensionRule(const QString& pictureName, ChosenName chosen, Qt::CaseSensitivity cs);

// Whether the chosen path lies in the folder of the picture's path: both are compared
// without their file-name parts (each keeps its trailing separator).
bool sameFolder(const QString& picturePath, const QString& pictureName, const ChosenName& chosen,
                Qt::CaseSensitivity cs);

} // namespace viewer
