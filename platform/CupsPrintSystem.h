#pragma once
// The print system of the Linux desktop: the printers CUPS knows, reached through QPrinter.
// A printer object sets the page margins to the printer's own minimum margins (so the
// millimetre origin is the printer's printable corner, not Qt's default 10-point margin) and,
// after the document ends, asks CUPS what became of the job: a job the queue refused, holds,
// cancelled, or keeps in a stopped queue is reported, not taken for printed. The position
// corrections are kept per printer name in the settings file, and so is the printer setup the
// user chose with the printer button (paper and orientation), which applies to every print
// that leaves those to the printer.

#include "OffThreadCall.h"
#include "Printer.h"

namespace platform {

class CupsPrintSystem final : public PrintSystem {
public:
    // settingsPath: the INI file that keeps the corrections (the album's settings file unless given).
    explicit CupsPrintSystem(QString settingsPath = QString());

    // The default destination as CUPS names it; the question may run on any thread.
    QString defaultPrinterName() override;
    std::function<QString()> defaultPrinterQuestion() override;
    std::unique_ptr<Printer> openPrinter(const QString& name, const PrintRequest& request) override;
    PrintCorrection correction(const QString& name) override;
    void setCorrection(const QString& name, const PrintCorrection& correction) override;
    // The page setup dialog of the printer; on OK its paper (when it is one of the album's)
    // and orientation become the printer's setup for the album.
    PrintFailure showPrinterDialog(QWidget* owner, const QString& name) override;

    // The printer setup kept for a printer, and its change as the dialog makes it.
    struct PrinterSetup {
        std::optional<PaperSize> paper;
        std::optional<Orientation> orientation;
    };
    struct PageSetup {
        QSizeF paperMm;   // portrait
        bool landscape = false;
    };
    PrinterSetup setup(const QString& name);

    // True while a question to the server has not returned, answered or given up on (a job
    // handed over as the program ends may be left half-made in the server, which drops it
    // after its own time-out; the tests wait for this to be false before they end).
    bool questionsPending() const
    {
        return defaultPrinterLane.busy() || setupLane_.busy() || jobLane_.busy();
    }
    void setSetup(const QString& name, const PageSetup& pageSetup);

private:
    QString settingsPath_;
    // The questions that wait for the server, by kind: making a QPrinter on a printer (for a
    // document or for the dialog), and handing a document over with the question what became
    // of it. A server that hangs holds at most one thread of each, however often it is asked.
    QuestionLane setupLane_;
    QuestionLane jobLane_;
};

} // namespace platform
