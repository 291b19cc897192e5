/*
 * Prints a list of pictures on one sheet in a single blocking call. printAlbum decodes the files
 * through its own pipeline, waits for the results, copies them out and then draws them inside the
 * print job. The window stays disabled and the busy cursor set until the job returns.
 */
#include "AlbumPrint.h"

#include "CataloguePrint.h"
#include "CatalogueTexts.h"
#include "browse/ThumbnailPipeline.h"
#include "platform/Printer.h"

#include <QApplication>
#include <QGuiApplication>
#include <QScreen>
#include <QWidget>

namespace catalogue {

AlbumPrint::AlbumPrint(const platform::Services& services, QImage placeholder)
    : printJobTitle(texts::albumJobTitle()), services_(services), placeholder_(std::move(placeholder)),
      pipeline_(std::make_unique<thumbs::Pipeline>())
{
}

AlbumPrint::~AlbumPrint()
{
    // Lets the workers finish before the members are destroyed.
    pipeline_->waitForDone();
}

void AlbumPrint::printAlbum(QWidget* wizardWindow, const QStringList& paths, const QString& pdfFolder)
{
    QApplication::setOverrideCursor(Qt::BusyCursor);
    if (wizardWindow)
        wizardWindow->setEnabled(false);
    const QScreen* screen = QGuiApplication::primaryScreen();
    const double dpi = screen ? screen->logicalDotsPerInch() : 96.0;
    // All pictures decode at once on the workers; the sheet is drawn once they are there,
    // without letting other events run in between.
    const QStringList cells = paths.mid(0, SheetFurniture::CellCount);
    std::vector<CellPicture> pictures;
    {
        SheetPictures decoding(*pipeline_, cells, dpi, placeholder_);
        decoding.waitAllBlocking();
        // Copied because the references point into decoding, which ends with this block, before
        // the sheet is drawn.
        for (int i = 0; i < decoding.count(); ++i)
            pictures.push_back(decoding.waitBlocking(i));
    }
    platform::printDocument(services_, wizardWindow, sheetRequest(printJobTitle, pdfFolder),
                            [&](platform::Printer& p) { drawAlbumSheet(p, pictures); });
    if (wizardWindow)
        wizardWindow->setEnabled(true);
    QApplication::restoreOverrideCursor();
}

} // namespace catalogue
