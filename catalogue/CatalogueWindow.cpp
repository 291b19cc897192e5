/*
 * Lays out a small fixed-size modal dialog and, from its two buttons, either prints catalogue
 * sheets one job at a time or writes them into one PDF. Both paths read the page and page count
 * from the shared state and the folder and names from the main window's file list, and draw with
 * pictures that one decoder prepares on worker threads. Drawing runs on the interface thread and
 * lets pending events in between pictures and frames, so a busy flag keeps a second run from
 * starting and the window from being closed meanwhile. The shared current page selects the sheet
 * to print, so printing all pages moves it along and puts it back at the end.
 */
#include "CatalogueWindow.h"
#include "resources/TabOrder.h"

#include "CataloguePrint.h"
#include "CatalogueTexts.h"
#include "browse/FileList.h"
#include "wizard/SheetExport.h"
#include "browse/ThumbnailPipeline.h"
#include "platform/Dialogs.h"
#include "platform/DisplaySettings.h"
#include "platform/FileDialogs.h"
#include "platform/FileSystem.h"
#include "platform/Printer.h"
#include "resources/FrameBox.h"
#include "resources/PictureButton.h"
#include "state/SharedState.h"

#include <QApplication>
#include <QCloseEvent>
#include <QCoreApplication>
#include <QGuiApplication>
#include <QLabel>
#include <QRadioButton>
#include <QScreen>

using namespace catalogue;

// The header only declares this struct, so the window can own an AheadDecoder without the header
// including CataloguePrint.h.
struct CatalogueWindow::Ahead {
    Ahead(thumbs::Pipeline& pipeline, double dpi, const QImage& placeholder) : decoder(pipeline, dpi, placeholder) {}
    AheadDecoder decoder;
};

namespace {

constexpr int kWidth = 288;
constexpr int kHeight = 97;

// Passed as afterEach to the drawing, so the window keeps repainting during a long run. A click
// can be delivered from here too, which is why print() and saveAsPdf() test printing_ first.
void letEventsRun()
{
    QCoreApplication::processEvents();
}

// The sheets first to last of the folder's pageCount.
std::vector<CataloguePage> sheets(const QString& folder, const QStringList& files, int first, int last, int pageCount)
{
    // Both ends are included, and the result is empty when last is below first. Each sheet keeps
    // the folder's pageCount, so sheets 2 to 5 of 5 are still headed as pages of 5.
    std::vector<CataloguePage> out;
    for (int p = first; p <= last; ++p)
        out.push_back(cataloguePage(folder, files, p, pageCount));
    return out;
}

} // namespace

CatalogueWindow::CatalogueWindow(SharedState& state, const platform::Services& services, MainWindowLink main, QWidget* parent)
    : QDialog(parent ? parent : main.window), state_(state), services_(services), main_(std::move(main)),
      pipeline_(std::make_unique<thumbs::Pipeline>())
{
    setObjectName(QStringLiteral("CatalogueWindow"));
    setWindowTitle(texts::caption());
    setModal(true);
    setFixedSize(kWidth, kHeight);
    fs_ = &platform::posixFileSystem();
    printJobTitle = texts::jobTitle();
    // The decoder keeps a reference to the pipeline, so the pipeline has to exist first. The
    // placeholder comes from main_ because the main argument has already been moved from.
    ahead_ = std::make_unique<Ahead>(*pipeline_, screenDpi(), main_.placeholder);
    createControls();
    setReadingTabOrder(this);
}

CatalogueWindow::~CatalogueWindow()
{
    // Decodes still running end before their pipeline goes.
    ahead_.reset();
    pipeline_->waitForDone();
}

void CatalogueWindow::createControls()
{
    QFont small = font();
    small.setPixelSize(12);

    pagesFrame = new FrameBox(QString(), this);
    pagesFrame->setObjectName(QStringLiteral("pagesFrame"));
    pagesFrame->setGeometry(6, 2, 276, 48);
    for (int i = 0; i < 2; ++i) {
        auto* o = new QRadioButton(i == 0 ? texts::onlyShownPage() : texts::allPages(), pagesFrame);
        o->setObjectName(QStringLiteral("pageOptions(%1)").arg(i));
        o->setFont(small);
        o->setGeometry(8, 6 + 20 * i, 262, 18);
        // clicked comes from the user only, not from setChecked(), so load() has to call
        // choosePages() itself.
        connect(o, &QRadioButton::clicked, this, [this, i] { choosePages(i); });
        pageOptions[std::size_t(i)] = o;
    }

    messageLabel = new QLabel(this);
    messageLabel->setObjectName(QStringLiteral("messageLabel"));
    QFont warning = font();
    warning.setPixelSize(9);
    messageLabel->setFont(warning);
    messageLabel->setGeometry(6, 54, 150, 38);
    messageLabel->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    messageLabel->setWordWrap(true);

    printButton = new PictureButton(faces::Face(faces::Glyph::None, texts::printFace()), this);
    printButton->setObjectName(QStringLiteral("printButton"));
    printButton->setGeometry(158, 54, 64, 38);
    pdfButton = new PictureButton(faces::Face(faces::Glyph::None, texts::pdfFace()), this);
    pdfButton->setObjectName(QStringLiteral("pdfButton"));
    pdfButton->setGeometry(224, 54, 58, 38);
    connect(printButton, &QAbstractButton::clicked, this, &CatalogueWindow::print);
    connect(pdfButton, &QAbstractButton::clicked, this, &CatalogueWindow::saveAsPdf);
}

