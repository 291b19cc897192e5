// The one entry point of every printing command: printing on the default printer, and on
// every kind of failure the message naming the printer and the offer of the same output as a
// PDF file.

#include "platform/Printer.h"
#include "platform/Services.h"
#include "platform/fake/RecordingPrinter.h"
#include "platform/fake/ScriptedDialogs.h"
#include "platform/fake/ScriptedFileDialogs.h"
#include "tests/support/PrintTestSupport.h"

#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>
#include <QTimer>
#include <QWidget>
#include <gtest/gtest.h>

using namespace platform;
using platform::fake::PrintCall;

namespace {

// Wires the scripted dialogs and the fake print system into services, which holds plain pointers
// to members of this same fixture. A test sets the printer's state, queues the dialog answers in
// the order they will be asked for, and only then prints. TearDown checks that no queued answer
// was left over.
class PrintDocumentTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Trouble in a scripted dialog becomes a test failure that does not stop the test, so the
        // later checks still run.
        dialogs.onFailure = [](const QString& why) { ADD_FAILURE() << why.toStdString(); };
        fileDialogs.onFailure = dialogs.onFailure;
        services.dialogs = &dialogs;
        services.fileDialogs = &fileDialogs;
        services.printing = &printing;
        request.paper = PaperSize::A4;
        request.orientation = Orientation::Portrait;
        request.jobTitle = QStringLiteral("フォルダ一覧");
        request.pdfFolder = dir.path();
    }
    void TearDown() override
    {
        dialogs.verifyAllUsed();
        fileDialogs.verifyAllUsed();
    }

    PrintOutcome print()
    {
        // The same drawing function serves the printer and, after a failure, the PDF file, so it
        // can run more than once in one call; draws counts the runs. It sets its own font each
        // time and relies on nothing from an earlier run.
        return printDocument(services, nullptr, request, [this](Printer& p) {
            ++draws;
            p.setFont(QStringLiteral("ＭＳ ゴシック"), 12);
            p.printLine(QStringLiteral("/写真/旅行"));
            p.rectangle(QRectF(10, 20, 50, 30), paletteColor(0));
        });
    }

    QTemporaryDir dir;
    fake::ScriptedDialogs dialogs;
    fake::ScriptedFileDialogs fileDialogs;
    fake::FakePrintSystem printing;
    Services services;
    PrintRequest request;
    int draws = 0;
};

// A window that counts how often it is painted.
class PaintCounter : public QWidget {
public:
    int paints = 0;

protected:
    void paintEvent(QPaintEvent*) override { ++paints; }
};

} // namespace

// A print system that runs but does not answer is asked off the interface thread and given up
// on after its time-out, the window painting meanwhile; then the message that the print system
// does not answer (it is there, so "no printer" would send the user looking for the wrong fault)
// and the PDF offer follow.
TEST_F(PrintDocumentTest, APrintSystemThatDoesNotAnswerIsGivenUpOnWithTheWindowPainting)
{
    printing.stopAnswering();
    printing.answerTimeoutMs = 600;
    PaintCounter window;
    window.resize(120, 80);
    window.show();
    QTimer repaint;
    // The window repaints only if the interface thread keeps running its event loop while
    // printDocument waits. A blocked thread would deliver no timer ticks, and the paint count
    // would stand still.
    QObject::connect(&repaint, &QTimer::timeout, &window, [&window] { window.update(); });
    repaint.start(20);
    const int paintsBefore = window.paints;
    dialogs.expectMessage(Answer::Ok, printtexts::failureMessage(PrintFailure::NoAnswer, QString()));
    fileDialogs.expectSavePath(dir.filePath(QStringLiteral("list.pdf")));
    QElapsedTimer waited;
    waited.start();
    const PrintOutcome outcome = printDocument(services, &window, request, [](Printer& p) {
        p.printLine(QStringLiteral("/写真/旅行"));
    });
    // The 600 ms time-out must really be waited for, with 100 ms of slack; the upper bound shows
    // that the wait ends.
    EXPECT_GE(waited.elapsed(), 500);
    EXPECT_LT(waited.elapsed(), 3000);
    // A tick every 20 ms for 600 ms allows about 30 paints, so 5 leaves room for a slow machine.
    EXPECT_GE(window.paints - paintsBefore, 5) << "the window was not painted during the wait";
    // Both values are set: failure keeps the reason the printer was not used, status says how the
    // command ended.
    EXPECT_EQ(outcome.failure, PrintFailure::NoAnswer);
    EXPECT_EQ(outcome.status, PrintStatus::SavedAsPdf);
    EXPECT_TRUE(printing.documents.empty());
    // No printer was named, so none is quoted.
    EXPECT_FALSE(dialogs.messages()[0].request.text.contains(QStringLiteral("「」")));
    EXPECT_TRUE(testsupport::pdfText(outcome.pdfPath).contains(QStringLiteral("/写真/旅行")));

    // An answer that comes within the time-out is taken, however the wait went.
    printing.answer();
    printing.stopAnswering();
    // The answer arrives after 250 ms, inside the 600 ms still in force. The timer belongs to this
    // thread, so it too fires only while print() lets the event loop run.
    QTimer::singleShot(250, [this] { printing.answer(); });
    EXPECT_EQ(print().status, PrintStatus::Printed);
    EXPECT_EQ(printing.last().printer, QStringLiteral("Fake Printer"));
}

