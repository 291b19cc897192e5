#pragma once
// A printer object for tests that records every call with its millimetre arguments, and a
// print system that hands such printers out, keeps what each document recorded and can be
// told to fail like a real printer.

#include "../Printer.h"

#include <QMap>
#include <QStringList>

#include <memory>
#include <vector>

namespace platform::fake {

struct PrintCall {
    enum class Kind { Font, ForeColor, LineWidth, Text, Line, Rectangle, Picture, NewPage };
    Kind kind = Kind::Text;
    QString text;         // Text: the line; Font: the family
    double size = 0.0;    // Font: points; LineWidth: millimetres
    QColor colour;        // ForeColor; Text, Line, Rectangle: the colour used (fore colour when none was given)
    QPointF at;           // Text: the text position; Line: the start
    QPointF to;           // Line: the end
    QRectF rect;          // Rectangle; Picture: the target
    QSize pictureSize;    // Picture: the picture's own size
    QRect source;         // Picture: the source rectangle as passed (null for the whole picture)
    QString fontFamily;   // Text: the font in use
    double fontSize = 0.0;
};

// What one document received, in order.
struct RecordedDocument {
    QString printer;
    PrintRequest request;
    std::vector<PrintCall> calls;
    bool ended = false;

    std::vector<PrintCall> callsOf(PrintCall::Kind kind) const;
    QStringList texts() const;       // the printed lines in order
    int pageCount() const;           // 1 + the new pages
};

class RecordingPrinter final : public Printer {
public:
    // printable: the printable area in millimetres. The text height is one em of the font
    // (point size × 25.4 / 72 mm) and a text is 0.5 em wide per character, so tests can
    // compute positions.
    explicit RecordingPrinter(QString name = QStringLiteral("Recording Printer"),
                              QSizeF printable = QSizeF(210, 297),
                              std::shared_ptr<RecordedDocument> document = nullptr);

    // Makes endDoc report this (a printer that starts but whose job fails).
    PrintFailure failOnEnd = PrintFailure::None;
    // Makes the printer inactive from the start, as one that cannot begin.
    void failToStart() { active_ = false; startFailed_ = true; }

    const RecordedDocument& document() const { return *document_; }

    QString deviceName() const override { return document_->printer; }
    QSizeF printableSizeMm() const override { return printable_; }
    void setFont(const QString& family, double pointSize) override;
    void setForeColor(const QColor& colour) override;
    void setLineWidth(double mm) override;
    double textHeight() const override { return fontSize_ * 25.4 / 72.0; }
    double textWidth(const QString& text) const override { return textHeight() * 0.5 * text.size(); }
    void printLine(const QString& text) override;
    void line(const QPointF& fromMm, const QPointF& toMm, const QColor& colour) override;
    void rectangle(const QRectF& mm, const QColor& colour) override;
    void drawPicture(const QImage& picture, const QRectF& targetMm, const QRect& sourcePx) override;
    void newPage() override;
    PrintFailure endDoc() override;
    bool isActive() const override { return active_; }

private:
    void record(PrintCall call);

    std::shared_ptr<RecordedDocument> document_;
    QSizeF printable_;
    QString fontFamily_ = QStringLiteral("ＭＳ ゴシック");
    double fontSize_ = 10.0;
    QColor foreColor_ = Qt::black;
    bool active_ = true;
    bool startFailed_ = false;
};

class FakePrintSystem final : public PrintSystem {
public:
    // The default printer's name; "" stands for no printer installed.
    QString defaultPrinter = QStringLiteral("Fake Printer");
    // How the printers handed out fail: at start, or at the end of the document.
    bool cannotStart = false;
    PrintFailure failOnEnd = PrintFailure::None;
    // The first document (counting from 1) that fails at its end; those before it print.
    int failFrom = 1;
    // The printable area of the printers handed out; the paper of the request when empty.
    QSizeF printable;

    // Every document opened, in order.
    std::vector<std::shared_ptr<RecordedDocument>> documents;
    const RecordedDocument& last() const { return *documents.back(); }
    // The printers whose settings dialog was shown.
    QStringList dialogsShown;
    QMap<QString, PrintCorrection> corrections;

private:
    struct Gate;
    std::shared_ptr<Gate> gate_;
public:

    ~FakePrintSystem() override { answer(); }
    QString defaultPrinterName() override;
    // Makes the question for the default printer wait without an answer, as a print server
    // that runs but does not answer, until answer() (or the fake's end); asked on the calling
    // thread, it answers after lateAnswerMs.
    void stopAnswering();
    void answer();
    std::function<QString()> defaultPrinterQuestion() override;
    int lateAnswerMs = 5000;
    std::unique_ptr<Printer> openPrinter(const QString& name, const PrintRequest& request) override;
    PrintCorrection correction(const QString& name) override { return corrections.value(name); }
    void setCorrection(const QString& name, const PrintCorrection& correction) override
    {
        corrections.insert(name, correction);
    }
    // What showPrinterDialog reports; the dialog counts as shown only with None.
    PrintFailure dialogFailure = PrintFailure::None;
    PrintFailure showPrinterDialog(QWidget*, const QString& name) override
    {
        if (dialogFailure == PrintFailure::None)
            dialogsShown << name;
        return dialogFailure;
    }
};

} // namespace platform::fake
