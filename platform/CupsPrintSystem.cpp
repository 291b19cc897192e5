#include "CupsPrintSystem.h"

#include "OffThreadCall.h"
#include "PainterPrinter.h"
#include "Settings.h"

#include <QPageSetupDialog>
#include <QPrintEngine>
#include <QPrinter>
#include <QPrinterInfo>
#include <QSettings>
#include <QDir>
#include <QFile>
#include <QTemporaryFile>
#include <QUrl>

#include <atomic>
#include <vector>

#include <cups/cups.h>

namespace platform {

namespace {

// What CUPS knows of a job.
struct JobInfo {
    int id = 0;
    ipp_jstate_t state = IPP_JSTATE_PENDING;
};

std::optional<JobInfo> job(const QByteArray& queue, int id)
{
    cups_job_t* jobs = nullptr;
    const int count = cupsGetJobs2(CUPS_HTTP_DEFAULT, &jobs, queue.constData(), 1, CUPS_WHICHJOBS_ALL);
    std::optional<JobInfo> found;
    for (int i = 0; i < count; ++i)
        if (jobs[i].id == id)
            found = JobInfo{jobs[i].id, jobs[i].state};
    cupsFreeJobs(count, jobs);
    return found;
}

bool queueStopped(const QByteArray& queue)
{
    cups_dest_t* dest = cupsGetNamedDest(CUPS_HTTP_DEFAULT, queue.constData(), nullptr);
    if (!dest)
        return false;
    const char* state = cupsGetOption("printer-state", dest->num_options, dest->options);
    const bool stopped = state && QByteArray(state).toInt() == IPP_PSTATE_STOPPED;
    cupsFreeDests(1, dest);
    return stopped;
}

// What became of the job of that id (0: the queue did not take it) on the queue.
PrintFailure jobOutcome(const QByteArray& queue, int id)
{
    const std::optional<JobInfo> taken = id > 0 ? job(queue, id) : std::nullopt;
    if (!taken)
        return PrintFailure::Rejected;
    switch (taken->state) {
    case IPP_JSTATE_HELD:
        return PrintFailure::Held;
    case IPP_JSTATE_STOPPED:
        return PrintFailure::QueueStopped;
    case IPP_JSTATE_CANCELED:
    case IPP_JSTATE_ABORTED:
        return PrintFailure::Cancelled;
    case IPP_JSTATE_PENDING:
        // Waiting its turn is fine; waiting in a stopped queue never prints. Ask the job
        // once more in case the queue stopped on it meanwhile.
        if (queueStopped(queue)) {
            const std::optional<JobInfo> again = job(queue, id);
            if (!again || again->state == IPP_JSTATE_PENDING || again->state == IPP_JSTATE_STOPPED)
                return PrintFailure::QueueStopped;
        }
        return PrintFailure::None;
    default:
        return PrintFailure::None;
    }
}

// The default destination as CUPS names it (with its instance), "" when there is none.
QString defaultDestination()
{
    cups_dest_t* dests = nullptr;
    const int count = cupsGetDests2(CUPS_HTTP_DEFAULT, &dests);
    QString name;
    for (int i = 0; i < count; ++i)
        if (dests[i].is_default && dests[i].name) {
            name = QString::fromUtf8(dests[i].name);
            if (dests[i].instance)
                name += QLatin1Char('/') + QString::fromUtf8(dests[i].instance);
            break;
        }
    cupsFreeDests(count, dests);
    return name;
}

// The printer when CUPS knows it, asked of CUPS itself first: a question that waits for a hung
// server waits here, and when the answer comes after the application ended, Qt is not touched.
std::optional<QPrinterInfo> knownPrinter(const QString& name)
{
    const QByteArray queue = name.section(QLatin1Char('/'), 0, 0).toUtf8();
    const QByteArray instance = name.section(QLatin1Char('/'), 1).toUtf8();
    cups_dest_t* dest = cupsGetNamedDest(CUPS_HTTP_DEFAULT, queue.constData(),
                                         instance.isEmpty() ? nullptr : instance.constData());
    if (!dest)
        return std::nullopt;
    cupsFreeDests(1, dest);
    if (!applicationRunning())
        return std::nullopt;
    QPrinterInfo info = QPrinterInfo::printerInfo(name);
    if (info.isNull())
        return std::nullopt;
    return info;
}

// The album's papers, which a printer setup may keep.
constexpr PaperSize kAlbumPapers[] = {PaperSize::A4, PaperSize::B5, PaperSize::A5, PaperSize::Postcard};

// The key under which Qt's CUPS print engine takes further job options (name, value, ...).
constexpr auto kCupsOptions = QPrintEngine::PrintEnginePropertyKey(0xfe00);

// A finished document handed to CUPS as Qt's print engine hands it: the same file, title and
// options (see closePrintDevice in Qt's CUPS print engine). The engine writes the document into
// a file of ours instead of submitting it itself, so that the submission, which waits for the
// server, runs off the interface thread. The file goes with the handover, submitted or not.
struct Handover {
    Handover() = default;
    Handover(const Handover&) = delete;
    Handover& operator=(const Handover&) = delete;
    ~Handover()
    {
        if (!file.isEmpty())
            QFile::remove(QFile::decodeName(file));
    }

