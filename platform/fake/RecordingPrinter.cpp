/*
 * Stands in for a real printer by turning print calls into a list that can be examined afterwards.
 * Drawing methods fill a PrintCall and hand it to record, which appends it to the RecordedDocument
 * while the printer is active. FakePrintSystem creates one document per opened printer and keeps a
 * shared pointer to it, so the record outlives the printer. A gate can hold back the default
 * printer's name to imitate a print system that does not answer.
 */
#include "RecordingPrinter.h"

#include <chrono>
#include <condition_variable>
#include <mutex>

namespace platform::fake {

std::vector<PrintCall> RecordedDocument::callsOf(PrintCall::Kind kind) const
{
    std::vector<PrintCall> out;
    for (const PrintCall& call : calls)
        if (call.kind == kind)
            out.push_back(call);
    return out;
}

QStringList RecordedDocument::texts() const
{
    QStringList out;
    for (const PrintCall& call : calls)
        if (call.kind == PrintCall::Kind::Text)
            out << call.text;
    return out;
}

int RecordedDocument::pageCount() const
{
    // The first page needs no NewPage call, so two such calls mean three pages and an empty
    // document counts as one.
    return 1 + int(callsOf(PrintCall::Kind::NewPage).size());
}

RecordingPrinter::RecordingPrinter(QString name, QSizeF printable, std::shared_ptr<RecordedDocument> document)
    : document_(document ? std::move(document) : std::make_shared<RecordedDocument>()), printable_(printable)
{
    document_->printer = std::move(name);
}

void RecordingPrinter::record(PrintCall call)
{
    // Calls made after endDoc are dropped here, though the setters still update the font and
    // colour.
    if (active_)
        document_->calls.push_back(std::move(call));
}

void RecordingPrinter::setFont(const QString& family, double pointSize)
{
    fontFamily_ = family;
    fontSize_ = pointSize;
    PrintCall call;
    call.kind = PrintCall::Kind::Font;
    call.text = family;
    call.size = pointSize;
    record(call);
}

void RecordingPrinter::setForeColor(const QColor& colour)
{
    foreColor_ = colour;
    PrintCall call;
    call.kind = PrintCall::Kind::ForeColor;
    call.colour = colour;
    record(call);
}

void RecordingPrinter::setLineWidth(double mm)
{
    PrintCall call;
    call.kind = PrintCall::Kind::LineWidth;
    call.size = mm;
    record(call);
}

void RecordingPrinter::printLine(const QString& text)
{
    PrintCall call;
    call.kind = PrintCall::Kind::Text;
    call.text = text;
    // The position is taken before the cursor moves. Text printed at (10, 20) with a height of 5
    // is recorded there, and the next line starts at (0, 25).
    call.at = QPointF(currentX_, currentY_);
    call.colour = foreColor_;
    call.fontFamily = fontFamily_;
    call.fontSize = fontSize_;
    record(call);
    currentX_ = 0.0;
    currentY_ += textHeight();
}

void RecordingPrinter::line(const QPointF& fromMm, const QPointF& toMm, const QColor& colour)
{
    PrintCall call;
    call.kind = PrintCall::Kind::Line;
    call.at = fromMm;
    call.to = toMm;
    // An invalid colour stands for the current foreground colour, so the record holds the colour
    // in effect.
    call.colour = colour.isValid() ? colour : foreColor_;
    record(call);
}

void RecordingPrinter::rectangle(const QRectF& mm, const QColor& colour)
{
    PrintCall call;
    call.kind = PrintCall::Kind::Rectangle;
    call.rect = mm;
    call.colour = colour.isValid() ? colour : foreColor_;
    record(call);
}

void RecordingPrinter::drawPicture(const QImage& picture, const QRectF& targetMm, const QRect& sourcePx)
{
    PrintCall call;
    call.kind = PrintCall::Kind::Picture;
    call.rect = targetMm;
    // Only the picture's size is kept, not its pixels.
    call.pictureSize = picture.size();
    call.source = sourcePx;
    record(call);
}

void RecordingPrinter::newPage()
{
    PrintCall call;
    call.kind = PrintCall::Kind::NewPage;
    record(call);
    currentX_ = 0.0;
    currentY_ = 0.0;
}

// A failed start is reported on every call. Otherwise the first call closes the document and
// returns failOnEnd, and later ones return None.
PrintFailure RecordingPrinter::endDoc()
{
    if (startFailed_)
        return PrintFailure::CannotStart;
    if (!active_)
        return PrintFailure::None;
    active_ = false;
    document_->ended = true;
    return failOnEnd;
}

std::unique_ptr<Printer> FakePrintSystem::openPrinter(const QString& name, const PrintRequest& request)
{
    auto document = std::make_shared<RecordedDocument>();
    document->request = request;
    documents.push_back(document);
    QSizeF area = printable;
    // A printable area set by the test is used as it is, whatever the orientation. Otherwise the
    // paper size applies, and landscape turns 210 by 297 into 297 by 210.
    if (area.isEmpty()) {
        area = paperSizeMm(request.paper.value_or(PaperSize::A4));
        if (request.orientation == Orientation::Landscape)
            area.transpose();
    }
    auto printer = std::make_unique<RecordingPrinter>(name, area, document);
    if (cannotStart)
        printer->failToStart();
    // The new document is already counted, so failFrom = 2 spares the first document and fails the
    // second and later ones.
    printer->failOnEnd = int(documents.size()) >= failFrom ? failOnEnd : PrintFailure::None;
    return printer;
}

// Held by shared pointer, so a question still waiting keeps its gate alive after answer() lets go
// of it.
struct FakePrintSystem::Gate {
    std::mutex mutex;
    std::condition_variable opened;
    bool open = false;
};

void FakePrintSystem::stopAnswering()
{
    // Releases those waiting on an earlier gate, which nothing could open once gate_ is replaced.
    answer();
    gate_ = std::make_shared<Gate>();
}

void FakePrintSystem::answer()
{
    if (!gate_)
        return;
    {
        // Setting the flag under the lock keeps a waiter from missing the wake-up between its test
        // and its sleep.
        std::lock_guard lock(gate_->mutex);
        gate_->open = true;
    }
    gate_->opened.notify_all();
    gate_.reset();
}

QString FakePrintSystem::defaultPrinterName()
{
    if (gate_) {
        std::unique_lock lock(gate_->mutex);
        // This wait is bounded: after lateAnswerMs the name is returned even if the gate is still
        // closed.
        gate_->opened.wait_for(lock, std::chrono::milliseconds(lateAnswerMs), [this] { return gate_->open; });
    }
    return defaultPrinter;
}

std::function<QString()> FakePrintSystem::defaultPrinterQuestion()
{
    if (!gate_)
        return PrintSystem::defaultPrinterQuestion();
    // The gate and the name are captured by value, so the question can run on another thread
    // without touching this object. It waits without limit and gives the name as it was when the
    // question was made.
    return [gate = gate_, name = defaultPrinter] {
        std::unique_lock lock(gate->mutex);
        gate->opened.wait(lock, [&] { return gate->open; });
        return name;
    };
}

} // namespace platform::fake
