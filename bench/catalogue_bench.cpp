// Catalogue benchmark: a catalogue of 10 pages (200 pictures of 4000 x 3000, 12 megapixels)
// printed as the catalogue window prints it, one job per sheet with the next sheet's pictures
// decoded ahead on the workers, and written as one 10-page PDF; against the sum of the naive
// full decodes of the same 200 pictures, in the same run. Also the longest time the
// interface went without turning its event loop while the sheets went out.
//
//   catalogue_bench <fixture folder>

#include "BenchFixtures.h"
#include "browse/FileList.h"
#include "catalogue/CatalogueWindow.h"
#include "platform/Printer.h"
#include "platform/Services.h"
#include "platform/fake/ScriptedFileDialogs.h"
#include "resources/Faces.h"
#include "resources/Fonts.h"
#include "resources/PictureButton.h"
#include "state/SharedState.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QImageReader>
#include <QRadioButton>
#include <QTemporaryDir>
#include <QThread>
#include <QTimer>
#include <QFileInfo>
#include <cstdio>

namespace {

constexpr int Pages = 10;
constexpr int Pictures = Pages * 20;

// A print system whose printer writes each job as a PDF file, as a print queue's filter
// would receive it.
class PdfJobs final : public platform::PrintSystem {
public:
    explicit PdfJobs(QString dir) : dir_(std::move(dir)) {}
    QString defaultPrinterName() override { return QStringLiteral("PDF jobs"); }
    std::unique_ptr<platform::Printer> openPrinter(const QString&, const platform::PrintRequest& request) override
    {
        return platform::makePdfPrinter(QStringLiteral("%1/job%2.pdf").arg(dir_).arg(++jobs), request);
    }
    platform::PrintCorrection correction(const QString&) override { return {}; }
    void setCorrection(const QString&, const platform::PrintCorrection&) override {}
    platform::PrintFailure showPrinterDialog(QWidget*, const QString&) override { return platform::PrintFailure::None; }
    int jobs = 0;

private:
    QString dir_;
};

// The longest gap between two turns of the event loop while it runs.
class LoopWatch {
public:
    LoopWatch()
    {
        timer_.setInterval(0);
        QObject::connect(&timer_, &QTimer::timeout, [this] {
            const qint64 now = clock_.nsecsElapsed();
            longest_ = std::max(longest_, now - last_);
            last_ = now;
        });
    }
    void start()
    {
        clock_.start();
        last_ = 0;
        longest_ = 0;
        timer_.start();
    }
    double stopMs()
    {
        timer_.stop();
        return std::max(longest_, clock_.nsecsElapsed() - last_) / 1e6;
    }

private:
    QTimer timer_;
    QElapsedTimer clock_;
    qint64 last_ = 0, longest_ = 0;
};

} // namespace

int main(int argc, char** argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    fonts::installJapaneseFonts();
    const QString fixtures = argc > 1 ? QString::fromLocal8Bit(argv[1]) : QStringLiteral("build/bench-fixtures");
    const QString folder = fixtures + QStringLiteral("/catalogue-12mp");
    bench::makeSet(folder, Pictures, 4000, 3000, false, 9100);

    FileList fileList;
    fileList.setPattern(QStringLiteral("*.jpg"));
    fileList.setPath(folder);
    fileList.refresh();
    const QStringList names = fileList.names().mid(0, Pictures);
    if (names.size() < Pictures) {
        std::fprintf(stderr, "need %d pictures in %s\n", Pictures, qPrintable(folder));
        return 1;
    }

    // The peer: every picture read whole by the platform loader, one after the other.
    double naiveMs = 0;
    for (const QString& name : names) {
        QElapsedTimer clock;
        clock.start();
        QImageReader reader(folder + QLatin1Char('/') + name);
        reader.setAllocationLimit(0);
        volatile int keep = reader.read().width();
        (void)keep;
        naiveMs += clock.nsecsElapsed() / 1e6;
    }

    QTemporaryDir out;
    PdfJobs jobs(out.path());
    platform::fake::ScriptedFileDialogs fileDialogs;
    platform::Services services;
    services.printing = &jobs;
    services.fileDialogs = &fileDialogs;
    SharedState state;
    state.pageCount = Pages;
    state.currentPage = 1;
    QWidget mainWindow;
    LoopWatch watch;

    // The catalogue of all pages, one print job per sheet.
    double printMs = 0, printGapMs = 0;
    {
        CatalogueWindow w(state, services, CatalogueWindow::MainWindowLink{&mainWindow, &fileList, faces::storedPicture(0)});
        w.load();
        w.show();
        w.pageOptions[1]->click();
        watch.start();
        QElapsedTimer clock;
        clock.start();
        w.print();
        printMs = clock.nsecsElapsed() / 1e6;
        printGapMs = watch.stopMs();
    }
    // The same pages as one PDF.
    double pdfMs = 0, pdfGapMs = 0;
    const QString pdf = out.filePath(QStringLiteral("catalogue.pdf"));
    {
        CatalogueWindow w(state, services, CatalogueWindow::MainWindowLink{&mainWindow, &fileList, faces::storedPicture(0)});
        w.load();
        w.show();
        w.pageOptions[1]->click();
        fileDialogs.expectSavePath(pdf);
        watch.start();
        QElapsedTimer clock;
        clock.start();
        w.saveAsPdf();
        pdfMs = clock.nsecsElapsed() / 1e6;
        pdfGapMs = watch.stopMs();
    }

    std::printf("catalogue of %d pages, %d pictures of 4000 x 3000 (%s)\n", Pages, Pictures, qPrintable(folder));
    std::printf("  naive full decodes, summed:          %9.0f ms\n", naiveMs);
    std::printf("  catalogue print, %2d jobs:             %9.0f ms   ratio %.3f   longest unserved %.0f ms\n",
                jobs.jobs, printMs, printMs / naiveMs, printGapMs);
    std::printf("  catalogue as one PDF (%lld kB):     %9.0f ms   ratio %.3f   longest unserved %.0f ms\n",
                QFileInfo(pdf).size() / 1024, pdfMs, pdfMs / naiveMs, pdfGapMs);
    std::printf("  worker threads: %d\n", QThread::idealThreadCount());
    return 0;
}