    QByteArray queue;  // without its instance, as CUPS takes it
    QByteArray file;
    QByteArray title;
    std::vector<std::pair<QByteArray, QByteArray>> options;

    static std::shared_ptr<const Handover> of(QPrinter& printer, const QString& file)
    {
        auto made = std::make_shared<Handover>();
        Handover& h = *made;
        h.queue = printer.printerName().section(QLatin1Char('/'), 0, 0).toLocal8Bit();
        h.file = QFile::encodeName(file);
        h.title = printer.docName().toLocal8Bit();
        const QPageLayout layout = printer.pageLayout();
        h.options.emplace_back("media", layout.pageSize().key().toLocal8Bit());
        const int copies = printer.copyCount();
        if (copies > 1)
            h.options.emplace_back("copies", QByteArray::number(copies));
        if (copies > 1 && printer.collateCopies())
            h.options.emplace_back("Collate", "True");
        const bool portrait = layout.orientation() == QPageLayout::Portrait;
        switch (QPrinter::DuplexMode(printer.printEngine()->property(QPrintEngine::PPK_Duplex).toInt())) {
        case QPrinter::DuplexNone:
            h.options.emplace_back("sides", "one-sided");
            break;
        case QPrinter::DuplexAuto:
            h.options.emplace_back("sides", portrait ? "two-sided-long-edge" : "two-sided-short-edge");
            break;
        case QPrinter::DuplexLongSide:
            h.options.emplace_back("sides", "two-sided-long-edge");
            break;
        case QPrinter::DuplexShortSide:
            h.options.emplace_back("sides", "two-sided-short-edge");
            break;
        }
        if (!portrait)
            h.options.emplace_back("landscape", "");
        const QStringList more = printer.printEngine()->property(kCupsOptions).toStringList();
        for (qsizetype i = 0; i + 1 < more.size(); i += 2)
            h.options.emplace_back(more[i].toLocal8Bit(), more[i + 1].toLocal8Bit());
        return made;
    }

