// Printing through a real CUPS server and its cups-pdf queue (scripts/cups-test-server.sh),
// read back from the PDF the queue wrote: placement at the typed millimetres, paper sizes,
// Japanese text, the position correction, and the failures of a real print system.

#include "platform/CupsPrintSystem.h"
#include "platform/Services.h"
#include "platform/fake/ScriptedDialogs.h"
#include "platform/fake/ScriptedFileDialogs.h"
#include "tests/support/PrintTestSupport.h"
#include "tests/support/TestSupport.h"

#include <QApplication>
#include <QDialog>
#include <QDir>
#include <QFile>
#include <QElapsedTimer>
#include <QProcess>
#include <QTemporaryDir>
#include <QTimer>
#include <QUuid>
#include <cups/cups.h>
#include <gtest/gtest.h>
#include <atomic>
#include <cerrno>
#include <chrono>
#include <thread>
#include <fcntl.h>
#include <signal.h>
#include <sys/file.h>
#include <unistd.h>

using namespace platform;
using testsupport::darkBoxMm;
using testsupport::renderPdfPage;
using testsupport::TestPrintQueue;

namespace {

QString uniqueMark()
{
    return QStringLiteral("t") + QUuid::createUuid().toString(QUuid::Id128).left(12);
}

class CupsPrinting : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(settings.isValid());
        dialogs.onFailure = [](const QString& why) { ADD_FAILURE() << why.toStdString(); };
        fileDialogs.onFailure = dialogs.onFailure;
        services.dialogs = &dialogs;
        services.fileDialogs = &fileDialogs;
        services.printing = &system;
    }
    void TearDown() override
    {
        // A question given up on still goes on in the server; it ends before the test does.
        EXPECT_TRUE(testsupport::waitUntil([this] { return !system.questionsPending(); }, 15000));
        dialogs.verifyAllUsed();
        fileDialogs.verifyAllUsed();
    }

    // Prints through the named printer (the default one when empty) and returns the PDF the
    // queue wrote, with the failure endDoc reported.
    QString printAndFetch(const PrintRequest& base, const std::function<void(Printer&)>& draw,
                          PrintFailure* failure = nullptr, const QString& printer = QString())
    {
        PrintRequest request = base;
        const QString mark = uniqueMark();
        request.jobTitle = mark;
        TestPrintQueue queue;
        std::unique_ptr<Printer> p =
            system.openPrinter(printer.isEmpty() ? system.defaultPrinterName() : printer, request);
        EXPECT_TRUE(p->isActive());
        draw(*p);
        const PrintFailure result = p->endDoc();
        if (failure)
            *failure = result;
        else
            EXPECT_EQ(result, PrintFailure::None);
        return queue.takePdf(mark);
    }

    QTemporaryDir settings;
    CupsPrintSystem system{settings.filePath(QStringLiteral("settings.ini"))};
    fake::ScriptedDialogs dialogs;
    fake::ScriptedFileDialogs fileDialogs;
    Services services;
};

struct PaperCase {
    const char* name;
    PaperSize paper;
    Orientation orientation;
    QSizeF paperMm;  // as the page is laid out (landscape: wider than high)
};

class CupsPaper : public CupsPrinting, public ::testing::WithParamInterface<PaperCase> {};

} // namespace

TEST_F(CupsPrinting, DefaultPrinterIsTheTestQueue)
{
    KESTROV_REQUIRE_CUPS();
    EXPECT_EQ(system.defaultPrinterName(), TestPrintQueue::queueName());
}

// A 50 × 30 mm rectangle at (10, 20) mm lands there, measured from the printable corner
// (the queue's minimum margins are zero), on every paper; the PDF's page is the paper.
TEST_P(CupsPaper, RectangleLandsAtTheTypedMillimetres)
{
    KESTROV_REQUIRE_CUPS();
    const PaperCase& c = GetParam();
    const QString pdf = printAndFetch(PrintRequest{c.paper, c.orientation, {}, {}},
                                      [](Printer& p) { p.rectangle(QRectF(10, 20, 50, 30), Qt::black); });
    ASSERT_FALSE(pdf.isEmpty()) << "no PDF from the queue";
    QImage page = renderPdfPage(pdf);
    QSizeF media = testsupport::pdfPageSizeMm(pdf);
    if (c.orientation == Orientation::Landscape) {
        // The queue puts a landscape page on portrait paper, its content turned a quarter
        // counter-clockwise.
        EXPECT_LT(media.width(), media.height());
        page = testsupport::turned(page, true);
        media.transpose();
    }
    // The queue's papers are whole points (its A5 is 421 points wide, 0.18 mm more than A5).
    EXPECT_NEAR(media.width(), c.paperMm.width(), 1.0);
    EXPECT_NEAR(media.height(), c.paperMm.height(), 1.0);
    testsupport::expectBoxNear(darkBoxMm(page), QRectF(10, 20, 50, 30));
}

