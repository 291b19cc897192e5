#include "browse/ThumbnailPipeline.h"

#include <QCoreApplication>
#include <QFile>
#include <QImage>
#include <QSemaphore>
#include <QImageWriter>
#include <QTemporaryDir>
#include <QThread>
#include <atomic>
#include <gtest/gtest.h>

#include "JpegWriter.h"
#include "tests/support/StopWatchingDecoder.h"
#include "tests/support/TestSupport.h"

namespace {

TEST(DecodeBudget, ADecodeThatDoesNotFitWaitsForTheOthers)
{
    thumbs::DecodeBudget budget(100);
    EXPECT_EQ(budget.acquire(80), 80);
    std::atomic<bool> firstReleased{false};
    std::atomic<bool> acquiredAfterRelease{false};
    std::atomic<bool> acquired{false};
    QThread* second = QThread::create([&] {
        const qint64 got = budget.acquire(80);
        acquiredAfterRelease = firstReleased.load();
        acquired = true;
        budget.release(got);
    });
    second->start();
    firstReleased = true;
    budget.release(80);
    ASSERT_TRUE(second->wait(10000));
    delete second;
    EXPECT_TRUE(acquired);
    EXPECT_TRUE(acquiredAfterRelease);
    EXPECT_EQ(budget.inUse(), 0);
    // One larger than the whole budget runs alone instead of never.
    EXPECT_EQ(budget.acquire(500), 100);
    budget.release(100);
}

TEST(DecodeBudget, EstimatesFromTheHeader)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    QImage img(800, 600, QImage::Format_RGB32);
    img.fill(Qt::gray);
    const QString baseline = dir.filePath("baseline.jpg");
    const QString progressive = dir.filePath("progressive.jpg");
    const QString bmp = dir.filePath("picture.bmp");
    ASSERT_TRUE(img.save(baseline, "JPG"));
    QImageWriter w(progressive, "jpeg");
    w.setProgressiveScanWrite(true);
    ASSERT_TRUE(w.write(img));
    ASSERT_TRUE(img.save(bmp, "BMP"));

    EXPECT_EQ(thumbs::estimateDecodeMemory(baseline, true), 0);
    // The coefficients of the whole picture: 800 x 600 in three components, 2 bytes each at least.
    EXPECT_GE(thumbs::estimateDecodeMemory(progressive, true), qint64(800) * 600 * 2);
    EXPECT_EQ(thumbs::estimateDecodeMemory(bmp, false), qint64(800) * 600 * 4);
    // A JPEG the platform loader reads at full size holds its pixels.
    EXPECT_EQ(thumbs::estimateDecodeMemory(baseline, false), qint64(800) * 600 * 4);
    EXPECT_EQ(thumbs::estimateDecodeMemory(dir.filePath("missing.jpg"), true), 0);
}

// A progressive decode holds the coefficients of the whole picture at the sampling of each
// component (4:4:4 three planes of 2 bytes a pixel, 4:2:2 two, 4:2:0 one and a half) while the
// plug-in writes its output at the scale it chooses, plus libjpeg's tables and rows (here well
// under 2 MiB); at the full scale the copies made for the fit can weigh more than that.
TEST(DecodeBudget, EstimatesAProgressiveDecodeFromTheSamplingAndTheScale)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const qint64 w = 1600, h = 1200, pixels = w * h;
    const qint64 slack = qint64(2) << 20;
    const struct {
        int subsampling;
        double planes;
    } cases[] = {{444, 3}, {422, 2}, {420, 1.5}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.subsampling);
        JpegSpec spec{};
        spec.width = int(w);
        spec.height = int(h);
        spec.components = 3;
        spec.subsampling = c.subsampling;
        spec.progressive = 1;
        const QString path = dir.filePath(QStringLiteral("p%1.jpg").arg(c.subsampling));
        ASSERT_EQ(jpeg_writer_save(&spec, QFile::encodeName(path).constData()), 0);
        const qint64 coefficients = qint64(c.planes * double(pixels) * 2);

        // A cell's decode at 1/8: 200 x 150 pixels of 3 bytes.
        const qint64 reduced = thumbs::estimateDecodeMemory(path, true, 96);
        EXPECT_GE(reduced, coefficients + 200 * 150 * 3);
        EXPECT_LE(reduced, coefficients + 200 * 150 * 3 + slack);
        // Asked for 250 pixels, the plug-in decodes at 2/8: 400 x 300.
        EXPECT_GE(thumbs::estimateDecodeMemory(path, true, 250), coefficients + 400 * 300 * 3);
        // The full picture: its bitmap beside the coefficients, or the bitmap copied and converted
        // for the fit (7 bytes a pixel), whichever is more.
        const qint64 full = std::max(coefficients + pixels * 3, pixels * 7);
        EXPECT_GE(thumbs::estimateDecodeMemory(path, true, 0), full);
        EXPECT_LE(thumbs::estimateDecodeMemory(path, true, 0), full + slack);
        // The platform loader makes the whole picture at 4 bytes a pixel beside the coefficients.
        EXPECT_GE(thumbs::estimateDecodeMemory(path, false, 96), coefficients + pixels * 4);
        EXPECT_LE(thumbs::estimateDecodeMemory(path, false, 96), coefficients + pixels * 4 + slack);
    }
    EXPECT_GE(thumbs::defaultMemoryBudget(), qint64(768) << 20);
}

