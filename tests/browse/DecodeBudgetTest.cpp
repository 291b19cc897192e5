#include "browse/ThumbnailPipeline.h"

#include <QCoreApplication>
#include <QImage>
#include <QSemaphore>
#include <QImageWriter>
#include <QTemporaryDir>
#include <QThread>
#include <atomic>
#include <gtest/gtest.h>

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
    pipeline.setMemoryEstimate([&](const QString&, bool) {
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

} // namespace
