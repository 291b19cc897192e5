#pragma once
// The open and save dialogs.

#include <QString>

class QWidget;

namespace platform {

// Dialog flags the album uses.
constexpr unsigned OFN_OVERWRITEPROMPT = 0x2;   // the dialog asks before an existing name
constexpr unsigned OFN_HIDEREADONLY = 0x4;      // no read-only box
constexpr unsigned OFN_PATHMUSTEXIST = 0x800;   // the folder must exist
constexpr unsigned OFN_FILEMUSTEXIST = 0x1000;  // ignored by the save dialog: it names new files

struct SaveRequest {
    QWidget* owner = nullptr;
    QString filterName;       // "画像ファイル(BMP,JPG,GIF)"
    QString filterPatterns;   // "*.jpg;*.bmp;*.gif"
    QString title;
    QString initialFolder;    // a folder, or a file path whose folder is used
    QString initialPath;      // the name (or full path) the dialog starts with
    unsigned flags = 0;
    QString defaultExtension; // added (after a dot) to a typed name that has no extension
};

struct SaveResult {
    bool accepted = false;
    QString path;       // the full chosen path
    QString fileTitle;  // its file-name part
};

// The open dialog: one existing file (OFN_FILEMUSTEXIST) in an existing folder. The user may
// also rename or delete files in it.
struct OpenRequest {
    QWidget* owner = nullptr;
    QString filterName;       // "画像ファイル(BMP,JPG,GIF)"
    QString filterPatterns;   // "*.jpg;*.bmp;*.gif", matched without regard to case
    QString title;
    QString initialFolder;
    unsigned flags = 0;
};

struct OpenResult {
    bool accepted = false;
    QString path;       // the full chosen path
    QString fileTitle;  // its file-name part
};

class FileDialogs {
public:
    virtual ~FileDialogs() = default;
    virtual SaveResult save(const SaveRequest& request) = 0;
    virtual OpenResult open(const OpenRequest& request) = 0;
};

} // namespace platform
