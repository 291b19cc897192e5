#pragma once
// The album index: for a folder of albums (one sub-folder per album), the sub-folder "menu"
// holding a copy of every album's first picture, named after the album. Building it, and the
// folders the jumps between the index and the albums go to.

#include "platform/Dialogs.h"
#include "platform/FileSystem.h"
#include "platform/Shell.h"

#include <QString>
#include <QStringList>

#include <functional>
#include <vector>

class QWidget;

namespace albumindex {

// The index folder's name, exactly as the build creates it.
inline const QString MenuName = QStringLiteral("menu");

// The index folder below folder: one separator between them.
QString menuPathOf(const QString& folder);

// One album's entry: its first picture (pattern "*.bmp;*.jpg;*.gif", sorted by name) copied to
// the index folder under the album's own name and the last four characters of the file name.
struct Entry {
    QString album;      // full path of the album folder
    QString albumName;  // its own name
    QString firstFile;  // name of its first picture
    QString target;     // full path of the copy
};

// The entries for the albums (full paths of the sub-folders, in the folder list's order); the
// index folder itself and albums without pictures have none.
std::vector<Entry> plan(const QStringList& albums, const QString& menuPath);

struct Failure {
    QString albumName;
    QString firstFile;
    QString reason;
};

enum class Outcome {
    Cancelled,     // the user said no; the file system is as it was
    NotCreated,    // the index folder could not be made or the old one removed; the user was told
    NothingFound,  // no album holds a picture; the empty index folder was removed again
    NothingCopied, // every copy failed; the user was told, the empty index folder was removed
    Built          // the index folder holds at least one picture (failures, if any, were told)
};

struct Result {
    Outcome outcome = Outcome::Cancelled;
    QString menuPath;
    int found = 0;   // albums with a picture
    int copied = 0;  // pictures in the new index
    std::vector<Failure> failures;
};

struct BuildServices {
    QWidget* owner = nullptr;
    platform::Dialogs* dialogs = nullptr;
    platform::Shell* shell = nullptr;
    platform::FileSystem* fs = &platform::posixFileSystem();
    // The build's own progress window (each copy runs silently); may be null.
    platform::OperationProgress* progress = nullptr;
    // Reads the folder list again (after the old index folder went and at the end).
    std::function<void()> refreshFolders;
};

// Builds the index of folder: asks first, replaces an existing index folder (it goes to the
// trash) after a second question, copies each album's first picture through the shell's safe
// copy, and tells the user which albums failed and why. A failed copy leaves no file behind
// and does not stop the others.
Result build(const QString& folder, const BuildServices& services);

// The message listing the albums whose picture could not be copied.
platform::MessageRequest failureMessage(const std::vector<Failure>& failures, bool othersCopied);

// Whether a folder's own name makes it an index folder for the thumbnail press: "menu" in any
// letter case.
bool isIndexFolderName(const QString& folder);

// The album of a picture pressed in the index folder: the index folder's parent followed by the
// picture's name without its last four characters.
QString albumOfIndexPicture(const QString& indexFolder, const QString& fileName);

} // namespace albumindex
