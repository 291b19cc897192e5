#pragma once
// What one catalogue sheet shows and how it is drawn: the folder and page heading, up to 20
// pictures fitted into their cells with the file name under each, the fixed items and the
// frames; the wizard's album sheet is the same sheet without heading and names. The pictures
// are decoded ahead on worker threads at the cell's size in print dots, so that the drawing on
// the interface thread only places them.

#include "CatalogueSheet.h"
#include "wizard/SheetExport.h"

#include <QImage>
#include <QMutex>
#include <QObject>
#include <QString>
#include <QStringList>
#include <QWaitCondition>
#include <atomic>
#include <functional>
#include <memory>
#include <vector>

namespace thumbs {
class Pipeline;
}

namespace catalogue {

// The resolution at which the pictures are put into the cells: fine enough for a photo print,
// small enough that a page of 20 decodes quickly.
constexpr double PrintDpi = 300.0;

// One sheet of the catalogue: page `page` of `pageCount` of the folder.
struct CataloguePage {
    QString folder;
    int page = 1;
    int pageCount = 1;
    QStringList names;  // the files of the page, at most 20, in cell order

    // The full path of name i: the folder, a "/" unless it ends with one, and the name.
    QString pathOf(int i) const;
};

// The sheet of page p (1-based) of n: the files 20 (p - 1) to 20 (p - 1) + 19 of the folder's
// list, fewer on the last page.
CataloguePage cataloguePage(const QString& folder, const QStringList& files, int p, int n);

// A picture ready for its cell: already scaled to the fitted size at PrintDpi, and the fitted
// size in whole millimetres. ok is false for the placeholder of a file that cannot be read.
struct CellPicture {
    QImage image;
    QSize fitMm;
    bool ok = false;
};

// The placeholder in a cell: its natural size at the screen's dpi, fitted as any picture.
CellPicture placeholderPicture(const QImage& placeholder, double screenDpi);
// Fits a decoded picture (natural size in pixels) and scales it to its cell; a null image or
// natural size gives the placeholder.
CellPicture cellPicture(const QImage& decoded, QSize naturalPx, double screenDpi, const QImage& placeholder);

// The pictures of one sheet, decoded on the pipeline's workers; results arrive in any order.
class SheetPictures : public QObject {
    Q_OBJECT
public:
    // Starts decoding paths at once. Destroying the pictures stops the decodes still running.
    SheetPictures(thumbs::Pipeline& pipeline, const QStringList& paths, double screenDpi, QImage placeholder);
    ~SheetPictures() override;

    int count() const { return int(results_.size()); }
    bool isReady(int i) const;
    // Waits for picture i, letting the interface's pending events run meanwhile.
    const CellPicture& waitFor(int i);
    // Waits for picture i without running any event.
    const CellPicture& waitBlocking(int i);
    // Waits for all pictures without running any event.
    void waitAllBlocking();

signals:
    void arrived();

private:
    mutable QMutex mutex_;
    QWaitCondition ready_;
    std::vector<CellPicture> results_;
    std::vector<bool> done_;
    // Shared with the workers so that a late result never reaches a destroyed object.
    struct Link;
    std::shared_ptr<Link> link_;
    // Set when the pictures are no longer wanted: ends the decodes still running.
    std::shared_ptr<std::atomic<bool>> stop_;
};

// Decodes the sheets of a catalogue one ahead: the pictures of the next sheet are decoded on
// the workers while the current one is drawn and sent.
class AheadDecoder {
public:
    AheadDecoder(thumbs::Pipeline& pipeline, double screenDpi, QImage placeholder);
    ~AheadDecoder();
    // The pictures of the sheet: those decoded ahead for it, else started now.
    SheetPictures& picturesFor(const CataloguePage& page);
    // Starts decoding the sheet that comes next.
    void prepare(const CataloguePage& page);

private:
    std::unique_ptr<SheetPictures> start(const CataloguePage& page);

    thumbs::Pipeline& pipeline_;
    double screenDpi_;
    QImage placeholder_;
    std::unique_ptr<SheetPictures> current_, next_;
    QStringList nextPaths_;
};

// Draws one catalogue sheet: line width, the print job's preamble, the folder and page
// heading, the fixed items, each picture at the top-left of its cell with its name under it,
// then the 20 frames. picture(i) gives cell i's picture; afterEach runs after each picture and
// each frame.
void drawCataloguePage(platform::Printer& p, const CataloguePage& page,
                       const std::function<const CellPicture&(int)>& picture,
                       const std::function<void()>& afterEach = {});

// Draws the album sheet: the same sheet without heading and names, picture i in cell i.
void drawAlbumSheet(platform::Printer& p, const std::vector<CellPicture>& pictures);

// Draws the sheets one after the other, a new page before each but the first, decoding each
// sheet's pictures while the one before is drawn. pageStarting(i) runs before sheet i is
// drawn; afterEach after each picture and frame.
void drawCataloguePages(platform::Printer& p, const std::vector<CataloguePage>& pages, AheadDecoder& decoder,
                        const std::function<void(int)>& pageStarting = {},
                        const std::function<void()>& afterEach = {});

// Writes the sheets as one PDF of A5 landscape pages, the pictures at PrintDpi, through a
// temporary file beside path that replaces any earlier file only once it is whole.
// pageStarting(i) runs before sheet i is drawn; afterEach after each picture and frame.
wizard::SaveOutcome exportCataloguePdf(platform::FileSystem& fs, const QString& path,
                                       const std::vector<CataloguePage>& pages, AheadDecoder& decoder,
                                       const std::function<void(int)>& pageStarting = {},
                                       const std::function<void()>& afterEach = {});

// The paper the sheets are laid out for: A5 landscape.
platform::PrintRequest sheetRequest(const QString& jobTitle, const QString& pdfFolder);

} // namespace catalogue
