// Page-render benchmark, all in one run: the album's page 1 against the naive full decode, the
// DCT-scaled floor and vipsthumbnail on the same generated pictures, and the caches' gains on a
// 24-megapixel set and a set of camera-style JPEGs with EXIF thumbnails: a folder reopened in a
// new process with the desktop's thumbnail cache warm, the next page once the work ahead is done,
// camera pictures drawn from their own thumbnails, the first visit while the cache is written,
// and twenty progressive 24-megapixel files on all cores, drawn from their DC scans and, as
// before, through libjpeg's reduced decode (the plug-in built without the DC-scan decoder).
//
// Every measurement runs in a fresh process (the benchmark runs itself with a method argument),
// so that the peak resident memory it reports is that method's alone; the methods take turns,
// round after round, and each prints its median and spread. The thumbnail cache is written under
// <build>/bench-cache, never into the user's own.
//
//   page_render_bench <fixture folder> [rounds] [progressive|camera]   (default 5 rounds; "progressive":
//                                                             only the progressive set's rows;
//                                                             "camera": only the camera-style sets)
//   page_render_bench --method <name> <folder> [cell]  (one measurement; prints one RESULT line;
//                                                       <name>@libjpeg: with libjpeg's plug-in)

#include "BenchAlbum.h"
#include "BenchFixtures.h"
#include "ExifWriter.h"
#include "browse/ThumbnailPipeline.h"
#include "platform/SpiDecoderPlugin.h"
#include "platform/fake/FakeDisplaySettings.h"
#include "platform/fake/FakeDrives.h"
#include "platform/fake/ScriptedDialogs.h"
#include "resources/Fonts.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QFile>
#include <QImageReader>
#include <QImageWriter>
#include <QPainter>
#include <QProcess>
#include <QRandomGenerator>
#include <QThread>
#include <QtConcurrent>
#include <algorithm>
#include <map>
#include <memory>
#include <sys/resource.h>
#include <unistd.h>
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

void setClientSize(bench::Album& album, int w, int h)
{
    album.mainWindow().resize(w, h);
    QCoreApplication::processEvents();
}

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

// ---- One measurement, in its own process ----------------------------------------------------

struct Result {
    double ms = -1;
    long peakKb = -1;
    int cell = 0;
};

void printResult(const Result& r)
{
    std::printf("RESULT ms=%.3f peak_kb=%ld cell=%d\n", r.ms, r.peakKb, r.cell);
    std::fflush(stdout);
}

// An album started in an empty folder, so that nothing is drawn (nor cached) before the window
// has its size; then the measured folder is opened as the user opens it.
struct Visit {
    QTemporaryDir empty;
    std::unique_ptr<bench::Album> album;

    Visit(int w, int h, bool caching, const QString& pluginFile)
    {
        album = std::make_unique<bench::Album>(empty.path(), platform::DisplayMode{24, 4000, 3000, 60}, caching,
                                               pluginFile);
        setClientSize(*album, w, h);
    }
    double openMs(const QString& folder)
    {
        QElapsedTimer clock;
        clock.start();
        album->mainWindow().setFolderPath(folder);
        return clock.nsecsElapsed() / 1e6;
    }
    // Lets the decodes ahead that the drawn page asked for start, and waits until they are done.
    void finishWorkAhead()
    {
        for (int i = 0; i < 5; ++i)
            QCoreApplication::processEvents();
        album->mainWindow().pipeline().waitForPrefetch();
    }
    double nextPageMs()
    {
        QElapsedTimer clock;
        clock.start();
        album->mainWindow().showNextPage();
        return clock.nsecsElapsed() / 1e6;
    }
    // Page 1 drawn again, the page cache of the files warm, the thumbnail caches off: the median
    // of runs.
    double redrawMs(int runs)
    {
        std::vector<double> t;
        for (int i = 0; i < runs; ++i) {
            album->app->state().currentPage = 1;
            QElapsedTimer clock;
            clock.start();
            album->mainWindow().renderPage();
            t.push_back(clock.nsecsElapsed() / 1e6);
        }
        return median(t);
    }
};

