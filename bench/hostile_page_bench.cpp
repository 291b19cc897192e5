// A page of 20 hostile pictures through the thumbnail pipeline on 8 workers: GIFs whose logical
// screen is 16000 x 16000 around a 10 x 10 frame (47 bytes each), run-length BMPs of 16000 x 16000
// in about a kilobyte, and one thumbnail of a 20 GiB file of zeros behind a JPEG header, named
// .jpg, .bmp and .gif. Prints the time and the peak resident memory of each, in one process per
// kind: hostile_page_bench gif|bmp|zeros [plug-in path].

#include "BenchFixtures.h"
#include "browse/ThumbnailPipeline.h"
#include "platform/SpiDecoderPlugin.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>
#include <QThread>
#include <cstdio>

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

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    const QString kind = argc > 1 ? QString::fromLatin1(argv[1]) : QStringLiteral("gif");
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
    return 0;
}
