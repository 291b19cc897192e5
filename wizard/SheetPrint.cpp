/*
 * Turns the sheet model into a plain document and draws that document on a printer or into a PDF
 * with the same routine. sheetDocument copies the paper, the orientation and the rectangles, so
 * the later steps no longer need the WizardSheet. unreadablePictures can be asked before drawing,
 * but drawSheet collects its own failures as well, because a file can disappear between the two.
 */
#include "SheetPrint.h"

#include "WizardTexts.h"

#include "browse/PictureLoading.h"
#include "platform/FileSystem.h"
#include "platform/PathText.h"
#include "platform/PictureFormats.h"
#include "platform/ShellTexts.h"

#include <QFile>
#include <QImageReader>
#include <cerrno>

namespace wizard {

void BeginPrintJob(platform::Printer& p, double xMm, double yMm)
{
    p.setFont(QStringLiteral("ＭＳ 明朝"), 10);
    p.setForeColor(platform::paletteColor(1));
    p.printLine(QStringLiteral(" "));
    p.setCurrentXY(xMm, yMm);
    p.setFont(QStringLiteral("ＭＳ ゴシック"), 9);
}

SheetDocument sheetDocument(const WizardSheet& sheet, const PrintOrder& order)
{
    SheetDocument doc;
    switch (sheet.paper()) {
    case Paper::A4:
        doc.request.paper = platform::PaperSize::A4;
        break;
    case Paper::B5:
        doc.request.paper = platform::PaperSize::B5;
        break;
    case Paper::Postcard:
        // The sheet models the card a little smaller (97 x 145); the printer gets the card.
        doc.request.paper = platform::PaperSize::Postcard;
        break;
    }
    // paperSize gives the postcard the same size for either flag, so the flag may still say
    // landscape here; without this test the card would be printed turned.
    const bool portrait = sheet.portrait() || sheet.paper() == Paper::Postcard;
    doc.request.orientation = portrait ? platform::Orientation::Portrait : platform::Orientation::Landscape;
    doc.request.jobTitle = texts::jobTitle();
    for (int n = 0; n < SlotCount; ++n) {
        const Placement& place = order.table[std::size_t(n)];
        const QString path = order.paths.value(n);
        // A picture still in the strip fails isPlaced: the strip starts at x = 320, which is 310
        // mm from the paper's corner, beyond even the 297 mm of landscape A4.
        if (!sheet.isPlaced(place) || path.isEmpty())
            continue;
        doc.pictures.push_back(SheetPicture{path, QRectF(place.left, place.top, place.width, place.height)});
    }
    return doc;
}

QStringList unreadablePictures(const SheetDocument& doc)
{
    QStringList bad;
    for (const SheetPicture& picture : doc.pictures) {
        // Opened as a regular file (never a FIFO or a device) and read in the album's formats only.
        QFile file;
        bool readable = platform::openRegularFile(picture.path, file);
        if (readable) {
            QImageReader reader;
            platform::readPictureFrom(reader, &file);
            // No full decode is asked for, so a picture accepted here can still end up in
            // drawSheet's skipped list.
            readable = reader.canRead() && reader.size().isValid();
        }
        // The same file may be placed several times but is reported once.
        if (!readable && !bad.contains(picture.path))
            bad << picture.path;
    }
    return bad;
}

void drawSheet(platform::Printer& p, const SheetDocument& doc, QStringList* skipped)
{
    BeginPrintJob(p, 0, 0);
    for (const SheetPicture& picture : doc.pictures) {
        // One picture in memory at a time, at its full resolution.
        const picture::Decoded d = picture::readWithPlatformLoader(picture.path);
        if (!d.ok()) {
            if (skipped && !skipped->contains(picture.path))
                *skipped << picture.path;
            continue;
        }
        p.drawPicture(d.image, picture.mm);
    }
}

SaveOutcome exportSheetPdf(platform::FileSystem& fs, const QString& path, const SheetDocument& doc,
                           QStringList* skipped)
{
    // The callback returns nothing, so left-out pictures show only in skipped and not through the
    // callback; a caller that cares must pass the list and look at it.
    return writePdfReplacing(fs, path, doc.request, [&](platform::Printer& p) { drawSheet(p, doc, skipped); });
}

} // namespace wizard