// The plug-in that decodes every JPEG with libjpeg, built beside the benchmark.
QString libjpegOnlyPlugin()
{
    return QCoreApplication::applicationDirPath() + QStringLiteral("/ifjpeg-libjpeg-only.spi");
}

constexpr char DevicePixelRatio2[] = "@ratio2";

int runMethod(QString method, const QString& folder, int cell)
{
    // "<method>@libjpeg": the same measurement with the plug-in as it was, every JPEG through libjpeg.
    // "<method>@ratio2": the same on a screen of device-pixel ratio 2 (set before the QApplication).
    if (method.endsWith(QLatin1String(DevicePixelRatio2)))
        method.chop(int(qstrlen(DevicePixelRatio2)));
    const QString suffix = QStringLiteral("@libjpeg");
    const QString pluginFile = method.endsWith(suffix) ? libjpegOnlyPlugin() : QString();
    if (!pluginFile.isEmpty())
        method.chop(suffix.size());
    Result r;
    bench::resetPeakRss();
    const QStringList files = firstTwenty(folder);
    const int threads = std::max(1, QThread::idealThreadCount());
    if (method == "cell-size") {
        Visit v(1920, 1080, false, pluginFile);
        r.cell = v.album->app->state().thumbCellSize;
        r.ms = 0;
    } else if (method == "album-100" || method == "album-hd") {
        // The page drawn without the thumbnail caches, as every page was before them.
        Visit v(method == "album-100" ? 728 : 1920, method == "album-100" ? 503 : 1080, false, pluginFile);
        v.openMs(folder);
        r.ms = v.redrawMs(3);
        r.cell = v.album->app->state().thumbCellSize;
    } else if (method == "first-nocache" || method == "first-cache" || method == "reopen") {
        // Opening the folder in a new process: without caches, with the cache being written
        // (the cache folder emptied before), or with the cache warm from an earlier process.
        Visit v(728, 503, method != "first-nocache", pluginFile);
        r.ms = v.openMs(folder);
        r.cell = v.album->app->state().thumbCellSize;
    } else if (method == "next-cold" || method == "next-ahead") {
        Visit v(728, 503, method == "next-ahead", pluginFile);
        v.openMs(folder);
        if (method == "next-ahead")
            v.finishWorkAhead();
        r.ms = v.nextPageMs();
        r.cell = v.album->app->state().thumbCellSize;
    } else if (method == "naive") {
        r.ms = naiveMs(files, 100);
    } else if (method == "floor") {
        r.ms = floorMs(files, cell, threads);
        r.cell = cell;
    } else if (method == "vips") {
        r.ms = vipsMs(files, threads);
        // vipsthumbnail's own peak, the only child this process has waited for.
        struct rusage usage {};
        if (getrusage(RUSAGE_CHILDREN, &usage) == 0)
            r.peakKb = usage.ru_maxrss;
    } else {
        std::fprintf(stderr, "unknown method %s\n", qPrintable(method));
        return 2;
    }
    if (method != "vips")
        r.peakKb = bench::peakRssKb();
    printResult(r);
    return 0;
}

// ---- The run: fixtures, rounds of fresh processes, the table -------------------------------

struct Stat {
    std::vector<double> ms;
    std::vector<double> peakMb;
    int cell = 0;
    double medianMs() const { return median(ms); }
    double medianPeak() const { return median(peakMb); }
};

// <build>/bench-cache, beside the benchmark's own folder; known before any application object,
// and found once, so that a rebuild of the benchmark during a run does not move it.
const QString& cacheHome()
{
    static const QString home = [] {
        const QString exe = QFileInfo(QStringLiteral("/proc/self/exe")).canonicalFilePath();
        return exe.isEmpty() ? QString() : QDir::cleanPath(QFileInfo(exe).absolutePath() + QStringLiteral("/../bench-cache"));
    }();
    return home;
}