void CatalogueWindow::openModal(SharedState& state, const platform::Services& services, const MainWindowLink& main)
{
    CatalogueWindow window(state, services, main);
    window.load();
    window.exec();
}

double CatalogueWindow::screenDpi() const
{
    const QScreen* screen = QGuiApplication::primaryScreen();
    return screen ? screen->logicalDotsPerInch() : 96.0;
}

void CatalogueWindow::load()
{
    // This size stays in use when the display service reports a width or height that is not
    // positive; the primary screen is asked only when there is no display service. With 1024 x 768
    // the window goes to x (1024 - 288) / 2 = 368 and y (768 - 97) / 3 = 223.
    QSize screen(1024, 768);
    if (services_.display) {
        const platform::DisplayMode m = services_.display->current();
        if (m.width > 0 && m.height > 0)
            screen = QSize(m.width, m.height);
    } else if (const QScreen* s = QGuiApplication::primaryScreen()) {
        screen = s->size();
    }
    move((screen.width() - kWidth) / 2, (screen.height() - kHeight) / 3);
    pageOptions[0]->setChecked(true);
    choosePages(0);
    pageOptions[1]->setEnabled(state_.pageCount != 1);
}

void CatalogueWindow::choosePages(int index)
{
    // The warning text separates its lines with a carriage return; the label needs a line feed to
    // break there.
    messageLabel->setText(index == 1 ? texts::noCancelWarning().replace(QLatin1Char('\r'), QLatin1Char('\n')) : QString());
}

void CatalogueWindow::setBusy(bool busy)
{
    printing_ = busy;
    // Override cursors stack, so each setBusy(true) needs exactly one setBusy(false).
    if (busy)
        QApplication::setOverrideCursor(Qt::BusyCursor);
    else
        QApplication::restoreOverrideCursor();
    if (main_.window)
        main_.window->setEnabled(!busy);
    // The window stays up and painted while the sheets go out, but nothing in it starts
    // another print meanwhile.
    pagesFrame->setEnabled(!busy);
    printButton->setEnabled(!busy);
    pdfButton->setEnabled(!busy);
}

void CatalogueWindow::showProgress(const QString& text)
{
    messageLabel->setText(text);
    // Paints at once, because the drawing that follows holds up the event loop.
    messageLabel->repaint();
}

CataloguePage CatalogueWindow::currentSheet()
{
    const QString folder = main_.fileList ? main_.fileList->path() : QString();
    // Both the print request and the PDF dialog read this folder from the state, so currentSheet()
    // has to run before either.
    state_.currentFolder = folder;
    const QStringList files = main_.fileList ? main_.fileList->names() : QStringList();
    return cataloguePage(folder, files, state_.currentPage, state_.pageCount);
}

