/*
 * Drives the poppler command line tools and a local CUPS server, and measures what they give back.
 * The PDF readers and the queue commands go through runTool, which blocks until the program ends;
 * the readers then pick their numbers out of its text, or load the PNG it wrote. darkBoxMm turns
 * such a rendered page into millimetres, which expectBoxNear compares. The queue functions find
 * their server through files in the folder that cupsDir resolves. connect has to succeed before
 * the queue commands, because it sets the CUPS_SERVER variable that the started programs inherit.
 */
#include "PrintTestSupport.h"

#include "TestSupport.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <cerrno>
#include <signal.h>

namespace testsupport {

namespace {

// A PDF point is 1/72 inch: 595.276 points * 25.4 / 72 gives 210 mm, the width of A4.
constexpr double kMmPerPoint = 25.4 / 72.0;

// Standard error is merged into the returned text, so a tool's complaint can be read there too.
// The exit code is -1 when the program could not start, crashed or ran longer than 60 seconds.
QString runTool(const QString& program, const QStringList& arguments, int* exitCode = nullptr)
{
    QProcess process;
    process.setProcessChannelMode(QProcess::MergedChannels);
    process.start(program, arguments);
    if (!process.waitForFinished(60000)) {
        process.kill();
        // The killed process has to be gone before the QProcess is destroyed at the return.
        process.waitForFinished();
        if (exitCode)
            *exitCode = -1;
        return {};
    }
    // After a crash exitCode() has no meaning, so a crash is reported as -1.
    if (exitCode)
        *exitCode = process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1;
    return QString::fromUtf8(process.readAllStandardOutput());
}

// The server's own folder under /tmp, which the build folder's "cups" link names; "" when
// no server was started. Its real path keeps the socket's path short and out of the build
// folder.
QString cupsDir()
{
    // canonicalFilePath gives "" for a link that is missing or points nowhere, which is how
    // connect learns that there is no server.
    return QFileInfo(QStringLiteral(KESTROV_BUILD_DIR "/cups")).canonicalFilePath();
}

} // namespace

QString pdfText(const QString& pdfPath)
{
    return runTool(QStringLiteral("pdftotext"), {QStringLiteral("-layout"), QStringLiteral("-enc"),
                                                  QStringLiteral("UTF-8"), pdfPath, QStringLiteral("-")});
}

int pdfPageCount(const QString& pdfPath)
{
    const QString info = runTool(QStringLiteral("pdfinfo"), {pdfPath});
    // Without a "Pages:" line the count is 0, so a test that compares counts fails instead of
    // crashing.
    const QRegularExpressionMatch m = QRegularExpression(QStringLiteral("Pages:\\s+(\\d+)")).match(info);
    return m.hasMatch() ? m.captured(1).toInt() : 0;
}

QSizeF pdfPageSizeMm(const QString& pdfPath, int page)
{
    const QString info = runTool(QStringLiteral("pdfinfo"),
                                 {QStringLiteral("-box"), QStringLiteral("-f"), QString::number(page),
                                  QStringLiteral("-l"), QString::number(page), pdfPath});
    // The four numbers are the left, bottom, right and top edges in points. Taking differences
    // keeps the size right for a box that does not start at 0: "10 10 605.28 851.89" is still 210
    // x 297 mm.
    const QRegularExpressionMatch m =
        QRegularExpression(QStringLiteral("MediaBox:\\s+([-\\d.]+)\\s+([-\\d.]+)\\s+([-\\d.]+)\\s+([-\\d.]+)"))
            .match(info);
    if (!m.hasMatch())
        return {};
    return QSizeF((m.captured(3).toDouble() - m.captured(1).toDouble()) * kMmPerPoint,
                  (m.captured(4).toDouble() - m.captured(2).toDouble()) * kMmPerPoint);
}

QImage renderPdfPage(const QString& pdfPath, int page, int dpi)
{
    QTemporaryDir dir;
    const QString prefix = dir.filePath(QStringLiteral("page"));
    // With -singlefile the tool writes exactly <prefix>.png; otherwise it would add the page
    // number to the name, and the load below would miss it.
    runTool(QStringLiteral("pdftoppm"),
            {QStringLiteral("-r"), QString::number(dpi), QStringLiteral("-gray"), QStringLiteral("-aa"),
             QStringLiteral("no"), QStringLiteral("-aaVector"), QStringLiteral("no"), QStringLiteral("-f"),
             QString::number(page), QStringLiteral("-l"), QString::number(page), QStringLiteral("-singlefile"),
             QStringLiteral("-png"), pdfPath, prefix});
    // The picture is in memory before dir deletes its folder. If the tool wrote nothing the result
    // is a null image, which darkBoxMm answers with nullopt. Grayscale8 gives one byte per pixel,
    // as darkBoxMm reads it.
    return QImage(prefix + QStringLiteral(".png")).convertToFormat(QImage::Format_Grayscale8);
}

// Scans the area for its outermost dark pixels. At 254 dpi (10 pixels per mm), dark columns 100 to
// 300 give a left edge of 10.05 mm and a width of 20 mm; a single dark column gives width 0.
std::optional<QRectF> darkBoxMm(const QImage& page, int dpi, const QRectF& within, int threshold)
{
    if (page.isNull())
        return std::nullopt;
    const double pxPerMm = dpi / 25.4;
    QRect area = page.rect();
    // Rounds outwards to whole pixels, then clips to the page so that the scan stays inside the
    // image. At 10 pixels per mm, x = 1.25 mm with width 2 mm covers 12.5 to 32.5, so columns 12
    // to 32 are read.
    if (!within.isNull())
        area = QRectF(within.x() * pxPerMm, within.y() * pxPerMm, within.width() * pxPerMm,
                      within.height() * pxPerMm)
                   .toAlignedRect()
                   .intersected(page.rect());
    // Start values that the first dark pixel replaces; right stays -1 when there is none, also
    // when the clipped area is empty.
    int left = INT_MAX, top = INT_MAX, right = -1, bottom = -1;
    for (int y = area.top(); y <= area.bottom(); ++y) {
        const uchar* row = page.constScanLine(y);
        for (int x = area.left(); x <= area.right(); ++x) {
            if (row[x] < threshold) {
                left = std::min(left, x);
                right = std::max(right, x);
                top = std::min(top, y);
                bottom = std::max(bottom, y);
            }
        }
    }
    if (right < 0)
        return std::nullopt;
    // Pixel x covers [x, x + 1); its centre is x + 0.5.
    return QRectF((left + 0.5) / pxPerMm, (top + 0.5) / pxPerMm, (right - left) / pxPerMm,
                  (bottom - top) / pxPerMm);
}

void expectBoxNear(const std::optional<QRectF>& box, const QRectF& expected, double tolerance)
{
    // Guards the dereferences below. ASSERT leaves only this function, so the calling test goes on
    // after the failure.
    ASSERT_TRUE(box.has_value()) << "nothing drawn";
    EXPECT_NEAR(box->left(), expected.left(), tolerance) << "left edge";
    EXPECT_NEAR(box->top(), expected.top(), tolerance) << "top edge";
    EXPECT_NEAR(box->width(), expected.width(), tolerance) << "width";
    EXPECT_NEAR(box->height(), expected.height(), tolerance) << "height";
}

QImage turned(const QImage& page, bool clockwise)
{
    QTransform t;
    // Positive angles turn clockwise here because the y axis of an image points down. Width and
    // height change places in the result.
    t.rotate(clockwise ? 90 : -90);
    return page.transformed(t);
}

bool TestPrintQueue::required()
{
    return qEnvironmentVariable("KESTROV_REQUIRE_CUPS") == QStringLiteral("1");
}

QString TestPrintQueue::queueName()
{
    QFile file(cupsDir() + QStringLiteral("/queue"));
    if (!file.open(QIODevice::ReadOnly))
        return {};
    return QString::fromUtf8(file.readAll()).trimmed();
}

QString TestPrintQueue::outputFolder()
{
    return cupsDir() + QStringLiteral("/pdf");
}

qint64 TestPrintQueue::serverPid()
{
    QFile pidFile(cupsDir() + QStringLiteral("/cupsd.pid"));
    if (!pidFile.open(QIODevice::ReadOnly))
        return 0;
    // Text that is no number reads as 0. A negative one is raised to 0 as well, since kill() would
    // take it for a process group.
    return std::max<qint64>(0, QString::fromUtf8(pidFile.readAll()).trimmed().toLongLong());
}

// Checks in turn the folder, the process and the queue, and changes the environment only when all
// three are there.
bool TestPrintQueue::connect(QString* whyNot)
{
    const QString dir = cupsDir();
    const pid_t pid = dir.isEmpty() ? 0 : pid_t(serverPid());
    if (pid == 0) {
        *whyNot = QStringLiteral("no cupsd started for %1").arg(QStringLiteral(KESTROV_BUILD_DIR));
        return false;
    }
    // A cupsd started with sudo belongs to root: EPERM still means it runs.
    if (pid <= 0 || (::kill(pid, 0) != 0 && errno != EPERM)) {
        *whyNot = QStringLiteral("cupsd %1 is not running").arg(pid);
        return false;
    }
    if (queueName().isEmpty()) {
        *whyNot = QStringLiteral("the test queue was not made");
        return false;
    }
    // A value that starts with a slash is taken by CUPS as the path of a domain socket. Programs
    // started later through run inherit it.
    qputenv("CUPS_SERVER", (dir + QStringLiteral("/cups.sock")).toLocal8Bit());
    return true;
}

int TestPrintQueue::run(const QString& program, const QStringList& arguments, QString* output)
{
    int code = -1;
    const QString out = runTool(program, arguments, &code);
    if (output)
        *output = out;
    return code;
}

TestPrintQueue::TestPrintQueue()
{
    const QDir dir(outputFolder());
    for (const QString& name : dir.entryList({QStringLiteral("*.pdf")}, QDir::Files))
        before_.insert(name);
}

// Polls with lpstat, then looks for a PDF that is not in before_. The result of waitUntil is not
// needed: after a timeout found is still empty.
QString TestPrintQueue::takePdf(const QString& mark, int timeoutMs)
{
    // cups-pdf creates its file empty and fills it while the job runs, so the file is read
    // only once the server has no unfinished job left.
    QString found;
    waitUntil(
        [&] {
            QString jobs;
            // A failing lpstat counts as "not finished yet", so it is asked again until the
            // timeout.
            if (run(QStringLiteral("lpstat"), {QStringLiteral("-o"), queueName()}, &jobs) != 0
                || !jobs.trimmed().isEmpty())
                return false;
            const QDir dir(outputFolder());
            // Newest first, so of two new files whose names hold the mark the later one is
            // returned.
            for (const QString& name : dir.entryList({QStringLiteral("*.pdf")}, QDir::Files, QDir::Time))
                if (!before_.count(name) && name.contains(mark)) {
                    // Once handed out, the file counts as old, and a second call with the same
                    // mark waits for the next one.
                    before_.insert(name);
                    found = dir.filePath(name);
                    return true;
                }
            return false;
        },
        timeoutMs);
    return found;
}

QString TestPrintQueue::addQueue(const QString& suffix)
{
    const QString name = queueName() + QLatin1Char('-') + suffix;
    // The place of -E matters: after -p it enables the queue and lets it accept jobs, before it
    // would ask for encryption.
    run(QStringLiteral("lpadmin"),
        {QStringLiteral("-p"), name, QStringLiteral("-E"), QStringLiteral("-v"),
         QStringLiteral("cups-pdf:/") + queueName(), QStringLiteral("-P"),
         QStringLiteral("/usr/share/ppd/cups-pdf/CUPS-PDF_opt.ppd"), QStringLiteral("-o"),
         QStringLiteral("pdftops-renderer-default=pdftocairo")});
    return name;
}

void TestPrintQueue::removeQueue(const QString& name)
{
    // Jobs are cancelled while their queue still exists, as cancel finds them by its name.
    run(QStringLiteral("cancel"), {QStringLiteral("-a"), QStringLiteral("-x"), name});
    run(QStringLiteral("lpadmin"), {QStringLiteral("-x"), name});
}

} // namespace testsupport
