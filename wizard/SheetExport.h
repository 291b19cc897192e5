#pragma once
// Writing the wizard's sheet to a file without ever leaving a half-written one: the bytes go
// to a temporary file beside the target, are flushed to disk and only then renamed over it,
// so a full disk or a failed write leaves any earlier file of that name as it was.

#include "platform/FileSystem.h"
#include "platform/Printer.h"
#include "platform/Services.h"

#include <QByteArray>
#include <QImage>
#include <QString>
#include <functional>
#include <optional>

class QWidget;

namespace wizard {

struct SaveOutcome {
    bool ok = false;
    int error = 0;    // errno of the step that failed
    QString reason;   // the reason in words, for the message
};

// Makes the file of a save under a temporary path beside the target: the writer creates it
// (exclusively: EEXIST when the name is taken, and another name is tried), fills and flushes
// it, and returns 0 or an errno value. Then it is renamed over path; on any failure the
// temporary file is removed and an earlier file at path stays as it was.
using TemporaryWriter = std::function<int(const QString& tempPath, const platform::FsPath& temp)>;
SaveOutcome replaceThroughTemporary(platform::FileSystem& fs, const QString& path, const TemporaryWriter& write);

// Writes the document that draw describes as a PDF (paper and orientation from request) to
// path, through a temporary file beside it that replaces an earlier file only once it is whole.
SaveOutcome writePdfReplacing(platform::FileSystem& fs, const QString& path, const platform::PrintRequest& request,
                              const std::function<void(platform::Printer&)>& draw);

// Asks where to save a PDF: the save dialog with the PDF filter, the title given and the
// initial folder, asking before it replaces a file; a name that does not end in ".pdf" is refused
// with "PDFにて保存してください". Nothing when the user cancels or the name is refused.
std::optional<QString> askPdfPath(const platform::Services& services, QWidget* owner, const QString& title,
                                  const QString& initialFolder);

// Writes data to path through fs, replacing an existing file only once the new one is whole.
SaveOutcome writeFileReplacing(platform::FileSystem& fs, const QString& path, const QByteArray& data);

// The picture as a Windows BMP file of 24 bits per pixel.
QByteArray encodeBmp24(const QImage& image);

// Both together.
SaveOutcome saveSheetAsBmp(platform::FileSystem& fs, const QString& path, const QImage& image);

} // namespace wizard
