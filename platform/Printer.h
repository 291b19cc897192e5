#pragma once
// The album's printer object and the one entry point every printing command goes through.
//
// A printing command describes its page with the calls of `Printer` (millimetres from the
// top-left corner of the printable area, fonts in points, the classic 16-colour palette) inside
// a drawing function, and hands that function to `printDocument`:
//
//     platform::PrintRequest request;
//     request.paper = platform::PaperSize::A4;               // nullopt: the printer's own setting
//     request.orientation = platform::Orientation::Portrait; // nullopt: the printer's own setting
//     request.jobTitle = QStringLiteral("設定印刷");
//     platform::PrintOutcome outcome = platform::printDocument(services, window, request,
//         [&](platform::Printer& p) {
//             p.setFont(QStringLiteral("ＭＳ ゴシック"), 9);
//             p.setForeColor(platform::paletteColor(1));
//             p.setCurrentXY(22, 2);
//             p.printLine(folder);
//             p.rectangle(QRectF(22, 8, 26, 26), Qt::black);
//             p.drawPicture(image, QRectF(22, 8, 26, 20));
//         });
//
// printDocument prints on the default printer with that printer's position correction
// applied, asks the print system what became of the job, and on any failure (no printer, a
// printer that cannot start, a job the queue rejects, holds or keeps in a stopped queue) shows a
// Japanese message naming the printer and offers to save the same output as a PDF file instead;
// on OK it shows the save dialog and runs `draw` again on a PDF writer. So `draw` may run twice
// and must draw the whole document each time from the data it captured (it must not consume
// anything). The caller calls neither endDoc nor anything else after draw: printDocument ends
// the document. Nothing is shown when printing worked.
//
// Tests put a fake::FakePrintSystem (platform/fake/RecordingPrinter.h) into Services::printing;
// it hands out RecordingPrinters that keep every call with its millimetre arguments.

#include "OffThreadCall.h"

#include <QColor>
#include <QImage>
#include <QPointF>
#include <QRect>
#include <QRectF>
#include <QSizeF>
#include <QString>

#include <functional>
#include <memory>
#include <optional>

class QWidget;

namespace platform {

struct Services;

// The papers the album prints on. B5 is the Japanese B5 (182 × 257 mm), the postcard is the
// Japanese postcard (100 × 148 mm).
enum class PaperSize { A4, B5, A5, Postcard };
enum class Orientation { Portrait, Landscape };

// Width and height of the paper in millimetres, portrait.
QSizeF paperSizeMm(PaperSize paper);

// The classic 16-colour palette by number: 0 black, 1 dark blue (0, 0, 128), 2 dark green,
// 3 dark cyan, 4 dark red, 5 dark magenta, 6 dark yellow, 7 light grey, 8 dark grey, 9 blue,
// 10 green, 11 cyan, 12 red, 13 magenta, 14 yellow, 15 white. Numbers outside 0..15 wrap.
QColor paletteColor(int index);

// A printer's measured error and its cure: a placement at x millimetres is printed at
// offsetXMm + x × scaleX (likewise for y), and a width w is printed as w × scaleX. Zero and
// one by default, so nothing moves.
struct PrintCorrection {
    double offsetXMm = 0.0;
    double offsetYMm = 0.0;
    double scaleX = 1.0;
    double scaleY = 1.0;

