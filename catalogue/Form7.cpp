/*
 * Runs a small modal dialog that prints the shown catalogue sheet or every sheet, or writes the
 * same choice to a PDF. Command8_Click builds the dialog, calls Form_Load and then runs it. Both
 * output paths make page descriptions from the shared page numbers and the main window's file
 * list, and take their pictures from one decoder. Events are processed while sheets are drawn, so
 * setBusy raises a flag that the click, close and reject handlers test first.
 */
#include "Form7.h"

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

// The decoder is built on a reference to the pipeline, so this object has to be destroyed before
// the pipeline is.
struct Form7::Ahead {
    Ahead(thumbs::Pipeline& pipeline, double dpi, const QImage& placeholder) : decoder(pipeline, dpi, placeholder) {}
    AheadDecoder decoder;
};

namespace {

constexpr int kWidth = 288;
constexpr int kHeight = 97;

// Handed to the drawing and the PDF export as a callback. It delivers clicks and close requests as
// well as repaints, which is why the handlers below test printing_.
void letEventsRun()
{
    QCoreApplication::processEvents();
}

} // namespace

// The QDialog base is initialised first, so main.window is read before main is moved into main_.
// The decoder is created last because it needs both the pipeline and main_.placeholder.
Form7::Form7(SharedState& state, const platform::Services& services, MainWindowLink main, QWidget* parent)
    : QDialog(parent ? parent : main.window), state_(state), services_(services), main_(std::move(main)),
      pipeline_(std::make_unique<thumbs::Pipeline>())
{
    setObjectName(QStringLiteral("Form7"));
    setWindowTitle(texts::caption());
    setModal(true);
    setFixedSize(kWidth, kHeight);
    fs_ = &platform::posixFileSystem();
    printJobTitle = texts::jobTitle();
    ahead_ = std::make_unique<Ahead>(*pipeline_, screenDpi(), main_.placeholder);
    createControls();
}

Form7::~Form7()
{
    // Decodes still running end before their pipeline goes.
    ahead_.reset();
    pipeline_->waitForDone();
}

void Form7::createControls()
{
    QFont small = font();
    small.setPixelSize(12);

    Frame1 = new FrameBox(QString(), this);
    Frame1->setObjectName(QStringLiteral("Frame1"));
    Frame1->setGeometry(6, 2, 276, 48);
    for (int i = 0; i < 2; ++i) {
        auto* o = new QRadioButton(i == 0 ? texts::onlyShownPage() : texts::allPages(), Frame1);
        o->setObjectName(QStringLiteral("Option1(%1)").arg(i));
        o->setFont(small);
        o->setGeometry(8, 6 + 20 * i, 262, 18);
        // clicked is emitted for the user's clicks but not for setChecked, so code that selects an
        // option has to call Option1_Click itself.
        connect(o, &QRadioButton::clicked, this, [this, i] { Option1_Click(i); });
        Option1[std::size_t(i)] = o;
    }

    Label1 = new QLabel(this);
    Label1->setObjectName(QStringLiteral("Label1"));
    QFont warning = font();
    warning.setPixelSize(9);
    Label1->setFont(warning);
    Label1->setGeometry(6, 54, 150, 38);
    Label1->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    Label1->setWordWrap(true);

    Command1 = new PictureButton(faces::Face(faces::Glyph::None, texts::printFace()), this);
    Command1->setObjectName(QStringLiteral("Command1"));
    Command1->setGeometry(158, 54, 64, 38);
    Command2 = new PictureButton(faces::Face(faces::Glyph::None, texts::pdfFace()), this);
    Command2->setObjectName(QStringLiteral("Command2"));
    Command2->setGeometry(224, 54, 58, 38);
    connect(Command1, &QAbstractButton::clicked, this, &Form7::Command1_Click);
    connect(Command2, &QAbstractButton::clicked, this, &Form7::Command2_Click);
}

void Form7::Command8_Click(SharedState& state, const platform::Services& services, const MainWindowLink& main)
{
    Form7 window(state, services, main);
    // The constructor selects neither option. Without this call Command1_Click would find the
    // first one unchecked and print every page.
    window.Form_Load();
    window.exec();
}

double Form7::screenDpi() const
{
    const QScreen* screen = QGuiApplication::primaryScreen();
    // Without a screen the decoder still gets a usable resolution, 96 dots per inch.
    return screen ? screen->logicalDotsPerInch() : 96.0;
}

void Form7::Form_Load()
{
    // This size stands when the display service reports a width or height that is not positive;
    // the Qt screen is asked only when there is no such service.
    QSize screen(1024, 768);
    if (services_.display) {
        const platform::DisplayMode m = services_.display->current();
        if (m.width > 0 && m.height > 0)
            screen = QSize(m.width, m.height);
    } else if (const QScreen* s = QGuiApplication::primaryScreen()) {
        screen = s->size();
    }
    // Centred across, with a third of the free height above: on 1024 by 768 the window goes to x =
    // (1024 - 288) / 2 = 368 and y = (768 - 97) / 3 = 223.
    move((screen.width() - kWidth) / 2, (screen.height() - kHeight) / 3);
    Option1[0]->setChecked(true);
    Option1_Click(0);
    Option1[1]->setEnabled(state_.PageCount != 1);
}

void Form7::Option1_Click(int index)
{
    // Line feeds are what the label shows as line breaks, so carriage returns are exchanged for
    // them. Choosing the single page empties the label.
    Label1->setText(index == 1 ? texts::noCancelWarning().replace(QLatin1Char('\r'), QLatin1Char('\n')) : QString());
}

