#pragma once
// Starting other programs: the paint program for a picture.

#include "FileSystem.h"

#include <QString>
#include <QStringList>

namespace platform {

class ProgramLauncher {
public:
    virtual ~ProgramLauncher() = default;
    // Opens the picture in a paint program, detached, with the path as its one argument.
    // Returns false when nothing could be started (the caller tells the user).
    virtual bool openInPaint(const FsPath& picture) = 0;
};

// The real launcher: the first of the paint programs found on PATH, else the desktop's
// default program for the file (xdg-open). Started without a shell, the path handed over as
// its bytes, so no file name can change what is run.
class DesktopLauncher final : public ProgramLauncher {
public:
    static QStringList defaultPaintPrograms();  // kolourpaint, pinta, mtpaint, gimp

    explicit DesktopLauncher(QStringList paintPrograms = defaultPaintPrograms(),
                             QString fallback = QStringLiteral("xdg-open"));
    bool openInPaint(const FsPath& picture) override;

    // The full path of the program that would be started, or "" when none is found.
    QString chooseProgram() const;

private:
    QStringList paintPrograms_;
    QString fallback_;
};

// Starts program (a full path) with its arguments as they are, detached from this process
// (it is not a child of ours once started). True when the program was executed.
bool startDetached(const FsPath& program, const std::vector<FsPath>& arguments);

} // namespace platform
