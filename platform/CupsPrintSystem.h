#pragma once
// The print system of the Linux desktop: the printers CUPS knows, reached through QPrinter.
// A printer object sets the page margins to the printer's own minimum margins (so the
// millimetre origin is the printer's printable corner, not Qt's default 10-point margin) and,
// after the document ends, asks CUPS what became of the job: a job the queue refused, holds,
// cancelled, or keeps in a stopped queue is reported, not taken for printed. The position
// corrections are kept per printer name in the settings file.

#include "Printer.h"

namespace platform {

class CupsPrintSystem final : public PrintSystem {
public:
    // settingsPath: the INI file that keeps the corrections (the album's settings file unless given).
    explicit CupsPrintSystem(QString settingsPath = QString());

    QString defaultPrinterName() override;
    std::unique_ptr<Printer> openPrinter(const QString& name, const PrintRequest& request) override;
    PrintCorrection correction(const QString& name) override;
    void setCorrection(const QString& name, const PrintCorrection& correction) override;
    void showPrinterDialog(QWidget* owner, const QString& name) override;

private:
    QString settingsPath_;
};

} // namespace platform