TEST_F(PrintDocumentTest, PrintsOnTheDefaultPrinterWithoutAWord)
{
    printing.defaultPrinter = QStringLiteral("事務所のプリンター");
    const PrintOutcome outcome = print();
    EXPECT_EQ(outcome.status, PrintStatus::Printed);
    EXPECT_EQ(outcome.printer, QStringLiteral("事務所のプリンター"));
    EXPECT_EQ(draws, 1);
    // Ends the test here if nothing was recorded, before last() is asked for a document.
    ASSERT_EQ(printing.documents.size(), 1u);
    const fake::RecordedDocument& doc = printing.last();
    EXPECT_TRUE(doc.ended);
    EXPECT_EQ(doc.printer, QStringLiteral("事務所のプリンター"));
    EXPECT_EQ(doc.request.jobTitle, request.jobTitle);
    EXPECT_EQ(doc.texts(), QStringList{QStringLiteral("/写真/旅行")});
    const std::vector<PrintCall> rects = doc.callsOf(PrintCall::Kind::Rectangle);
    ASSERT_EQ(rects.size(), 1u);
    EXPECT_EQ(rects[0].rect, QRectF(10, 20, 50, 30));
    EXPECT_TRUE(dialogs.messages().empty());
}

// printer, cannotStart and failOnEnd set up the fake print system; expected and expectedReason say
// what must come of it.
struct FailureCase {
    const char* name;
    QString printer;  // "" for none installed
    bool cannotStart;
    PrintFailure failOnEnd;
    PrintFailure expected;
    QString expectedReason;  // the message's first part
};

// PrintDocumentTest is already a ::testing::Test, so the parameter comes in through
// WithParamInterface; TestWithParam would add a second Test base.
class PrintFailureTest : public PrintDocumentTest, public ::testing::WithParamInterface<FailureCase> {};

// Each failure names the printer; on OK the save dialog opens and the PDF written has the page.
TEST_P(PrintFailureTest, MessageThenSameOutputAsPdf)
{
    const FailureCase& c = GetParam();
    printing.defaultPrinter = c.printer;
    printing.cannotStart = c.cannotStart;
    printing.failOnEnd = c.failOnEnd;
    const QString message = printtexts::failureMessage(c.expected, c.printer);
    // The expected message comes from printtexts itself, so the literal start and end checked here
    // are what pins its wording.
    EXPECT_TRUE(message.startsWith(c.expectedReason)) << message.toStdString();
    EXPECT_TRUE(message.endsWith(QStringLiteral("\n\n同じ内容をPDFファイルとして保存しますか？")));
    dialogs.expectMessage(Answer::Ok, message);
    const QString pdf = dir.filePath(QStringLiteral("一覧.pdf"));
    fileDialogs.expectSavePath(pdf);

    const PrintOutcome outcome = print();

    EXPECT_EQ(outcome.status, PrintStatus::SavedAsPdf);
    EXPECT_EQ(outcome.failure, c.expected);
    EXPECT_EQ(outcome.pdfPath, pdf);
    ASSERT_EQ(dialogs.messages().size(), 1u);
    const MessageRequest& asked = dialogs.messages()[0].request;
    EXPECT_EQ(asked.title, QStringLiteral("印刷エラー"));
    EXPECT_EQ(asked.buttons, Buttons::OkCancel);
    EXPECT_EQ(asked.icon, Icon::Exclamation);
    ASSERT_EQ(fileDialogs.requests().size(), 1u);
    const SaveRequest& save = fileDialogs.requests()[0];
    EXPECT_EQ(save.title, QStringLiteral("印刷内容をPDFファイルとして保存します。"));
    EXPECT_EQ(save.filterPatterns, QStringLiteral("*.pdf"));
    EXPECT_EQ(save.initialFolder, dir.path());
    // The suggested name is the job title with .pdf added; the folder is passed separately.
    EXPECT_EQ(save.initialPath, QStringLiteral("フォルダ一覧.pdf"));
    EXPECT_EQ(testsupport::pdfPageCount(pdf), 1);
    EXPECT_TRUE(testsupport::pdfText(pdf).contains(QStringLiteral("/写真/旅行")));
    // The PDF takes its paper from the request, A4 here, even in the case without a printer.
    const QSizeF media = testsupport::pdfPageSizeMm(pdf);
    EXPECT_NEAR(media.width(), 210, 0.5);
    EXPECT_NEAR(media.height(), 297, 0.5);
}

