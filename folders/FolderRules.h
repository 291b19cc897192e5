#pragma once
// The rules of the folder manager that need no window: the trimmed folder path, the split
// into parent and name, the survey of what a folder holds, the folders no command may
// delete, move or rename, and the names a typed folder name may take.

#include "platform/FileSystem.h"

#include <QString>

namespace folders {

// The folder without one trailing "/"; the root keeps its own "/", which is all it has.
QString trimFolder(const QString& folder);

// A folder path split at its last "/": the parent, ending with "/", and the name after it.
struct SplitFolder {
    QString parent;
    QString name;
};
SplitFolder splitFolder(const QString& folder);

// What a folder holds directly, as the warning counts it: real sub-folders, every other entry
// (files of any kind, links, hidden entries and names that are not UTF-8 included) and, among
// those, the regular files whose names end in .jpg, .bmp or .gif in any letter case. Nothing
// is followed or entered, so a link loop costs one entry. readError is the errno of a folder
// that cannot be read.
struct FolderSurvey {
    int subFolders = 0;
    int allFiles = 0;
    int pictures = 0;
    int readError = 0;
};
FolderSurvey surveyFolder(platform::FileSystem& fs, const platform::FsPath& folder);

// Whether the warning is due: anything but pictures, or a folder whose contents cannot be told.
bool needsWarning(const FolderSurvey& survey);

// Whether a name is a picture name as the survey counts it.
bool isPictureName(const platform::FsPath& name);

// The root, the home folder and every folder that holds the home folder. The folder's parent
// is resolved through links; its last part is not, since an operation on a link acts on the
// link alone.
bool isProtectedFolder(const platform::FsPath& folder, const platform::FsPath& home);

// A typed name that is a single name: not empty, no "/", no NUL, not "." or "..".
bool isSingleName(const QString& name);

// The path of a new folder named name inside picked: one "/" between them, also at the root.
QString newFolderPath(const QString& picked, const QString& name);

} // namespace folders