    QPointF map(const QPointF& mm) const { return {offsetXMm + mm.x() * scaleX, offsetYMm + mm.y() * scaleY}; }
    QRectF map(const QRectF& mm) const { return {map(mm.topLeft()), QSizeF(mm.width() * scaleX, mm.height() * scaleY)}; }
    bool isIdentity() const { return offsetXMm == 0.0 && offsetYMm == 0.0 && scaleX == 1.0 && scaleY == 1.0; }
    // The correction is measured on the calibration sheet, a portrait page, so it is in the
    // paper's own axes. A landscape page reaches the paper turned a quarter counter-clockwise:
    // its x runs up the paper from the bottom of the printable area, its y across the paper
    // from the left. The same correction in the axes of such a page, whose printable area is
    // printableWidthMm wide (the printable area's height on the paper).
    PrintCorrection turnedForLandscape(double printableWidthMm) const
    {
        // Paper x is page y; paper y is printableWidthMm - page x, so the paper's scale down
        // the paper keeps the paper's top (page x = printableWidthMm) in place.
        return {printableWidthMm * (1.0 - scaleY) - offsetYMm, offsetXMm, scaleY, scaleX};
    }
    friend bool operator==(const PrintCorrection&, const PrintCorrection&) = default;
};

// The limits a typed correction must keep: ±10 mm and 0.9 to 1.1.
constexpr double kMaxCorrectionOffsetMm = 10.0;
constexpr double kMinCorrectionScale = 0.9;
constexpr double kMaxCorrectionScale = 1.1;
bool isValidCorrection(const PrintCorrection& correction);

// One printed document: its paper and orientation (nullopt keeps the printer's own setting)
// and the title the job carries in the print queue.
struct PrintRequest {
    std::optional<PaperSize> paper;
    std::optional<Orientation> orientation;
    QString jobTitle;
    // Where the save dialog of the PDF offer starts; the home folder when empty.
    QString pdfFolder;
};

// Why a document did not print, as the message tells it.
enum class PrintFailure {
    None,
    NoPrinter,        // no printer is installed (or the print system is not running)
    CannotStart,      // the printer could not begin a document
    Rejected,         // the queue did not accept the job
    QueueStopped,     // the queue took the job but is stopped: it waits and does not print
    Held,             // the queue holds the job
    Cancelled,        // the queue cancelled or aborted the job
    WriteFailed,      // the output file could not be written (PDF)
    NoAnswer,         // the print server stopped answering about the printer or the job
};

// The printer object. Coordinates and sizes are millimetres from the top-left corner of the
// printable area; for the PDF writer that corner is the paper's corner. The printer object of a
// print system applies its printer's PrintCorrection to every placement; what a caller passes
// (and what a RecordingPrinter records) is the uncorrected millimetres.
class Printer {
public:
    virtual ~Printer() = default;

    // The printer's device name ("" for none); the file path for the PDF writer.
    virtual QString deviceName() const = 0;
    // Width and height of the printable area in millimetres, in the page's orientation.
    virtual QSizeF printableSizeMm() const = 0;
    // Where the printable area's corner lies on the paper: the printer's left and top margins.
    virtual QPointF printableOriginMm() const { return {}; }

    // Font for the following text, by family name (the album's "ＭＳ ゴシック" and "ＭＳ 明朝"
    // find the installed Japanese fonts) and size in points. Default "ＭＳ ゴシック" 10 pt.
    virtual void setFont(const QString& family, double pointSize) = 0;
    // Colour of the following text and of lines drawn without a colour of their own. Black at first.
    virtual void setForeColor(const QColor& colour) = 0;
    // Width of lines and rectangle outlines in millimetres; 0 (the default) is the thinnest line
    // the device draws.
    virtual void setLineWidth(double mm) = 0;

    // The text position: where the next printLine puts the top-left corner of its text.
    double currentX() const { return currentX_; }
    double currentY() const { return currentY_; }
    void setCurrentX(double mm) { currentX_ = mm; }
    void setCurrentY(double mm) { currentY_ = mm; }
    void setCurrentXY(double xMm, double yMm) { currentX_ = xMm; currentY_ = yMm; }

    // Height of a text line in the current font, in millimetres.
    virtual double textHeight() const = 0;
    // Width of the text in the current font, in millimetres.
    virtual double textWidth(const QString& text) const = 0;

    // Prints one line of text with its top-left corner at the text position, then moves the
    // text position to the left edge (x 0) of the next line (y + textHeight()).
    virtual void printLine(const QString& text) = 0;
    // A straight line; an invalid colour means the fore colour.
    virtual void line(const QPointF& fromMm, const QPointF& toMm, const QColor& colour = QColor()) = 0;
    // A rectangle outline; an invalid colour means the fore colour.
    virtual void rectangle(const QRectF& mm, const QColor& colour = QColor()) = 0;
    // The picture's source rectangle (the whole picture when null) stretched into the target.
    virtual void drawPicture(const QImage& picture, const QRectF& targetMm, const QRect& sourcePx = QRect()) = 0;
    // Ends the page and starts a new one.
    virtual void newPage() = 0;

