// Slideshow benchmark: the time from a step to the next picture drawn, with the picture read
// ahead and without, against a full decode and smooth scale of the same picture in the same
// run; and the peak resident memory over a long show. With first-look: progressive 24 MP
// pictures opened in the viewer and stepped to in the slideshow without reading ahead, the time
// to the first paint (the picture's first look) and to the picture itself, against the full
// decode of the same pictures.
//
//   slideshow_bench <fixture folder> [first-look]

#include "BenchAlbum.h"
#include "BenchFixtures.h"
#include "resources/Fonts.h"
#include "resources/PictureBox.h"
#include "viewer/Viewer.h"
#include "slideshow/Slideshow.h"
#include "slideshow/SlideshowRules.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QImageReader>
#include <cstdio>
#include <turbojpeg.h>
#include <vector>

namespace {

constexpr int Pictures = 20;
constexpr int LongShowSteps = 100;
constexpr int SettleSteps = 5;

void waitFor(const std::function<bool()>& condition)
{
    while (!condition())
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, 50);
}

// One step of the show as the user or the timer takes it, until the picture is on the screen.
double stepMs(Slideshow& show)
{
    const int expected = slideshow::nextIndex(show.indexShown, show.pictureCount);
    QElapsedTimer clock;
    clock.start();
    show.showNext();
    waitFor([&] { return show.drawnIndex() == expected && !show.loader().waitingForShown(); });
    show.pictureSurface->repaint();
    return clock.nsecsElapsed() / 1e6;
}

// The same picture read whole by the platform loader and smoothly scaled to what is drawn.
double fullDecodeMs(const QString& path, QSize drawn)
{
    QElapsedTimer clock;
    clock.start();
    QImageReader reader(path);
    const QImage full = reader.read();
    volatile int keep = full.scaled(drawn, Qt::IgnoreAspectRatio, Qt::SmoothTransformation).width();
    (void)keep;
    return clock.nsecsElapsed() / 1e6;
}

// libjpeg-turbo's own decode at num/8 into 32-bit pixels: what reading at that scale costs at
// the least. At 1/8 almost only the entropy decoding is left, which no scale avoids.
double turboMs(const QString& path, int num)
{
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly))
        return 0;
    const QByteArray data = f.readAll();
    QElapsedTimer clock;
    clock.start();
    tjhandle h = tjInitDecompress();
    auto* buf = reinterpret_cast<unsigned char*>(const_cast<char*>(data.constData()));
    int w = 0, hh = 0, sub = 0, cs = 0;
    if (tjDecompressHeader3(h, buf, data.size(), &w, &hh, &sub, &cs) == 0) {
        const tjscalingfactor sf{num, 8};
        const int sw = TJSCALED(w, sf), sh = TJSCALED(hh, sf);
        std::vector<unsigned char> out(std::size_t(sw) * sh * 4);
        tjDecompress2(h, buf, data.size(), out.data(), sw, 0, sh, TJPF_BGRX, 0);
    }
    tjDestroy(h);
    return clock.nsecsElapsed() / 1e6;
}

void row(const char* what, double ms) { std::printf("  %-62s %8.1f ms\n", what, ms); }

// The picture read whole by the platform loader, as the viewer decodes it.
double wholeDecodeMs(const QString& path)
{
    QElapsedTimer clock;
    clock.start();
    QImageReader reader(path);
    volatile int keep = reader.read().width();
    (void)keep;
    return clock.nsecsElapsed() / 1e6;
}

void ratioRow(const char* what, double value, double limit)
{
    std::printf("  %-66s %7.3f  target <= %.2g  %s\n", what, value, limit, value >= 0 && value <= limit ? "met" : "NOT MET");
}

int firstLookRun(const QString& root)
{
    const QString folder = QDir(root).absoluteFilePath(QStringLiteral("progressive"));
    bench::makeSet(folder, Pictures, 6000, 4000, true, 300);
    const QStringList files = bench::firstTwenty(folder);
    bench::Album album(folder, {24, 1920, 1080, 60});
    Application& app = *album.app;
    waitFor([&] { return !app.mainWindow().rendering(); });
    std::printf("progressive pictures of 6000 x 4000 on a 1920 x 1080 screen, plug-in %s\n",
                album.plugin.available() ? "loaded" : "MISSING (no first look)");

    // The viewer: from the open to the first look painted, and to the picture itself.
    std::vector<double> viewerLook, viewerWhole;
    for (const QString& file : files) {
        app.state().currentFolder = folder;
        app.state().currentFileName = QFileInfo(file).fileName();
        QElapsedTimer clock;
        clock.start();
        Viewer& v = app.viewer();
        v.show();
        // Both come from the viewer's worker: the first look (or the picture, without one) and
        // then the picture.
        waitFor([&] { return !v.showsNothingYet(); });
        v.repaint();
        viewerLook.push_back(clock.nsecsElapsed() / 1e6);
        waitFor([&] { return v.showsPicture(); });
        v.repaint();
        viewerWhole.push_back(clock.nsecsElapsed() / 1e6);
        v.unload();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }

    // The slideshow without reading ahead: from the step to the first look painted, and to the
    // picture itself.
    app.showSlideshow();
    Slideshow& show = app.slideshow();
    show.setReadAhead(false);
    waitFor([&] { return show.drawnIndex() == 0 && !show.loader().waitingForShown(); });
    int lookDrawn = -1;
    QObject::connect(&show, &Slideshow::firstLookDrawn, [&lookDrawn](int index) { lookDrawn = index; });
    std::vector<double> slideLook, slideWhole;
    for (int i = 0; i < Pictures; ++i) {
        const int expected = slideshow::nextIndex(show.indexShown, show.pictureCount);
        lookDrawn = -1;
        QElapsedTimer clock;
        clock.start();
        show.showNext();
        waitFor([&] { return lookDrawn == expected || show.drawnIndex() == expected; });
        show.pictureSurface->repaint();
        slideLook.push_back(clock.nsecsElapsed() / 1e6);
        waitFor([&] { return show.drawnIndex() == expected && !show.loader().waitingForShown(); });
        show.pictureSurface->repaint();
        slideWhole.push_back(clock.nsecsElapsed() / 1e6);
    }
    const QSize drawn = show.pictureSurface->size();

    std::vector<double> whole, fitted;
    for (const QString& f : files) {
        whole.push_back(wholeDecodeMs(f));
        fitted.push_back(fullDecodeMs(f, drawn));
    }
    row("full decode (QImageReader), mean of 20", bench::mean(whole));
    row("full decode (QImageReader) + smooth scale to the screen, mean of 20", bench::mean(fitted));
    row("viewer: open to first look painted, mean of 20", bench::mean(viewerLook));
    row("viewer: open to the picture painted, mean of 20", bench::mean(viewerWhole));
    row("slideshow, no read-ahead: step to first look painted, mean of 20", bench::mean(slideLook));
    row("slideshow, no read-ahead: step to the picture painted, mean of 20", bench::mean(slideWhole));
    std::printf("  medians: viewer first look %.1f ms, picture %.1f ms; slideshow first look %.1f ms, picture %.1f ms\n",
                bench::median(viewerLook), bench::median(viewerWhole), bench::median(slideLook), bench::median(slideWhole));
    ratioRow("viewer, progressive 24 MP: first paint / the full decode", bench::mean(viewerLook) / bench::mean(whole), 0.1);
    ratioRow("slideshow without read-ahead, progressive 24 MP: first paint / the full decode",
             bench::mean(slideLook) / bench::mean(fitted), 0.1);
    return 0;
}

} // namespace

