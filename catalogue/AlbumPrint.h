#pragma once
// The wizard's album print: every picture of the wizard list on one A5 catalogue sheet, entry
// i in cell i, whatever its place on the wizard's sheet.

#include "platform/Services.h"

#include <QImage>
#include <QString>
#include <QStringList>
#include <memory>

class QWidget;
namespace thumbs {
class Pipeline;
}

namespace catalogue {

class AlbumPrint {
public:
    // placeholder: the read-failure picture for paper, printed for a file that cannot be read.
    AlbumPrint(const platform::Services& services, QImage placeholder);
    ~AlbumPrint();

    // Prints the sheet of the wizard list's paths; the wizard window is disabled meanwhile and
    // keeps its layout. pdfFolder: where the PDF offered after a failed print is saved.
    void printAlbum(QWidget* wizardWindow, const QStringList& paths, const QString& pdfFolder);

    // The title the job carries in the queue.
    QString printJobTitle;

private:
    platform::Services services_;
    QImage placeholder_;
    std::unique_ptr<thumbs::Pipeline> pipeline_;
};

} // namespace catalogue
