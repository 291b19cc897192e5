/*
 * Takes a print job from the question for the default printer to its outcome, and turns a failed
 * job into a PDF when the user agrees. printDocument gets the name from askDefaultPrinter, opens a
 * printer on it, runs the drawing function and takes the verdict from endDoc; success returns
 * without a dialog. A failure goes on to the message worded by printtexts, then to the save dialog
 * and a PDF writer. One PrintOutcome is filled along the way, so every early return hands back
 * what is known so far.
 */
#include "Printer.h"

#include <QCoreApplication>

#include "Dialogs.h"
#include "FileDialogs.h"
#include "OffThreadCall.h"
#include "Services.h"

#include <QDir>
#include <QFileInfo>

namespace platform {

QSizeF paperSizeMm(PaperSize paper)
{
    switch (paper) {
    case PaperSize::A4: return {210, 297};
    case PaperSize::B5: return {182, 257};
    case PaperSize::A5: return {148, 210};
    case PaperSize::Postcard: return {100, 148};
    }
    // Reached only by a value outside the enumerators, which then counts as A4.
    return {210, 297};
}

QColor paletteColor(int index)
{
    static const QRgb palette[16] = {
        0x000000, 0x000080, 0x008000, 0x008080, 0x800000, 0x800080, 0x808000, 0xC0C0C0,
        0x808080, 0x0000FF, 0x00FF00, 0x00FFFF, 0xFF0000, 0xFF00FF, 0xFFFF00, 0xFFFFFF,
    };
    // The remainder of a negative index is negative in C++, so 16 is added before the second
    // remainder: -1 gives -1, then 15 (white), and 17 gives 1 (dark blue).
    return QColor(palette[((index % 16) + 16) % 16]);
}

bool isValidCorrection(const PrintCorrection& c)
{
    // Both limits are inclusive. NaN fails every comparison, so it is refused here too.
    const auto offsetOk = [](double v) { return v >= -kMaxCorrectionOffsetMm && v <= kMaxCorrectionOffsetMm; };
    const auto scaleOk = [](double v) { return v >= kMinCorrectionScale && v <= kMaxCorrectionScale; };
    return offsetOk(c.offsetXMm) && offsetOk(c.offsetYMm) && scaleOk(c.scaleX) && scaleOk(c.scaleY);
}

namespace printtexts {

QString failureTitle()
{
    return QCoreApplication::translate("Printing", "印刷エラー");
}

QString failureMessage(PrintFailure failure, const QString& printer, const QString& question)
{
    const QString reason = failureReason(failure, printer);
    if (!question.isEmpty())
        return reason + QStringLiteral("\n\n") + question;
    return reason + QCoreApplication::translate("Printing", "\n\n同じ内容をPDFファイルとして保存しますか？");
}

QString failureReason(PrintFailure failure, const QString& printer)
{
    QString reason;
    switch (failure) {
    // None shares the missing-printer text only so that each enumerator has a case; printDocument
    // returns before the message when nothing failed. There is no default branch, so a new failure
    // without a case would leave the reason empty.
    case PrintFailure::None:
    case PrintFailure::NoPrinter:
        reason = QCoreApplication::translate("Printing", "プリンターが見つからないため、印刷できませんでした。\n"
                                                         "プリンターが設定されているか、印刷システムが動いているかを確かめてください。");
        break;
    case PrintFailure::CannotStart:
        reason = QCoreApplication::translate("Printing", "プリンター「%1」で印刷を始められませんでした。").arg(printer);
        break;
    case PrintFailure::Rejected:
        reason = QCoreApplication::translate("Printing", "プリンター「%1」が印刷ジョブを受け付けませんでした。").arg(printer);
        break;
    case PrintFailure::QueueStopped:
        reason = QCoreApplication::translate("Printing", "プリンター「%1」は停止しています。\n"
                                                         "印刷ジョブは待ち行列に残り、プリンターが再開されるまで印刷されません。")
                     .arg(printer);
        break;
    case PrintFailure::Held:
        reason = QCoreApplication::translate("Printing", "プリンター「%1」の印刷ジョブは保留されています。\n"
                                                         "保留が解除されるまで印刷されません。")
                     .arg(printer);
        break;
    case PrintFailure::Cancelled:
        reason = QCoreApplication::translate("Printing", "プリンター「%1」の印刷ジョブは中止されました。").arg(printer);
        break;
    case PrintFailure::WriteFailed:
        reason = QCoreApplication::translate("Printing", "プリンター「%1」への印刷データを作れませんでした。").arg(printer);
        break;
    case PrintFailure::NoAnswer:
        // Without a name the print system did not even say which printer is the default.
        reason = printer.isEmpty()
            ? QCoreApplication::translate("Printing", "印刷システムが応答しないため、印刷できませんでした。")
            : QCoreApplication::translate("Printing", "プリンター「%1」の印刷システムが応答しません。").arg(printer);
        break;
    }
    return reason;
}

QString pdfDialogTitle()
{
    return QCoreApplication::translate("Printing", "印刷内容をPDFファイルとして保存します。");
}

QString pdfFilterName()
{
    return QCoreApplication::translate("Printing", "PDFファイル(PDF)");
}

QString pdfWriteFailed(const QString& path)
{
    return QCoreApplication::translate("Printing", "PDFファイル「%1」を保存できませんでした。").arg(path);
}

QString overwriteQuestion(const QString& name)
{
    return QCoreApplication::translate("Printing", "「%1」は既にあります。\n置き換えますか？").arg(name);
}

QString printerSetupTitle(const QString& printer)
{
    return QCoreApplication::translate("Printing", "プリンター設定 － %1").arg(printer);
}

} // namespace printtexts

namespace {

QString suggestedPdfName(const QString& jobTitle)
{
    // A job title is free text, so slashes must go or the name would read as a path: "a/b" becomes
    // "a_b.pdf". An empty title, "." or ".." gives no usable name and falls back to a fixed word.
    QString name = jobTitle.trimmed();
    name.replace(QLatin1Char('/'), QLatin1Char('_'));
    if (name.isEmpty() || name == QStringLiteral(".") || name == QStringLiteral(".."))
        name = QCoreApplication::translate("Printing", "印刷");
    return name + QStringLiteral(".pdf");
}

} // namespace

QString askDefaultPrinter(PrintSystem* printing, bool* answered)
{
    // Set before the null check, so that a missing print system counts as an answer and is
    // reported as NoPrinter, not NoAnswer.
    if (answered)
        *answered = true;
    if (!printing)
        return QString();
    // The result is shared with the lambda because the question may still be running after the
    // timeout, when this function has returned; a reference to a local would then be written after
    // its end. For the same reason the question is captured by value.
    auto name = std::make_shared<QString>();
    std::function<QString()> question = printing->defaultPrinterQuestion();
    if (!printing->defaultPrinterLane.run([name, question] { *name = question(); }, printing->answerTimeoutMs)) {
        if (answered)
            *answered = false;
        return QString();
    }
    // Read only when run reported an answer in time; after a timeout the other thread may still
    // write to it.
    return *name;
}

PrintOutcome printDocument(const Services& services, QWidget* owner, const PrintRequest& request,
                           const std::function<void(Printer&)>& draw)
{
    // An empty offer has neither question nor draw, so the standard closing question and the same
    // draw function are used for the PDF.
    return printDocument(services, owner, request, draw, PdfOffer{});
}

PrintOutcome printDocument(const Services& services, QWidget* owner, const PrintRequest& request,
                           const std::function<void(Printer&)>& draw, const PdfOffer& offer)
{
    PrintOutcome outcome;
    PrintSystem* printing = services.printing;
    bool answered = true;
    outcome.printer = askDefaultPrinter(printing, &answered);
    if (outcome.printer.isEmpty()) {
        // An empty name has two causes, told apart by answered: nothing is installed, or the print
        // system stayed silent.
        outcome.failure = answered ? PrintFailure::NoPrinter : PrintFailure::NoAnswer;
    } else {
        std::unique_ptr<Printer> printer = printing->openPrinter(outcome.printer, request);
        if (printer->isActive())
            draw(*printer);
        // Called for an inactive printer as well, since that is where a printer that could not
        // start reports CannotStart.
        outcome.failure = printer->endDoc();
        if (outcome.failure == PrintFailure::None) {
            outcome.status = PrintStatus::Printed;
            return outcome;
        }
    }

    // Printing failed: say so, naming the printer, and offer the same output as a PDF file.
    if (!services.dialogs)
        return outcome;
    const MessageRequest question{printtexts::failureMessage(outcome.failure, outcome.printer, offer.question),
                                  printtexts::failureTitle(), Buttons::OkCancel, Icon::Exclamation, 0};
    // Declining leaves the status at its default NotPrinted, with the failure and printer already
    // filled in.
    if (services.dialogs->message(owner, question) != Answer::Ok || !services.fileDialogs)
        return outcome;

    SaveRequest save;
    save.owner = owner;
    save.filterName = printtexts::pdfFilterName();
    save.filterPatterns = QStringLiteral("*.pdf");
    save.title = printtexts::pdfDialogTitle();
    save.initialFolder = request.pdfFolder.isEmpty() ? QDir::homePath() : request.pdfFolder;
    save.initialPath = suggestedPdfName(request.jobTitle);
    save.flags = OFN_OVERWRITEPROMPT | OFN_HIDEREADONLY | OFN_PATHMUSTEXIST;
    QString path;
    // Ends only with a name that has the .pdf suffix, or returns on cancel. "a.PDF" is kept as
    // typed; "a" becomes "a.pdf" and is accepted at once if no such file exists, otherwise only
    // after the question below.
    for (;;) {
        const SaveResult chosen = services.fileDialogs->save(save);
        if (!chosen.accepted || chosen.path.isEmpty())
            return outcome;
        path = chosen.path;
        if (path.endsWith(QStringLiteral(".pdf"), Qt::CaseInsensitive))
            break;
        // The dialog confirmed the name as typed; the file written gets ".pdf" added, so an
        // existing file of that name is asked about here.
        path += QStringLiteral(".pdf");
        if (!QFileInfo::exists(path))
            break;
        const MessageRequest overwrite{printtexts::overwriteQuestion(QFileInfo(path).fileName()),
                                       QCoreApplication::translate("Printing", "確認"), Buttons::OkCancel, Icon::Exclamation, 1};
        if (services.dialogs->message(owner, overwrite) == Answer::Ok)
            break;
        // After a refusal the dialog opens again on the completed name, so the user sees which
        // file was in the way and can change it.
        save.initialPath = path;
    }

    std::unique_ptr<Printer> pdf = makePdfPrinter(path, request);
    // When the offer has its own draw, it describes the whole PDF; otherwise the original draw
    // runs again from the start.
    if (pdf->isActive())
        (offer.draw ? offer.draw : draw)(*pdf);
    if (pdf->endDoc() != PrintFailure::None) {
        // The failure in the outcome stays the printer's, not the PDF writer's; the lost PDF shows
        // only in this message and in the status NotPrinted.
        services.dialogs->message(owner, errorMessage(printtexts::pdfWriteFailed(path), QCoreApplication::translate("Printing", "エラー")));
        return outcome;
    }
    // The failure is kept beside this status, so callers must look at the status, not at the
    // failure, to learn whether the output was saved.
    outcome.status = PrintStatus::SavedAsPdf;
    outcome.pdfPath = path;
    return outcome;
}

} // namespace platform