    // Submits the file; the job's id, 0 when the queue did not take it.
    int submit() const
    {
        std::vector<cups_option_t> list;
        for (const auto& [name, value] : options)
            list.push_back(cups_option_t{const_cast<char*>(name.constData()), const_cast<char*>(value.constData())});
        return cupsPrintFile(queue.constData(), file.constData(), title.constData(), int(list.size()),
                             list.empty() ? nullptr : list.data());
    }
};

class CupsPrinter final : public PainterPrinter {
public:
    CupsPrinter(const QString& name, const PrintRequest& request, const PrintCorrection& correction, int timeoutMs,
                const QuestionLane& setupLane, const QuestionLane& jobLane)
        : PainterPrinter(name, correction), timeoutMs_(timeoutMs), jobLane_(jobLane)
    {
        // The document goes into a file of ours (a name without ".pdf", which would make the
        // QPrinter a PDF writer), handed to CUPS when it ends.
        QTemporaryFile file(QDir::tempPath() + QStringLiteral("/kestrov-print-XXXXXX"));
        file.setAutoRemove(false);
        if (!file.open())
            return;
        file_ = file.fileName();
        file.close();

        // Making a QPrinter and naming its printer asks CUPS (the default printer, the
        // printers, the printer's PPD), so the QPrinter is made and set up off the interface
        // thread; what is done with it afterwards reads what it learnt then.
        struct Made {
            std::unique_ptr<QPrinter> printer;
            QRectF printable;
        };
        auto made = std::make_shared<Made>();
        const QString path = file_;
        QuestionLane lane = setupLane;
        const bool answered = lane.run([made, name, request, path] {
            if (!knownPrinter(name) || !applicationRunning())
                return;
            auto printer = std::make_unique<QPrinter>(QPrinter::HighResolution);
            printer->setPrinterName(name);
            // A QPrinter whose printer is gone turns into a PDF writer with no file: never begin then.
            if (printer->outputFormat() != QPrinter::NativeFormat || printer->printerName() != name)
                return;
            printer->setOutputFileName(path);
            printer->setDocName(request.jobTitle);
            printer->setCreator(QStringLiteral("Kestrov photo album"));
            if (request.paper)
                printer->setPageSize(pageSizeOf(*request.paper));
            if (request.orientation)
                printer->setPageOrientation(*request.orientation == Orientation::Landscape ? QPageLayout::Landscape
                                                                                           : QPageLayout::Portrait);
            // The print system puts a page whose size differs from its own paper's (its A5 is
            // 421 points wide, Qt's 420) in the middle of the paper, which moves every placement
            // by a fraction of a millimetre; a page put at the top-left corner keeps the
            // millimetres measured from that corner, unscaled.
            printer->printEngine()->setProperty(kCupsOptions,
                                                QStringList{QStringLiteral("position"), QStringLiteral("top-left"),
                                                            QStringLiteral("print-scaling"), QStringLiteral("none")});
            printer->setFullPage(false);
            const QPageLayout layout = printer->pageLayout();
            printer->setPageMargins(layout.minimumMargins(), layout.units());
            made->printable = printer->pageLayout().paintRect(QPageLayout::Millimeter);
            // Still the printer, writing into our file.
            if (printer->outputFormat() == QPrinter::NativeFormat && printer->outputFileName() == path)
                made->printer = std::move(printer);
        }, timeoutMs_);
        if (!answered) {
            noAnswer_ = true;
            return;
        }
        printer_ = std::move(made->printer);
        if (!printer_)
            return;
        const QRectF printable = made->printable;
        setPrintableOrigin(printable.topLeft());
        // The orientation is the request's or the printer's own; either way a landscape page
        // lies turned on the paper, where the correction was measured.
        if (printer_->pageLayout().orientation() == QPageLayout::Landscape)
            setCorrection(correction.turnedForLandscape(printable.width()));
        begin(printer_.get());
    }
    ~CupsPrinter() override
    {
        endDoc();
        if (!handedOver_ && !file_.isEmpty())
            QFile::remove(file_);
    }

protected:
    PrintFailure finish(bool ended) override
    {
        if (!ended)
            return PrintFailure::Rejected;
        // Handing the document over and asking what became of it both wait for the server.
        const std::shared_ptr<const Handover> handover = Handover::of(*printer_, file_);
        handedOver_ = true;
        auto outcome = std::make_shared<PrintFailure>(PrintFailure::NoAnswer);
        auto givenUp = std::make_shared<std::atomic<bool>>(false);
        const bool answered = jobLane_.run([handover, outcome, givenUp] {
            const int id = handover->submit();
            // A job the server takes after the album gave up on it is cancelled: the user was
            // told it did not answer and offered the PDF instead.
            const auto cancelIfGivenUp = [&] {
                if (*givenUp && id > 0)
                    cupsCancelJob2(CUPS_HTTP_DEFAULT, handover->queue.constData(), id, 0);
                return givenUp->load();
            };
            if (cancelIfGivenUp())
                return;
            *outcome = jobOutcome(handover->queue, id);
            cancelIfGivenUp();
        }, timeoutMs_);
        if (!answered) {
            *givenUp = true;
            return PrintFailure::NoAnswer;
        }
        return *outcome;
    }
    PrintFailure startFailure() const override
    {
        return noAnswer_ ? PrintFailure::NoAnswer : PrintFailure::CannotStart;
    }

private:
    std::unique_ptr<QPrinter> printer_;
    int timeoutMs_;
    QuestionLane jobLane_;
    QString file_;
    bool handedOver_ = false;
    bool noAnswer_ = false;
};

// The settings group of what is kept for one printer under section.
QString printerGroup(const QString& section, const QString& printer)
{
    // Printer names may hold characters QSettings reads as structure ("/", "\\").
    return section + QLatin1Char('/')
           + QString::fromLatin1(QUrl::toPercentEncoding(printer, QByteArray(), QByteArray("/\\")));
}

QString correctionGroup(const QString& printer)
{
    return printerGroup(QStringLiteral("PrintCorrection"), printer);
}

QString setupGroup(const QString& printer)
{
    return printerGroup(QStringLiteral("PrinterSetup"), printer);
}

} // namespace

CupsPrintSystem::CupsPrintSystem(QString settingsPath)
    : settingsPath_(settingsPath.isEmpty() ? settingsFilePath() : std::move(settingsPath))
{
}

QString CupsPrintSystem::defaultPrinterName()
{
    return defaultDestination();
}

std::function<QString()> CupsPrintSystem::defaultPrinterQuestion()
{
    return [] { return defaultDestination(); };
}

std::unique_ptr<Printer> CupsPrintSystem::openPrinter(const QString& name, const PrintRequest& request)
{
    // What the command leaves to the printer's current settings comes from the printer setup
    // the user chose with the printer button, when there is one.
    PrintRequest setUp = request;
    const PrinterSetup chosen = setup(name);
    if (!setUp.paper && chosen.paper)
        setUp.paper = chosen.paper;
    if (!setUp.orientation && chosen.orientation)
        setUp.orientation = chosen.orientation;
    return std::make_unique<CupsPrinter>(name, setUp, correction(name), answerTimeoutMs, setupLane_, jobLane_);
}

CupsPrintSystem::PrinterSetup CupsPrintSystem::setup(const QString& name)
{
    QSettings settings(settingsPath_, QSettings::IniFormat);
    settings.beginGroup(setupGroup(name));
    PrinterSetup out;
    const QString paper = settings.value(QStringLiteral("paper")).toString();
    for (PaperSize p : kAlbumPapers)
        if (paper == pageSizeOf(p).key())
            out.paper = p;
    const QString orientation = settings.value(QStringLiteral("orientation")).toString();
    if (orientation == QStringLiteral("portrait"))
        out.orientation = Orientation::Portrait;
    else if (orientation == QStringLiteral("landscape"))
        out.orientation = Orientation::Landscape;
    return out;
}

void CupsPrintSystem::setSetup(const QString& name, const PageSetup& pageSetup)
{
    QSettings settings(settingsPath_, QSettings::IniFormat);
    settings.beginGroup(setupGroup(name));
    // Only the album's papers are kept; another paper leaves the paper to the printer.
    std::optional<PaperSize> paper;
    for (PaperSize p : kAlbumPapers) {
        const QSizeF mm = paperSizeMm(p);
        if (std::abs(pageSetup.paperMm.width() - mm.width()) < 1.0 && std::abs(pageSetup.paperMm.height() - mm.height()) < 1.0)
            paper = p;
    }
    if (paper)
        settings.setValue(QStringLiteral("paper"), pageSizeOf(*paper).key());
    else
        settings.remove(QStringLiteral("paper"));
    settings.setValue(QStringLiteral("orientation"), pageSetup.landscape ? QStringLiteral("landscape")
                                                                          : QStringLiteral("portrait"));
    settings.endGroup();
    settings.sync();
}

PrintCorrection CupsPrintSystem::correction(const QString& name)
{
    QSettings settings(settingsPath_, QSettings::IniFormat);
    settings.beginGroup(correctionGroup(name));
    PrintCorrection c;
    c.offsetXMm = settings.value(QStringLiteral("offsetXMm"), 0.0).toDouble();
    c.offsetYMm = settings.value(QStringLiteral("offsetYMm"), 0.0).toDouble();
    c.scaleX = settings.value(QStringLiteral("scaleX"), 1.0).toDouble();
    c.scaleY = settings.value(QStringLiteral("scaleY"), 1.0).toDouble();
    // A value edited by hand beyond the limits is not applied.
    return isValidCorrection(c) ? c : PrintCorrection{};
}

void CupsPrintSystem::setCorrection(const QString& name, const PrintCorrection& c)
{
    QSettings settings(settingsPath_, QSettings::IniFormat);
    settings.beginGroup(correctionGroup(name));
    settings.setValue(QStringLiteral("offsetXMm"), c.offsetXMm);
    settings.setValue(QStringLiteral("offsetYMm"), c.offsetYMm);
    settings.setValue(QStringLiteral("scaleX"), c.scaleX);
    settings.setValue(QStringLiteral("scaleY"), c.scaleY);
    settings.endGroup();
    settings.sync();
}

PrintFailure CupsPrintSystem::showPrinterDialog(QWidget* owner, const QString& name)
{
    // The QPrinter the dialog edits is made off the interface thread (see CupsPrinter).
    const PrinterSetup chosen = setup(name);
    auto made = std::make_shared<std::unique_ptr<QPrinter>>();
    if (!setupLane_.run([made, name, chosen] {
            const std::optional<QPrinterInfo> info = knownPrinter(name);
            if (!info || !applicationRunning())
                return;
            auto printer = std::make_unique<QPrinter>(*info, QPrinter::HighResolution);
            if (chosen.paper)
                printer->setPageSize(pageSizeOf(*chosen.paper));
            if (chosen.orientation)
                printer->setPageOrientation(*chosen.orientation == Orientation::Landscape ? QPageLayout::Landscape
                                                                                           : QPageLayout::Portrait);
            // The album prints on the printer's minimum margins; the dialog shows those.
            printer->setPageMargins(printer->pageLayout().minimumMargins(), printer->pageLayout().units());
            *made = std::move(printer);
        }, answerTimeoutMs))
        return PrintFailure::NoAnswer;
    const std::unique_ptr<QPrinter> printer = std::move(*made);
    if (!printer)
        return PrintFailure::CannotStart;
    // Qt's page setup dialog lists the printer's papers from a print device it makes itself,
    // asking CUPS on the interface thread as it opens; it must be made there. The server
    // answered the question above just now, which is as close as that can be checked.
    QPageSetupDialog dialog(printer.get(), owner);
    dialog.setWindowTitle(printtexts::printerSetupTitle(name));
    if (dialog.exec() != QDialog::Accepted)
        return PrintFailure::None;
    const QPageLayout layout = printer->pageLayout();
    setSetup(name, PageSetup{layout.pageSize().size(QPageSize::Millimeter),
                             layout.orientation() == QPageLayout::Landscape});
    return PrintFailure::None;
}

} // namespace platform