// Calls must come in pairs, since override cursors stack and each true pushes one that a false has
// to pop.
void Form7::setBusy(bool busy)
{
    printing_ = busy;
    if (busy)
        QApplication::setOverrideCursor(Qt::BusyCursor);
    else
        QApplication::restoreOverrideCursor();
    if (main_.window)
        main_.window->setEnabled(!busy);
    // The window stays up and painted while the sheets go out, but nothing in it starts
    // another print meanwhile.
    Frame1->setEnabled(!busy);
    Command1->setEnabled(!busy);
    Command2->setEnabled(!busy);
}

void Form7::showProgress(const QString& text)
{
    Label1->setText(text);
    // Painted at once, because the work that follows keeps this thread from returning to its event
    // loop.
    Label1->repaint();
}

// Besides building the page it stores the folder in the shared state, which the print request and
// the PDF path question read afterwards. Without a file list the folder and the names are empty.
CataloguePage Form7::currentSheet()
{
    const QString folder = main_.File1 ? main_.File1->path() : QString();
    state_.CurrentFolder = folder;
    const QStringList files = main_.File1 ? main_.File1->names() : QStringList();
    return cataloguePage(folder, files, state_.CurrentPage, state_.PageCount);
}

// Prints the sheet numbered state_.CurrentPage and leaves the result in lastPrinted_. The caller
// sets nextPage_ beforehand, with 0 meaning that no sheet follows.
void Form7::PrintCataloguePage()
{
    setBusy(true);
    const CataloguePage page = currentSheet();
    SheetPictures& pictures = ahead_->decoder.picturesFor(page);
    // The next sheet's pictures decode while this one is drawn and sent.
    if (nextPage_ > 0) {
        const QStringList files = main_.File1 ? main_.File1->names() : QStringList();
        ahead_->decoder.prepare(cataloguePage(page.folder, files, nextPage_, state_.PageCount));
    }
    emit pageStarted(page.page, page.pageCount);
    showProgress(texts::printingPage(page.page, page.pageCount));
    const platform::PrintRequest request =
        sheetRequest(QStringLiteral("%1 %2/%3").arg(printJobTitle).arg(page.page).arg(page.pageCount),
                     state_.CurrentFolder);
    const platform::PrintOutcome outcome = platform::printDocument(services_, this, request, [&](platform::Printer& p) {
        drawCataloguePage(p, page, [&](int i) -> const CellPicture& { return pictures.waitFor(i); },
                          letEventsRun);
    });
    // Any status other than Printed counts as not printed and ends a run over all pages.
    lastPrinted_ = outcome.status == platform::PrintStatus::Printed;
    setBusy(false);
}

void Form7::Command1_Click()
{
    if (printing_)
        return;
    if (Option1[0]->isChecked()) {
        nextPage_ = 0;
        PrintCataloguePage();
    } else {
        // The loop moves the shared page number because currentSheet reads it, so the shown page
        // is kept here and put back even after an early break.
        const int shown = state_.CurrentPage;
        const int pages = state_.PageCount;
        for (int p = 1; p <= pages; ++p) {
            state_.CurrentPage = p;
            // With three pages this gives 2, 3 and then 0, so the last sheet prepares nothing.
            nextPage_ = p < pages ? p + 1 : 0;
            PrintCataloguePage();
            // A printer that failed one sheet fails the next as well: the user has been told
            // once and offered the PDF, and is not asked again for every further sheet.
            if (!lastPrinted_)
                break;
        }
        nextPage_ = 0;
        state_.CurrentPage = shown;
    }
    accept();
}

void Form7::Command2_Click()
{
    if (printing_)
        return;
    // Called before the path question, which is given the folder that this call stores.
    const CataloguePage shown = currentSheet();
    const std::optional<QString> chosen = wizard::askPdfPath(services_, this, texts::pdfDialogTitle(), state_.CurrentFolder);
    if (!chosen)
        return;
    std::vector<CataloguePage> pages;
    if (Option1[0]->isChecked()) {
        pages.push_back(shown);
    } else {
        const QStringList files = main_.File1 ? main_.File1->names() : QStringList();
        // The page number is passed directly, so the shared CurrentPage stays as it is during an
        // export.
        for (int p = 1; p <= state_.PageCount; ++p)
            pages.push_back(cataloguePage(shown.folder, files, p, state_.PageCount));
    }
    setBusy(true);
    const wizard::SaveOutcome saved = exportCataloguePdf(
        *fs_, *chosen, pages, ahead_->decoder,
        [&](int n) {
            emit pageStarted(pages[std::size_t(n)].page, pages[std::size_t(n)].pageCount);
            showProgress(texts::writingPage(pages[std::size_t(n)].page, pages[std::size_t(n)].pageCount));
        },
        letEventsRun);
    setBusy(false);
    // A failed write leaves the dialog open for another attempt. The busy state has already ended,
    // so the message appears without the busy cursor.
    if (!saved.ok) {
        showProgress(QString());
        services_.dialogs->message(
            this, platform::errorMessage(texts::writeFailedMessage(*chosen, saved.reason), texts::errorTitle()));
        return;
    }
    accept();
}

void Form7::closeEvent(QCloseEvent* event)
{
    // A started print runs to its end.
    if (printing_) {
        event->ignore();
        return;
    }
    QDialog::closeEvent(event);
}

void Form7::reject()
{
    // Escape reaches reject without a close event, so the test in closeEvent alone would not keep
    // the dialog open.
    if (!printing_)
        QDialog::reject();
}
