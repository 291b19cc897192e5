#include "CupsPrintSystem.h"

#include "OffThreadCall.h"
#include "PainterPrinter.h"
#include "Settings.h"

#include <QPageSetupDialog>
#include <QPrintEngine>
#include <QPrinter>
#include <QPrinterInfo>
#include <QSettings>
#include <QUrl>

#include <cups/cups.h>

namespace platform {

namespace {

// What CUPS knows of a job of ours on the queue.
struct JobInfo {
    int id = 0;
    ipp_jstate_t state = IPP_JSTATE_PENDING;
};

// The newest job of ours on the queue with an id above after, and a title of title when one
// is given (another program of the same user may be printing on the same queue meanwhile).
std::optional<JobInfo> newestJob(const QString& queue, int after = 0, const QString& title = QString())
{
    cups_job_t* jobs = nullptr;
    const QByteArray name = queue.toUtf8();
    const int count = cupsGetJobs2(CUPS_HTTP_DEFAULT, &jobs, name.constData(), 1, CUPS_WHICHJOBS_ALL);
    std::optional<JobInfo> newest;
    std::optional<JobInfo> newestTitled;
    for (int i = 0; i < count; ++i) {
        if (jobs[i].id <= after)
            continue;
        const JobInfo info{jobs[i].id, jobs[i].state};
        if (!newest || info.id > newest->id)
            newest = info;
        if (!title.isEmpty() && jobs[i].title && QString::fromUtf8(jobs[i].title) == title
            && (!newestTitled || info.id > newestTitled->id))
            newestTitled = info;
    }
    cupsFreeJobs(count, jobs);
    return newestTitled ? newestTitled : newest;
}

std::optional<JobInfo> job(const QString& queue, int id)
{
    cups_job_t* jobs = nullptr;
    const QByteArray name = queue.toUtf8();
    const int count = cupsGetJobs2(CUPS_HTTP_DEFAULT, &jobs, name.constData(), 1, CUPS_WHICHJOBS_ALL);
    std::optional<JobInfo> found;
    for (int i = 0; i < count; ++i)
        if (jobs[i].id == id)
            found = JobInfo{jobs[i].id, jobs[i].state};
    cupsFreeJobs(count, jobs);
    return found;
}

bool queueStopped(const QString& queue)
{
    const QByteArray name = queue.toUtf8();
    cups_dest_t* dest = cupsGetNamedDest(CUPS_HTTP_DEFAULT, name.constData(), nullptr);
    if (!dest)
        return false;
    const char* state = cupsGetOption("printer-state", dest->num_options, dest->options);
    const bool stopped = state && QByteArray(state).toInt() == IPP_PSTATE_STOPPED;
    cupsFreeDests(1, dest);
    return stopped;
}

// What became of our newest job on the queue with an id above after (see newestJob).
PrintFailure jobOutcome(const QString& queue, int after, const QString& title)
{
    const std::optional<JobInfo> newest = newestJob(queue, after, title);
    if (!newest)
        return PrintFailure::Rejected;
    switch (newest->state) {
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
            const std::optional<JobInfo> again = job(queue, newest->id);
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

// Asks CUPS off the interface thread for at most timeoutMs; nothing when it did not answer.
template <class T>
std::optional<T> askCups(std::function<T()> ask, int timeoutMs)
{
    auto answer = std::make_shared<T>();
    if (!runOffThread([answer, ask = std::move(ask)] { *answer = ask(); }, timeoutMs))
        return std::nullopt;
    return *answer;
}

// The key under which Qt's CUPS print engine takes further job options (name, value, ...).
constexpr auto kCupsOptions = QPrintEngine::PrintEnginePropertyKey(0xfe00);

class CupsPrinter final : public PainterPrinter {
public:
    CupsPrinter(const QString& name, const PrintRequest& request, const PrintCorrection& correction, int timeoutMs)
        : PainterPrinter(name, correction), timeoutMs_(timeoutMs)
    {
        // The jobs already on the queue, asked first: a server that does not answer now is not
        // asked anything further on the interface thread (a QPrinter asks for the default
        // printer as it is made).
        const std::optional<std::optional<JobInfo>> before = askCups<std::optional<JobInfo>>(
            [name] { return newestJob(name); }, timeoutMs_);
        if (!before) {
            noAnswer_ = true;
            return;
        }
        jobBefore_ = *before ? (*before)->id : 0;
        printer_.emplace(QPrinter::HighResolution);
        QPrinter& printer = *printer_;
        const QPrinterInfo info = QPrinterInfo::printerInfo(name);
        if (info.isNull())
            return;
        printer.setPrinterName(name);
        // A QPrinter whose printer is gone turns into a PDF writer with no file: never begin then.
        if (printer.outputFormat() != QPrinter::NativeFormat || printer.printerName() != name)
            return;
        printer.setDocName(request.jobTitle);
        title_ = request.jobTitle;
        printer.setCreator(QStringLiteral("Kestrov photo album"));
        if (request.paper)
            printer.setPageSize(pageSizeOf(*request.paper));
        if (request.orientation)
            printer.setPageOrientation(*request.orientation == Orientation::Landscape ? QPageLayout::Landscape
                                                                                      : QPageLayout::Portrait);
        // The print system puts a page whose size differs from its own paper's (its A5 is 421
        // points wide, Qt's 420) in the middle of the paper, which moves every placement by a
        // fraction of a millimetre; a page put at the top-left corner keeps the millimetres
        // measured from that corner, unscaled.
        printer.printEngine()->setProperty(kCupsOptions,
                                            QStringList{QStringLiteral("position"), QStringLiteral("top-left"),
                                                        QStringLiteral("print-scaling"), QStringLiteral("none")});
        printer.setFullPage(false);
        const QPageLayout layout = printer.pageLayout();
        printer.setPageMargins(layout.minimumMargins(), layout.units());
        const QRectF printable = printer.pageLayout().paintRect(QPageLayout::Millimeter);
        setPrintableOrigin(printable.topLeft());
        // The orientation is the request's or the printer's own; either way a landscape page
        // lies turned on the paper, where the correction was measured.
        if (printer.pageLayout().orientation() == QPageLayout::Landscape)
            setCorrection(correction.turnedForLandscape(printable.width()));
        begin(&printer);
    }
    ~CupsPrinter() override { endDoc(); }

protected:
    PrintFailure finish(bool ended) override
    {
        if (!ended)
            return PrintFailure::Rejected;
        // QPrinter hands the document to CUPS while it ends; its job is ours, newer than any
        // job that was there before.
        const QString queue = deviceName();
        const int after = jobBefore_;
        const QString title = title_;
        return askCups<PrintFailure>([queue, after, title] { return jobOutcome(queue, after, title); }, timeoutMs_)
            .value_or(PrintFailure::NoAnswer);
    }
    PrintFailure startFailure() const override
    {
        return noAnswer_ ? PrintFailure::NoAnswer : PrintFailure::CannotStart;
    }

private:
    std::optional<QPrinter> printer_;
    int timeoutMs_;
    bool noAnswer_ = false;
    int jobBefore_ = 0;
    QString title_;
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
    return std::make_unique<CupsPrinter>(name, setUp, correction(name), answerTimeoutMs);
}

CupsPrintSystem::PrinterSetup CupsPrintSystem::setup(const QString& name)
{
    QSettings settings(settingsPath_, QSettings::IniFormat);
    settings.beginGroup(setupGroup(name));
    PrinterSetup out;
    const QString paper = settings.value(QStringLiteral("paper")).toString();
    for (PaperSize p : {PaperSize::A4, PaperSize::B5, PaperSize::A5, PaperSize::Postcard})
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
    for (PaperSize p : {PaperSize::A4, PaperSize::B5, PaperSize::A5, PaperSize::Postcard}) {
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

void CupsPrintSystem::showPrinterDialog(QWidget* owner, const QString& name)
{
    const QPrinterInfo info = QPrinterInfo::printerInfo(name);
    if (info.isNull())
        return;
    QPrinter printer(info, QPrinter::HighResolution);
    const PrinterSetup chosen = setup(name);
    if (chosen.paper)
        printer.setPageSize(pageSizeOf(*chosen.paper));
    if (chosen.orientation)
        printer.setPageOrientation(*chosen.orientation == Orientation::Landscape ? QPageLayout::Landscape
                                                                                 : QPageLayout::Portrait);
    // The album prints on the printer's minimum margins; the dialog shows those.
    printer.setPageMargins(printer.pageLayout().minimumMargins(), printer.pageLayout().units());
    QPageSetupDialog dialog(&printer, owner);
    dialog.setWindowTitle(printtexts::printerSetupTitle(name));
    if (dialog.exec() != QDialog::Accepted)
        return;
    const QPageLayout layout = printer.pageLayout();
    setSetup(name, PageSetup{layout.pageSize().size(QPageSize::Millimeter),
                             layout.orientation() == QPageLayout::Landscape});
}

} // namespace platform