Result runChild(const QString& method, const QString& folder, int cell = 0)
{
    QProcess child;
    child.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    child.start(QCoreApplication::applicationFilePath(),
                {QStringLiteral("--method"), method, folder, QString::number(cell)});
    Result r;
    if (!child.waitForFinished(900000) || child.exitCode() != 0) {
        std::fprintf(stderr, "method %s on %s failed\n", qPrintable(method), qPrintable(folder));
        return r;
    }
    for (const QByteArray& line : child.readAllStandardOutput().split('\n')) {
        if (!line.startsWith("RESULT "))
            continue;
        for (const QByteArray& field : line.mid(7).split(' ')) {
            const QList<QByteArray> kv = field.split('=');
            if (kv.size() != 2)
                continue;
            if (kv[0] == "ms")
                r.ms = kv[1].toDouble();
            else if (kv[0] == "peak_kb")
                r.peakKb = kv[1].toLong();
            else if (kv[0] == "cell")
                r.cell = kv[1].toInt();
        }
    }
    return r;
}

void emptyCache()
{
    if (cacheHome().isEmpty())
        return;
    QDir(cacheHome()).removeRecursively();
    QDir().mkpath(cacheHome());
}

// A folder of two pages: the twenty pictures of source under their own names and again under
// other names (hard links, or copies where links cannot be made), so that page 2 costs what
// page 1 does.
void makeTwoPages(const QString& dir, const QString& source)
{
    QDir().mkpath(dir);
    const QStringList names = QDir(source).entryList({"*.jpg"}, QDir::Files, QDir::Name).mid(0, 20);
    for (int copy = 0; copy < 2; ++copy) {
        for (int i = 0; i < names.size(); ++i) {
            const QString to = QStringLiteral("%1/p%2-%3").arg(dir).arg(copy).arg(names[i]);
            if (QFile::exists(to))
                continue;
            const QString from = source + "/" + names[i];
            if (::link(QFile::encodeName(from).constData(), QFile::encodeName(to).constData()) != 0)
                QFile::copy(from, to);
        }
    }
}

// Camera-style pictures: 6000 x 4000 JPEGs with a 160-pixel EXIF thumbnail, as cameras write,
// of the picture's shape or (letterBoxed) 160 x 120 with black bars above and below.
void makeCameraSet(const QString& dir, int count, quint32 seedBase, bool letterBoxed = false)
{
    QDir().mkpath(dir);
    if (QDir(dir).entryList({"*.jpg"}, QDir::Files).size() >= count)
        return;
    std::fprintf(stderr, "generating %d camera-style pictures with EXIF thumbnails in %s\n", count, qPrintable(dir));
    QList<int> idx;
    for (int i = 0; i < count; ++i)
        idx << i;
    QtConcurrent::blockingMap(idx, [&](int i) {
        const QImage shot = bench::photoLike(6000, 4000, seedBase + quint32(i));
        const QByteArray bytes = letterBoxed
            ? exiftest::withExif(exiftest::encodeJpeg(shot), 1,
                                 exiftest::encodeJpeg(bench::letterBoxed(shot, {160, 120}), 85))
            : exiftest::cameraJpeg(shot, 160);
        QFile f(QStringLiteral("%1/DSC%2.jpg").arg(dir).arg(i, 5, 10, QLatin1Char('0')));
        if (f.open(QIODevice::WriteOnly))
            f.write(bytes);
    });
}

void statRow(const QString& what, const Stat& st)
{
    if (st.ms.empty())
        return;
    const auto [lo, hi] = std::minmax_element(st.ms.begin(), st.ms.end());
    std::printf("  %-52s %9.1f ms  (%7.1f .. %7.1f)  peak %7.1f MB\n", qPrintable(what), st.medianMs(), *lo, *hi,
                st.medianPeak());
}

double ratio(const Stat& a, const Stat& b)
{
    return b.medianMs() > 0 && a.medianMs() >= 0 ? a.medianMs() / b.medianMs() : -1;
}