// In the last three cases the failure is reported only at the end of the job, after the page was
// drawn for the printer, so the page is drawn a second time for the PDF.
INSTANTIATE_TEST_SUITE_P(
    Failures, PrintFailureTest,
    ::testing::Values(
        FailureCase{"NoPrinter", QString(), false, PrintFailure::None, PrintFailure::NoPrinter,
                    QStringLiteral("プリンターが見つからないため、印刷できませんでした。")},
        FailureCase{"CannotStart", QStringLiteral("居間"), true, PrintFailure::None, PrintFailure::CannotStart,
                    QStringLiteral("プリンター「居間」で印刷を始められませんでした。")},
        FailureCase{"Rejected", QStringLiteral("居間"), false, PrintFailure::Rejected, PrintFailure::Rejected,
                    QStringLiteral("プリンター「居間」が印刷ジョブを受け付けませんでした。")},
        FailureCase{"Stopped", QStringLiteral("居間"), false, PrintFailure::QueueStopped, PrintFailure::QueueStopped,
                    QStringLiteral("プリンター「居間」は停止しています。")},
        FailureCase{"Held", QStringLiteral("居間"), false, PrintFailure::Held, PrintFailure::Held,
                    QStringLiteral("プリンター「居間」の印刷ジョブは保留されています。")}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(PrintDocumentTest, DecliningThePdfLeavesNothingWritten)
{
    printing.failOnEnd = PrintFailure::QueueStopped;
    dialogs.expectMessage(Answer::Cancel);
    const PrintOutcome outcome = print();
    EXPECT_EQ(outcome.status, PrintStatus::NotPrinted);
    EXPECT_EQ(outcome.failure, PrintFailure::QueueStopped);
    EXPECT_TRUE(fileDialogs.requests().empty());
    // Drawn once for the printer that failed at the end, and not again for a PDF.
    EXPECT_EQ(draws, 1);

    // Cancelling the save dialog also ends it without a file.
    dialogs.expectMessage(Answer::Ok);
    fileDialogs.expectSave(SaveResult{});
    EXPECT_EQ(print().status, PrintStatus::NotPrinted);
    // The folder starts empty and neither run saved anything, so even one file here would be a
    // leftover.
    EXPECT_TRUE(QDir(dir.path()).entryList(QDir::Files).isEmpty());
}

TEST_F(PrintDocumentTest, NameWithoutExtensionGetsPdfAndAnExistingOneIsAskedAbout)
{
    // With no default printer, print() goes to the failure message and the PDF offer.
    printing.defaultPrinter.clear();
    const QString typed = dir.filePath(QStringLiteral("list"));
    QFile existing(typed + QStringLiteral(".pdf"));
    ASSERT_TRUE(existing.open(QIODevice::WriteOnly));
    existing.write("keep");
    // Closing flushes the bytes to disk before print() comes across the file.
    existing.close();

    dialogs.expectMessage(Answer::Ok);
    fileDialogs.expectSavePath(typed);
    // The extension has to be added before the check for an existing file: "list" does not exist,
    // but list.pdf does and would be overwritten unasked. Cancel leads back to the save dialog,
    // where "other" becomes other.pdf.
    dialogs.expectMessage(Answer::Cancel, printtexts::overwriteQuestion(QStringLiteral("list.pdf")));
    fileDialogs.expectSavePath(dir.filePath(QStringLiteral("other")));
    const PrintOutcome outcome = print();
    EXPECT_EQ(outcome.status, PrintStatus::SavedAsPdf);
    EXPECT_EQ(outcome.pdfPath, dir.filePath(QStringLiteral("other.pdf")));
    ASSERT_TRUE(existing.open(QIODevice::ReadOnly));
    EXPECT_EQ(existing.readAll(), QByteArray("keep"));
    EXPECT_EQ(testsupport::pdfPageCount(outcome.pdfPath), 1);
}

TEST_F(PrintDocumentTest, PdfThatCannotBeWrittenIsReported)
{
    printing.defaultPrinter.clear();
    const QString path = QStringLiteral("/nonexistent-folder/a.pdf");
    dialogs.expectMessage(Answer::Ok);
    fileDialogs.expectSavePath(path);
    dialogs.expectMessage(Answer::Ok, printtexts::pdfWriteFailed(path));
    const PrintOutcome outcome = print();
    EXPECT_EQ(outcome.status, PrintStatus::NotPrinted);
    // The failure stays that of the printer; the PDF's own trouble shows in the status and in the
    // second message.
    EXPECT_EQ(outcome.failure, PrintFailure::NoPrinter);
}