int main(int argc, char** argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication qapp(argc, argv);
    fonts::installJapaneseFonts();
    const QString root = argc > 1 ? QString::fromLocal8Bit(argv[1]) : QDir::tempPath() + "/kestrov-bench";
    if (argc > 2 && QByteArray(argv[2]) == "first-look")
        return firstLookRun(root);
    const QString folder = QDir(root).absoluteFilePath(QStringLiteral("24mp"));
    bench::makeSet(folder, Pictures, 6000, 4000, false, 100);
    const QStringList files = bench::firstTwenty(folder);

    bench::Album album(folder, {24, 1920, 1080, 60});
    Application& app = *album.app;
    waitFor([&] { return !app.mainWindow().rendering(); });

    app.showSlideshow();
    Slideshow& show = app.slideshow();
    waitFor([&] { return show.drawnIndex() == 0 && show.loader().prefetchReady(); });
    const QSize area(show.width() - 100, show.height());
    const QSize drawn = show.pictureSurface->size();
    std::printf("slideshow of %lld pictures of 6000 x 4000 on a %d x %d screen: area %d x %d, drawn %d x %d\n",
                qlonglong(files.size()), show.width(), show.height(), area.width(), area.height(), drawn.width(),
                drawn.height());

    // The long show first, so that its memory is not that of the peers.
    bench::resetPeakRss();
    long afterSettle = 0;
    std::vector<double> readAhead;
    for (int i = 1; i <= LongShowSteps; ++i) {
        // The interval: the next picture has been read by the time it is due.
        waitFor([&] { return show.loader().prefetchReady(); });
        const double ms = stepMs(show);
        if (i > LongShowSteps - Pictures)
            readAhead.push_back(ms);
        if (i == SettleSteps)
            afterSettle = bench::peakRssKb();
    }
    const long afterLongShow = bench::peakRssKb();

    show.setReadAhead(false);
    show.loader().waitForDone();
    std::vector<double> withoutReadAhead;
    for (int i = 0; i < Pictures; ++i)
        withoutReadAhead.push_back(stepMs(show));

    std::vector<double> full, turbo3, turbo1;
    for (const QString& f : files) {
        full.push_back(fullDecodeMs(f, drawn));
        turbo3.push_back(turboMs(f, 3));
        turbo1.push_back(turboMs(f, 1));
    }

    const double peer = bench::mean(full);
    const double with = bench::mean(readAhead);
    const double without = bench::mean(withoutReadAhead);
    row("full decode (QImageReader) + smooth scale, mean of 20", peer);
    row("step to drawn, next picture read ahead, mean of 20", with);
    row("step to drawn, without reading ahead, mean of 20", without);
    row("floor: libjpeg-turbo decode at 3/8 (the scale read at), mean of 20", bench::mean(turbo3));
    row("floor: libjpeg-turbo decode at 1/8 (entropy decoding), mean of 20", bench::mean(turbo1));
    std::printf("  medians: full %.1f ms, read ahead %.1f ms, without %.1f ms\n", bench::median(full),
                bench::median(readAhead), bench::median(withoutReadAhead));
    std::printf("  floors / full: 3/8 %.3f, 1/8 %.3f\n", bench::mean(turbo3) / peer, bench::mean(turbo1) / peer);
    std::printf("  peak resident memory: %.1f MB after %d steps, %.1f MB after %d steps\n", afterSettle / 1024.0,
                SettleSteps, afterLongShow / 1024.0, LongShowSteps);
    std::printf("ratios: read ahead / full %.3f (target <= 0.1), without / full %.3f (target <= 0.55), "
                "peak memory %d steps / %d steps %.3f (target <= 1.2)\n",
                with / peer, without / peer, LongShowSteps, SettleSteps, double(afterLongShow) / afterSettle);
    return 0;
}
