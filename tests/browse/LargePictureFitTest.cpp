// Large decoded pictures brought down to a cell or a cached thumbnail: the only copies made are
// of about the result's size, whatever the picture's pixel format, and transparency is kept
// where the result is to keep it.

#include "browse/PageModel.h"
#include "browse/ThumbnailPipeline.h"
#include "browse/ThumbnailStore.h"
#include "tests/support/TestSupport.h"

#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

// 4096 x 4096: a 32-bit copy of it is 64 MiB, far above what a fit may add.
constexpr int Side = 4096;
constexpr qint64 FullCopy = qint64(Side) * Side * 4;

QImage largePicture(QImage::Format format)
{
    QImage img(Side, Side, format);
    if (format == QImage::Format_Indexed8) {
        img.setColorCount(256);
        for (int i = 0; i < 256; ++i)
            img.setColor(i, qRgb(i, 255 - i, 128));
        img.fill(40);
    } else if (format == QImage::Format_Mono) {
        img.fill(1);
    } else {
        // A GIF's screen around a small frame: mostly transparent.
        img.fill(Qt::transparent);
        for (int y = 0; y < 64; ++y)
            for (int x = 0; x < 64; ++x)
                img.setPixel(x, y, qRgba(200, 30, 30, 255));
    }
    return img;
}

TEST(LargePictureFit, CopiesNoMoreThanAFewTimesTheResult)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString file = dir.filePath(QStringLiteral("screen.gif"));
    {
        QFile f(file);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("GIF89a");
    }
    const thumbs::FileStamp stamp = thumbs::ThumbnailStore::stampOf(file);
    ASSERT_TRUE(stamp.ok);
    const struct {
        const char* name;
        QImage::Format format;
    } cases[] = {
        {"indexed, as BMPs and opaque GIFs", QImage::Format_Indexed8},
        {"1 bit", QImage::Format_Mono},
        {"a transparent GIF's screen", QImage::Format_ARGB32},
        {"premultiplied", QImage::Format_ARGB32_Premultiplied},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const QImage source = largePicture(c.format);
        thumbs::Decoded decoded{source, source.size(), true};
        thumbs::Thumb cell;
        const qint64 fitting = testsupport::peakMemoryGrowth([&] { cell = thumbs::Pipeline::fitIntoCell(decoded, 100, QImage()); });
        if (fitting < 0)
            GTEST_SKIP() << "the peak memory of this process cannot be read (/proc/self/clear_refs)";
        EXPECT_LT(fitting, FullCopy / 4);
        ASSERT_TRUE(cell.ok);
        EXPECT_EQ(cell.image.size(), page::fit(Side, Side, 100));
        EXPECT_EQ(cell.image.format(), QImage::Format_RGB32);

        thumbs::ThumbnailStore store(dir.filePath(QStringLiteral("cache-%1").arg(int(c.format))));
        bool stored = false;
        EXPECT_LT(testsupport::peakMemoryGrowth([&] { stored = store.store(stamp, source, source.size(), 100); }),
                  FullCopy / 4);
        ASSERT_TRUE(stored);
        const std::optional<thumbs::ThumbnailStore::Hit> hit = store.find(stamp, 100);
        ASSERT_TRUE(hit);
        EXPECT_EQ(hit->image.size(), QSize(128, 128));
        EXPECT_EQ(hit->image.hasAlphaChannel(), source.hasAlphaChannel());
    }
}

} // namespace
