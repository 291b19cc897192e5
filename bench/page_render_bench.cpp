// Page-render benchmark: the album's RenderPage of page 1 against the naive full decode, the
// DCT-scaled floor, and vipsthumbnail, on the same generated pictures, in one run.
//
//   page_render_bench <fixture folder>

#include "BenchAlbum.h"
#include "BenchFixtures.h"
#include "browse/ThumbnailPipeline.h"
#include "platform/SpiDecoderPlugin.h"
#include "platform/fake/FakeDisplaySettings.h"
#include "platform/fake/FakeDrives.h"
#include "platform/fake/ScriptedDialogs.h"
#include "resources/Fonts.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QImageReader>
#include <QImageWriter>
#include <QPainter>
#include <QProcess>
#include <QRandomGenerator>
#include <QThread>
#include <QtConcurrent>
#include <algorithm>
#include <cstdio>
#include <turbojpeg.h>
#include <vector>

using bench::firstTwenty;
using bench::makeSet;
using bench::median;
using bench::peakRssKb;
using bench::resetPeakRss;

namespace {

void makeMany(const QString& dir, const QString& sourceDir, int count)
{
    QDir().mkpath(dir);
    if (QDir(dir).entryList({"*.jpg"}, QDir::Files).size() >= count)
        return;
    std::fprintf(stderr, "generating %d small pictures in %s\n", count, qPrintable(dir));
    // The first 20 are the same pictures as the 20-picture folder; the rest are small.
    const QStringList src = QDir(sourceDir).entryList({"*.jpg"}, QDir::Files, QDir::Name);
    for (int i = 0; i < 20 && i < src.size(); ++i)
        QFile::copy(sourceDir + "/" + src[i], QStringLiteral("%1/a%2.jpg").arg(dir).arg(i, 5, 10, QLatin1Char('0')));
    const QImage small = bench::photoLike(160, 120, 7);
    QByteArray bytes;
    {
        QBuffer buf(&bytes);
        buf.open(QIODevice::WriteOnly);
        small.save(&buf, "JPG", 80);
    }
    for (int i = 20; i < count; ++i) {
        QFile f(QStringLiteral("%1/b%2.jpg").arg(dir).arg(i, 5, 10, QLatin1Char('0')));
        if (f.open(QIODevice::WriteOnly))
            f.write(bytes);
    }
}

struct Album : bench::Album {
    using bench::Album::Album;

    // Median time of page 1's render, in milliseconds.
    double renderMs(int runs)
    {
        std::vector<double> t;
        for (int i = 0; i < runs; ++i) {
            app->state().CurrentPage = 1;
            QElapsedTimer clock;
            clock.start();
            form().RenderPage();
            t.push_back(clock.nsecsElapsed() / 1e6);
        }
        return median(t);
    }
    void setClientSize(int w, int h)
    {
        form().resize(w, h);
        QCoreApplication::processEvents();
    }
};

double naiveMs(const QStringList& files, int cell)
{
    QElapsedTimer clock;
    clock.start();
    for (const QString& f : files) {
        QImageReader r(f);
        const QImage full = r.read();
        const QSize target = full.size().scaled(cell - 4, cell - 4, Qt::KeepAspectRatio);
        volatile int keep = full.scaled(target, Qt::IgnoreAspectRatio, Qt::SmoothTransformation).width();
        (void)keep;
    }
    return clock.nsecsElapsed() / 1e6;
}

// libjpeg-turbo's own scaled decode at the scale the album uses, on the same number of threads.
double floorMs(const QStringList& files, int cell, int threads)
{
    QThreadPool pool;
    pool.setMaxThreadCount(threads);
    QElapsedTimer clock;
    clock.start();
    QtConcurrent::blockingMap(&pool, files, [cell](const QString& path) {
        QFile f(path);
        if (!f.open(QIODevice::ReadOnly))
            return;
        const QByteArray data = f.readAll();
        tjhandle h = tjInitDecompress();
        int w = 0, hh = 0, sub = 0, cs = 0;
        auto* buf = reinterpret_cast<unsigned char*>(const_cast<char*>(data.constData()));
        if (tjDecompressHeader3(h, buf, data.size(), &w, &hh, &sub, &cs) == 0) {
            int n = 0;
            tjscalingfactor* sf = tjGetScalingFactors(&n);
            const int need = cell - 4;
            tjscalingfactor best{1, 1};
            int bestLong = std::max(w, hh);
            for (int i = 0; i < n; ++i) {
                const int sw = TJSCALED(w, sf[i]), sh = TJSCALED(hh, sf[i]);
                const int l = std::max(sw, sh);
                if (l >= need && l < bestLong) {
                    bestLong = l;
                    best = sf[i];
                }
            }
            const int sw = TJSCALED(w, best), sh = TJSCALED(hh, best);
            std::vector<unsigned char> out(size_t(sw) * sh * 3);
            tjDecompress2(h, buf, data.size(), out.data(), sw, 0, sh, TJPF_BGR, 0);
        }
        tjDestroy(h);
    });
    return clock.nsecsElapsed() / 1e6;
}

double vipsMs(const QStringList& files, int threads)
{
    const QString out = QDir::tempPath() + "/kestrov-bench-vips";
    QDir(out).removeRecursively();
    QDir().mkpath(out);
    QProcess p;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert("VIPS_CONCURRENCY", QString::number(threads));
    p.setProcessEnvironment(env);
    QStringList args = {"-s", "96", "-o", out + "/%s.jpg"};
    args += files;
    QElapsedTimer clock;
    clock.start();
    p.start("vipsthumbnail", args);
    if (!p.waitForFinished(600000) || p.exitCode() != 0)
        return -1;
    return clock.nsecsElapsed() / 1e6;
}

void row(const char* what, double ms) { std::printf("  %-58s %9.1f ms\n", what, ms); }

} // namespace