void CatalogueWindow::printCataloguePage()
{
    setBusy(true);
    const CataloguePage page = currentSheet();
    // Asked for before prepare() is given the following sheet, so that the pictures the previous
    // call decoded ahead for this one are used.
    SheetPictures& pictures = ahead_->decoder.picturesFor(page);
    const QStringList files = main_.fileList ? main_.fileList->names() : QStringList();
    // The next sheet's pictures decode while this one is drawn and sent.
    if (nextPage_ > 0)
        ahead_->decoder.prepare(cataloguePage(page.folder, files, nextPage_, state_.pageCount));
    emit pageStarted(page.page, page.pageCount);
    showProgress(texts::printingPage(page.page, page.pageCount));
    const platform::PrintRequest request =
        sheetRequest(QStringLiteral("%1 %2/%3").arg(printJobTitle).arg(page.page).arg(page.pageCount),
                     state_.currentFolder);
    // When all pages print and this sheet fails, the sheets after it are not sent: the PDF
    // offered holds this one and all of them, so that nothing is silently left out.
    platform::PdfOffer offer;
    // Printing page 2 of 5 among all pages gives last = 5, and the offer covers the 4 sheets 2 to
    // 5. For a single page or the final one, last equals the page and the offer keeps its
    // defaults.
    const int last = nextPage_ > 0 ? state_.pageCount : page.page;
    if (last > page.page) {
        offer.question = texts::unprintedSheetsQuestion(page.page, last, state_.pageCount);
        // The sheets are laid out only when the PDF is written, not for every sheet printed.
        offer.draw = [this, files, folder = page.folder, first = page.page, last,
                      pageCount = state_.pageCount](platform::Printer& pdf) {
            const std::vector<CataloguePage> unprinted = sheets(folder, files, first, last, pageCount);
            drawCataloguePages(
                pdf, unprinted, ahead_->decoder,
                [&](int n) {
                    // n counts from 0 within the unprinted sheets, not within the folder: when
                    // page 2 failed, n = 0 is page 2.
                    const CataloguePage& sheet = unprinted[std::size_t(n)];
                    showProgress(texts::writingPage(sheet.page, sheet.pageCount));
                },
                letEventsRun);
        };
    }
    const platform::PrintOutcome outcome = platform::printDocument(
        services_, this, request,
        [&](platform::Printer& p) {
            drawCataloguePage(p, page, [&](int i) -> const CellPicture& { return pictures.waitFor(i); },
                              letEventsRun);
        },
        offer);
    // Any status but Printed ends the loop in print().
    lastPrinted_ = outcome.status == platform::PrintStatus::Printed;
    setBusy(false);
}

void CatalogueWindow::print()
{
    if (printing_)
        return;
    if (pageOptions[0]->isChecked()) {
        nextPage_ = 0;
        printCataloguePage();
    } else {
        // The loop overwrites the shared page because currentSheet() reads it; the page shown is
        // restored below, after an early break too.
        const int shown = state_.currentPage;
        const int pages = state_.pageCount;
        for (int p = 1; p <= pages; ++p) {
            state_.currentPage = p;
            // For 3 pages this runs 2, 3, 0; 0 means that nothing is decoded ahead and no later
            // sheets are offered.
            nextPage_ = p < pages ? p + 1 : 0;
            printCataloguePage();
            // A printer that failed one sheet fails the next as well: the user has been told
            // once and offered the PDF, and is not asked again for every further sheet.
            if (!lastPrinted_)
                break;
        }
        nextPage_ = 0;
        state_.currentPage = shown;
    }
    accept();
}

void CatalogueWindow::saveAsPdf()
{
    if (printing_)
        return;
    const CataloguePage shown = currentSheet();
    const std::optional<QString> chosen = wizard::askPdfPath(services_, this, texts::pdfDialogTitle(), state_.currentFolder);
    // Cancelling the dialog leaves the window open with its choice unchanged.
    if (!chosen)
        return;
    std::vector<CataloguePage> pages;
    if (pageOptions[0]->isChecked()) {
        pages.push_back(shown);
    } else {
        const QStringList files = main_.fileList ? main_.fileList->names() : QStringList();
        pages = sheets(shown.folder, files, 1, state_.pageCount, state_.pageCount);
    }
    setBusy(true);
    const wizard::SaveOutcome saved = exportCataloguePdf(
        *fs_, *chosen, pages, ahead_->decoder,
        [&](int n) {
            emit pageStarted(pages[std::size_t(n)].page, pages[std::size_t(n)].pageCount);
            showProgress(texts::writingPage(pages[std::size_t(n)].page, pages[std::size_t(n)].pageCount));
        },
        letEventsRun);
    // Comes before the error message, so that it appears with the normal cursor and the controls
    // enabled again.
    setBusy(false);
    if (!saved.ok) {
        showProgress(QString());
        services_.dialogs->message(
            this, platform::errorMessage(texts::writeFailedMessage(*chosen, saved.reason), texts::errorTitle()));
        // After a failed save the window stays open, so another path can be tried.
        return;
    }
    accept();
}

void CatalogueWindow::closeEvent(QCloseEvent* event)
{
    // A started print runs to its end.
    if (printing_) {
        event->ignore();
        return;
    }
    QDialog::closeEvent(event);
}

void CatalogueWindow::reject()
{
    // Escape reaches reject() without a close event, so the test in closeEvent() alone would not
    // hold the window open.
    if (!printing_)
        QDialog::reject();
}
