// A page of 20 hostile pictures through the thumbnail pipeline on 8 workers: GIFs whose logical
// screen is 16000 x 16000 around a 10 x 10 frame (47 bytes each), run-length BMPs of 16000 x 16000
// in about a kilobyte, and one thumbnail of a 20 GiB file of zeros behind a JPEG header, named
// .jpg, .bmp and .gif. Prints the time and the peak resident memory of each, in one process per
// kind: hostile_page_bench gif|bmp|zeros [plug-in path].
//
// Decodes that have to keep within the memory budget beyond the page's own, each with 20 files on
// a pipeline of W workers (default 4) and a budget of M MB (default 2048):
//   hostile_page_bench catalogue-bmp [W] [M]    the run-length BMPs written as a catalogue PDF
//   hostile_page_bench gif-transparent [W] [M]  a page of GIFs with a transparent 16000 x 16000
//                                               screen
//   hostile_page_bench gif-reopen [W] [M]       the same page opened twice with the desktop's
//                                               thumbnail cache: the second visit's time and peak
// The thumbnail cache and embedded thumbnails as outside input, on a page of count pictures
// (default 20) with the desktop's cache in a folder of its own:
//   hostile_page_bench cache-text-chunk|cache-oversize|exif-thumb [plug-in path] [count]

#include "BenchFixtures.h"
#include "ExifWriter.h"
#include "HostileThumbnails.h"
#include "browse/PictureLoading.h"
#include "browse/ThumbnailPipeline.h"
#include "browse/ThumbnailStore.h"
#include "catalogue/CataloguePrint.h"
#include "platform/FileSystem.h"
#include "platform/SpiDecoderPlugin.h"

#include <QGuiApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QThread>
#include <cstdio>
#include <cstdlib>
#include <functional>

