/*
 * Builds and compares file paths purely as text, without touching the disk.
 */
#include "FileCommandRules.h"

namespace viewer {

QString fullPath(const QString& folder, const QString& fileName)
{
    if (folder.endsWith(QLatin1Char('/')))
        return folder + fileName;
    return folder + QLatin1Char('/') + fileName;
}

ChosenName applyExtensionRule(const QString& pictureName, ChosenName chosen, Qt::CaseSensitivity cs)
{
    const QString extension = pictureName.right(3);
    if (chosen.title.right(3).compare(extension, cs) != 0) {
        // Path and title grow by the same text, so the title stays the tail of the path.
        // sameFolder() relies on that when it cuts the title off by length.
        chosen.path += QLatin1Char('.') + extension;
        chosen.title += QLatin1Char('.') + extension;
    }
    return chosen;
}

bool sameFolder(const QString& picturePath, const QString& pictureName, const ChosenName& chosen,
                Qt::CaseSensitivity cs)
{
    const QString pictureFolder = picturePath.left(picturePath.size() - pictureName.size());
    const QString chosenFolder = chosen.path.left(chosen.path.size() - chosen.title.size());
    return pictureFolder.compare(chosenFolder, cs) == 0;
}

} // namespace viewer
