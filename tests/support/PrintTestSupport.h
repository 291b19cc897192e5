#pragma once
// Reading printed output back: the text, page boxes and drawn edges of a PDF (through
// pdftotext, pdfinfo and pdftoppm), and the project's own CUPS server with its cups-pdf queue
// (started by scripts/cups-test-server.sh) for printing through a real print system.

#include <QImage>
#include <QRectF>
#include <QSizeF>
#include <QString>
#include <QStringList>

#include <optional>
#include <set>

namespace testsupport {

// The text of a PDF as pdftotext gives it (layout kept), "" when it cannot be read.
QString pdfText(const QString& pdfPath);
// The page count, and a page's media box in millimetres (pages count from 1).
int pdfPageCount(const QString& pdfPath);
QSizeF pdfPageSizeMm(const QString& pdfPath, int page = 1);
// A page rendered in grey at the given resolution, without anti-aliasing (so a hairline is
// one full dark pixel), the paper's top-left corner at pixel (0, 0).
QImage renderPdfPage(const QString& pdfPath, int page = 1, int dpi = 254);

// Edges of what is drawn in a rendered page, in millimetres from the paper's corner: the
// bounding box of the pixels darker than threshold, edges taken at the centres of the outermost
// dark pixels (so a rectangle outline of hairlines gives its own rectangle). Only pixels inside
// within (millimetres, the whole page when null) count. Nothing when nothing is drawn there.
std::optional<QRectF> darkBoxMm(const QImage& page, int dpi = 254, const QRectF& within = QRectF(),
                                int threshold = 128);
// Expects a measured box to be the expected one within tolerance millimetres on each of its
// four measures (a test failure names which).
void expectBoxNear(const std::optional<QRectF>& box, const QRectF& expected, double toleranceMm = 0.1);

// A rendered page turned by 90° (counter-clockwise when clockwise is false), for pages that
// the print system turned.
QImage turned(const QImage& page, bool clockwise);

// The test CUPS server of this build folder (reached through the link build/cups).
class TestPrintQueue {
public:
    // Connects this process to the build folder's CUPS server (CUPS_SERVER) when it runs.
    // When it does not, whyNot says why; with KESTROV_REQUIRE_CUPS=1 in the environment the
    // caller should fail instead of skipping (see requireOrSkip below).
    static bool connect(QString* whyNot);
    // True when the environment asks for the CUPS tests to run for real.
    static bool required();

    // The queue's name (also the default printer) and the folder cups-pdf writes into.
    static QString queueName();
    static QString outputFolder();
    // The process id of the server's cupsd, 0 when it is not known.
    static qint64 serverPid();

    // Call before printing: remembers the PDFs already there.
    TestPrintQueue();
    // After printing a job whose title holds mark (letters and digits only, as cups-pdf keeps
    // them in the file name): waits until the default queue has no unfinished job (lpstat -o
    // is empty) and returns the new PDF cups-pdf wrote for it, or "" after the timeout.
    QString takePdf(const QString& mark, int timeoutMs = 20000);

    // A further queue on the same server and output folder, named <queue>-<suffix>, for tests
    // that stop, hold or refuse a queue without disturbing the default one; removed (with its
    // jobs) by removeQueue.
    static QString addQueue(const QString& suffix);
    static void removeQueue(const QString& name);

    // Runs a CUPS command (lpadmin, cupsdisable, cupsenable, cupsaccept, cupsreject, cancel,
    // lpstat) against the test server; returns its exit code, its output in *output.
    static int run(const QString& program, const QStringList& arguments, QString* output = nullptr);

private:
    std::set<QString> before_;
};

} // namespace testsupport

// Skips the test (visibly) when the test CUPS server is not running, or fails it when the
// test command asked for the printing tests to run for real.
#define KESTROV_REQUIRE_CUPS()                                                                    \
    do {                                                                                          \
        QString whyNot_;                                                                          \
        if (!::testsupport::TestPrintQueue::connect(&whyNot_)) {                                  \
            if (::testsupport::TestPrintQueue::required())                                        \
                FAIL() << "CUPS test server required but not usable: " << whyNot_.toStdString(); \
            GTEST_SKIP() << "no test CUPS server: " << whyNot_.toStdString()                      \
                         << " (scripts/cups-test-server.sh start)";                               \
        }                                                                                         \
    } while (0)
