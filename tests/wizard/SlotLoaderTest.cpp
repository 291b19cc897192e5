// The wizard's slot decodes: fitted without a full-size copy of a large picture, and stopped
// once their result is no longer wanted.

#include "tests/support/StopWatchingDecoder.h"
#include "tests/support/TestSupport.h"
#include "wizard/SlotLoader.h"

#include <gtest/gtest.h>

namespace {

TEST(SlotLoaderTest, ALargePictureIsFittedWithoutAFullSizeCopy)
{
    constexpr int Side = 4096;
    QImage indexed(Side, Side, QImage::Format_Indexed8);
    indexed.setColorCount(2);
    indexed.setColor(0, qRgb(0, 0, 0));
    indexed.setColor(1, qRgb(0, 90, 200));
    indexed.fill(1);
    QImage transparent(Side, Side, QImage::Format_ARGB32);
    transparent.fill(Qt::transparent);
    for (const QImage& large : {indexed, transparent}) {
        SCOPED_TRACE(int(large.format()));
        QImage fitted;
        const qint64 growth = testsupport::peakMemoryGrowth(
            [&] { fitted = wizard::SlotLoader::fitPicture(large, large.size(), 100, false); });
        if (growth < 0)
            GTEST_SKIP() << "the peak memory of this process cannot be read (/proc/self/clear_refs)";
        EXPECT_LT(growth, qint64(Side) * Side);
        ASSERT_EQ(fitted.size(), QSize(100, 100));
        // Drawn on white: a transparent picture shows the paper.
        EXPECT_EQ(fitted.pixel(50, 50), large.hasAlphaChannel() ? qRgb(255, 255, 255) : qRgb(0, 90, 200));
    }
}

// A newer request for the slot stops the decode still reading for it, and so does the window's
// closing (the loader going with it).
TEST(SlotLoaderTest, ASupersededOrAbandonedDecodeStops)
{
    testsupport::StopWatchingDecoder reader;
    auto loader = std::make_unique<wizard::SlotLoader>();
    loader->pipeline().setDecoder(reader.function());
    loader->request(0, QStringLiteral("/first.bmp"), 100, false);
    ASSERT_TRUE(testsupport::waitUntil([&] { return reader.decodes.load() == 1; }));
    loader->request(0, QStringLiteral("/second.bmp"), 100, false);
    ASSERT_TRUE(testsupport::waitUntil([&] { return reader.decodes.load() == 2 && reader.stopsSeen.load() == 1; }));
    loader.reset();
    EXPECT_EQ(reader.stopsSeen.load(), 2);
}

} // namespace
