#pragma once
// The wizard's sheet on paper: the preamble every print job of the album opens with, the
// document the print and the PDF export draw (every placed picture at its millimetres, in
// print order, decoded at full resolution), and the PDF export itself.

#include "SheetExport.h"
#include "WizardSheet.h"
#include "platform/Printer.h"

#include <QRectF>
#include <QString>
#include <QStringList>
#include <vector>

namespace platform {
class FileSystem;
}

namespace wizard {

// Opens the page of a print job: the text font and colour, one space printed (which starts
// the page), the text position set to (x, y) millimetres, then the small gothic font the
// album's sheets write with.
void BeginPrintJob(platform::Printer& p, double xMm, double yMm);

// One placed picture: its file and its rectangle in millimetres from the paper's corner.
struct SheetPicture {
    QString path;
    QRectF mm;
};

struct SheetDocument {
    platform::PrintRequest request;
    std::vector<SheetPicture> pictures;  // in print order: later ones lie on top
};

// The document of the sheet: its paper (the postcard always portrait on the 100 x 148 card)
// and the placed pictures of the print order.
SheetDocument sheetDocument(const WizardSheet& sheet, const PrintOrder& order);

// The placed pictures whose files cannot be read now.
QStringList unreadablePictures(const SheetDocument& doc);

// Draws the document on the printer: the preamble, then each picture at full resolution.
// A picture that cannot be decoded is left out and its path added to skipped.
void drawSheet(platform::Printer& p, const SheetDocument& doc, QStringList* skipped = nullptr);

// Writes the document as a PDF of the true paper size to path: into a temporary file beside
// it, flushed, then renamed over any earlier file, so a failure leaves that file as it was.
SaveOutcome exportSheetPdf(platform::FileSystem& fs, const QString& path, const SheetDocument& doc,
                           QStringList* skipped = nullptr);

} // namespace wizard