void target(const char* what, double value, double limit, const char* unit = "")
{
    std::printf("  %-66s %8.3f%s  target <= %.3g%s  %s\n", what, value, unit, limit, unit,
                value >= 0 && value <= limit ? "met" : "NOT MET");
}

// The camera-style sets' first visits from their EXIF thumbnails against the reduced decode.
void cameraTargets(const std::function<Stat(const QString&, const char*)>& at, const QString& camera,
                   const QString& boxed)
{
    target("camera JPEGs at S = 100 from their EXIF thumbnails / the reduced decode",
           ratio(at(camera, "first-cache"), at(camera, "first-nocache")), 0.15);
    target("camera JPEGs at S = 100 from letter-boxed EXIF thumbnails / the reduced decode",
           ratio(at(boxed, "first-cache"), at(boxed, "first-nocache")), 0.15);
}

// Only the camera-style sets' first visits: with thumbnails of the picture's shape and with
// letter-boxed ones, each against the reduced decode of the same pictures.
int runCameraSets(const QString& root, int rounds)
{
    const QString camera = root + "/camera", boxed = root + "/camera-letter-boxed";
    makeCameraSet(camera, 20, 400);
    makeCameraSet(boxed, 20, 500, true);
    std::map<QString, Stat> stats;
    for (int round = 0; round < rounds; ++round) {
        for (const QString& set : {camera, boxed}) {
            for (const char* method : {"first-nocache", "first-cache"}) {
                if (QByteArray(method) == "first-cache")
                    emptyCache();
                const Result r = runChild(method, set, 0);
                if (r.ms < 0)
                    continue;
                Stat& st = stats[set + "|" + method];
                st.ms.push_back(r.ms);
                st.peakMb.push_back(r.peakKb / 1024.0);
            }
        }
    }
    const auto at = [&](const QString& dir, const char* m) { return stats[dir + "|" + m]; };
    std::printf("\ncamera-style 24 MP, S = 100, median of %d rounds, each in a new process\n", rounds);
    for (const auto& [name, dir] : {std::pair{"EXIF thumbnails of the picture's shape", camera},
                                    std::pair{"letter-boxed 160 x 120 EXIF thumbnails", boxed}}) {
        std::printf(" %s:\n", name);
        statRow("first visit, thumbnail caches off (the reduced decode)", at(dir, "first-nocache"));
        statRow("first visit, from the EXIF thumbnails, cache written", at(dir, "first-cache"));
    }
    cameraTargets(at, camera, boxed);
    return 0;
}