int main(int argc, char** argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication qapp(argc, argv);
    fonts::installJapaneseFonts();
    const QString root = argc > 1 ? QString::fromLocal8Bit(argv[1]) : QDir::tempPath() + "/kestrov-bench";
    const QString big = root + "/24mp", mid = root + "/12mp", prog = root + "/progressive",
                  many = root + "/many";
    makeSet(big, 20, 6000, 4000, false, 100);
    makeSet(mid, 20, 4000, 3000, false, 200);
    makeSet(prog, 5, 6000, 4000, true, 300);
    makeMany(many, mid, 10000);

    const int cores = QThread::idealThreadCount();
    resetPeakRss();
    std::printf("cores available: %d\n", cores);
    {
        platform::SpiDecoderPlugin probe(QCoreApplication::applicationDirPath() + QStringLiteral("/../ifjpeg.spi"));
        std::printf("JPEG thumbnails through ifjpeg.spi: %s\n", probe.available() ? "yes" : "NO (platform loader)");
    }

    struct Set {
        const char* name;
        QString dir;
    } sets[] = {{"24 MP (6000 x 4000)", big}, {"12 MP (4000 x 3000)", mid}, {"progressive 24 MP", prog}};
    long peakKb = 0;
    double ratioNaive = 0, ratioFloor100 = 0, ratioFloorHd = 0, ratioVips = 0;
    for (const Set& set : sets) {
        const QStringList files = firstTwenty(set.dir);
        Album album(set.dir);
        const int threads = album.form().pipeline().threadCount();
        album.setClientSize(728, 503);
        album.form().RenderPage();  // warm the page cache
        resetPeakRss();
        const double a100 = album.renderMs(5);
        const int sHd = [&] {
            album.setClientSize(1920, 1080);
            return album.app->state().ThumbCellSize;
        }();
        const double aHd = album.renderMs(5);
        const long albumPeakKb = peakRssKb();
        const double naive = naiveMs(files, 100);
        const double floor100 = floorMs(files, 100, threads);
        const double floorHd = floorMs(files, sHd, threads);
        const double vips = vipsMs(files, threads);
        std::printf("\n%s, %lld pictures, pool of %d threads, peak resident memory during the album's renders %.1f MB\n",
                    set.name, qlonglong(files.size()), threads, albumPeakKb / 1024.0);
        if (set.dir == big)
            peakKb = albumPeakKb;
        row("album RenderPage, S = 100 (median of 5)", a100);
        row(qPrintable(QStringLiteral("album RenderPage, 1920 x 1080, S = %1 (median of 5)").arg(sHd)), aHd);
        row("naive: QImageReader full decode + smooth scale, 1 thread", naive);
        row("floor: libjpeg-turbo scaled decode, S = 100", floor100);
        row(qPrintable(QStringLiteral("floor: libjpeg-turbo scaled decode, S = %1").arg(sHd)), floorHd);
        row("vipsthumbnail -s 96, one process", vips);
        std::printf("  ratios: album/naive %.3f   album/floor %.3f (S=100) %.3f (1920x1080)   album/vips %.3f\n",
                    a100 / naive, a100 / floor100, aHd / floorHd, vips > 0 ? a100 / vips : -1.0);
        if (set.dir == big) {
            ratioNaive = a100 / naive;
            ratioFloor100 = a100 / floor100;
            ratioFloorHd = aHd / floorHd;
            ratioVips = vips > 0 ? a100 / vips : -1;
        }
    }

    // Page 1 of a 10,000-picture folder against a 20-picture folder of the same pictures.
    double twenty = 0, tenThousand = 0;
    {
        Album a(mid);
        a.setClientSize(728, 503);
        a.form().RenderPage();
        twenty = a.renderMs(5);
    }
    {
        Album a(many);
        a.setClientSize(728, 503);
        a.form().RenderPage();
        tenThousand = a.renderMs(5);
    }
    std::printf("\nfolder size: page 1 of 20 pictures %.1f ms, page 1 of 10,000 pictures %.1f ms, ratio %.3f\n",
                twenty, tenThousand, tenThousand / twenty);
    std::printf("\nsummary (24 MP set): album/naive %.3f, album/floor %.3f (S=100) %.3f (1920x1080), "
                "album/vipsthumbnail %.3f, peak resident memory during the 24 MP renders %.1f MB, cores %d\n",
                ratioNaive, ratioFloor100, ratioFloorHd, ratioVips, peakKb / 1024.0, cores);
    return 0;
}
