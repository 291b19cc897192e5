/*
 * Draws catalogue and album sheets from pictures decoded on worker threads. cataloguePage cuts the
 * file list into pages, SheetPictures decodes one page's files and lets the drawing thread wait
 * for each, and AheadDecoder keeps the current page's set plus one for the next page.
 * drawCataloguePages ties these together, and exportCataloguePdf runs the same loop into a PDF.
 * Results cross threads under SheetPictures' mutex, and a shared Link lets late ones find out that
 * their owner is gone.
 */
#include "CataloguePrint.h"

#include "CatalogueTexts.h"

#include "browse/PictureScaling.h"
#include "browse/ThumbnailPipeline.h"
#include "platform/PathText.h"
#include "wizard/SheetPrint.h"

#include <QCoreApplication>
#include <QEventLoop>
#include <QMutexLocker>
#include <QPointer>
#include <cmath>

namespace catalogue {

QString CataloguePage::pathOf(int i) const
{
    const QString name = names.value(i);
    // A root such as "C:/" already ends in a slash and must not get a second one.
    return folder.endsWith(QLatin1Char('/')) ? folder + name : folder + QLatin1Char('/') + name;
}

// Pages count from 1. With C cells and 2C + 3 files, page 3 of 3 starts at entry 2C and last is 2,
// giving three names. An empty list with n = 1 gives last = -1 and a page without names.
CataloguePage cataloguePage(const QString& folder, const QStringList& files, int p, int n)
{
    CataloguePage page;
    page.folder = folder;
    page.page = p;
    page.pageCount = n;
    const int first = SheetFurniture::CellCount * (p - 1);
    // Every page but the last is full; the last holds what is left of the list.
    int last = SheetFurniture::CellCount - 1;
    if (p == n)
        last = int(files.size()) - SheetFurniture::CellCount * (n - 1) - 1;
    // The bounds checks keep a page number that does not suit the list from reading outside it;
    // such entries are left out.
    for (int i = 0; i <= last && first + i < files.size(); ++i)
        if (first + i >= 0)
            page.names << files.at(first + i);
    return page;
}

namespace {

// Print dots for a length in millimetres at PrintDpi.
int dots(double mm)
{
    // At least one dot, so that a very thin picture does not get an empty target size.
    return std::max(1, int(std::lround(mm * PrintDpi / 25.4)));
}

} // namespace

CellPicture placeholderPicture(const QImage& placeholder, double screenDpi)
{
    CellPicture out;
    const QSizeF mm = naturalSizeMm(placeholder.size(), screenDpi);
    out.fitMm = FitIntoCell(mm.width(), mm.height());
    out.image = placeholder;
    out.ok = false;
    return out;
}

CellPicture cellPicture(const QImage& decoded, QSize naturalPx, double screenDpi, const QImage& placeholder)
{
    if (decoded.isNull() || naturalPx.isEmpty())
        return placeholderPicture(placeholder, screenDpi);
    CellPicture out;
    const QSizeF mm = naturalSizeMm(naturalPx, screenDpi);
    out.fitMm = FitIntoCell(mm.width(), mm.height());
    out.ok = true;
    // Nothing to draw at this size: ok stays true but the image stays null, and drawPictureInCell
    // skips the cell.
    if (out.fitMm.isEmpty())
        return out;
    const QSize target(dots(out.fitMm.width()), dots(out.fitMm.height()));
    // A picture smaller than its cell is drawn as it is and enlarged by the printer; only a
    // larger one is brought down here, smoothly, keeping its transparency for the paper's white.
    if (decoded.width() > target.width() || decoded.height() > target.height())
        out.image = picture::scaledSmoothly(decoded, target, picture::Alpha::Keep);
    else
        out.image = decoded;
    return out;
}

// Shared by the callbacks and the SheetPictures, so it outlives whichever goes first. A callback
// may use owner only while it holds the mutex; null means the results are no longer wanted.
struct SheetPictures::Link {
    QMutex mutex;
    SheetPictures* owner = nullptr;
};

SheetPictures::SheetPictures(thumbs::Pipeline& pipeline, const QStringList& paths, double screenDpi,
                             QImage placeholder)
    : results_(std::size_t(paths.size())), done_(std::size_t(paths.size()), false),
      link_(std::make_shared<Link>()), stop_(std::make_shared<std::atomic<bool>>(false))
{
    // Set before the first decode is queued, as a callback that finds no owner discards its
    // picture and the cell would never become ready.
    link_->owner = this;
    // The long side of a cell in print dots: the decoders read no finer than that.
    const int longSide = dots(SheetFurniture::CellSide);
    for (int i = 0; i < paths.size(); ++i) {
        const QString& path = paths.at(i);
        std::shared_ptr<Link> link = link_;
        // Fitted on the worker, while the decode's memory is still reserved.
        pipeline.decodeAside(path, false, longSide, stop_, [link, i, screenDpi, placeholder](thumbs::Decoded d) {
            // Scaling happens before the lock is taken, so workers do not wait for each other's
            // pictures.
            CellPicture picture = cellPicture(d.ok ? d.image : QImage(), d.naturalSize, screenDpi, placeholder);
            // Held until the callback ends: the destructor needs the same mutex, so self cannot go
            // away between the check and the last use.
            QMutexLocker lock(&link->mutex);
            SheetPictures* self = link->owner;
            if (!self)
                return;
            {
                QMutexLocker own(&self->mutex_);
                self->results_[std::size_t(i)] = std::move(picture);
                self->done_[std::size_t(i)] = true;
            }
            self->ready_.wakeAll();
            // Queued because this runs on a worker, while the event loop in waitFor runs in the
            // waiting thread.
            QMetaObject::invokeMethod(self, &SheetPictures::arrived, Qt::QueuedConnection);
        });
    }
}

SheetPictures::~SheetPictures()
{
    // Decodes not started never start, those reading stop, and what still arrives goes nowhere.
    stop_->store(true);
    QMutexLocker lock(&link_->mutex);
    link_->owner = nullptr;
}

bool SheetPictures::isReady(int i) const
{
    QMutexLocker lock(&mutex_);
    return done_.at(std::size_t(i));
}

const CellPicture& SheetPictures::waitFor(int i)
{
    // arrived does not tell which picture came in, so each wake-up checks again and may start
    // another loop. Other events are handled meanwhile, so the caller must keep this object alive.
    while (!isReady(i)) {
        QEventLoop loop;
        connect(this, &SheetPictures::arrived, &loop, &QEventLoop::quit);
        // A result that came in after the look above is announced to this loop.
        if (isReady(i))
            break;
        loop.exec();
    }
    QMutexLocker lock(&mutex_);
    // The reference stays valid after the lock is released: results_ gets its size in the
    // constructor and is not resized here, and slot i was filled before done_ was set.
    return results_[std::size_t(i)];
}

const CellPicture& SheetPictures::waitBlocking(int i)
{
    QMutexLocker lock(&mutex_);
    // wait releases mutex_ while sleeping so that a worker can store its result. As done_ is
    // checked under the same mutex, a wake-up cannot slip in between check and sleep. No events
    // are handled meanwhile, unlike in waitFor.
    while (!done_.at(std::size_t(i)))
        ready_.wait(&mutex_);
    return results_[std::size_t(i)];
}

void SheetPictures::waitAllBlocking()
{
    for (int i = 0; i < count(); ++i)
        waitBlocking(i);
}

namespace {

void drawPictureInCell(platform::Printer& p, int k, const CellPicture& picture)
{
    const QRectF cell = SheetFurniture::cell(k);
    // ok is not looked at, so the placeholder of an unreadable file is drawn like any picture.
    if (picture.fitMm.isEmpty() || picture.image.isNull())
        return;
    // Aligned to the cell's top-left corner.
    p.drawPicture(picture.image, QRectF(cell.topLeft(), QSizeF(picture.fitMm)));
}

// The text as it fits into widthMm in the printer's current font: whole, or its end after "…"
// (the end of a folder path is the part that tells the folders apart).
QString elidedFromTheLeft(const platform::Printer& p, const QString& text, double widthMm)
{
    if (p.textWidth(text) <= widthMm)
        return text;
    const QString ellipsis = QStringLiteral("…");
    // The most characters of the end that fit after the ellipsis.
    qsizetype fits = 0;
    qsizetype tooMany = text.size();
    // Binary search in which fits characters are known to fit and tooMany are not; the whole text
    // was ruled out above. With 10 characters of which 6 fit, the pair goes 0/10, 5/10, 5/7, 6/7.
    // If none fit, the ellipsis alone is returned.
    while (tooMany - fits > 1) {
        const qsizetype mid = (fits + tooMany) / 2;
        if (p.textWidth(ellipsis + text.right(mid)) <= widthMm)
            fits = mid;
        else
            tooMany = mid;
    }
    qsizetype start = text.size() - fits;
    if (start < text.size() && text.at(start).isLowSurrogate())
        ++start;  // never half a character
    return ellipsis + text.mid(start);
}

void beginSheet(platform::Printer& p)
{
    p.setLineWidth(SheetFurniture::LineWidthMm);
    wizard::BeginPrintJob(p, SheetFurniture::folderAt().x(), SheetFurniture::folderAt().y());
}

} // namespace

void drawCataloguePage(platform::Printer& p, const CataloguePage& page,
                       const std::function<const CellPicture&(int)>& picture, const std::function<void()>& afterEach)
{
    const QString gothic = QStringLiteral("ＭＳ ゴシック");
    beginSheet(p);
    p.setCurrentXY(SheetFurniture::folderAt().x(), SheetFurniture::folderAt().y());
    // A long path is cut from the left so that it ends before the page number.
    constexpr double kGapBeforePageNumberMm = 2.0;
    p.printLine(elidedFromTheLeft(p, platform::displayText(page.folder),
                                  SheetFurniture::pageNumberAt().x() - SheetFurniture::folderAt().x()
                                      - kGapBeforePageNumberMm));
    p.setFont(gothic, 12);
    p.setCurrentXY(SheetFurniture::pageNumberAt().x(), SheetFurniture::pageNumberAt().y());
    p.printLine(QStringLiteral("%1/%2").arg(page.page).arg(page.pageCount));
    p.setFont(gothic, 9);
    DrawSheetFurniture(p);
    for (int i = 0; i < page.names.size(); ++i) {
        // picture(i) may wait for its decode, so the cells are drawn in order as their pictures
        // become ready.
        drawPictureInCell(p, i, picture(i));
        const QRectF cell = SheetFurniture::cell(i);
        p.setCurrentXY(cell.x(), cell.y() + SheetFurniture::NameOffsetY);
        p.setFont(gothic, 8);
        p.printLine(platform::displayText(page.names.at(i)));
        if (afterEach)
            afterEach();
    }
    // The frames come last and so lie over the edges of the pictures.
    DrawCellFrames(p, afterEach);
}

void drawAlbumSheet(platform::Printer& p, const std::vector<CellPicture>& pictures)
{
    beginSheet(p);
    p.setFont(QStringLiteral("ＭＳ ゴシック"), 9);
    DrawSheetFurniture(p);
    for (int i = 0; i < int(pictures.size()) && i < SheetFurniture::CellCount; ++i)
        drawPictureInCell(p, i, pictures[std::size_t(i)]);
    DrawCellFrames(p);
}

AheadDecoder::AheadDecoder(thumbs::Pipeline& pipeline, double screenDpi, QImage placeholder)
    : pipeline_(pipeline), screenDpi_(screenDpi), placeholder_(std::move(placeholder))
{
}

AheadDecoder::~AheadDecoder() = default;

std::unique_ptr<SheetPictures> AheadDecoder::start(const CataloguePage& page)
{
    QStringList paths;
    for (int i = 0; i < page.names.size(); ++i)
        paths << page.pathOf(i);
    // Remembered so that picturesFor can tell whether the prepared set belongs to the page it is
    // asked for.
    nextPaths_ = paths;
    return std::make_unique<SheetPictures>(pipeline_, paths, screenDpi_, placeholder_);
}

SheetPictures& AheadDecoder::picturesFor(const CataloguePage& page)
{
    QStringList paths;
    for (int i = 0; i < page.names.size(); ++i)
        paths << page.pathOf(i);
    // Compared by full paths, so a page asked for out of turn gets a fresh set. Replacing current_
    // destroys the previous page's set, which cancels its unfinished decodes and ends the
    // references taken from it.
    if (next_ && nextPaths_ == paths)
        current_ = std::move(next_);
    else
        current_ = std::make_unique<SheetPictures>(pipeline_, paths, screenDpi_, placeholder_);
    // A prepared set that did not match is cancelled here; after a match next_ is already empty.
    next_.reset();
    return *current_;
}

void AheadDecoder::prepare(const CataloguePage& page)
{
    next_ = start(page);
}

wizard::SaveOutcome exportCataloguePdf(platform::FileSystem& fs, const QString& path,
                                       const std::vector<CataloguePage>& pages, AheadDecoder& decoder,
                                       const std::function<void(int)>& pageStarting,
                                       const std::function<void()>& afterEach)
{
    return wizard::writePdfReplacing(fs, path, sheetRequest(texts::jobTitle(), QString()), [&](platform::Printer& pdf) {
        drawCataloguePages(pdf, pages, decoder, pageStarting, afterEach);
    });
}

void drawCataloguePages(platform::Printer& p, const std::vector<CataloguePage>& pages, AheadDecoder& decoder,
                        const std::function<void(int)>& pageStarting, const std::function<void()>& afterEach)
{
    for (std::size_t n = 0; n < pages.size(); ++n) {
        if (pageStarting)
            pageStarting(int(n));
        // Must come before prepare: picturesFor clears next_, so the other order would throw away
        // the set just started for the following page.
        SheetPictures& pictures = decoder.picturesFor(pages[n]);
        if (n + 1 < pages.size())
            decoder.prepare(pages[n + 1]);
        // The first page uses the sheet the job starts with; a new page before it would leave a
        // blank one.
        if (n > 0)
            p.newPage();
        drawCataloguePage(p, pages[n], [&](int i) -> const CellPicture& { return pictures.waitFor(i); }, afterEach);
    }
}

// The paper settings shared by the catalogue PDF and the album print, so that both match the one
// sheet layout.
platform::PrintRequest sheetRequest(const QString& jobTitle, const QString& pdfFolder)
{
    platform::PrintRequest request;
    request.paper = platform::PaperSize::A5;
    request.orientation = platform::Orientation::Landscape;
    request.jobTitle = jobTitle;
    request.pdfFolder = pdfFolder;
    return request;
}

} // namespace catalogue
