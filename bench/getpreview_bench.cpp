// Time of one GetPreview of the JPEG plug-in on a 6000 x 4000 photo-like JPEG, at the full
// scale and at 1/8, and the same decodes through Qt's own reader for comparison.
//
//   getpreview_bench [runs]        (default 7; prints the median of the runs)

#include "platform/SpiDecoderPlugin.h"
#include "platform/SpiInterface.h"
#include "JpegWriter.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QImageReader>
#include <QTemporaryDir>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <dlfcn.h>
#include <functional>
#include <vector>

namespace {

// Calls once one extra time before the timed runs and gives the upper middle of the sorted times
// in milliseconds. A failing call, in the warm-up or later, ends the measurement with -1, which no
// real time can equal. Needs runs of at least 1, or the index at the end would point into an empty
// vector.
double medianMs(int runs, const std::function<bool()>& once)
{
    std::vector<double> ms;
    if (!once())   // warm-up, also checks that it works
        return -1;
    for (int i = 0; i < runs; ++i) {
        QElapsedTimer t;
        t.start();
        if (!once())
            return -1;
        ms.push_back(double(t.nsecsElapsed()) / 1e6);
    }
    std::sort(ms.begin(), ms.end());
    // With 7 runs this is index 3, the true middle; with 4 runs it is index 2, the slower of the
    // two middle times.
    return ms[ms.size() / 2];
}

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    // Text that is not a number gives 0 from atoi and is raised to 1, so medianMs has at least one
    // time to pick from.
    const int runs = argc > 1 ? std::max(1, std::atoi(argv[1])) : 7;
    const QString pluginFile = QCoreApplication::applicationDirPath() + QStringLiteral("/../ifjpeg.spi");

    // The folder and the picture in it are removed when dir goes out of scope, on the early
    // returns too.
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("photo-6000x4000.jpg"));
    JpegSpec spec{};
    spec.width = 6000;
    spec.height = 4000;
    spec.components = 3;
    spec.quality = 90;
    spec.subsampling = 420;
    spec.seed = 1;
    if (jpeg_writer_save(&spec, QFile::encodeName(path).constData()) != 0) {
        std::fprintf(stderr, "could not write the test picture\n");
        return 1;
    }
    std::printf("picture: 6000 x 4000, 4:2:0, quality 90, %.1f MB\n", QFile(path).size() / 1e6);

    void* lib = dlopen(QFile::encodeName(pluginFile).constData(), RTLD_NOW | RTLD_LOCAL);
    if (!lib) {
        std::fprintf(stderr, "no plug-in at %s\n", qPrintable(pluginFile));
        return 1;
    }
    const auto getPreview = reinterpret_cast<SpiGetPreviewFn>(dlsym(lib, "GetPreview"));
    const auto setMin = reinterpret_cast<SpiSetPreviewMinLongSideFn>(dlsym(lib, "SetPreviewMinLongSide"));
    const QByteArray file = QFile::encodeName(path);
    auto preview = [&](int minLongSide, int expectWidth) {
        // The two numbers are captured by value because they are parameters of the outer lambda
        // and are gone by the time medianMs calls the inner one; the rest are locals of main and
        // outlive it.
        return [&, minLongSide, expectWidth] {
            setMin(minLongSide);
            void* info = nullptr;
            void* bits = nullptr;
            const int rc = getPreview(file.constData(), 0, SPI_INPUT_FILE, &info, &bits, nullptr, 0);
            // The minimum is set apart from the call it applies to, so it is put back to 0 before
            // anything else decodes.
            setMin(0);
            SpiBitmapInfoHeader h{};
            if (rc == SPI_OK)
                std::memcpy(&h, info, sizeof h);
            std::free(info);
            std::free(bits);
            // The width shows that the wanted scale was really used: 6000 / 8 = 750, so a full
            // decode returned for the small request counts as a failure.
            return rc == SPI_OK && h.biWidth == expectWidth;
        };
    };
    platform::SpiDecoderPlugin plugin(pluginFile);
    auto throughLoader = [&](int minLongSide, int expectWidth) {
        return [&, minLongSide, expectWidth] {
            const platform::PluginPicture p = plugin.preview(path, minLongSide);
            return p.ok() && p.image.width() == expectWidth;
        };
    };
    auto qtReader = [&](int width, int height) {
        return [&, width, height] {
            QImageReader reader(path);
            // At full width no scaled size is set, so the reader takes its plain path.
            if (width != 6000)
                reader.setScaledSize(QSize(width, height));
            return reader.read().width() == width;
        };
    };
    // The limit is in megabytes; 6000 x 4000 at 4 bytes a pixel needs 96 MB.
    QImageReader::setAllocationLimit(1024);

    const double full = medianMs(runs, preview(0, 6000));
    const double eighth = medianMs(runs, preview(750, 750));
    const double fullQ = medianMs(runs, throughLoader(0, 6000));
    const double eighthQ = medianMs(runs, throughLoader(750, 750));
    const double qtFull = medianMs(runs, qtReader(6000, 4000));
    const double qtEighth = medianMs(runs, qtReader(750, 500));
    std::printf("median of %d runs, one thread:\n", runs);
    std::printf("  GetPreview 1/1 (6000 x 4000)                 %8.1f ms\n", full);
    std::printf("  GetPreview 1/8 (750 x 500)                   %8.1f ms   (%.1fx faster than 1/1)\n",
                eighth, full / eighth);
    std::printf("  plug-in + transfer to QImage, 1/1            %8.1f ms\n", fullQ);
    std::printf("  plug-in + transfer to QImage, 1/8            %8.1f ms\n", eighthQ);
    std::printf("  QImageReader full                            %8.1f ms   (plug-in 1/1 is %.2fx of it)\n",
                qtFull, full / qtFull);
    std::printf("  QImageReader scaled to 750 x 500             %8.1f ms   (plug-in 1/8 is %.2fx of it)\n",
                qtEighth, eighth / qtEighth);
    dlclose(lib);
    // Only the two direct GetPreview medians decide the exit code; a -1 from the other four is
    // merely printed.
    return full > 0 && eighth > 0 ? 0 : 1;
}