INSTANTIATE_TEST_SUITE_P(Papers, CupsPaper,
                         ::testing::Values(PaperCase{"A4", PaperSize::A4, Orientation::Portrait, {210, 297}},
                                           PaperCase{"B5", PaperSize::B5, Orientation::Portrait, {182, 257}},
                                           PaperCase{"A5", PaperSize::A5, Orientation::Portrait, {148, 210}},
                                           PaperCase{"A5Landscape", PaperSize::A5, Orientation::Landscape, {210, 148}},
                                           PaperCase{"Postcard", PaperSize::Postcard, Orientation::Portrait, {100, 148}}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(CupsPrinting, JapaneseTextArrivesIntact)
{
    KESTROV_REQUIRE_CUPS();
    const QString pdf = printAndFetch(PrintRequest{PaperSize::A4, Orientation::Portrait, {}, {}}, [](Printer& p) {
        p.setFont(QStringLiteral("ＭＳ ゴシック"), 12);
        p.printLine(QStringLiteral("/home/写真/家族旅行・２０２４年"));
        p.setFont(QStringLiteral("ＭＳ 明朝"), 10);
        p.setForeColor(paletteColor(1));
        p.printLine(QStringLiteral("撮影日時"));
    });
    ASSERT_FALSE(pdf.isEmpty());
    const QString text = testsupport::pdfText(pdf);
    EXPECT_TRUE(text.contains(QStringLiteral("/home/写真/家族旅行・２０２４年"))) << text.toStdString();
    EXPECT_TRUE(text.contains(QStringLiteral("撮影日時"))) << text.toStdString();
}

// With x offset +2 mm and x scale 1.02 stored for the printer, the same rectangle lands at
// 12.2 mm and is 51 mm wide.
TEST_F(CupsPrinting, StoredCorrectionMovesThePrint)
{
    KESTROV_REQUIRE_CUPS();
    const QString queue = system.defaultPrinterName();
    EXPECT_EQ(system.correction(queue), PrintCorrection{});
    system.setCorrection(queue, PrintCorrection{2.0, 0.0, 1.02, 1.0});
    EXPECT_EQ(CupsPrintSystem(settings.filePath(QStringLiteral("settings.ini"))).correction(queue),
              (PrintCorrection{2.0, 0.0, 1.02, 1.0}));
    const QString pdf = printAndFetch(PrintRequest{PaperSize::A4, Orientation::Portrait, {}, {}},
                                      [](Printer& p) { p.rectangle(QRectF(10, 20, 50, 30), Qt::black); });
    ASSERT_FALSE(pdf.isEmpty());
    testsupport::expectBoxNear(darkBoxMm(renderPdfPage(pdf)), QRectF(12.2, 20, 51, 30));
}

struct CorrectionCase {
    const char* name;
    PrintRequest request;
    std::optional<CupsPrintSystem::PageSetup> setup;  // the printer setup chosen with the printer button
};

void PrintTo(const CorrectionCase& c, std::ostream* os)
{
    *os << c.name;
}

class CupsCorrectionOnPaper : public CupsPrinting, public ::testing::WithParamInterface<CorrectionCase> {};

// The correction is measured on the portrait calibration sheet, along the paper's own axes; a
// page of any orientation moves and scales along those same axes, measured on the paper as it
// comes out of the queue (a landscape page lies turned on it).
TEST_P(CupsCorrectionOnPaper, MovesAndScalesAlongThePapersOwnAxes)
{
    KESTROV_REQUIRE_CUPS();
    const CorrectionCase& c = GetParam();
    const QString queue = system.defaultPrinterName();
    if (c.setup)
        system.setSetup(queue, *c.setup);
    const auto draw = [](Printer& p) { p.rectangle(QRectF(10, 20, 50, 30), Qt::black); };
    const QString plain = printAndFetch(c.request, draw);
    ASSERT_FALSE(plain.isEmpty());
    const std::optional<QRectF> before = darkBoxMm(renderPdfPage(plain));
    ASSERT_TRUE(before);

    const PrintCorrection correction{-4.0, 1.0, 1.02, 0.97};
    system.setCorrection(queue, correction);
    const QString corrected = printAndFetch(c.request, draw);
    ASSERT_FALSE(corrected.isEmpty());
    testsupport::expectBoxNear(darkBoxMm(renderPdfPage(corrected)), correction.map(*before), 0.15);
}

INSTANTIATE_TEST_SUITE_P(
    Orientations, CupsCorrectionOnPaper,
    ::testing::Values(
        CorrectionCase{"A4Portrait", PrintRequest{PaperSize::A4, Orientation::Portrait, {}, {}}, std::nullopt},
        CorrectionCase{"A5Landscape", PrintRequest{PaperSize::A5, Orientation::Landscape, {}, {}}, std::nullopt},
        CorrectionCase{"B5Landscape", PrintRequest{PaperSize::B5, Orientation::Landscape, {}, {}}, std::nullopt},
        // A command that leaves the orientation to the printer, on a printer set up landscape.
        CorrectionCase{"LandscapeFromThePrinterSetup", PrintRequest{},
                       CupsPrintSystem::PageSetup{QSizeF(148, 210), true}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(CupsPrinting, CorrectionOutsideTheLimitsInTheFileIsNotApplied)
{
    KESTROV_REQUIRE_CUPS();
    system.setCorrection(QStringLiteral("a/b"), PrintCorrection{25.0, 0.0, 1.0, 1.0});
    EXPECT_EQ(system.correction(QStringLiteral("a/b")), PrintCorrection{});
    system.setCorrection(QStringLiteral("a/b"), PrintCorrection{-3.0, 1.5, 0.98, 1.01});
    EXPECT_EQ(system.correction(QStringLiteral("a/b")), (PrintCorrection{-3.0, 1.5, 0.98, 1.01}));
    EXPECT_EQ(system.correction(QStringLiteral("a")), PrintCorrection{});
}

struct QueueFaultCase {
    const char* name;
    QStringList breakIt;   // command and arguments, the queue name appended
    PrintFailure expected;
};

class CupsQueueFault : public CupsPrinting, public ::testing::WithParamInterface<QueueFaultCase> {};

// A queue that is stopped, holds its jobs or refuses them is reported as such, and a job the
// queue took stays in it (nothing of it is lost).
TEST_P(CupsQueueFault, IsReportedNotTakenForPrinted)
{
    KESTROV_REQUIRE_CUPS();
    const QueueFaultCase& c = GetParam();
    const QString queue = TestPrintQueue::addQueue(QString::fromLatin1(c.name).toLower());
    QStringList arguments = c.breakIt.mid(1);
    if (arguments.isEmpty() || !arguments.last().endsWith(QLatin1Char('=')))
        arguments << queue;
    ASSERT_EQ(TestPrintQueue::run(c.breakIt.first(), arguments), 0);

    const QString mark = uniqueMark();
    std::unique_ptr<Printer> p = system.openPrinter(queue, PrintRequest{PaperSize::A4, {}, mark, {}});
    ASSERT_TRUE(p->isActive());
    p->printLine(QStringLiteral("保留テスト"));
    EXPECT_EQ(p->endDoc(), c.expected);
    if (c.expected != PrintFailure::Rejected) {
        QString jobs;
        TestPrintQueue::run(QStringLiteral("lpstat"), {QStringLiteral("-o"), queue}, &jobs);
        EXPECT_FALSE(jobs.trimmed().isEmpty()) << "the job left the queue";
    }
    TestPrintQueue::removeQueue(queue);
}

INSTANTIATE_TEST_SUITE_P(
    Faults, CupsQueueFault,
    ::testing::Values(QueueFaultCase{"Disabled", {QStringLiteral("cupsdisable")}, PrintFailure::QueueStopped},
                      QueueFaultCase{"Rejecting", {QStringLiteral("cupsreject")}, PrintFailure::Rejected},
                      QueueFaultCase{"Held",
                                     {QStringLiteral("lpadmin"), QStringLiteral("-o"),
                                      QStringLiteral("job-hold-until-default=indefinite"), QStringLiteral("-p")},
                                     PrintFailure::Held}),
    [](const auto& info) { return std::string(info.param.name); });

// A disabled default queue through the whole command: the message names the printer, the PDF
// offered has the page.
TEST_F(CupsPrinting, StoppedQueueOffersThePdf)
{
    KESTROV_REQUIRE_CUPS();
    const QString queue = TestPrintQueue::addQueue(QStringLiteral("offer"));
    ASSERT_EQ(TestPrintQueue::run(QStringLiteral("cupsdisable"), {queue}), 0);
    // This process alone takes the stopped queue for its default printer.
    qputenv("PRINTER", queue.toUtf8());
    ASSERT_EQ(system.defaultPrinterName(), queue);
    QTemporaryDir out;
    dialogs.expectMessage(Answer::Ok, printtexts::failureMessage(PrintFailure::QueueStopped, queue));
    fileDialogs.expectSavePath(out.filePath(QStringLiteral("sheet.pdf")));
    const PrintOutcome outcome =
        printDocument(services, nullptr, PrintRequest{PaperSize::B5, Orientation::Portrait, uniqueMark(), out.path()},
                      [](Printer& p) { p.printLine(QStringLiteral("停止中のプリンター")); });
    qunsetenv("PRINTER");
    EXPECT_EQ(outcome.status, PrintStatus::SavedAsPdf);
    EXPECT_EQ(outcome.printer, queue);
    EXPECT_TRUE(testsupport::pdfText(outcome.pdfPath).contains(QStringLiteral("停止中のプリンター")));
    EXPECT_NEAR(testsupport::pdfPageSizeMm(outcome.pdfPath).width(), 182, 0.5);
    TestPrintQueue::removeQueue(queue);
}

// The test server stopped with SIGSTOP while this lives (from the start, or from stop() on,
// which any thread may call): it runs, takes connections and answers nothing, as a hung print
// server does. It goes on at resume() or at the end, whatever happened. The tests that stop the
// server (run side by side by ctest) take turns: this waits for the one before to end, so a
// test makes one at its start and keeps it to its end.
class StoppedServer {
public:
    explicit StoppedServer(bool now = true) : pid_(pid_t(TestPrintQueue::serverPid()))
    {
        const QByteArray lock = QFile::encodeName(QDir::tempPath() + QStringLiteral("/kestrov-cups-stopped-")
                                                  + QString::number(pid_) + QStringLiteral(".lock"));
        turn_ = ::open(lock.constData(), O_RDWR | O_CREAT | O_CLOEXEC, 0666);
        if (turn_ >= 0)
            ::flock(turn_, LOCK_EX);
        if (now)
            stop();
    }
    ~StoppedServer()
    {
        resume();
        if (turn_ >= 0)
            ::close(turn_);
    }
    bool stop()
    {
        if (!stopped_)
            stopped_ = pid_ > 0 && signal(SIGSTOP);
        return stopped_;
    }
    void resume()
    {
        if (stopped_.exchange(false))
            signal(SIGCONT);
    }
    bool stopped() const { return stopped_; }

private:
    // A cupsd started through sudo belongs to root: it is signalled through sudo then.
    bool signal(int sig) const
    {
        if (::kill(pid_, sig) == 0)
            return true;
        return errno == EPERM
               && QProcess::execute(QStringLiteral("sudo"),
                                    {QStringLiteral("-n"), QStringLiteral("kill"),
                                     sig == SIGSTOP ? QStringLiteral("-STOP") : QStringLiteral("-CONT"),
                                     QString::number(pid_)})
                      == 0;
    }

    pid_t pid_;
    int turn_ = -1;
    std::atomic<bool> stopped_ = false;
};

// The threads of this process.
int threadCount()
{
    return int(QDir(QStringLiteral("/proc/self/task")).entryList(QDir::Dirs | QDir::NoDotAndDotDot).size());
}

// The real print system behind one that stops the server as soon as it has named the default
// printer, as a server that hangs between two questions.
class StopsAfterTheDefaultPrinter final : public PrintSystem {
public:
    StopsAfterTheDefaultPrinter(CupsPrintSystem& real, StoppedServer& server) : real_(real), server_(server) {}
    QString defaultPrinterName() override { return real_.defaultPrinterName(); }
    std::function<QString()> defaultPrinterQuestion() override
    {
        return [ask = real_.defaultPrinterQuestion(), server = &server_] {
            const QString name = ask();
            server->stop();
            return name;
        };
    }
    std::unique_ptr<Printer> openPrinter(const QString& name, const PrintRequest& request) override
    {
        return real_.openPrinter(name, request);
    }
    PrintCorrection correction(const QString& name) override { return real_.correction(name); }
    void setCorrection(const QString& name, const PrintCorrection& c) override { real_.setCorrection(name, c); }
    PrintFailure showPrinterDialog(QWidget* owner, const QString& name) override
    {
        return real_.showPrinterDialog(owner, name);
    }

private:
    CupsPrintSystem& real_;
    StoppedServer& server_;
};

// A print server that does not answer is given up on after the print system's time-out, the
// interface thread serving its events meanwhile: asked for the default printer, the command
// says that the print system does not answer (not that there is no printer) and offers the PDF;
// asked about the jobs on a printer already found, the printer does not start and says the same.
TEST_F(CupsPrinting, AServerThatDoesNotAnswerIsGivenUpOn)
{
    KESTROV_REQUIRE_CUPS();
    StoppedServer server(false);
    const QString queue = system.defaultPrinterName();
    // Short, as the other printing tests share this server and wait for it meanwhile.
    system.answerTimeoutMs = 500;
    int ticks = 0;
    QTimer tick;
    QObject::connect(&tick, &QTimer::timeout, [&ticks] { ++ticks; });
    tick.start(20);
    QTemporaryDir out;
    dialogs.expectMessage(Answer::Ok, printtexts::failureMessage(PrintFailure::NoAnswer, QString()));
    fileDialogs.expectSavePath(out.filePath(QStringLiteral("list.pdf")));
    PrintOutcome outcome;
    qint64 waited = 0;
    PrintFailure started = PrintFailure::None;
    {
        ASSERT_TRUE(server.stop()) << "cupsd could not be stopped";
        QElapsedTimer clock;
        clock.start();
        outcome = printDocument(services, nullptr, PrintRequest{{}, {}, uniqueMark(), out.path()},
                                [](Printer& p) { p.printLine(QStringLiteral("応答しない印刷システム")); });
        waited = clock.elapsed();
        std::unique_ptr<Printer> p = system.openPrinter(queue, PrintRequest{PaperSize::A4, {}, uniqueMark(), {}});
        EXPECT_FALSE(p->isActive());
        started = p->endDoc();
        server.resume();
    }
    EXPECT_LT(waited, 3000);
    EXPECT_GE(ticks, 10) << "the interface thread did not serve its events while it waited";
    EXPECT_EQ(outcome.failure, PrintFailure::NoAnswer);
    EXPECT_EQ(outcome.status, PrintStatus::SavedAsPdf);
    EXPECT_TRUE(testsupport::pdfText(outcome.pdfPath).contains(QStringLiteral("応答しない印刷システム")));
    EXPECT_EQ(started, PrintFailure::NoAnswer);
    // Going on, the server is asked afresh and prints.
    EXPECT_EQ(system.defaultPrinterName(), queue);
    EXPECT_FALSE(printAndFetch(PrintRequest{PaperSize::A4, {}, {}, {}},
                               [](Printer& p) { p.printLine(QStringLiteral("再開")); })
                     .isEmpty());
}

// A server that answers the first question and then stops answering (before the printer is set
// up for the document, or while the document is drawn, before it is handed over) is given up on
// within the time-out, the interface thread serving its events meanwhile: the message says the
// printer's print system does not answer and offers the PDF.
class CupsStopsAnswering : public CupsPrinting, public ::testing::WithParamInterface<bool> {};

TEST_P(CupsStopsAnswering, MidwayIsGivenUpOnWithTheWindowServed)
{
    KESTROV_REQUIRE_CUPS();
    const bool whileDrawing = GetParam();
    const QString queue = system.defaultPrinterName();
    StoppedServer server(false);
    StopsAfterTheDefaultPrinter front(system, server);
    if (!whileDrawing)
        services.printing = &front;
    system.answerTimeoutMs = 500;
    front.answerTimeoutMs = 500;
    int ticks = 0;
    QTimer tick;
    QObject::connect(&tick, &QTimer::timeout, [&ticks] { ++ticks; });
    tick.start(20);
    QTemporaryDir out;
    dialogs.expectMessage(Answer::Ok, printtexts::failureMessage(PrintFailure::NoAnswer, queue));
    fileDialogs.expectSavePath(out.filePath(QStringLiteral("list.pdf")));
    QElapsedTimer clock;
    clock.start();
    const PrintOutcome outcome =
        printDocument(services, nullptr, PrintRequest{PaperSize::A4, {}, uniqueMark(), out.path()}, [&](Printer& p) {
            if (whileDrawing)
                server.stop();
            p.printLine(QStringLiteral("途中で応答しない印刷システム"));
        });
    const qint64 waited = clock.elapsed();
    EXPECT_TRUE(server.stopped()) << "cupsd could not be stopped";
    server.resume();
    EXPECT_LT(waited, 3000);
    EXPECT_GE(ticks, 10) << "the interface thread did not serve its events while it waited";
    EXPECT_EQ(outcome.failure, PrintFailure::NoAnswer);
    EXPECT_EQ(outcome.printer, queue);
    EXPECT_EQ(outcome.status, PrintStatus::SavedAsPdf);
    EXPECT_TRUE(testsupport::pdfText(outcome.pdfPath).contains(QStringLiteral("途中で応答しない印刷システム")));
}

INSTANTIATE_TEST_SUITE_P(Moments, CupsStopsAnswering, ::testing::Values(false, true),
                         [](const auto& info) { return std::string(info.param ? "WhileDrawing" : "AfterTheDefaultPrinter"); });

// Asked again and again while the server hangs, the album leaves at most one thread waiting in
// it for each kind of question (the default printer, a printer's setup, a job's handover), and
// every further question is given up on within the time-out.
TEST_F(CupsPrinting, AHungServerHoldsAtMostOneThreadPerKindOfQuestion)
{
    KESTROV_REQUIRE_CUPS();
    StoppedServer server(false);
    const QString queue = system.defaultPrinterName();
    // Short, as the other printing tests share this server and wait for it meanwhile.
    system.answerTimeoutMs = 150;
    constexpr int kAsks = 3;
    std::vector<std::unique_ptr<Printer>> printers;
    for (int i = 0; i < kAsks; ++i) {
        // The short time-out may run out on a busy machine while the server still answers:
        // the printer is asked for again then.
        std::unique_ptr<Printer> p;
        for (int attempt = 0; attempt < 20 && !(p && p->isActive()); ++attempt)
            p = system.openPrinter(queue, PrintRequest{PaperSize::A4, {}, uniqueMark(), {}});
        printers.push_back(std::move(p));
        ASSERT_TRUE(printers.back()->isActive());
        printers.back()->printLine(QStringLiteral("応答待ち"));
    }
    // The threads of the questions just answered are gone by then.
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
    const int before = threadCount();
    int most = 0;
    {
        ASSERT_TRUE(server.stop()) << "cupsd could not be stopped";
        QElapsedTimer clock;
        clock.start();
        for (int i = 0; i < kAsks; ++i) {
            EXPECT_EQ(askDefaultPrinter(&system), QString());
            std::unique_ptr<Printer> p = system.openPrinter(queue, PrintRequest{PaperSize::A4, {}, uniqueMark(), {}});
            EXPECT_EQ(p->endDoc(), PrintFailure::NoAnswer);
            EXPECT_EQ(system.showPrinterDialog(nullptr, queue), PrintFailure::NoAnswer);
            EXPECT_EQ(printers[i]->endDoc(), PrintFailure::NoAnswer);
            most = std::max(most, threadCount() - before);
        }
        // Each of the 4 × kAsks questions waited its time-out at most.
        EXPECT_LT(clock.elapsed(), 4 * kAsks * 150 + 1000);
        server.resume();
    }
    EXPECT_LE(most, 3) << "questions piled up in the hung server";
    // Answered at last, the waiting questions end and leave nothing behind.
    EXPECT_TRUE(testsupport::waitUntil([&] { return threadCount() <= before; }, 10000));
    EXPECT_EQ(system.defaultPrinterName(), queue);
}

TEST_F(CupsPrinting, PrinterThatIsGoneCannotStart)
{
    KESTROV_REQUIRE_CUPS();
    std::unique_ptr<Printer> p = system.openPrinter(QStringLiteral("no-such-printer"), PrintRequest{});
    EXPECT_FALSE(p->isActive());
    EXPECT_EQ(p->endDoc(), PrintFailure::CannotStart);
}

// With the print system out of reach there is no default printer: the message says so and
// the PDF is written instead of Qt's silent, nameless PDF.
TEST_F(CupsPrinting, NoPrintSystemMeansNoPrinter)
{
    const QByteArray saved = qgetenv("CUPS_SERVER");
    QTemporaryDir nowhere;
    qputenv("CUPS_SERVER", nowhere.filePath(QStringLiteral("no-cupsd.sock")).toLocal8Bit());
    cupsSetServer(nullptr);
    EXPECT_EQ(system.defaultPrinterName(), QString());
    dialogs.expectMessage(Answer::Ok, printtexts::failureMessage(PrintFailure::NoPrinter, QString()));
    fileDialogs.expectSavePath(nowhere.filePath(QStringLiteral("list.pdf")));
    const PrintOutcome outcome = printDocument(services, nullptr, PrintRequest{{}, {}, QStringLiteral("F1"), {}},
                                               [](Printer& p) { p.printLine(QStringLiteral("フォルダ")); });
    if (saved.isNull())
        qunsetenv("CUPS_SERVER");
    else
        qputenv("CUPS_SERVER", saved);
    cupsSetServer(nullptr);
    EXPECT_EQ(outcome.status, PrintStatus::SavedAsPdf);
    EXPECT_EQ(outcome.failure, PrintFailure::NoPrinter);
    EXPECT_EQ(testsupport::pdfPageCount(outcome.pdfPath), 1);
    EXPECT_TRUE(testsupport::pdfText(outcome.pdfPath).contains(QStringLiteral("フォルダ")));
}

// The printer button's setup dialog: on OK its paper and orientation become the printer's
// setup, used by every print that leaves them to the printer.
TEST_F(CupsPrinting, PrinterSetupAppliesToPrintsThatLeaveThePaperToThePrinter)
{
    KESTROV_REQUIRE_CUPS();
    const QString queue = system.defaultPrinterName();
    bool shown = false;
    // The dialog opens once the printer is asked off the interface thread, events running
    // meanwhile: it is looked for until it shows.
    QTimer accept;
    QObject::connect(&accept, &QTimer::timeout, [&] {
        if (auto* dialog = qobject_cast<QDialog*>(QApplication::activeModalWidget())) {
            accept.stop();
            shown = dialog->windowTitle().contains(queue);
            testsupport::saveScreenshot(dialog, QStringLiteral("printer-setup-dialog"));
            dialog->accept();
        }
    });
    accept.start(20);
    EXPECT_EQ(system.showPrinterDialog(nullptr, queue), PrintFailure::None);
    EXPECT_TRUE(shown);
    // The queue's own default paper is A4 portrait.
    EXPECT_EQ(system.setup(queue).paper, PaperSize::A4);
    EXPECT_EQ(system.setup(queue).orientation, Orientation::Portrait);

    system.setSetup(queue, CupsPrintSystem::PageSetup{QSizeF(148, 210), true});
    const QString pdf = printAndFetch(PrintRequest{}, [](Printer& p) { p.rectangle(QRectF(10, 20, 50, 30), Qt::black); });
    ASSERT_FALSE(pdf.isEmpty());
    const QSizeF media = testsupport::pdfPageSizeMm(pdf);
    EXPECT_NEAR(media.width(), 148, 1.0);   // landscape arrives turned on portrait A5
    EXPECT_NEAR(media.height(), 210, 1.0);
    testsupport::expectBoxNear(darkBoxMm(testsupport::turned(renderPdfPage(pdf), true)), QRectF(10, 20, 50, 30));
    // A command that names its paper keeps it.
    const QString a4 = printAndFetch(PrintRequest{PaperSize::A4, Orientation::Portrait, {}, {}},
                                     [](Printer& p) { p.printLine(QStringLiteral("A4")); });
    EXPECT_NEAR(testsupport::pdfPageSizeMm(a4).width(), 210, 1.0);
}