int runAll(const QString& root, int rounds, bool progressiveOnly)
{
    const QString big = root + "/24mp", mid = root + "/12mp", prog = root + "/progressive",
                  many = root + "/many", camera = root + "/camera", bigTwo = root + "/24mp-two-pages",
                  cameraTwo = root + "/camera-two-pages", boxed = root + "/camera-letter-boxed";
    makeSet(big, 20, 6000, 4000, false, 100);
    makeSet(mid, 20, 4000, 3000, false, 200);
    makeSet(prog, 20, 6000, 4000, true, 300);
    makeMany(many, mid, 10000);
    makeCameraSet(camera, 20, 400);
    makeCameraSet(boxed, 20, 500, true);
    makeTwoPages(bigTwo, big);
    makeTwoPages(cameraTwo, camera);

    const int cores = QThread::idealThreadCount();
    double load = -1;
    {
        QFile f("/proc/loadavg");
        if (f.open(QIODevice::ReadOnly))
            load = f.readAll().split(' ').value(0).toDouble();
    }
    std::printf("cores available: %d, load average at the start %.1f, %d rounds, thumbnail cache in %s\n", cores,
                load, rounds, qPrintable(cacheHome()));
    {
        platform::SpiDecoderPlugin probe(QCoreApplication::applicationDirPath() + QStringLiteral("/../ifjpeg.spi"));
        std::printf("JPEG thumbnails through ifjpeg.spi: %s; decode budget %.0f MiB\n",
                    probe.available() ? "yes" : "NO (platform loader)", thumbs::defaultMemoryBudget() / 1048576.0);
    }
    const int sHd = runChild("cell-size", root).cell;

    struct Run {
        QString key, method, folder;
        int cell = 0;
        bool freshCache = false;  // the cache folder is emptied before this run
    };
    std::vector<Run> plan;
    // The progressive page drawn from the DC scans and as before through libjpeg, without and
    // with the thumbnail cache written.
    plan.push_back({prog + "|album-100@libjpeg", "album-100@libjpeg", prog, 0});
    plan.push_back({prog + "|first-cache", "first-cache", prog, 0, true});
    plan.push_back({prog + "|first-cache@libjpeg", "first-cache@libjpeg", prog, 0, true});
    for (const QString& set : progressiveOnly ? QStringList{prog} : QStringList{big, mid, prog}) {
        plan.push_back({set + "|album-100", "album-100", set, 0});
        if (set == big)
            plan.push_back({set + "|album-100@ratio2", "album-100@ratio2", set, 0});
        plan.push_back({set + "|album-hd", "album-hd", set, 0});
        plan.push_back({set + "|naive", "naive", set, 0});
        plan.push_back({set + "|floor-100", "floor", set, 100});
        plan.push_back({set + "|floor-hd", "floor", set, sHd});
        plan.push_back({set + "|vips", "vips", set, 0});
    }
    if (!progressiveOnly)
        plan.push_back({many + "|album-100", "album-100", many, 0});
    for (const QString& set : progressiveOnly ? QStringList{} : QStringList{big, camera}) {
        plan.push_back({set + "|first-nocache", "first-nocache", set, 0});
        plan.push_back({set + "|first-cache", "first-cache", set, 0, true});
        plan.push_back({set + "|reopen", "reopen", set, 0});
    }
    if (!progressiveOnly) {
        plan.push_back({boxed + "|first-nocache", "first-nocache", boxed, 0});
        plan.push_back({boxed + "|first-cache", "first-cache", boxed, 0, true});
    }
    for (const QString& set : progressiveOnly ? QStringList{} : QStringList{bigTwo, cameraTwo}) {
        plan.push_back({set + "|next-cold", "next-cold", set, 0});
        plan.push_back({set + "|next-ahead", "next-ahead", set, 0, true});
    }

    std::map<QString, Stat> stats;
    for (int round = 0; round < rounds; ++round) {
        std::fprintf(stderr, "round %d of %d\n", round + 1, rounds);
        for (const Run& run : plan) {
            if (run.freshCache)
                emptyCache();
            const Result r = runChild(run.method, run.folder, run.cell);
            if (r.ms < 0)
                continue;
            Stat& st = stats[run.key];
            st.ms.push_back(r.ms);
            st.peakMb.push_back(r.peakKb / 1024.0);
            st.cell = r.cell;
        }
    }
    {
        QFile f("/proc/loadavg");
        if (f.open(QIODevice::ReadOnly))
            load = f.readAll().split(' ').value(0).toDouble();
    }

    std::printf("\nmedian of %d rounds, (fastest .. slowest), median peak resident memory of the process\n", rounds);
    const struct {
        const char* name;
        QString dir;
    } sets[] = {{"24 MP (6000 x 4000)", big}, {"12 MP (4000 x 3000)", mid}, {"progressive 24 MP", prog}};
    for (const auto& set : sets) {
        if (progressiveOnly && set.dir != prog)
            continue;
        const auto at = [&](const char* m) { return stats[set.dir + "|" + m]; };
        std::printf("\n%s, 20 pictures, pool of %d threads\n", set.name, cores);
        statRow("album RenderPage, S = 100 (thumbnail caches off)", at("album-100"));
        if (set.dir == big)
            statRow("album RenderPage, S = 100 at device-pixel ratio 2 (200 px cells)", at("album-100@ratio2"));
        statRow(QStringLiteral("album RenderPage, 1920 x 1080, S = %1").arg(at("album-hd").cell), at("album-hd"));
        statRow("naive: QImageReader full decode + smooth scale, 1 thread", at("naive"));
        statRow("floor: libjpeg-turbo scaled decode, S = 100", at("floor-100"));
        statRow(QStringLiteral("floor: libjpeg-turbo scaled decode, S = %1").arg(sHd), at("floor-hd"));
        statRow("vipsthumbnail -s 96, one process", at("vips"));
        std::printf("  ratios: album/naive %.3f   album/floor %.3f (S=100) %.3f (1920x1080)   album/vips %.3f\n",
                    ratio(at("album-100"), at("naive")), ratio(at("album-100"), at("floor-100")),
                    ratio(at("album-hd"), at("floor-hd")), ratio(at("album-100"), at("vips")));
    }
    {
        const auto at = [&](const char* m) { return stats[prog + "|" + m]; };
        std::printf("\nprogressive 24 MP at S = 100: from their DC scans, and as before through libjpeg\n");
        statRow("album RenderPage, DC scans (thumbnail caches off)", at("album-100"));
        statRow("album RenderPage, libjpeg's 1/8 decode (as before)", at("album-100@libjpeg"));
        statRow("first visit with the cache written, DC scans", at("first-cache"));
        statRow("first visit with the cache written, libjpeg (as before)", at("first-cache@libjpeg"));
    }
    if (!progressiveOnly)
        std::printf("\nfolder size: page 1 of 20 pictures %.1f ms, page 1 of 10,000 pictures %.1f ms, ratio %.3f\n",
                stats[mid + "|album-100"].medianMs(), stats[many + "|album-100"].medianMs(),
                ratio(stats[many + "|album-100"], stats[mid + "|album-100"]));

    // firstVisitDecodes: whether the first visit decodes the pictures (else it draws from their
    // own EXIF thumbnails, and a warm cache cannot be much quicker than that).
    const struct {
        const char* name;
        QString dir, two;
        bool firstVisitDecodes;
    } cacheSets[] = {{"24 MP (6000 x 4000)", big, bigTwo, true},
                     {"camera-style 24 MP with 160 px EXIF thumbnails", camera, cameraTwo, false}};
    for (const auto& set : cacheSets) {
        if (progressiveOnly)
            break;
        const auto at = [&](const QString& dir, const char* m) { return stats[dir + "|" + m]; };
        std::printf("\nthumbnail caches, %s, S = 100, each in a new process\n", set.name);
        statRow("first visit, thumbnail caches off", at(set.dir, "first-nocache"));
        statRow("first visit, the desktop's cache being written", at(set.dir, "first-cache"));
        statRow("reopened in a new process, the cache warm", at(set.dir, "reopen"));
        statRow("next page, cold (caches off)", at(set.two, "next-cold"));
        statRow("next page after the work ahead has finished", at(set.two, "next-ahead"));
    }

    const auto at = [&](const QString& dir, const char* m) { return stats[dir + "|" + m]; };
    std::printf("\ntargets (load average at the end %.1f on %d cores)\n", load, cores);
    if (!progressiveOnly)
        target("24-megapixel page at device-pixel ratio 2 / the same page at ratio 1",
               ratio(stats[big + "|album-100@ratio2"], stats[big + "|album-100"]), 1.3);
    for (const auto& set : cacheSets) {
        if (progressiveOnly)
            break;
        std::printf(" %s:\n", set.name);
        // Where the first visit already draws from the pictures' own thumbnails, the reopened
        // folder can only match it: that ratio is printed without a target.
        if (set.firstVisitDecodes)
            target("reopened with the disk cache warm / first visit (cache being written)",
                   ratio(at(set.dir, "reopen"), at(set.dir, "first-cache")), 0.1);
        else
            std::printf("  %-66s %8.3f  (no target: the first visit uses the EXIF thumbnails)\n",
                        "reopened with the disk cache warm / first visit (cache being written)",
                        ratio(at(set.dir, "reopen"), at(set.dir, "first-cache")));
        target("reopened with the disk cache warm / first visit without caches",
               ratio(at(set.dir, "reopen"), at(set.dir, "first-nocache")), 0.1);
        target("next page after the work ahead / a cold page", ratio(at(set.two, "next-ahead"), at(set.two, "next-cold")), 0.05);
        target("first visit with the cache written / without the cache",
               ratio(at(set.dir, "first-cache"), at(set.dir, "first-nocache")), 1.1);
    }
    if (!progressiveOnly) {
        std::printf("\ncamera-style 24 MP with letter-boxed 160 x 120 EXIF thumbnails, S = 100, each in a new process\n");
        statRow("first visit, thumbnail caches off", at(boxed, "first-nocache"));
        statRow("first visit, the desktop's cache being written", at(boxed, "first-cache"));
        cameraTargets(at, camera, boxed);
    }
    // The thumbnails of progressive pictures from their DC scans: against libjpeg-turbo's own
    // 1/8 decode on as many threads, and the page with its cache writes against the same page
    // through libjpeg's decode, as it was drawn before.
    const QByteArray onCores = QByteArray::number(cores) + (cores == 1 ? " core" : " cores");
    target(("20 progressive 24 MP on " + onCores + ": album / same-thread 1/8 decode (floor)").constData(),
           ratio(at(prog, "album-100"), at(prog, "floor-100")), cores <= 2 ? 0.15 : 0.1);
    target(("20 progressive 24 MP on " + onCores + ": peak resident memory").constData(),
           at(prog, "album-100").medianPeak(), 200, " MB");
    target("the same page with its cache writes: DC scans / libjpeg's decode (as before)",
           ratio(at(prog, "first-cache"), at(prog, "first-cache@libjpeg")), 0.2);

    if (!progressiveOnly)
        std::printf("\nsummary (24 MP set): album/naive %.3f, album/floor %.3f (S=100) %.3f (1920x1080), "
                "album/vipsthumbnail %.3f, peak resident memory of the 24 MP page %.1f MB, cores %d\n",
                ratio(at(big, "album-100"), at(big, "naive")), ratio(at(big, "album-100"), at(big, "floor-100")),
                ratio(at(big, "album-hd"), at(big, "floor-hd")), ratio(at(big, "album-100"), at(big, "vips")),
                at(big, "album-100").medianPeak(), cores);
    return 0;
}

} // namespace