// A batch replaced by a newer one while a worker still decodes for it is deleted on the
// interface thread, which owns it, not on the worker that drops the last reference.
TEST(Pipeline, AReplacedBatchIsDeletedOnTheInterfaceThread)
{
    thumbs::Pipeline pipeline(1);
    QSemaphore release;
    std::atomic<bool> started{false};
    pipeline.setDecoder([&](const QString&, bool, int) {
        started = true;
        release.acquire();
        return thumbs::Decoded{};
    });
    std::shared_ptr<thumbs::Batch> old = pipeline.start({{0, QStringLiteral("a.bmp"), false}}, 100, QImage());
    std::atomic<QThread*> deletedOn{nullptr};
    QObject::connect(old.get(), &QObject::destroyed, [&] { deletedOn = QThread::currentThread(); });
    ASSERT_TRUE(testsupport::waitUntil([&] { return started.load(); }));
    pipeline.setDecoder([](const QString&, bool, int) { return thumbs::Decoded{}; });
    std::shared_ptr<thumbs::Batch> next = pipeline.start({}, 100, QImage());
    old.reset();
    release.release();
    pipeline.waitForDone();
    ASSERT_TRUE(testsupport::waitUntil([&] { return deletedOn.load() != nullptr; }));
    EXPECT_EQ(deletedOn.load(), QCoreApplication::instance()->thread());
}

// A decode that waits for memory while the page is stopped does not run once the memory is
// free: its slot arrives as skipped.
TEST(Pipeline, AStopReachesDecodesThatWaitForMemory)
{
    thumbs::Pipeline pipeline(2);
    pipeline.setMemoryBudget(100);
    // Both jobs have looked for a stop and ask for memory before the stop comes.
    std::atomic<int> asked{0};
    pipeline.setMemoryEstimate([&](const QString&, bool, int) {
        ++asked;
        return qint64(100);
    });
    // Whichever decode gets the memory first holds it until the page has been stopped.
    QSemaphore release;
    std::atomic<bool> firstStarted{false};
    std::atomic<int> decodes{0};
    pipeline.setDecoder([&](const QString&, bool, int) {
        if (decodes.fetch_add(1) == 0) {
            firstStarted = true;
            release.acquire();
        }
        return thumbs::Decoded{};
    });
    std::shared_ptr<thumbs::Batch> batch = pipeline.start(
        {{0, QStringLiteral("first.bmp"), false}, {1, QStringLiteral("second.bmp"), false}}, 100, QImage());
    ASSERT_TRUE(testsupport::waitUntil([&] { return firstStarted.load() && asked.load() == 2; }));
    batch->cancel();
    release.release();
    pipeline.waitForDone();
    EXPECT_EQ(decodes.load(), 1);
    ASSERT_TRUE(batch->isReady(0) && batch->isReady(1));
    // Nobody waits for either slot: both arrive as skipped.
    EXPECT_TRUE(batch->take(0).skipped);
    EXPECT_TRUE(batch->take(1).skipped);
}

// A decode aside gives its memory back only once its caller has fitted the picture: a second
// decode that needs the whole budget starts after the first one's result is done with.
TEST(Pipeline, ADecodeAsideKeepsItsMemoryUntilItsResultIsFitted)
{
    thumbs::Pipeline pipeline(2);
    pipeline.setMemoryBudget(100);
    pipeline.setMemoryEstimate([](const QString&, bool, int) { return qint64(100); });
    std::atomic<int> decoding{0}, fitting{0}, overlaps{0};
    pipeline.setDecoder([&](const QString&, bool, int) {
        if (fitting.load() > 0)
            ++overlaps;
        ++decoding;
        QThread::msleep(20);
        --decoding;
        return thumbs::Decoded{QImage(4, 4, QImage::Format_RGB32), QSize(4, 4), true};
    });
    std::atomic<int> done{0};
    for (int i = 0; i < 2; ++i)
        pipeline.decodeAside(QStringLiteral("p%1.bmp").arg(i), false, 10, nullptr, [&](thumbs::Decoded d) {
            ++fitting;
            if (decoding.load() > 0)
                ++overlaps;
            QThread::msleep(50);
            EXPECT_TRUE(d.ok);
            --fitting;
            ++done;
        });
    pipeline.waitForDone();
    EXPECT_EQ(done.load(), 2);
    EXPECT_EQ(overlaps.load(), 0);
}

// A stop reaches a decode aside that reads, and those not started never decode; each caller
// still hears back, with nothing decoded.
TEST(Pipeline, ADecodeAsideEndsAtItsStop)
{
    thumbs::Pipeline pipeline(1);
    testsupport::StopWatchingDecoder reader;
    pipeline.setDecoder(reader.function());
    auto stop = std::make_shared<std::atomic<bool>>(false);
    std::atomic<int> arrived{0}, pictures{0};
    for (int i = 0; i < 3; ++i)
        pipeline.decodeAside(QStringLiteral("p%1.bmp").arg(i), false, 10, stop, [&](thumbs::Decoded d) {
            ++arrived;
            pictures += d.ok ? 1 : 0;
        });
    ASSERT_TRUE(testsupport::waitUntil([&] { return reader.decodes.load() == 1; }));
    stop->store(true);
    pipeline.waitForDone();
    EXPECT_EQ(reader.stopsSeen.load(), 1);
    EXPECT_EQ(reader.decodes.load(), 1);
    EXPECT_EQ(arrived.load(), 3);
    EXPECT_EQ(pictures.load(), 0);
}

} // namespace
