// What one decode for a page cell really holds at its peak, against the album's estimate of it
// (the number the decode budget reserves): progressive and baseline 6000 x 4000 pictures in
// 4:4:4, 4:2:2 and 4:2:0, decoded through the JPEG plug-in at the cell's reduced scale, and by
// the platform loader, and fitted into the cell, each in a fresh process so that nothing
// earlier inflates the peak.
//
//   decode_memory_bench [cell side]        (default 100)

#include "BenchFixtures.h"
#include "JpegWriter.h"
#include "browse/ThumbnailPipeline.h"
#include "platform/SpiDecoderPlugin.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <cstdio>
#include <cstdlib>

namespace {

QString pluginFile()
{
    return QCoreApplication::applicationDirPath() + QStringLiteral("/../ifjpeg.spi");
}

// In the child: one decode of path, its peak above the resident memory before it, in bytes.
int measureOne(const QString& path, int cell, const QString& warmPath, bool loader)
{
    platform::SpiDecoderPlugin plugin(pluginFile());
    if (!plugin.available()) {
        std::fprintf(stderr, "no plug-in at %s\n", qPrintable(pluginFile()));
        return 1;
    }
    const int minLongSide = cell > 0 ? std::max(1, cell - 4) : 0;
    cell = cell > 0 ? cell : 100;
    // A small decode first, so that the code and the allocator's own pools are in place.
    const auto decode = [&](const QString& p) {
        return loader ? thumbs::decodeWithImageReader(p, minLongSide)
                      : thumbs::decodeWithPlugin(p, true, minLongSide, &plugin);
    };
    thumbs::Pipeline::fitIntoCell(decode(warmPath), cell, QImage());
    bench::resetPeakRss();
    const long before = bench::currentRssKb();
    const thumbs::Decoded d = decode(path);
    const thumbs::Thumb t = thumbs::Pipeline::fitIntoCell(d, cell, QImage());
    const long peak = bench::peakRssKb();
    if (!d.ok || t.image.isNull())
        return 2;
    std::printf("%lld\n", qlonglong(peak - before) * 1024);
    return 0;
}

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    if (argc == 6 && QByteArray(argv[1]) == "--one")
        return measureOne(QString::fromLocal8Bit(argv[2]), std::atoi(argv[3]), QString::fromLocal8Bit(argv[4]),
                          QByteArray(argv[5]) == "loader");
    // 0: the full-size decode a viewer makes.
    const int cell = argc > 1 ? std::max(0, std::atoi(argv[1])) : 100;

    QTemporaryDir dir;
    const QString warm = dir.filePath(QStringLiteral("warm.jpg"));
    JpegSpec small{};
    small.width = 320;
    small.height = 240;
    small.components = 3;
    small.progressive = 1;
    if (jpeg_writer_save(&small, QFile::encodeName(warm).constData()) != 0)
        return 1;

    std::printf("one decode for a cell of %d px (0: the full picture), 6000 x 4000, fresh process each\n", cell);
    std::printf("  %-36s %12s %12s %9s\n", "picture", "measured MB", "estimate MB", "est/meas");
    for (const bool loader : {false, true}) {
        for (const int progressive : {1, 0}) {
            for (const int sub : {444, 422, 420}) {
                JpegSpec spec{};
                spec.width = 6000;
                spec.height = 4000;
                spec.components = 3;
                spec.quality = 90;
                spec.subsampling = sub;
                spec.progressive = progressive;
                spec.seed = unsigned(sub);
                const QString path = dir.filePath(QStringLiteral("p%1-%2.jpg").arg(progressive).arg(sub));
                if (!QFile::exists(path) && jpeg_writer_save(&spec, QFile::encodeName(path).constData()) != 0)
                    return 1;
                QProcess child;
                child.start(QCoreApplication::applicationFilePath(),
                            {QStringLiteral("--one"), path, QString::number(cell), warm,
                             loader ? QStringLiteral("loader") : QStringLiteral("plugin")});
                child.waitForFinished(-1);
                const qint64 measured = child.readAllStandardOutput().trimmed().toLongLong();
                const qint64 estimate =
                    thumbs::estimateDecodeMemory(path, !loader, cell > 0 ? std::max(1, cell - 4) : 0);
                const QString name = QStringLiteral("%1, %2 %3")
                                         .arg(loader ? "platform loader" : "ifjpeg.spi")
                                         .arg(progressive ? "progressive" : "baseline")
                                         .arg(sub);
                std::printf("  %-36s %12.1f %12.1f %9.3f\n", qPrintable(name), measured / 1e6, estimate / 1e6,
                            measured > 0 ? double(estimate) / double(measured) : 0.0);
            }
        }
    }
    return 0;
}