    // Ends the document and hands it to the printer (or writes the file). Returns what went
    // wrong, PrintFailure::None when the document was printed or written. A printer that could
    // not start ignores every call and reports CannotStart here.
    virtual PrintFailure endDoc() = 0;
    // True while the printer can take drawing calls (it started and has not ended).
    virtual bool isActive() const = 0;

protected:
    double currentX_ = 0.0;
    double currentY_ = 0.0;
};

// Creates a PDF writer: the same calls, onto a PDF of the true paper size whose origin is the
// paper's corner. With no paper given it uses A4, with no orientation portrait. A correction
// moves the placements as on a printer (the PDF offered after a failed print has none).
std::unique_ptr<Printer> makePdfPrinter(const QString& path, const PrintRequest& request,
                                        const PrintCorrection& correction = PrintCorrection());

// A few seconds: a print server that runs but does not answer (stopped, or a hung network
// printer) otherwise holds a question for two minutes.
constexpr int kPrintSystemTimeoutMs = 3000;

// The print system: the default printer, printer objects on it, its stored corrections and
// its settings dialog. Services::printing holds one.
class PrintSystem {
public:
    virtual ~PrintSystem() = default;
    // The default printer's device name, or "" when no printer is installed.
    virtual QString defaultPrinterName() = 0;
    // The same question as one that runs on another thread (see askDefaultPrinter) and may be
    // left waiting there after this object is gone, when the print server does not answer: it
    // uses nothing of this object but what it holds itself. The default asks
    // defaultPrinterName, which suits print systems that answer at once.
    virtual std::function<QString()> defaultPrinterQuestion()
    {
        return [this] { return defaultPrinterName(); };
    }
    // How long a command waits for the print system to answer before it gives up on it.
    int answerTimeoutMs = kPrintSystemTimeoutMs;
    // The questions for the default printer, one at a time (see askDefaultPrinter).
    QuestionLane defaultPrinterLane;
    // A printer object on the named printer, set up for the request, drawing with the
    // correction stored for that printer. Never null: a printer that cannot start is returned
    // inactive and reports CannotStart from endDoc.
    virtual std::unique_ptr<Printer> openPrinter(const QString& name, const PrintRequest& request) = 0;
    // The stored correction of a printer (identity when none is stored) and its change.
    virtual PrintCorrection correction(const QString& name) = 0;
    virtual void setCorrection(const QString& name, const PrintCorrection& correction) = 0;
    // Shows the settings dialog of the named printer; returns when the user closes it, with
    // None, or without showing it: NoAnswer when the print system did not answer within
    // answerTimeoutMs, CannotStart when it does not know the printer.
    virtual PrintFailure showPrinterDialog(QWidget* owner, const QString& name) = 0;
};

enum class PrintStatus {
    Printed,       // the printer took the document
    SavedAsPdf,    // printing failed and the user saved the output as a PDF file
    NotPrinted,    // printing failed and the user declined the PDF, or the PDF could not be written
};

struct PrintOutcome {
    PrintStatus status = PrintStatus::NotPrinted;
    PrintFailure failure = PrintFailure::None;  // why printing failed, None when it printed
    QString printer;                            // the printer used, "" when there was none
    QString pdfPath;                            // the PDF written, when SavedAsPdf
};

// The default printer's name, asked of the print system off the interface thread for at most
// its answerTimeoutMs, the window painting meanwhile: "" when there is no default printer, when
// the print system is not running, and when it did not answer in time. answered, when given, is
// set false only in the last case, so that the user can be told the print system is hung rather
// than that there is no printer.
QString askDefaultPrinter(PrintSystem* printing, bool* answered = nullptr);

// Prints the document that draw describes on the default printer (see the top of this file).
// owner is the window the messages and the save dialog belong to.
PrintOutcome printDocument(const Services& services, QWidget* owner, const PrintRequest& request,
                           const std::function<void(Printer&)>& draw);

// What the PDF offer after a failed print holds when it is more than the document that failed
// (the further sheets of a command that prints one job per sheet, which are not sent once one
// failed): draw describes the whole PDF, question replaces the message's closing question.
struct PdfOffer {
    std::function<void(Printer&)> draw;
    QString question;
};
PrintOutcome printDocument(const Services& services, QWidget* owner, const PrintRequest& request,
                           const std::function<void(Printer&)>& draw, const PdfOffer& offer);

// The messages of printDocument, for tests and for the correction window.
namespace printtexts {
QString failureTitle();                                           // "印刷エラー"
// The failure message naming the printer, ending with the PDF question;
// question replaces the closing one when given.
QString failureMessage(PrintFailure failure, const QString& printer, const QString& question = QString());
// The same message without its question (where there is nothing to offer).
QString failureReason(PrintFailure failure, const QString& printer);
QString pdfDialogTitle();                                         // "印刷内容をPDFファイルとして保存します。"
QString pdfFilterName();                                          // "PDFファイル(PDF)"
QString pdfWriteFailed(const QString& path);
// Asked when the chosen name gets ".pdf" added and a file of that name exists.
QString overwriteQuestion(const QString& name);
QString printerSetupTitle(const QString& printer);                 // "プリンター設定 － name"
} // namespace printtexts

} // namespace platform