namespace {

QByteArray gif()
{
    QByteArray g("GIF89a", 6);
    g.append(QByteArray("\x80\x3E\x80\x3E\x80\x00\x00", 7));  // 16000 x 16000, 2 colours
    g.append(QByteArray("\x00\x00\x00\xFF\xFF\xFF", 6));
    g.append(QByteArray("\x2C\x00\x00\x00\x00\x0A\x00\x0A\x00\x00", 10));
    g.append(QByteArray("\x02\x02\x84\x51\x00\x3B", 6));
    return g;
}

QByteArray rleBmp()
{
    QByteArray b("BM", 2);
    auto le = [&b](quint32 v, int bytes) {
        for (int i = 0; i < bytes; ++i)
            b.append(char((v >> (8 * i)) & 0xFF));
    };
    le(54 + 1024 + 2, 4);
    le(0, 4);
    le(54 + 1024, 4);
    le(40, 4);
    le(16000, 4);
    le(16000, 4);
    le(1, 2);
    le(8, 2);
    le(1, 4);  // run-length, 8 bits
    le(2, 4);
    le(2835, 4);
    le(2835, 4);
    le(256, 4);
    le(0, 4);
    for (int i = 0; i < 256; ++i)
        le(quint32(i * 0x010101), 4);
    b.append(QByteArray("\x00\x01", 2));  // the end of the picture at once
    return b;
}

QByteArray jpegHead()
{
    // A 64 x 48 baseline header: start, quantisation and Huffman tables, frame, scan header.
    QImage img(64, 48, QImage::Format_RGB32);
    img.fill(Qt::gray);
    const QString tmp = QDir::tempPath() + QStringLiteral("/hostile-head.jpg");
    img.save(tmp, "JPG");
    QFile f(tmp);
    f.open(QIODevice::ReadOnly);
    const QByteArray all = f.readAll();
    QFile::remove(tmp);
    for (qsizetype i = 2; i + 3 < all.size(); ++i)
        if (uchar(all[i]) == 0xFF && uchar(all[i + 1]) == 0xDA)
            return all.left(i + 2 + ((uchar(all[i + 2]) << 8) | uchar(all[i + 3])));
    return all;
}

// The GIF above with its one colour transparent: Qt gives its whole screen with an alpha channel.
QByteArray transparentGif()
{
    QByteArray g = gif();
    g.insert(19, QByteArray("\x21\xF9\x04\x01\x00\x00\x00\x00", 8));  // transparent index 0
    return g;
}

QStringList writeTwenty(const QTemporaryDir& dir, const QByteArray& bytes, const char* suffix)
{
    QStringList paths;
    for (int i = 0; i < 20; ++i) {
        paths << dir.filePath(QStringLiteral("p%1.%2").arg(i, 2, 10, QLatin1Char('0')).arg(QLatin1String(suffix)));
        QFile f(paths.back());
        f.open(QIODevice::WriteOnly);
        f.write(bytes);
    }
    return paths;
}

double runPage(thumbs::Pipeline& pipeline, const QStringList& paths, bool jpeg)
{
    std::vector<thumbs::Job> jobs;
    for (int i = 0; i < paths.size(); ++i)
        jobs.push_back({i, paths[i], jpeg});
    QElapsedTimer t;
    t.start();
    std::shared_ptr<thumbs::Batch> batch = pipeline.start(jobs, 100, QImage(100, 100, QImage::Format_RGB32));
    pipeline.waitForDone();
    const double seconds = t.elapsed() / 1000.0;
    int drawn = 0;
    for (int i = 0; i < paths.size(); ++i)
        drawn += batch->isReady(i) && batch->take(i).ok ? 1 : 0;
    std::printf("  %d of %lld decoded as pictures (the others drawn as the read-failure picture)\n", drawn,
                qlonglong(paths.size()));
    return seconds;
}

struct BudgetedRun {
    int workers = 4;
    qint64 budgetMb = 2048;
};

void printPeak(const char* what, double seconds, const BudgetedRun& run, long baseKb)
{
    const double peakMb = bench::peakRssKb() / 1024.0;
    std::printf("%s, %d workers, budget %lld MB: %.2f s, peak %.0f MB (%.0f MB before), %.2f x the budget\n", what,
                run.workers, qlonglong(run.budgetMb), seconds, peakMb, baseKb / 1024.0, peakMb / double(run.budgetMb));
}

// The targets of a page of GIFs whose large screens hold small frames.
void printGifTargets(double seconds)
{
    const double peakMb = bench::peakRssKb() / 1024.0;
    const bool met = peakMb <= 150 && seconds <= 1.0;
    std::printf("  targets peak <= 150 MB, time <= 1 s: peak %.0f MB (%.2f x 150 MB), time %.2f s (%.2f x 1 s): %s\n",
                peakMb, peakMb / 150, seconds, seconds, met ? "met" : "NOT met");
}

// The catalogue's PDF of one sheet of 20 run-length BMPs of 16000 x 16000, decoded for its cells.
int catalogueOfBmps(const BudgetedRun& run)
{
    QTemporaryDir dir;
    const QStringList paths = writeTwenty(dir, rleBmp(), "bmp");
    catalogue::CataloguePage page;
    page.folder = dir.path();
    for (const QString& path : paths)
        page.names << QFileInfo(path).fileName();
    thumbs::Pipeline pipeline(run.workers);
    pipeline.setMemoryBudget(run.budgetMb << 20);
    QImage placeholder(100, 100, QImage::Format_RGB32);
    placeholder.fill(Qt::gray);
    catalogue::AheadDecoder decoder(pipeline, 96.0, placeholder);
    bench::resetPeakRss();
    const long base = bench::peakRssKb();
    QElapsedTimer t;
    t.start();
    const wizard::SaveOutcome saved =
        catalogue::exportCataloguePdf(platform::posixFileSystem(), dir.filePath(QStringLiteral("catalogue.pdf")), {page}, decoder);
    const double seconds = t.elapsed() / 1000.0;
    pipeline.waitForDone();
    std::printf("  the PDF %s (%lld bytes)\n", saved.ok ? "was written" : "failed",
                qlonglong(QFileInfo(dir.filePath(QStringLiteral("catalogue.pdf"))).size()));
    printPeak("a catalogue PDF of 20 run-length BMPs of 16000 x 16000", seconds, run, base);
    return saved.ok ? 0 : 1;
}

// A page of 20 GIFs whose transparent screen is 16000 x 16000, without caches.
int transparentGifs(const BudgetedRun& run)
{
    QTemporaryDir dir;
    const QStringList paths = writeTwenty(dir, transparentGif(), "gif");
    thumbs::Pipeline pipeline(run.workers);
    pipeline.setMemoryBudget(run.budgetMb << 20);
    bench::resetPeakRss();
    const long base = bench::peakRssKb();
    const double s = runPage(pipeline, paths, false);
    printPeak("a page of 20 GIFs with a transparent 16000 x 16000 screen", s, run, base);
    printGifTargets(s);
    return 0;
}

// The same page visited twice with the desktop's thumbnail cache (in a folder of its own): the
// second visit, on a fresh pipeline as after a restart, is measured.
int transparentGifsReopened(const BudgetedRun& run)
{
    QTemporaryDir dir;
    const QStringList paths = writeTwenty(dir, transparentGif(), "gif");
    auto store = std::make_shared<thumbs::ThumbnailStore>(dir.filePath(QStringLiteral("thumbnails")));
    {
        thumbs::Pipeline first(run.workers);
        first.setMemoryBudget(run.budgetMb << 20);
        first.setCaches({nullptr, store, false});
        const double s = runPage(first, paths, false);
        std::printf("  first visit: %.2f s\n", s);
    }
    thumbs::Pipeline again(run.workers);
    again.setMemoryBudget(run.budgetMb << 20);
    again.setCaches({nullptr, store, false});
    bench::resetPeakRss();
    const long base = bench::peakRssKb();
    const double s = runPage(again, paths, false);
    printPeak("the page of 20 transparent GIFs opened again", s, run, base);
    return 0;
}

// ---- The thumbnail cache and embedded thumbnails -------------------------------------------

QImage flat(QSize size, QColor colour)
{
    QImage img(size, QImage::Format_RGB32);
    img.fill(colour);
    return img;
}

// Where the page's cells came from: the picture (green), or something else (the grey of a
// lying thumbnail or cache file).
struct CellCount {
    int picture = 0, other = 0, failed = 0;
};

CellCount countCells(thumbs::Batch& batch, int count)
{
    CellCount c;
    for (int i = 0; i < count; ++i) {
        if (!batch.isReady(i)) {
            ++c.failed;
            continue;
        }
        const thumbs::Thumb t = batch.take(i);
        if (!t.ok || t.image.isNull()) {
            ++c.failed;
            continue;
        }
        const QRgb centre = t.image.pixel(t.image.width() / 2, t.image.height() / 2);
        ++(qGreen(centre) > 150 && qRed(centre) < 100 ? c.picture : c.other);
    }
    return c;
}

// The hostile cache file or camera file for one picture of the page.
using HostileMaker = std::function<void(const QString& picture, const thumbs::FileStamp&, const QString& cacheRoot)>;

int runHostileCachePage(const QString& kind, const QString& pluginPath, int count)
{
    // The platform loader's limits, as the program sets them at start-up.
    picture::configurePlatformLoader();
    QTemporaryDir dir;
    const QString cacheRoot = dir.filePath(QStringLiteral("cache/thumbnails"));
    QDir().mkpath(cacheRoot + QStringLiteral("/normal"));
    const QByteArray green = exiftest::encodeJpeg(flat({640, 480}, QColor(40, 200, 60)));
    HostileMaker plant;
    QByteArray picture = green;
    QString what;
    const auto writeTo = [](const QString& path, const QByteArray& bytes) {
        QFile f(path);
        if (f.open(QIODevice::WriteOnly))
            f.write(bytes);
    };
    if (kind == QLatin1String("cache-text-chunk")) {
        what = QStringLiteral("a 52-byte PNG in normal/ whose tEXt chunk declares 2 GiB");
        plant = [&](const QString&, const thumbs::FileStamp& s, const QString& root) {
            writeTo(root + QStringLiteral("/normal/") + thumbs::ThumbnailStore::fileNameFor(s.uri),
                    hostile::pngWithHugeTextChunk());
        };
    } else if (kind == QLatin1String("cache-oversize")) {
        what = QStringLiteral("a 16000 x 12000 PNG in normal/ with the right keys");
        plant = [&](const QString&, const thumbs::FileStamp& s, const QString& root) {
            writeTo(root + QStringLiteral("/normal/") + thumbs::ThumbnailStore::fileNameFor(s.uri),
                    hostile::largePng({16000, 12000}, {{"Thumb::URI", s.uri}, {"Thumb::MTime", QByteArray::number(s.mtime)}}));
        };
    } else {
        what = QStringLiteral("a 1000 x 1000 camera JPEG whose EXIF thumbnail declares 16000 x 16000");
        picture = exiftest::withExif(exiftest::encodeJpeg(flat({1000, 1000}, QColor(40, 200, 60))), 1,
                                     hostile::jpegDeclaring({16000, 16000}));
    }
    QStringList paths;
    for (int i = 0; i < count; ++i) {
        paths << dir.filePath(QStringLiteral("p%1.jpg").arg(i, 2, 10, QLatin1Char('0')));
        writeTo(paths.back(), picture);
        if (plant)
            plant(paths.back(), thumbs::ThumbnailStore::stampOf(paths.back()), cacheRoot);
    }
    thumbs::Pipeline pipeline(8);
    platform::SpiDecoderPlugin plugin(pluginPath);
    if (!pluginPath.isEmpty())
        pipeline.setPlugin(&plugin);
    thumbs::Caches caches;
    caches.store = std::make_shared<thumbs::ThumbnailStore>(cacheRoot);
    caches.embeddedThumbnails = true;
    pipeline.setCaches(caches);
    std::vector<thumbs::Job> jobs;
    for (int i = 0; i < paths.size(); ++i)
        jobs.push_back({i, paths[i], true});
    bench::resetPeakRss();
    const long base = bench::peakRssKb();
    QElapsedTimer t;
    t.start();
    std::shared_ptr<thumbs::Batch> batch = pipeline.start(jobs, 100, flat({100, 100}, Qt::yellow));
    pipeline.waitForDone();
    const double s = t.elapsed() / 1000.0;
    const CellCount cells = countCells(*batch, count);
    std::printf("a page of %d pictures, each with %s, 8 workers: %.2f s, peak %.0f MB (%.0f MB before the page)\n"
                "  %d cells show the picture, %d something else, %d the read-failure picture\n",
                count, qPrintable(what), s, bench::peakRssKb() / 1024.0, base / 1024.0, cells.picture, cells.other,
                cells.failed);
    return 0;
}

} // namespace