int main(int argc, char** argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    // The benchmark's thumbnails go to a folder of the build, never to the user's cache; the
    // processes it starts inherit it.
    if (cacheHome().isEmpty()) {
        std::fprintf(stderr, "cannot tell where the benchmark runs from (/proc/self/exe)\n");
        return 1;
    }
    qputenv("XDG_CACHE_HOME", QFile::encodeName(cacheHome()));
    if (argc >= 3 && QByteArray(argv[1]) == "--method" && QByteArray(argv[2]).endsWith(DevicePixelRatio2))
        qputenv("QT_SCALE_FACTOR", "2");
    QApplication qapp(argc, argv);
    fonts::installJapaneseFonts();
    if (argc >= 4 && QByteArray(argv[1]) == "--method")
        return runMethod(QString::fromLocal8Bit(argv[2]), QString::fromLocal8Bit(argv[3]),
                         argc > 4 ? std::atoi(argv[4]) : 0);
    // Absolute: the album's processes change their current folder.
    const QString root = QFileInfo(argc > 1 ? QString::fromLocal8Bit(argv[1]) : QDir::tempPath() + "/kestrov-bench")
                             .absoluteFilePath();
    const int rounds = argc > 2 ? std::max(1, std::atoi(argv[2])) : 5;
    const bool progressiveOnly = argc > 3 && QByteArray(argv[3]) == "progressive";
    QDir().mkpath(cacheHome());
    if (argc > 3 && QByteArray(argv[3]) == "camera")
        return runCameraSets(root, rounds);
    return runAll(root, rounds, progressiveOnly);
}
