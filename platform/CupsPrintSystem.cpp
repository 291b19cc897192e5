#include "CupsPrintSystem.h"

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

// The key under which Qt's CUPS print engine takes further job options (name, value, ...).
constexpr auto kCupsOptions = QPrintEngine::PrintEnginePropertyKey(0xfe00);

class CupsPrinter final : public PainterPrinter {
public:
    CupsPrinter(const QString& name, const PrintRequest& request, const PrintCorrection& correction)
        : PainterPrinter(name, correction), printer_(QPrinter::HighResolution)
    {
        const QPrinterInfo info = QPrinterInfo::printerInfo(name);
        if (info.isNull())
            return;
        printer_.setPrinterName(name);
        // A QPrinter whose printer is gone turns into a PDF writer with no file: never begin then.
        if (printer_.outputFormat() != QPrinter::NativeFormat || printer_.printerName() != name)
            return;
        printer_.setDocName(request.jobTitle);
        title_ = request.jobTitle;
        printer_.setCreator(QStringLiteral("Kestrov photo album"));
        if (request.paper)
            printer_.setPageSize(pageSizeOf(*request.paper));
        if (request.orientation)
            printer_.setPageOrientation(*request.orientation == Orientation::Landscape ? QPageLayout::Landscape
                                                                                      : QPageLayout::Portrait);
        // The print system puts a page whose size differs from its own paper's (its A5 is 421
        // points wide, Qt's 420) in the middle of the paper, which moves every placement by a
        // fraction of a millimetre; a page put at the top-left corner keeps the millimetres
        // measured from that corner, unscaled.
        printer_.printEngine()->setProperty(kCupsOptions,
                                            QStringList{QStringLiteral("position"), QStringLiteral("top-left"),
                                                        QStringLiteral("print-scaling"), QStringLiteral("none")});
        printer_.setFullPage(false);
        const QPageLayout layout = printer_.pageLayout();
        printer_.setPageMargins(layout.minimumMargins(), layout.units());
        setPrintableOrigin(printer_.pageLayout().paintRect(QPageLayout::Millimeter).topLeft());
        const std::optional<JobInfo> before = newestJob(name);
        jobBefore_ = before ? before->id : 0;
        begin(&printer_);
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
        const std::optional<JobInfo> newest = newestJob(queue, jobBefore_, title_);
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

private:
    QPrinter printer_;
    int jobBefore_ = 0;
    QString title_;
};

QString correctionGroup(const QString& printer)
{
    // Printer names may hold characters QSettings reads as structure ("/", "\\").
    return QStringLiteral("PrintCorrection/")
           + QString::fromLatin1(QUrl::toPercentEncoding(printer, QByteArray(), QByteArray("/\\")));
}

QString setupGroup(const QString& printer)
{
    return QStringLiteral("PrinterSetup/")
           + QString::fromLatin1(QUrl::toPercentEncoding(printer, QByteArray(), QByteArray("/\\")));
}

} // namespace

CupsPrintSystem::CupsPrintSystem(QString settingsPath)
    : settingsPath_(settingsPath.isEmpty() ? settingsFilePath() : std::move(settingsPath))
{
}

QString CupsPrintSystem::defaultPrinterName()
{
    return QPrinterInfo::defaultPrinter().printerName();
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
    return std::make_unique<CupsPrinter>(name, setUp, correction(name));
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
    dialog.setWindowTitle(QStringLiteral("プリンター設定 － %1").arg(name));
    if (dialog.exec() != QDialog::Accepted)
        return;
    const QPageLayout layout = printer.pageLayout();
    setSetup(name, PageSetup{layout.pageSize().size(QPageSize::Millimeter),
                             layout.orientation() == QPageLayout::Landscape});
}

} // namespace platform