int main(int argc, char** argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    const QString kind = argc > 1 ? QString::fromLatin1(argv[1]) : QStringLiteral("gif");
    BudgetedRun run;
    if (argc > 2)
        run.workers = std::max(1, QString::fromLatin1(argv[2]).toInt());
    if (argc > 3)
        run.budgetMb = std::max(1, QString::fromLatin1(argv[3]).toInt());
    if (kind == QLatin1String("catalogue-bmp"))
        return catalogueOfBmps(run);
    if (kind == QLatin1String("gif-transparent"))
        return transparentGifs(run);
    if (kind == QLatin1String("gif-reopen"))
        return transparentGifsReopened(run);
    if (kind.startsWith(QLatin1String("cache-")) || kind == QLatin1String("exif-thumb"))
        return runHostileCachePage(kind, argc > 2 ? QString::fromLocal8Bit(argv[2]) : QString(),
                                   argc > 3 ? std::max(1, std::atoi(argv[3])) : 20);
    const QString pluginPath = argc > 2 ? QString::fromLocal8Bit(argv[2]) : QString();
    QTemporaryDir dir;
    thumbs::Pipeline pipeline(8);
    platform::SpiDecoderPlugin plugin(pluginPath);
    if (!pluginPath.isEmpty())
        pipeline.setPlugin(&plugin);
    if (kind == QLatin1String("zeros")) {
        const std::pair<const char*, QByteArray> heads[] = {{"a JPEG header", jpegHead()},
                                                            {"a JPEG start marker", QByteArray("\xFF\xD8", 2)}};
        for (const auto& [what, head] : heads) {
            for (const char* name : {"zeros.jpg", "zeros.bmp", "zeros.gif"}) {
                const QString path = dir.filePath(QString::fromLatin1(name));
                QFile f(path);
                f.open(QIODevice::WriteOnly);
                f.write(head);
                f.resize(qint64(20) << 30);
                f.close();
                const double s = runPage(pipeline, {path}, path.endsWith(QLatin1String(".jpg")));
                std::printf("20 GiB of zeros behind %s as %-9s  %8.2f s for one thumbnail\n", what, name, s);
                QFile::remove(path);
            }
        }
        return 0;
    }
    const QByteArray bytes = kind == QLatin1String("bmp") ? rleBmp() : gif();
    QStringList paths;
    for (int i = 0; i < 20; ++i) {
        paths << dir.filePath(QStringLiteral("p%1.%2").arg(i, 2, 10, QLatin1Char('0')).arg(kind));
        QFile f(paths.back());
        f.open(QIODevice::WriteOnly);
        f.write(bytes);
    }
    bench::resetPeakRss();
    const long base = bench::peakRssKb();
    const double s = runPage(pipeline, paths, false);
    std::printf("a page of 20 hostile %s files (%lld bytes each), 8 workers: %.2f s, peak %.0f MB (%.0f MB before the page)\n",
                qPrintable(kind), qlonglong(bytes.size()), s, bench::peakRssKb() / 1024.0, base / 1024.0);
    if (kind == QLatin1String("gif"))
        printGifTargets(s);
    return 0;
}
